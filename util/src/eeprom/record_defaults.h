#pragma once
// Default values of the EEPROM record and the fields that hold today's date.
#include "dates.h"
#include "qoapi_eeprom_data.h"

namespace qo::util {

inline constexpr float kDefaultScaled1 = 10.0F;
inline constexpr float kDefaultScaled2 = 25.0F;
inline constexpr float kDefaultScaled3 = 156.25F;

// Every field to its default (today's date where the record keeps one); FormatVersion gets the
// version text, at most 8 bytes, cut at its end and zero-filled. Null reads as "".
void SetRecordDefaults(CEEPROM_Data& record, const char* version);

// Date1 and Date2 today; Stamp1 .. Stamp3 in today's year, week 1, number 0.
void SetDatesOfToday(CEEPROM_Data& record, const LocalDate& today);

}  // namespace qo::util
