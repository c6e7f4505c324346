/*
 * Serialises port tables into query-acknowledge packets and converts single entries to and from
 * six bytes, the chassis in big-endian order. Both table builders start from TableSkeleton, which
 * allocates a zeroed packet and fills its header and count; BuildPortTable then writes the entries
 * behind the count. The returned vector is as long as its length field says.
 */
#include "qo/wire/port_table.h"

#include <algorithm>

#include "qo/wire/protocol.h"

namespace qo::wire {

void EncodePortTableEntry(const PortTableEntry& entry, std::uint8_t* out) {
  PutU16BE(out, entry.chassis);
  PutU8(out + 2, entry.slot);
  PutU8(out + 3, entry.port);
  PutU8(out + 4, entry.card_type);
  PutU8(out + 5, entry.lock_state);
}

PortTableEntry DecodePortTableEntry(const std::uint8_t* in) {
  return PortTableEntry{GetU16BE(in), GetU8(in + 2), GetU8(in + 3), GetU8(in + 4), GetU8(in + 5)};
}

namespace {
std::vector<std::uint8_t> TableSkeleton(std::uint16_t clientId, std::uint16_t count, std::size_t length) {
  // A short table is padded with zeros up to kMinSendSize and the length field carries the padded
  // size, so the count alone tells how many entries are real.
  std::vector<std::uint8_t> packet(std::max(length, kMinSendSize), 0);
  PutU16BE(packet.data() + offset::kCmd, msg::kQueryAck);
  PutU16BE(packet.data() + offset::kClientId, clientId);
  PutU16BE(packet.data() + offset::kLength, static_cast<std::uint16_t>(packet.size()));
  PutU16BE(packet.data() + kPortTableCountOffset, count);
  return packet;
}
}  // namespace

std::vector<std::uint8_t> BuildPortTable(std::uint16_t clientId, std::span<const PortTableEntry> entries) {
  // More entries than fit a packet are cut; a chassis never has that many.
  const std::size_t maxEntries = (kMaxPacketSize - kPortTableEntriesOffset) / kPortTableEntrySize;
  const std::size_t n = std::min(entries.size(), maxEntries);
  auto packet = TableSkeleton(clientId, static_cast<std::uint16_t>(n),
                              kPortTableEntriesOffset + n * kPortTableEntrySize);
  for (std::size_t i = 0; i < n; ++i) {
    EncodePortTableEntry(entries[i], packet.data() + kPortTableEntriesOffset + i * kPortTableEntrySize);
  }
  return packet;
}

std::vector<std::uint8_t> BuildNoPortTable(std::uint16_t clientId) {
  // kNoPortTable takes the place of the count, and no entries follow.
  return TableSkeleton(clientId, kNoPortTable, kMinSendSize);
}

}  // namespace qo::wire
