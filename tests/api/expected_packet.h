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

// The pattern i * 7 + 3: every field of a record has bytes of its own.
constexpr std::uint8_t Pattern(std::size_t i) { return static_cast<std::uint8_t>(i * 7 + 3); }
template <typename Record>
Record Patterned() {
  return FilledRecord<Record>(Pattern);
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
// Bytes s .. s + n - 1 of a record whose byte i is byteAt(i), as they stand.
inline Bytes Pat(std::size_t s, std::size_t n, std::uint8_t (*byteAt)(std::size_t) = Pattern) {
  Bytes out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(byteAt(s + i));
  return out;
}
// `count` fields of `width` bytes of such a record from offset s, each written big-endian.
inline Bytes Be(std::size_t s, std::size_t width, std::size_t count = 1,
                std::uint8_t (*byteAt)(std::size_t) = Pattern) {
  Bytes out;
  for (std::size_t k = 0; k < count; ++k)
    for (std::size_t i = width; i-- > 0;) out.push_back(byteAt(s + k * width + i));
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
