#pragma once
// A command packet as the server must see it, written out by hand: the header field by
// field, then the payload at the offsets a test names; every other byte is zero.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qo::test {

using Bytes = std::vector<std::uint8_t>;

inline std::uint8_t Hi(unsigned v) { return static_cast<std::uint8_t>(v >> 8); }
inline std::uint8_t Lo(unsigned v) { return static_cast<std::uint8_t>(v); }

// A record whose byte i is byteAt(i), so that every field has its own bytes.
template <typename Record, typename ByteAt>
Record FilledRecord(ByteAt byteAt) {
  Record r;
  auto* p = reinterpret_cast<std::uint8_t*>(&r);
  for (std::size_t i = 0; i < sizeof r; ++i) p[i] = byteAt(i);
  return r;
}

// The pattern byte i mod 251 at record offset i: a field taken from the wrong offset, in
// the wrong order or not at all shows in the bytes.
inline std::uint8_t PatternByte(std::size_t i) { return static_cast<std::uint8_t>(i % 251); }
template <typename Record>
Record Patterned() {
  return FilledRecord<Record>(PatternByte);
}
// Pattern bytes s .. s + n - 1 as they stand.
inline Bytes Pat(std::size_t s, std::size_t n) {
  Bytes out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(PatternByte(s + i));
  return out;
}
// `count` pattern fields of `width` bytes from record offset s, each written big-endian.
inline Bytes Be(std::size_t s, std::size_t width, std::size_t count = 1) {
  Bytes out;
  for (std::size_t k = 0; k < count; ++k)
    for (std::size_t i = width; i-- > 0;) out.push_back(PatternByte(s + k * width + i));
  return out;
}

struct Expected {
  // `length` is the length the command declares; the packet carries at least 60 bytes.
  Expected(std::uint16_t cmd, std::uint16_t sub, std::uint16_t card, std::uint32_t length, std::uint32_t seq,
           std::uint8_t slot, std::uint8_t port)
      : bytes(std::max<std::uint32_t>(length, 60), 0) {
    const std::uint32_t sent = std::max<std::uint32_t>(length, 60);
    const Bytes header = {Hi(cmd),  Lo(cmd),  0,       0,       0,        0,        0, 0,
                          Hi(card), Lo(card), Hi(sub), Lo(sub), Hi(sent), Lo(sent), 6, 0,
                          0,        0,        0,       0,       0,        1,        slot, port};
    std::copy(header.begin(), header.end(), bytes.begin());
    Seq(seq);
  }
  Expected& Seq(std::uint32_t seq) {
    return At(4, {Lo(seq >> 24), Lo(seq >> 16), Lo(seq >> 8), Lo(seq)});
  }
  Expected& At(std::size_t offset, const Bytes& b) {
    std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return *this;
  }
  Expected& Fill(std::size_t offset, std::size_t n, std::uint8_t v) {
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), n, v);
    return *this;
  }
  Expected& Mark(std::size_t offset) { return At(offset, {0xFF, 0xEE}); }
  Bytes bytes;
};

}  // namespace qo::test
