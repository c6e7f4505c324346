#include "dates.h"

#include <ctime>

namespace qo::util {
namespace {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

bool IsLeapYear(std::int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The span of years a date of the maker's records can hold.
constexpr std::uint32_t kFirstYear = 100;
constexpr std::uint32_t kLastYear = 9999;

}  // namespace

std::uint8_t DaysInMonth(std::int32_t year, std::int32_t month) {
  if (month < 1 || month > 12) return 0;
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  const bool odd = month % 2 == 1;
  if (month <= 7) return odd ? 31 : 30;
  return odd ? 30 : 31;
}

std::int32_t CurrentDay() { return LocalNow().tm_mday; }
std::int32_t CurrentMonth() { return LocalNow().tm_mon + 1; }
std::int32_t CurrentYear() { return LocalNow().tm_year + 1900; }

bool IsValidDateTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                     std::uint32_t minute, std::uint32_t second) {
  const std::uint32_t y = year & 0xFFFFu;
  const std::uint32_t mo = month & 0xFFFFu;
  const std::uint32_t d = day & 0xFFFFu;
  if (y < kFirstYear || y > kLastYear || mo < 1 || mo > 12) return false;
  if (d < 1 || d > DaysInMonth(static_cast<std::int32_t>(y), static_cast<std::int32_t>(mo))) return false;
  return (hour & 0xFFFFu) <= 23 && (minute & 0xFFFFu) <= 59 && (second & 0xFFFFu) <= 59;
}

}  // namespace qo::util
