/*
 * Works on bit fields, byte order, bounded copies and numbers in text, without keeping any state.
 * Bad input is answered with a fixed result instead of an error: a bad bit range gives 0, a store
 * that does not fit is dropped, and text without digits reads as 0. The bit-field functions share
 * one range check and one mask, and both word sums end in the byte version.
 */
#include "numbers.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "qo/wire/byte_order.h"

namespace qo::util {
namespace {

// FieldMask relies on this check: with both ends at most 15 and in order, the width is 1 to 16 and
// no shift reaches 32.
bool IsBitRange(std::uint8_t lo, std::uint8_t hi) { return lo <= 15 && hi <= 15 && lo <= hi; }

// For lo 4 and hi 7 the width is 4, so 0xF moved up by 4 gives 0xF0.
std::uint32_t FieldMask(std::uint8_t lo, std::uint8_t hi) { return ((1u << (hi - lo + 1)) - 1u) << lo; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::uint16_t GetBits(std::uint16_t value, std::uint8_t lo, std::uint8_t hi) {
  if (!IsBitRange(lo, hi)) return 0;
  return static_cast<std::uint16_t>((value & FieldMask(lo, hi)) >> lo);
}

std::uint16_t SetBits(std::uint16_t value, std::uint16_t field, std::uint8_t lo, std::uint8_t hi) {
  if (!IsBitRange(lo, hi)) return 0;
  const std::uint32_t mask = FieldMask(lo, hi);
  // The mask cuts a field too wide for its range: value 0x1234 with field 0x1F, lo 4, hi 7 gives
  // 0x12F4.
  return static_cast<std::uint16_t>((value & ~mask) | ((static_cast<std::uint32_t>(field) << lo) & mask));
}

std::uint16_t SwapBytes16(std::uint16_t value) { return qo::wire::Swap16(value); }
std::uint32_t SwapBytes32(std::uint32_t value) { return qo::wire::Swap32(value); }
std::uint64_t SwapBytes64(std::uint64_t value) { return qo::wire::Swap64(value); }

std::uint32_t SumBigEndianWords(const std::uint16_t* words, std::int32_t n) {
  // Reading the words as stored bytes makes the sum independent of the host's byte order.
  return SumBigEndianWords(reinterpret_cast<const std::uint8_t*>(words), n);
}

std::uint32_t SumBigEndianWords(const std::uint8_t* bytes, std::int32_t n) {
  std::uint32_t sum = 0;
  for (std::int32_t i = 0; i < n; ++i) sum += qo::wire::GetU16BE(bytes + 2 * i);
  return sum;
}

void StoreBigEndian32(std::uint8_t* buffer, std::uint16_t size, std::uint32_t value, std::uint16_t offset) {
  // Added in 32 bits so the sum cannot wrap: offset 65534 gives 65538, beyond any size.
  if (static_cast<std::uint32_t>(offset) + 4u > size) return;
  qo::wire::PutU32BE(buffer + offset, value);
}

void CopyClamped(const std::uint8_t* source, std::int32_t sourceLength, std::uint8_t* destination,
                 std::int32_t destinationLength) {
  if (destination == nullptr || destinationLength <= 0) return;
  // Cleared before the source is looked at, so a null or short source leaves zeros behind. The two
  // ranges must not overlap.
  std::memset(destination, 0, static_cast<std::size_t>(destinationLength));
  const std::int32_t n = std::min(sourceLength, destinationLength);
  if (source != nullptr && n > 0) std::memcpy(destination, source, static_cast<std::size_t>(n));
}

std::int32_t LeadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping after each digit keeps a long run of digits from overflowing 64 bits. The cap is one
    // above INT_MAX so that -2147483648 can still be reached; a positive number loses that extra
    // one below.
    if (value > static_cast<std::int64_t>(INT_MAX) + 1) value = static_cast<std::int64_t>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<std::int32_t>(value);
}

std::uint32_t ParseHexText(std::string_view text) {
  std::uint32_t value = 0;
  for (const char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) break;
    // Each digit pushes the earlier ones up four bits, so a ninth drops the first: "123456789"
    // gives 0x23456789.
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  return value;
}

}  // namespace qo::util
