#pragma once
// Helpers for expected packets written out by hand: patterned records whose every byte is
// its own, and the wire bytes of their fields read back one by one.
#include <algorithm>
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

// A packet as the server must see it, written out by hand: the header as the sender
// finalises it (length at least 60, tag 6, reserved word 0), zeros elsewhere; payload fields
// are set one by one.
struct ExpectedPacket {
  struct Header {
    std::uint16_t cmd;
    std::uint32_t seq;
    std::uint16_t card;
    std::uint16_t sub;
    std::uint8_t key;
    std::uint16_t chassis;
    std::uint8_t slot, port;
  };
  ExpectedPacket(const Header& h, std::uint32_t length) : bytes(std::max<std::uint32_t>(length, 60), 0) {
    const std::uint32_t sent = std::max<std::uint32_t>(length, 60);
    At(0, {Hi(h.cmd),  Lo(h.cmd),  0,         0,         Lo(h.seq >> 24), Lo(h.seq >> 16), Lo(h.seq >> 8), Lo(h.seq),
           Hi(h.card), Lo(h.card), Hi(h.sub), Lo(h.sub), Hi(sent),        Lo(sent),        6,              0,
           0,          0,          0,         h.key,     Hi(h.chassis),   Lo(h.chassis),   h.slot,         h.port});
  }
  ExpectedPacket& At(std::size_t offset, const Bytes& b) {
    std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return *this;
  }
  ExpectedPacket& Fill(std::size_t offset, std::size_t n, std::uint8_t v) {
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), n, v);
    return *this;
  }
  ExpectedPacket& Mark(std::size_t offset) { return At(offset, {0xFF, 0xEE}); }
  Bytes bytes;
};

}  // namespace qo::test
