// Address-resolution replies and LLDP.
#include <array>

#include "kd_operations.h"
#include "qo/wire/byte_order.h"

namespace qo::api::kd {

namespace wire = qo::wire;

namespace {

constexpr u16 kStartArp = 0x21;
constexpr u16 kLldp = 0x94;

constexpr std::size_t kArpEntries = 24;
constexpr auto kAutoArp = [] {
  std::array<FieldCopy, 3 + 2 * kArpEntries> rows{};
  rows[0] = Raw(4, 24, 4);
  rows[1] = Be16(8, 28, 2);
  for (std::size_t k = 0; k < kArpEntries; ++k) {
    rows[2 + 2 * k] = Raw(static_cast<std::uint16_t>(12 + 58 * k), static_cast<std::uint16_t>(32 + 58 * k), 56);
    rows[3 + 2 * k] = Be16(static_cast<std::uint16_t>(68 + 58 * k), static_cast<std::uint16_t>(88 + 58 * k));
  }
  rows[2 + 2 * kArpEntries] = Mark(1424);
  return rows;
}();
// The mark stands inside the packet, between the two groups of fields.
constexpr FieldCopy kAutoArpOld[] = {Raw(4, 24, 18), Mark(42), Raw(22, 44, 64)};

constexpr std::size_t kLldpEntries = 8;
constexpr std::size_t kLldpTailAt = 1146;
constexpr FieldCopy kLldpFields[] = {
    Be16(4, 24, 6),    Raw(16, 36, 128), Be16(144, 164, 2), Raw(148, 168, 4),  Be16(152, 172),
    Fill(0xFF, 174, 1), Raw(154, 175, 1), Be16(155, 176, 3), Raw(161, 182, 32), Be16(193, 214),
    Raw(195, 216, 32), Fill(0xFF, 248, 1), Raw(227, 249, 1), Be16(228, 250, 2), Raw(232, 254, 6),
    Be16(238, 260, 2), Fill(0xFF, 264, 1), Raw(242, 265, 1), Be32(243, 266),    Be16(247, 270, 2),
    Raw(251, 274, 1),  Fill(0xFF, 275, 1), Raw(252, 276, 2), Be16(254, 278),    Raw(256, 280, 36),
    Fill(0xFF, 316, 1), Raw(293, 317, 3), Be16(296, 320),    Raw(298, 322, 7),  Fill(0xFF, 329, 1),
    Raw(306, 330, 224), Raw(1090, 554, 8), Fill(0xFF, 562, 24)};
constexpr auto kLldpConfig = [] {
  constexpr std::size_t kFields = sizeof kLldpFields / sizeof kLldpFields[0];
  std::array<FieldCopy, kFields + 3 * kLldpEntries> rows{};
  for (std::size_t i = 0; i < kFields; ++i) rows[i] = kLldpFields[i];
  for (std::size_t k = 0; k < kLldpEntries; ++k) {
    const auto s = static_cast<std::uint16_t>(530 + 70 * k);
    const auto d = static_cast<std::uint16_t>(586 + 70 * k);
    rows[kFields + 3 * k] = Raw(s, d, 4);
    rows[kFields + 3 * k + 1] = Be16(static_cast<std::uint16_t>(s + 4), static_cast<std::uint16_t>(d + 4));
    rows[kFields + 3 * k + 2] = Raw(static_cast<std::uint16_t>(s + 6), static_cast<std::uint16_t>(d + 6), 64);
  }
  return rows;
}();

}  // namespace

QO_KD_DEFINE_RECORD_BODY(StartAutoArpReply, kStartArp, 0, kAutoArp, 1426)

u32 StartAutoArpReplyOld(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, kStartArp, 0, chassis, slot, port, record, kAutoArpOld, row.autoArpOldLength);
}

u32 LldpConfig(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  KdCommand k(row, kLldp, 0, chassis, slot, port);
  if (!k.Ready()) return 0;
  EncodeFields(record, kLldpConfig, k.Packet());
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
