/*
 * Reverses, swaps and reads bytes for data whose byte order differs from the host's. The reversing
 * functions work in place on a buffer, while the BigEndianTo functions build a number by shifting
 * and so give the same result on any host.
 */
#include "qo/model/byte_order.h"

#include <algorithm>
#include <cstring>

namespace qo::model {

void ReverseBytes(void* buffer, std::size_t length) {
  if (buffer == nullptr || length == 0) return;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::reverse(bytes, bytes + length);
}

void CopyReversed(void* destination, const void* source, std::size_t length) {
  if (destination == nullptr || source == nullptr) return;
  // memmove allows the two ranges to overlap, even to be the same buffer.
  std::memmove(destination, source, length);
  ReverseBytes(destination, length);
}

void ReverseBytes16(void* p) { ReverseBytes(p, 2); }
void ReverseBytes32(void* p) { ReverseBytes(p, 4); }
void ReverseBytes64(void* p) { ReverseBytes(p, 8); }

std::uint16_t ByteSwap16(const void* p) {
  const auto* bytes = static_cast<const std::uint8_t*>(p);
  std::uint16_t host = 0;
  // Copying allows an unaligned address; two readable bytes are required.
  std::memcpy(&host, bytes, 2);
  return static_cast<std::uint16_t>((host >> 8) | (host << 8));
}

namespace {
std::uint32_t ReadBigEndianTail(const void* bytes, std::size_t length, std::size_t width) {
  if (bytes == nullptr || length == 0) return 0;
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  const std::size_t n = std::min(length, width);
  std::uint32_t value = 0;
  // Only the last bytes count when the input is longer than the number: 01 02 03 read with width 2
  // gives 0x0203. Shorter input is read whole.
  for (std::size_t i = length - n; i < length; ++i) value = (value << 8) | p[i];
  return value;
}
}  // namespace

std::uint16_t BigEndianToU16(const void* bytes, std::size_t length) {
  return static_cast<std::uint16_t>(ReadBigEndianTail(bytes, length, 2));
}

std::uint32_t BigEndianToU32(const void* bytes, std::size_t length) { return ReadBigEndianTail(bytes, length, 4); }

}  // namespace qo::model
