#pragma once
// The packed 16-bit words of the identity images (dates, stamps, the class word), the
// manufacture date-time text and the scaled numbers. Packing keeps each value's low bits that
// fit its field.
#include <cstdint>
#include <optional>

#include "qoapi_eeprom_data.h"

namespace qo::util {

// Where year (as an offset from yearBase), month and day sit in a date word.
struct DateWordLayout {
  std::uint8_t yearLo, yearHi;
  std::uint16_t yearBase;
  std::uint8_t monthLo, monthHi;
  std::uint8_t dayLo, dayHi;
};

inline constexpr DateWordLayout kDateWord015{9, 12, 2009, 5, 8, 0, 4};
inline constexpr DateWordLayout kDateWord016{9, 15, 2009, 5, 8, 0, 4};
inline constexpr DateWordLayout kDateWord020{12, 15, 2021, 8, 11, 0, 7};

std::uint16_t PackDate(const DateWordLayout& layout, const EepromDate& date);
EepromDate UnpackDate(const DateWordLayout& layout, std::uint16_t word);

// Stamp word: year - yearBase in bits 13..15, week in 7..12, number in 0..6.
inline constexpr std::uint16_t kStampYearBase015 = 2009;
std::uint16_t PackStamp(const EepromStamp& stamp, std::uint16_t yearBase);
EepromStamp UnpackStamp(std::uint16_t word, std::uint16_t yearBase);

// Class word: the class number in bits 0..11, the class bits of the code in 12..15.
std::uint16_t PackClass(std::uint16_t number, std::uint16_t code);
std::uint16_t ClassNumberOf(std::uint16_t word);
// The code of the word's class bits; nothing for bits that no code has.
std::optional<std::uint16_t> ClassCodeOf(std::uint16_t word);
// The class bits (0..15) of a code; 0 for a code outside 0..5.
std::uint16_t ClassBitsOfCode(std::uint16_t code);

// The manufacture date-time text: 12 digits, year (4), month, day, hour, minute (2 each).
inline constexpr int kDateTimeTextSize = 12;
struct DateTimeParts {
  std::int32_t year, month, day, hour, minute;
};
// Each part by decimal conversion of its leading digits (none give 0); the text ends at the
// first zero byte.
DateTimeParts ReadDateTimeText(const std::uint8_t* field);
// "%04u%02u%02u%02u%02u" cut to 12 characters, zero-filled.
void WriteDateTimeText(std::uint8_t* field, std::uint32_t year, std::uint32_t month, std::uint32_t day,
                       std::uint32_t hour, std::uint32_t minute);

// (value - offset) * factor truncated toward zero and cut to its low 32 bits. A product within
// the float's rounding of a whole number is that number, so that a value decoded from an
// image encodes back to the same integer (1.234f * 1000 is 1233.99997).
std::uint32_t ScaleToInteger(float value, double offset, double factor);

}  // namespace qo::util
