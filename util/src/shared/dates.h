#pragma once
// Calendar helpers. Checks are made without the locale, so every machine gives one answer.
#include <cstdint>

namespace qo::util {

// Days of the month in the Gregorian calendar; 0 for a month outside 1..12.
std::uint8_t DaysInMonth(std::int32_t year, std::int32_t month);

struct LocalDate {
  std::int32_t year;
  std::int32_t month;  // 1..12
  std::int32_t day;    // 1..31
};

// The current local date, read once.
LocalDate Today();
// Where Today reads the date; null restores the system clock. For tests.
using TodaySource = LocalDate (*)();
void SetTodaySource(TodaySource source);

// Fields of the current local date.
std::int32_t CurrentDay();
std::int32_t CurrentMonth();
std::int32_t CurrentYear();

// Each part is cut to 16 bits, then: year 100..9999, month 1..12, day within the month,
// hour 0..23, minute and second 0..59.
bool IsValidDateTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                     std::uint32_t minute, std::uint32_t second);

}  // namespace qo::util
