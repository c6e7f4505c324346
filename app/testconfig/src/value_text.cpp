/*
 * Converts numbers to text and text to numbers. Integer parsing runs in two stages: ParseDecimal
 * reads sign and magnitude into 64 bits, then Saturated clamps them to the target type. Text
 * without a leading number yields 0 instead of an error, so callers cannot tell it from a real
 * zero.
 */
#include "qo/testconfig/value_text.h"

#include <charconv>
#include <limits>

namespace qo::testconfig {

namespace {

template <class T>
std::string ToChars(T value) {
  // A 64-bit integer needs at most 20 characters, sign included, so the conversion cannot run out
  // of room.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

struct ParsedInteger {
  bool negative = false;
  std::uint64_t magnitude = 0;  // saturated at the unsigned maximum
};

ParsedInteger ParseDecimal(std::string_view text) {
  ParsedInteger parsed;
  text = SkipBlanks(text);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    parsed.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  for (char c : text) {
    // Parsing ends at the first other character: "12abc" gives 12, and "abc" gives 0.
    if (c < '0' || c > '9') break;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // The limit is tested before multiplying, because the product could wrap. Once at the maximum,
    // the magnitude stays there for all further digits.
    parsed.magnitude = parsed.magnitude > (kMax - digit) / 10 ? kMax : parsed.magnitude * 10 + digit;
  }
  return parsed;
}

template <class T>
T Saturated(const ParsedInteger& parsed) {
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  if (!parsed.negative) return parsed.magnitude > kMax ? std::numeric_limits<T>::max() : static_cast<T>(parsed.magnitude);
  // For 32 bits, "-2147483648" already exceeds kMax and lands here, which is its exact value.
  // Smaller magnitudes can be negated without overflow.
  if (parsed.magnitude > kMax) return std::numeric_limits<T>::min();
  return static_cast<T>(-static_cast<T>(parsed.magnitude));
}

}  // namespace

std::string IntText(std::int64_t value) { return ToChars(value); }
std::string UInt64Text(std::uint64_t value) { return ToChars(value); }

std::string RealText(double value) {
  char buffer[400];  // the largest double in fixed notation with six decimals fits
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

std::int32_t TextToInt(std::string_view text) { return Saturated<std::int32_t>(ParseDecimal(text)); }

std::int64_t TextToInt64(std::string_view text) { return Saturated<std::int64_t>(ParseDecimal(text)); }

std::uint64_t TextToUInt64(std::string_view text) {
  const ParsedInteger parsed = ParseDecimal(text);
  if (!parsed.negative) return parsed.magnitude;
  // A negative number is clamped as signed and then wraps: "-1" becomes 18446744073709551615.
  return static_cast<std::uint64_t>(Saturated<std::int64_t>(parsed));
}

double TextToReal(std::string_view text) {
  text = SkipBlanks(text);
  // from_chars accepts a minus but no leading plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    const bool negative = !text.empty() && text.front() == '-';
    // from_chars leaves the value alone here; a huge number becomes infinity, a tiny one 0.
    bool tiny = false;
    // The scan stops where the number ended, so an "e" in trailing text does not count. "1e-400"
    // gives 0 and "-1e400" gives negative infinity.
    for (const char* p = text.data(); p != result.ptr; ++p) {
      if (*p == 'e' || *p == 'E') {
        tiny = p + 1 != result.ptr && p[1] == '-';
        break;
      }
    }
    const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -magnitude : magnitude;
  }
  return result.ec == std::errc() ? value : 0.0;
}

std::int32_t TextToMagnitude(std::string_view text) {
  const std::int32_t value = TextToInt(text);
  // The minimum has no positive counterpart in 32 bits, so negating it would overflow; it becomes
  // 2147483647.
  return value == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max()
                                                             : (value < 0 ? -value : value);
}

// "-3" gives 1, while "0.5" gives 0 because integer parsing stops at the point.
std::uint8_t TextToFlag(std::string_view text) { return TextToInt(text) != 0 ? 1 : 0; }

}  // namespace qo::testconfig
