/*
 * Turns command records into packet bytes. WriteCommandHeader comes first, because it zeroes the
 * whole buffer and would erase a payload already there; EncodeFields then walks a layout and
 * writes each row at its own packet offset. Bytes that no row covers stay zero.
 */
#include "packet_encoder.h"

#include <algorithm>
#include <cstring>

#include "core_state.h"

#include "qo/wire/byte_order.h"
#include "qo/wire/protocol.h"

namespace qo::api {

namespace wire = qo::wire;

namespace {

template <typename T>
T ReadHost(const std::uint8_t* p) {
  T v;
  // Record fields can lie at odd offsets, where reading through a cast pointer would be undefined
  // behaviour; memcpy works at any alignment.
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

void WriteCommandHeader(std::span<std::uint8_t> buffer, std::uint16_t command, std::uint16_t subcommand,
                        std::uint16_t cardType, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
  wire::PacketHeader h;
  h.cmd = command;
  // Each call takes a number from the shared sequence, so a header must be built once per command
  // and not once per try.
  h.seq = Core().sequence.Next();
  h.card_type = cardType;
  h.subcmd = subcommand;
  h.chassis = chassis;
  h.slot = slot;
  h.port = port;
  wire::EncodeHeader(h, buffer.data());
}

void PutMark(std::uint8_t* packet, std::size_t offset) { wire::PutU16LE(packet + offset, wire::kEndMarker); }

// Nothing here checks bounds: the layout must fit both the record and the packet. Rows run in
// order, so where two overlap the later one wins.
void EncodeFields(const void* record, std::span<const FieldCopy> layout, std::uint8_t* packet) {
  const auto* r = static_cast<const std::uint8_t*>(record);
  for (const FieldCopy& f : layout) {
    std::uint8_t* out = packet + f.dest;
    const std::uint8_t* in = r + f.source;
    switch (f.kind) {
      case FieldKind::kBe16:
        for (std::size_t i = 0; i < f.count; ++i) wire::PutU16BE(out + 2 * i, ReadHost<std::uint16_t>(in + 2 * i));
        break;
      case FieldKind::kBe32:
        for (std::size_t i = 0; i < f.count; ++i) wire::PutU32BE(out + 4 * i, ReadHost<std::uint32_t>(in + 4 * i));
        break;
      case FieldKind::kBe64:
        // The 64-bit and the little-endian kinds write a single word and do not look at the count.
        wire::PutU64BE(out, ReadHost<std::uint64_t>(in));
        break;
      case FieldKind::kLe32:
        wire::PutU32LE(out, ReadHost<std::uint32_t>(in));
        break;
      case FieldKind::kRaw:
        std::memcpy(out, in, f.count);
        break;
      case FieldKind::kFill:
        // For a fill row `source` holds the byte value, and `in` is not read.
        std::memset(out, static_cast<std::uint8_t>(f.source), f.count);
        break;
      case FieldKind::kMark:
        PutMark(packet, f.dest);
        break;
    }
  }
}

}  // namespace qo::api
