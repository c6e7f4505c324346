/*
 * Turns MAC, IPv4 and IPv6 address values into text, and IPv4 text and raw bytes or numbers back
 * into values. IPv4 parsing first normalizes the text to digits without separators, so the byte
 * loop can pick digits by position. Each ToString chooses its layout by a mode number and answers
 * an unknown mode with a zero text. IPv6 groups are held as numbers, so byte order matters only
 * where raw bytes come in or go out, in Assign and WriteNetworkOrder.
 */
#include "qo/model/address.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "text_groups.h"

namespace qo::model {

namespace {

[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...) {
  // The longest text built here is a full IPv6 address of 39 characters. A longer result would be
  // cut to 63 characters, because vsnprintf stays within the size and ends the text.
  char buffer[64];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

bool OnlyChars(const std::string& text, std::string_view allowed) {
  // An empty text passes, since no character breaks the rule.
  return std::all_of(text.begin(), text.end(), [&](char c) { return allowed.find(c) != std::string_view::npos; });
}

constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";

}  // namespace

std::string MacAddr::ToString(int mode, int index) const {
  const auto& b = bytes;
  switch (mode) {
    case 0: return Format("%02X%02X%02X%02X%02X%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
    case 1: return Format("%02X-%02X-%02X-%02X-%02X-%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
    // Mode 2 gives a single byte; an index outside 0 to 5 gives "00" instead of reading past the
    // array.
    case 2: return index >= 0 && index < 6 ? Format("%02X", b[static_cast<std::size_t>(index)]) : "00";
    default: return "000000000000";
  }
}

MacAddr& MacAddr::FromUInt64(std::int64_t value) {
  bytes.fill(0);
  // Only 48 bits fit into the six bytes. A negative or larger value leaves the address all zero,
  // not truncated.
  if (value < 0 || value >= (std::int64_t{1} << 48)) return *this;
  // The highest byte goes first: 0x0102 gives 00 00 00 00 01 02.
  for (std::size_t k = 0; k < 6; ++k) bytes[k] = static_cast<std::uint8_t>(value >> (8 * (5 - k)));
  return *this;
}

std::string IPv4Addr::ToString(int mode, int index) const {
  const auto& b = bytes;
  switch (mode) {
    case 0: return Format("%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    case 1: return index >= 0 && index < 4 ? Format("%u", b[static_cast<std::size_t>(index)]) : "0";
    default: return "0.0.0.0";
  }
}

std::string NormalizeIPv4Text(const std::string& text) {
  std::string filtered = text;
  detail::ReplaceOutside(filtered, "0123456789.");
  // Without a dot the text is one run of 12 digits, three for each byte; with dots each group is
  // repaired on its own.
  if (filtered.find('.') == std::string::npos) return detail::FitDigits(filtered, 12);
  return detail::RepairSeparatedText(filtered, '.', 3, 3);
}

int IPv4Addr::FromString(const char* text) {
  // Null reports 0 and leaves the address as it was.
  if (text == nullptr) return 0;
  const std::string digits = NormalizeIPv4Text(text);
  for (std::size_t i = 0; i < 4; ++i) {
    // Byte i comes from digits 3i to 3i+2, so the normalized text must hold 12 decimal digits.
    const int value = (digits[3 * i] - '0') * 100 + (digits[3 * i + 1] - '0') * 10 + (digits[3 * i + 2] - '0');
    // Three digits can reach 999; values above 255 are capped, as the cast alone would wrap 256 to
    // 0.
    bytes[i] = static_cast<std::uint8_t>(std::min(value, 255));
  }
  return 1;
}

bool IPv6Addr::Assign(const void* source, bool swap) {
  if (source == nullptr) return false;
  const auto* p = static_cast<const std::uint8_t*>(source);
  for (std::size_t i = 0; i < 8; ++i) {
    std::uint16_t group = 0;
    // The source must hold 16 bytes but needs no alignment, because memcpy reads each group.
    std::memcpy(&group, p + 2 * i, 2);
    // Swapping turns network-order input into numbers on a little-endian host.
    if (swap) group = static_cast<std::uint16_t>((group >> 8) | (group << 8));
    groups[i] = group;
  }
  return true;
}

bool IPv6Addr::WriteNetworkOrder(std::uint8_t* buffer, std::size_t offset) const {
  if (buffer == nullptr) return false;
  for (std::size_t i = 0; i < 8; ++i) {
    // Shifting the number writes the high byte first on any host. The buffer needs 16 bytes from
    // the offset on.
    buffer[offset + 2 * i] = static_cast<std::uint8_t>(groups[i] >> 8);
    buffer[offset + 2 * i + 1] = static_cast<std::uint8_t>(groups[i]);
  }
  return true;
}

bool IPv6Addr::SetGroups(const std::uint16_t values[8]) {
  std::copy(values, values + 8, groups.begin());
  return true;
}

ZeroRun FindLongestZeroRun(const std::array<std::uint16_t, 8>& groups) {
  ZeroRun best;
  for (int i = 0; i < 8; ++i) {
    // Only the first zero of a run starts a count; nonzero groups and later zeros of the same run
    // are skipped.
    if (groups[static_cast<std::size_t>(i)] != 0 || (i > 0 && groups[static_cast<std::size_t>(i - 1)] == 0)) continue;
    int length = 0;
    while (i + length < 8 && groups[static_cast<std::size_t>(i + length)] == 0) ++length;
    // The strict comparison keeps the earlier of two equally long runs. 1:0:0:2:0:0:0:3 gives
    // start 4, length 3.
    if (length > best.length) best = {i, length};
  }
  return best;
}

std::string IPv6Addr::ToString(int mode, int index) const {
  const auto& g = groups;
  const bool upper = mode % 2 == 0;
  switch (mode) {
    case 0:
    case 1:
      return Format(upper ? "%04X:%04X:%04X:%04X:%04X:%04X:%04X:%04X" : "%04x:%04x:%04x:%04x:%04x:%04x:%04x:%04x",
                    g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7]);
    case 2:
    case 3: {
      const ZeroRun run = FindLongestZeroRun(g);
      // All groups zero would leave the loop below with a bare "::", so this case has its own
      // text.
      if (run.length == 8) return "::0";
      std::string text;
      for (int i = 0; i < 8; ++i) {
        if (run.length > 0 && i >= run.start && i < run.start + run.length) {
          // A group before the run has already written one colon, so one more completes the "::".
          // A run at the start must write both.
          if (i == run.start) text += run.start == 0 ? "::" : ":";
          continue;
        }
        const unsigned group = g[static_cast<std::size_t>(i)];
        text += upper ? Format("%X:", group) : Format("%x:", group);
      }
      // Drops the colon after the last group. When the run reaches the end, that colon belongs to
      // the "::" and stays, as in "1::".
      if (run.length == 0 || run.start + run.length < 8) text.pop_back();
      return text;
    }
    case 4:
    case 5:
    case 6:
    case 7: {
      if (index < 0 || index > 7) return "0";
      const unsigned group = g[static_cast<std::size_t>(index)];
      if (mode == 4) return Format("%04X", group);
      if (mode == 5) return Format("%04x", group);
      return Format(mode == 6 ? "%X" : "%x", group);
    }
    default: return "0";
  }
}

bool IsValidIPv4Text(const std::string& text, int mode) {
  // Mode 1 wants exactly three dots but does not look at group lengths or values.
  if (mode == 1) return OnlyChars(text, "0123456789.") && std::count(text.begin(), text.end(), '.') == 3;
  if (mode == 0) return OnlyChars(text, "0123456789.");
  return true;
}

bool IsValidIPv6Text(const std::string& text, int mode) {
  if (mode == 1) {
    // Seven colons mean all eight groups are written out, so a shortened text such as "::1" does
    // not pass.
    return OnlyChars(text, "0123456789abcdefABCDEF:") && std::count(text.begin(), text.end(), ':') == 7;
  }
  if (mode == 0) return OnlyChars(text, kHexDigits);
  return true;
}

}  // namespace qo::model
