#pragma once
// The identity fields of one module EEPROM image, checked for sane texts and dates.
#include <cstdint>
#include <string>

#include "qoapi_eeprom_data.h"
#include "qoapi_hardwarecheck.h"

namespace qo::util {

// Bytes of an image that the decoding reads: the larger of the formats.
inline constexpr int kModuleImageSize = 256;

// Zeroes the record, decodes the image (kModuleImageSize bytes readable) and copies the
// identity fields; 1 when the image is of a known format whose texts are ASCII and whose
// dates are valid, else 0 (the record then holds what was copied before the fault).
std::uint16_t ParseModuleInfo(ModuleInfoRecord* info, const std::uint8_t* image);

// True when none of the first n bytes, up to the first zero byte, is 0x80 or above.
bool IsAsciiText(const char* bytes, int n);
// Format 0.20: year 2000..2099 and week 1..52; others: a valid date and time of day.
bool IsManufactureDateValid(const CEEPROM_Data& record);
// "YYYYWW" for format 0.20, else "YYYYMMDDhhmm".
std::string FormatManufactureDate(const CEEPROM_Data& record);

}  // namespace qo::util
