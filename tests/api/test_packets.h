/*
 * Builds packets as byte vectors with big-endian fields, so that tests can feed them to a receiver
 * or send them through the emulator. Single packets get their header from the wire library's
 * encoder, while the port table is laid out by hand at fixed offsets. Concat joins the results
 * into one chunk or stream.
 */
#pragma once
// Hand-built packets for the receive-side tests.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "qo/wire/protocol.h"

namespace qo::test {

// One entry takes six bytes in the table: two for the chassis and one for each other field.
struct PortEntry {
  std::uint16_t chassis;
  std::uint8_t slot;
  std::uint8_t port;
  std::uint8_t cardType;
  std::uint8_t lock;
};

// A packet of `length` bytes: the header fields given, the length field set, the payload
// filled with `fill`.
inline std::vector<std::uint8_t> MakePacket(std::uint16_t cmd, std::size_t length, std::uint8_t fill = 0,
                                            std::uint16_t chassis = 0, std::uint8_t slot = 0, std::uint8_t port = 0,
                                            std::uint16_t cardType = 0, std::uint32_t seq = 0) {
  std::vector<std::uint8_t> p(length, fill);
  qo::wire::PacketHeader h;
  h.cmd = cmd;
  h.seq = seq;
  h.card_type = cardType;
  // The field has 16 bits, so a length above 65535 would be cut.
  h.length = static_cast<std::uint16_t>(length);
  h.chassis = chassis;
  h.slot = slot;
  h.port = port;
  // The header overwrites the fill at the front. A packet shorter than a header keeps only fill
  // bytes.
  if (length >= qo::wire::kHeaderSize) qo::wire::EncodeHeader(h, p.data());
  return p;
}

// A port table reply; lengthField 0 leaves the length field 0.
inline std::vector<std::uint8_t> MakePortTable(std::uint16_t clientId, std::initializer_list<PortEntry> entries,
                                               bool lengthField = true) {
  // Room for 264 entries, 22 + 6 * 264 = 1606 bytes. Nothing checks the count, so callers must
  // stay within it. Fields not written below remain zero.
  std::array<std::uint8_t, 22 + 6 * 264> buffer{};
  std::uint8_t* p = buffer.data();
  // Two entries give 22 + 12 = 34 bytes, and only that part of the buffer is returned.
  const std::size_t size = 22 + 6 * entries.size();
  qo::wire::PutU16BE(p, qo::wire::msg::kQueryAck);
  qo::wire::PutU16BE(p + 2, clientId);
  if (lengthField) qo::wire::PutU16BE(p + 12, static_cast<std::uint16_t>(size));
  qo::wire::PutU16BE(p + 20, static_cast<std::uint16_t>(entries.size()));
  std::size_t at = 22;
  for (const PortEntry& e : entries) {
    qo::wire::PutU16BE(p + at, e.chassis);
    p[at + 2] = e.slot;
    p[at + 3] = e.port;
    p[at + 4] = e.cardType;
    p[at + 5] = e.lock;
    at += 6;
  }
  return std::vector<std::uint8_t>(p, p + size);
}

inline std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace qo::test
