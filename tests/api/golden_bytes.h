#pragma once
// Helpers for expected packets written out by hand: patterned records whose every byte is
// its own, and the wire bytes of their fields read back one by one.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qo::test {

using Bytes = std::vector<std::uint8_t>;

inline std::uint8_t Hi(unsigned v) { return static_cast<std::uint8_t>(v >> 8); }
inline std::uint8_t Lo(unsigned v) { return static_cast<std::uint8_t>(v); }

// A record whose byte i is i * 7 + 3, so that every field has its own bytes.
template <typename Record>
Record Patterned() {
  Record r;
  auto* p = reinterpret_cast<std::uint8_t*>(&r);
  for (std::size_t i = 0; i < sizeof r; ++i) p[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return r;
}
template <typename Record>
std::uint8_t ByteOf(const Record& r, std::size_t i) {
  return reinterpret_cast<const std::uint8_t*>(&r)[i];
}
// The wire bytes of `words` host-order fields of `width` bytes from record offset n.
template <typename Record>
Bytes Swapped(const Record& r, std::size_t n, std::size_t width, std::size_t words = 1) {
  Bytes out;
  for (std::size_t w = 0; w < words; ++w)
    for (std::size_t i = width; i-- > 0;) out.push_back(ByteOf(r, n + w * width + i));
  return out;
}
template <typename Record>
Bytes Copied(const Record& r, std::size_t n, std::size_t count) {
  return Bytes(reinterpret_cast<const std::uint8_t*>(&r) + n, reinterpret_cast<const std::uint8_t*>(&r) + n + count);
}

}  // namespace qo::test
