/*
 * Turns a raw image into a flat identity record in one forward pass. The bytes are decoded into a
 * temporary CEEPROM_Data, whose fields are then copied out group by group, with a check for each
 * text, the manufacture date and each optional date. Texts and optional dates are copied before
 * they are checked, so a rejected value still shows in the output, while a bad manufacture date
 * leaves its text zeroed. The format version decides whether that date is judged and written as
 * year and week or as a full date and time.
 */
#include "module_info.h"

#include <cstdio>
#include <cstring>

#include "dates.h"
#include "parser_registry.h"
#include "texts.h"

namespace qo::util {
namespace {

constexpr int kCheckedIdTextBytes = 15;
constexpr int kCheckedSerialBytes = 19;

bool IsVersion020(const CEEPROM_Data& record) { return RecordVersionText(record) == "0.20"; }

// Copies a date into the record's year, month and day fields; false when it is present but
// not a valid day.
bool CopyOptionalDate(const EepromDate& date, std::uint16_t& year, std::uint8_t& month, std::uint8_t& day) {
  // Year 0 marks an absent date, which is accepted and leaves the outputs as the caller set them.
  if (date.year == 0) return true;
  year = date.year;
  month = static_cast<std::uint8_t>(date.month);
  day = static_cast<std::uint8_t>(date.day);
  // The check takes the date's own month and day, since the narrowing to 8 bits above could turn a
  // bad value into a good one: 257 would become 1.
  return IsValidDateTime(date.year, date.month, date.day, 0, 0, 0);
}

}  // namespace

bool IsAsciiText(const char* bytes, int n) {
  for (int i = 0; i < n && bytes[i] != 0; ++i) {
    // Where char is signed, a byte such as 0xC3 is negative and would slip past the comparison
    // without the cast.
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
  }
  return true;
}

bool IsManufactureDateValid(const CEEPROM_Data& record) {
  if (IsVersion020(record)) {
    return record.ManufactureYear >= 2000 && record.ManufactureYear <= 2099 && record.ManufactureWeek >= 1 &&
           record.ManufactureWeek <= 52;
  }
  return IsValidDateTime(record.ManufactureYear, record.ManufactureMonth, record.ManufactureDay,
                         record.ManufactureHour, record.ManufactureMinute, 0);
}

std::string FormatManufactureDate(const CEEPROM_Data& record) {
  char text[32];
  if (IsVersion020(record)) {
    // Year 2023 and week 7 give "202307".
    std::snprintf(text, sizeof text, "%04u%02u", unsigned{record.ManufactureYear}, unsigned{record.ManufactureWeek});
  } else {
    std::snprintf(text, sizeof text, "%04u%02u%02u%02u%02u", unsigned{record.ManufactureYear},
                  unsigned{record.ManufactureMonth}, unsigned{record.ManufactureDay}, unsigned{record.ManufactureHour},
                  unsigned{record.ManufactureMinute});
  }
  return text;
}

std::uint16_t ParseModuleInfo(ModuleInfoRecord* info, const std::uint8_t* image) {
  if (info == nullptr) return 0;
  std::memset(info, 0, sizeof *info);
  if (image == nullptr) return 0;
  CEEPROM_Data record;
  if (!record.SetEEPROMBuffer(image, kModuleImageSize)) return 0;

  std::memcpy(info->idText, record.IdText1, sizeof info->idText);
  if (!IsAsciiText(record.IdText1, kCheckedIdTextBytes)) return 0;
  std::memcpy(info->serialNumber, record.SerialNumber, sizeof info->serialNumber);
  if (!IsAsciiText(record.SerialNumber, kCheckedSerialBytes)) return 0;

  std::memcpy(info->macAddress, record.MacAddress, sizeof info->macAddress);
  std::memcpy(info->ipv4Address, record.IPv4Address, sizeof info->ipv4Address);
  std::memcpy(info->ipv6Address, record.IPv6Address, sizeof info->ipv6Address);
  info->word4 = record.Word4;
  info->word5 = record.Word5;
  info->macAddress2 = record.MacAddress2;

  if (!IsManufactureDateValid(record)) return 0;
  CopyTextToOemField(FormatManufactureDate(record), reinterpret_cast<std::uint8_t*>(info->manufactureDate),
                     sizeof info->manufactureDate);
  info->word8 = record.Word8;
  info->word9 = record.Word9;

  std::uint16_t year = 0;
  std::uint8_t month = 0, day = 0;
  const bool date3Valid = CopyOptionalDate(record.Date3, year, month, day);
  info->date3Year = year;
  info->date3Month = month;
  info->date3Day = day;
  if (!date3Valid) return 0;
  // Cleared because CopyOptionalDate writes nothing for an absent date; Date4 would otherwise show
  // the values of Date3.
  year = month = day = 0;
  const bool date4Valid = CopyOptionalDate(record.Date4, year, month, day);
  info->date4Year = year;
  info->date4Month = month;
  info->date4Day = day;
  if (!date4Valid) return 0;
  return 1;
}

}  // namespace qo::util
