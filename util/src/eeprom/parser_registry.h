#pragma once
// The parser of each image format version, by its exact version text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "parser_base.h"
#include "qoapi_eeprom_data.h"

namespace qo::util {

// A new parser of the version, or null for an unknown version (or no memory).
std::unique_ptr<CEEPROM_ParserBase> CreateParser(std::string_view version);
// True for "0.15", "0.16", "0.17" and "0.20".
bool IsKnownVersion(std::string_view version);

// Image bytes 64..67 up to the first zero byte; "" for a buffer of fewer than 68 bytes.
std::string ImageVersionText(const std::uint8_t* image, int length);
// FormatVersion up to its first zero byte, at most 8 bytes.
std::string RecordVersionText(const CEEPROM_Data& record);

}  // namespace qo::util
