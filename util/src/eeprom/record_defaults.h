#pragma once
// Default values of the EEPROM record and the fields that hold today's date.
#include <array>
#include <cstdint>

#include "dates.h"
#include "qoapi_eeprom_data.h"

namespace qo::util {

// Level bytes, Level1 to Level6.
using LevelBytes = std::array<std::uint8_t, 6>;
// The levels 2.50, 1.80, 3.30, 1.20, 0.90 and 0.75.
inline constexpr LevelBytes kDefaultLevels{50, 80, 30, 20, 90, 75};

// Every field to its default (today's date where the record keeps one); FormatVersion gets the
// version text, at most 8 bytes, cut at its end and zero-filled. Null reads as "".
void SetRecordDefaults(CEEPROM_Data& record, const char* version);

// Scaled1 to Scaled3 to 10.0, 25.0 and 156.25; the level bytes as given.
void SetScaledDefaultsAndLevels(CEEPROM_Data& record, const LevelBytes& levels);

// Date1 and Date2 today; Stamp1 .. Stamp3 in today's year, week 1, number 0.
void SetDatesOfToday(CEEPROM_Data& record, const LocalDate& today);

}  // namespace qo::util
