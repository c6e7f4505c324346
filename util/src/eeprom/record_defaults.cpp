#include "record_defaults.h"

#include <cstring>

namespace qo::util {
namespace {

std::uint16_t U16(std::int32_t value) { return static_cast<std::uint16_t>(value); }
std::uint8_t U8(std::int32_t value) { return static_cast<std::uint8_t>(value); }

}  // namespace

void SetDatesOfToday(CEEPROM_Data& record, const LocalDate& today) {
  record.Date1 = EepromDate{U16(today.year), U16(today.month), U16(today.day)};
  record.Date2 = record.Date1;
  const EepromStamp weekOne{U16(today.year), 1, 0};
  record.Stamp1 = weekOne;
  record.Stamp2 = weekOne;
  record.Stamp3 = weekOne;
}

void SetRecordDefaults(CEEPROM_Data& record, const char* version) {
  const LocalDate today = Today();
  std::memset(static_cast<void*>(&record), 0, sizeof record);
  if (version != nullptr) std::memcpy(record.FormatVersion, version, strnlen(version, sizeof record.FormatVersion));
  record.Scaled1 = kDefaultScaled1;
  record.Scaled2 = kDefaultScaled2;
  record.Scaled3 = kDefaultScaled3;
  // The levels 2.50, 1.80, 3.30, 1.20, 0.90 and 0.75.
  record.Level1 = 50;
  record.Level2 = 80;
  record.Level3 = 30;
  record.Level4 = 20;
  record.Level5 = 90;
  record.Level6 = 75;
  SetDatesOfToday(record, today);
  record.ManufactureYear = U16(today.year);
  record.ManufactureMonth = U8(today.month);
  record.ManufactureDay = U8(today.day);
  record.ManufactureWeek = 1;
  record.AuxYear = U16(today.year);
  record.AuxWeek = 1;
}

}  // namespace qo::util
