/*
 * Converts between hexadecimal text and 64-bit numbers without reporting errors: a character that
 * is no hex digit counts as 0. Parsing adds up digit values weighted by the powers that IntPow
 * supplies; formatting goes the other way at a fixed width.
 */
#include "qo/model/hex_text.h"

#include <limits>

namespace qo::model {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// A non-digit yields its code with the low byte cleared: U+4E2D gives 0x4E00, 'G' gives 0.
int HexCharValueOrHigh(char32_t c) {
  if (c < 128) {
    const char narrow = static_cast<char>(c);
    const bool digit = (narrow >= '0' && narrow <= '9') || (narrow >= 'A' && narrow <= 'F') ||
                       (narrow >= 'a' && narrow <= 'f');
    if (digit) return HexDigitValue(narrow);
  }
  return static_cast<int>(c & ~char32_t{0xFF});
}

// Works on the magnitude, so IntPow(-2, 3) is 8; a power of 0 or less gives 1.
std::uint64_t IntPow(std::int64_t base, int power) {
  const std::uint64_t magnitude =
      base < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(base) : static_cast<std::uint64_t>(base);
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t result = 1;
  for (int i = 0; i < power; ++i) {
    // Dividing first detects an overflow before it can wrap; a zero magnitude must not become the
    // divisor.
    if (magnitude != 0 && result > kMax / magnitude) return kMax;
    result *= magnitude;
  }
  return result;
}

std::uint64_t HexStrToUInt64(std::string_view text) {
  std::uint64_t value = 0;
  const std::size_t digits = text.size() < 16 ? text.size() : 16;  // higher weights leave 64 bits
  // Runs from the last character to the front: "1F" gives 15 * 1 + 1 * 16 = 31.
  for (std::size_t p = 0; p < digits; ++p) {
    const char c = text[text.size() - 1 - p];
    value += static_cast<std::uint64_t>(HexDigitValue(c)) * IntPow(2, static_cast<int>(4 * p));
  }
  return value;
}

// The text has exactly 12 digits, so bits above the low 48 are dropped.
std::string UInt64ToHexStr(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(12, '0');
  for (int i = 11; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    value >>= 4;
  }
  return text;
}

std::string CharToString(char c) { return std::string(1, c); }

}  // namespace qo::model
