// Address-resolution replies and LLDP.
#include <array>

#include "kd_module_encoding.h"
#include "kd_operations.h"
#include "qo/wire/byte_order.h"

namespace qo::api::kd {

namespace wire = qo::wire;

namespace {

// Builds and sends the commands for automatic ARP replies and LLDP. Record layouts turn caller
// structures into packet fields, while the short LLDP send writes its two values directly. The
// LLDP functions return 0 without sending when the command is not ready.
constexpr u16 kStartArp = 0x21;
constexpr u16 kLldp = 0x94;

constexpr std::size_t kArpEntries = 24;
constexpr auto kAutoArp = [] {
  std::array<FieldCopy, 3 + 2 * kArpEntries> rows{};
  rows[0] = Raw(4, 24, 4);
  rows[1] = Be16(8, 28, 2);
  for (std::size_t k = 0; k < kArpEntries; ++k) {
    // Entries are 58 bytes apart on both sides: 56 raw bytes, then a 16-bit word. The last one, k
    // = 23, starts at packet offset 1366 and its word ends at 1424, where the mark goes.
    rows[2 + 2 * k] = Raw(static_cast<std::uint16_t>(12 + 58 * k), static_cast<std::uint16_t>(32 + 58 * k), 56);
    rows[3 + 2 * k] = Be16(static_cast<std::uint16_t>(68 + 58 * k), static_cast<std::uint16_t>(88 + 58 * k));
  }
  rows[2 + 2 * kArpEntries] = Mark(1424);
  return rows;
}();
constexpr std::size_t kLldpTailAt = 1146;

}  // namespace

QO_KD_DEFINE_RECORD_BODY(StartAutoArpReply, kStartArp, 0, kAutoArp, 1426)

u32 StartAutoArpReplyOld(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, kStartArp, 0, chassis, slot, port, record, kAutoArpOldLayout, row.autoArpOldLength);
}

u32 LldpConfig(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  KdCommand k(row, kLldp, 0, chassis, slot, port);
  if (!k.Ready()) return 0;
  EncodeFields(record, kLldpLayout, k.Packet());
  // This tail comes from the traits row, not the record, and is little-endian; it fills the last
  // two bytes of the 1148.
  wire::PutU16LE(k.Packet() + kLldpTailAt, row.lldpTail);
  return k.Send(1148);
}

u32 LldpSend(const KdTraits& row, u16 chassis, u8 slot, u8 port, u32 value1, u32 value2) {
  KdCommand k(row, kLldp, 1, chassis, slot, port);
  if (!k.Ready()) return 0;
  wire::PutU32BE(k.Packet() + 24, value1);
  wire::PutU32BE(k.Packet() + 28, value2);
  PutMark(k.Packet(), 32);
  return k.Send(34);
}

}  // namespace qo::api::kd
