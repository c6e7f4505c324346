/*
 * Packs and unpacks the 16-bit date, stamp and class words and the manufacture date-time text, and
 * scales floats to integers. Packers build a word from 0 through inclusive bit ranges, and the
 * unpackers read the same ranges, so one set of limits serves both directions. Years are stored as
 * offsets, so packing and unpacking must use the same base. The functions keep no state.
 */
#include "image_words.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "numbers.h"
#include "texts.h"

namespace qo::util {
namespace {

struct ClassRow {
  std::uint16_t bits;
  std::uint16_t code;
};
// Bits and code agree for 0 to 4, but code 5 is stored as bits 8. Bits 5 to 7 and 9 to 15 have no
// code.
constexpr std::array<ClassRow, 6> kClassRows{{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {8, 5}}};

constexpr std::uint8_t kStampYearLo = 13, kStampYearHi = 15;
constexpr std::uint8_t kStampWeekLo = 7, kStampWeekHi = 12;
constexpr std::uint8_t kStampNumberLo = 0, kStampNumberHi = 6;
constexpr std::uint8_t kClassNumberHi = 11;
constexpr std::uint8_t kClassBitsLo = 12, kClassBitsHi = 15;

std::uint16_t Offset(std::uint32_t value, std::uint32_t base) { return static_cast<std::uint16_t>(value - base); }

}  // namespace

std::uint16_t PackDate(const DateWordLayout& layout, const EepromDate& date) {
  std::uint16_t word = SetBits(0, Offset(date.year, layout.yearBase), layout.yearLo, layout.yearHi);
  word = SetBits(word, date.month, layout.monthLo, layout.monthHi);
  return SetBits(word, date.day, layout.dayLo, layout.dayHi);
}

EepromDate UnpackDate(const DateWordLayout& layout, std::uint16_t word) {
  return EepromDate{static_cast<std::uint16_t>(GetBits(word, layout.yearLo, layout.yearHi) + layout.yearBase),
                    GetBits(word, layout.monthLo, layout.monthHi), GetBits(word, layout.dayLo, layout.dayHi)};
}

// With base 2009, year 2012, week 20 and number 5 give 3 << 13 | 20 << 7 | 5 = 0x6A05.
std::uint16_t PackStamp(const EepromStamp& stamp, std::uint16_t yearBase) {
  std::uint16_t word = SetBits(0, Offset(stamp.year, yearBase), kStampYearLo, kStampYearHi);
  word = SetBits(word, stamp.week, kStampWeekLo, kStampWeekHi);
  return SetBits(word, stamp.number, kStampNumberLo, kStampNumberHi);
}

EepromStamp UnpackStamp(std::uint16_t word, std::uint16_t yearBase) {
  return EepromStamp{static_cast<std::uint16_t>(GetBits(word, kStampYearLo, kStampYearHi) + yearBase),
                     GetBits(word, kStampWeekLo, kStampWeekHi), GetBits(word, kStampNumberLo, kStampNumberHi)};
}

std::uint16_t PackClass(std::uint16_t number, std::uint16_t code) {
  return SetBits(SetBits(0, number, 0, kClassNumberHi), ClassBitsOfCode(code), kClassBitsLo, kClassBitsHi);
}

std::uint16_t ClassNumberOf(std::uint16_t word) { return GetBits(word, 0, kClassNumberHi); }

std::optional<std::uint16_t> ClassCodeOf(std::uint16_t word) {
  const std::uint16_t bits = GetBits(word, kClassBitsLo, kClassBitsHi);
  for (const ClassRow& row : kClassRows) {
    if (row.bits == bits) return row.code;
  }
  return std::nullopt;
}

std::uint16_t ClassBitsOfCode(std::uint16_t code) {
  for (const ClassRow& row : kClassRows) {
    if (row.code == code) return row.bits;
  }
  return 0;
}

DateTimeParts ReadDateTimeText(const std::uint8_t* field) {
  // The text may fill the field without a terminator, so the length search stops at the field's
  // size.
  const std::string_view text(reinterpret_cast<const char*>(field), strnlen(reinterpret_cast<const char*>(field),
                                                                            kDateTimeTextSize));
  auto part = [&](std::size_t at, std::size_t size) {
    // Text that ends early gives 0 for the missing parts; the test also keeps substr from throwing
    // on a start past the end.
    return at < text.size() ? LeadingInteger(text.substr(at, size)) : 0;
  };
  return DateTimeParts{part(0, 4), part(4, 2), part(6, 2), part(8, 2), part(10, 2)};
}

void WriteDateTimeText(std::uint8_t* field, std::uint32_t year, std::uint32_t month, std::uint32_t day,
                       std::uint32_t hour, std::uint32_t minute) {
  char text[64];
  // The widths are minimums, while the reader uses fixed positions, so each part must fit its
  // width.
  std::snprintf(text, sizeof text, "%04u%02u%02u%02u%02u", year, month, day, hour, minute);
  CopyTextToOemField(text, field, kDateTimeTextSize);
}

std::uint32_t ScaleToInteger(float value, double offset, double factor) {
  double product = (static_cast<double>(value) - offset) * factor;
  if (!std::isfinite(product)) return 0;
  const double nearest = std::nearbyint(product);
  // Tolerance for float error: 0.29F * 100 is about 28.9999992, which truncation would turn into
  // 28; being this close to 29, it becomes 29.
  const double rounding = std::fabs(static_cast<double>(value)) * std::fabs(factor) * 0x1p-23;
  if (std::fabs(product - nearest) <= rounding) product = nearest;
  constexpr double kWrap = 4294967296.0;
  // Reduced modulo 2^32 first, because converting an out-of-range double is undefined; -1 becomes
  // 4294967295.
  double whole = std::fmod(std::trunc(product), kWrap);
  if (whole < 0) whole += kWrap;
  return static_cast<std::uint32_t>(whole);
}

}  // namespace qo::util
