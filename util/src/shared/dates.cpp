/*
 * Supplies the local date and checks calendar values by plain arithmetic. Today asks a replaceable
 * source or, when none is set, the system clock; the day, month and year getters go through it.
 * The source pointer is the only shared state, and it is atomic so that one thread may replace it
 * while others read the date.
 */
#include "dates.h"

#include <atomic>
#include <ctime>

namespace qo::util {
namespace {

LocalDate SystemToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0.
  return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::atomic<TodaySource> todaySource{nullptr};

bool IsLeapYear(std::int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The span of years a date of the maker's records can hold.
constexpr std::uint32_t kFirstYear = 100;
constexpr std::uint32_t kLastYear = 9999;

}  // namespace

std::uint8_t DaysInMonth(std::int32_t year, std::int32_t month) {
  if (month < 1 || month > 12) return 0;
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  // Up to July the odd months have 31 days; from August the pattern flips, so months 7 and 8 both
  // give 31.
  const bool odd = month % 2 == 1;
  if (month <= 7) return odd ? 31 : 30;
  return odd ? 30 : 31;
}

LocalDate Today() {
  // Loaded once, so the pointer tested for null is the one called even if SetTodaySource runs in
  // between.
  const TodaySource source = todaySource.load();
  return source != nullptr ? source() : SystemToday();
}

void SetTodaySource(TodaySource source) { todaySource.store(source); }

// Each getter reads the date anew; fields that must belong to one date should come from a single
// Today call.
std::int32_t CurrentDay() { return Today().day; }
std::int32_t CurrentMonth() { return Today().month; }
std::int32_t CurrentYear() { return Today().year; }

bool IsValidDateTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                     std::uint32_t minute, std::uint32_t second) {
  // Higher bits are dropped before the checks: a year of 0x107E8 is checked as 0x07E8, which is
  // 2024.
  const std::uint32_t y = year & 0xFFFFu;
  const std::uint32_t mo = month & 0xFFFFu;
  const std::uint32_t d = day & 0xFFFFu;
  if (y < kFirstYear || y > kLastYear || mo < 1 || mo > 12) return false;
  if (d < 1 || d > DaysInMonth(static_cast<std::int32_t>(y), static_cast<std::int32_t>(mo))) return false;
  return (hour & 0xFFFFu) <= 23 && (minute & 0xFFFFu) <= 59 && (second & 0xFFFFu) <= 59;
}

}  // namespace qo::util
