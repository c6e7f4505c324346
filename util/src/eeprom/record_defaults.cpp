/*
 * Fills a record with starting values: everything is zeroed, then the version text, the fixed
 * scaled values and levels, and today's date are laid over it. The two smaller setters stand apart
 * because the 0.20 parser also uses them to complete a decoded record, with levels of its own.
 */
#include "record_defaults.h"

#include <cstring>

namespace qo::util {
namespace {

// The explicit cast is needed because the braces that build dates and stamps reject a narrowing
// from 32 bits.
std::uint16_t U16(std::int32_t value) { return static_cast<std::uint16_t>(value); }
std::uint8_t U8(std::int32_t value) { return static_cast<std::uint8_t>(value); }

}  // namespace

void SetScaledDefaultsAndLevels(CEEPROM_Data& record, const LevelBytes& levels) {
  record.Scaled1 = 10.0F;
  record.Scaled2 = 25.0F;
  record.Scaled3 = 156.25F;
  record.Level1 = levels[0];
  record.Level2 = levels[1];
  record.Level3 = levels[2];
  record.Level4 = levels[3];
  record.Level5 = levels[4];
  record.Level6 = levels[5];
}

void SetDatesOfToday(CEEPROM_Data& record, const LocalDate& today) {
  record.Date1 = EepromDate{U16(today.year), U16(today.month), U16(today.day)};
  record.Date2 = record.Date1;
  const EepromStamp weekOne{U16(today.year), 1, 0};
  record.Stamp1 = weekOne;
  record.Stamp2 = weekOne;
  record.Stamp3 = weekOne;
}

void SetRecordDefaults(CEEPROM_Data& record, const char* version) {
  // Read once, so that every date in the record names the same day even around midnight.
  const LocalDate today = Today();
  // Leaves Date3, Date4 and Date5 with year 0, which ParseModuleInfo treats as absent. The version
  // text must not lie inside the record, as it would be wiped before the copy.
  std::memset(static_cast<void*>(&record), 0, sizeof record);
  // A text of 8 characters or more fills the field and leaves no zero byte; RecordVersionText
  // allows for that.
  if (version != nullptr) std::memcpy(record.FormatVersion, version, strnlen(version, sizeof record.FormatVersion));
  SetScaledDefaultsAndLevels(record, kDefaultLevels);
  SetDatesOfToday(record, today);
  record.ManufactureYear = U16(today.year);
  record.ManufactureMonth = U8(today.month);
  record.ManufactureDay = U8(today.day);
  record.ManufactureWeek = 1;
  record.AuxYear = U16(today.year);
  record.AuxWeek = 1;
}

}  // namespace qo::util
