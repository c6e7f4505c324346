/*
 * Reads IPv6 and MAC text as typed by normalizing it to a fixed run of hex digits, 32 or 12, and
 * then converting digits by position. The normalizers filter characters first, then repair the
 * groups, so the converters need no error path except for null, which returns 0 and leaves the
 * destination untouched.
 */
#include "qo/model/address_text.h"

#include <algorithm>

#include "qo/model/hex_text.h"
#include "text_groups.h"

namespace qo::model {

void FilterIPv6Chars(std::string& text) { detail::ReplaceOutside(text, "0123456789abcdefABCDEF:"); }

void FilterMacTextChars(std::string& text) { detail::ReplaceOutside(text, "0123456789abcdefABCDEF-"); }

namespace {

// Inserts the zero groups a "::" stands for, after merging any later "::" into one colon.
void ExpandDoubleColon(std::string& s, std::size_t gap) {
  // Only the first "::" can stand for a gap. The search starts one past it, so the gap itself
  // survives.
  for (std::size_t later = s.find("::", gap + 1); later != std::string::npos; later = s.find("::", gap + 1)) {
    s.erase(later + 1, 1);
  }
  // Counts the colons outside the gap. "1::2" has none, so six zero groups go in and the text
  // becomes 1:0:0:0:0:0:0:2.
  const long others = static_cast<long>(std::count(s.begin(), s.end(), ':')) - 2;
  if (others >= 6) return;
  std::string zeros;
  for (long i = 0; i < 5 - others; ++i) zeros += "0:";
  zeros += "0";
  s.insert(gap + 1, zeros);
}

}  // namespace

std::string NormalizeIPv6Text(const char* text) {
  if (text == nullptr) return std::string(32, '0');
  std::string s = text;
  FilterIPv6Chars(s);
  const std::size_t lastColon = s.rfind(':');
  if (lastColon == std::string::npos) return detail::FitDigits(s, 32);

  // The last group is fitted before the others and with Keep::First, while the loop below uses
  // Keep::Last. That is why the loop leaves the eighth group alone.
  s = s.substr(0, lastColon + 1) + detail::FitGroup(std::string_view(s).substr(lastColon + 1), 4, detail::Keep::First);

  const std::size_t gap = s.find("::");
  if (gap == std::string::npos) {
    const long colons = static_cast<long>(std::count(s.begin(), s.end(), ':'));
    // Missing groups are added in front as empty ones: "1:2" has one colon, gets six more, and so
    // ends in the groups 1 and 2.
    if (colons < 7) s.insert(0, static_cast<std::size_t>(7 - colons), ':');
    // Surplus groups are dropped from the front, keeping the last eight.
    for (long i = 7; i < colons; ++i) s.erase(0, s.find(':') + 1);
  } else {
    ExpandDoubleColon(s, gap);
  }

  std::vector<std::string> groups = detail::SplitGroups(s, ':');
  std::string result;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    result += i < 7 ? detail::FitGroup(groups[i], 4, detail::Keep::Last) : groups[i];
  }
  return result;
}

int IPv6TextToGroups(IPv6Addr& destination, const char* text) {
  if (text == nullptr) return 0;
  const std::string digits = NormalizeIPv6Text(text);
  for (std::size_t k = 0; k < 8; ++k) {
    int value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value * 16 + HexDigitValue(digits[4 * k + i]);
    destination.groups[k] = static_cast<std::uint16_t>(value);
  }
  return 1;
}

std::string NormalizeMacText(const char* text) {
  if (text == nullptr) return std::string(12, '0');
  std::string s = text;
  FilterMacTextChars(s);
  if (s.find('-') == std::string::npos) return detail::FitDigits(s, 12);
  return detail::RepairSeparatedText(s, '-', 5, 2);
}

int MacTextToBytes(MacAddr& destination, const char* text) {
  if (text == nullptr) return 0;
  const std::string digits = NormalizeMacText(text);
  for (std::size_t j = 0; j < 6; ++j) {
    destination.bytes[j] = static_cast<std::uint8_t>(16 * HexDigitValue(digits[2 * j]) + HexDigitValue(digits[2 * j + 1]));
  }
  return 1;
}

}  // namespace qo::model
