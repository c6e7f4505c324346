// NIC-mode operations: command 0x28, told apart by the sub-command.
#include <algorithm>
#include <array>

#include "kd_operations.h"
#include "qo/wire/byte_order.h"

namespace qo::api::kd {

namespace wire = qo::wire;

namespace {

constexpr u16 kNicMode = 0x28;
constexpr std::size_t kMaxFrame = 1514;
constexpr std::size_t kFrameAt = 28;
constexpr FieldCopy kNicSet[] = {Raw(4, 24, 2),  Be16(6, 26),   Be32(8, 28),  Raw(12, 32, 6),
                                 Raw(18, 40, 6), Raw(24, 46, 1), Be32(25, 47)};
constexpr FieldCopy kNicPgSend[] = {Be16(4, 24, 6), Raw(16, 36, 1024)};

// Ten entries of the NIC send's shape: two words and a whole frame each.
constexpr std::size_t kModifyEntries = 10;
constexpr auto kNicModify = [] {
  std::array<FieldCopy, 1 + 3 * kModifyEntries> rows{};
  rows[0] = Be16(4, 24, 2);
  for (std::size_t k = 0; k < kModifyEntries; ++k) {
    const auto d = static_cast<std::uint16_t>(28 + 1518 * k);
    rows[1 + 3 * k] = Be16(static_cast<std::uint16_t>(8 + 2 * k), d);
    rows[2 + 3 * k] = Be16(static_cast<std::uint16_t>(28 + 2 * k), static_cast<std::uint16_t>(d + 2));
    rows[3 + 3 * k] = Raw(static_cast<std::uint16_t>(48 + kMaxFrame * k), static_cast<std::uint16_t>(d + 4),
                          static_cast<std::uint16_t>(kMaxFrame));
  }
  return rows;
}();

}  // namespace

QO_KD_DEFINE_RECORD_BODY(NicModeSet, kNicMode, 1, kNicSet, 51)

u32 NicModeSend(const KdTraits& row, u16 chassis, u8 slot, u8 port, const KdModule_NICSEND_T* record) {
  KdCommand k(row, kNicMode, 2, chassis, slot, port);
  if (!k.Ready()) return 0;
  const std::size_t length = std::min<std::size_t>(record->frame_len, kMaxFrame);
  wire::PutU16BE(k.Packet() + 24, static_cast<u16>(length));
  std::copy_n(record->frame, kMaxFrame, k.Packet() + kFrameAt);
  return k.Send(static_cast<u32>(kFrameAt + (row.nicSendWholeFrame ? kMaxFrame : length)));
}

QO_KD_DEFINE_RECORD_BODY(NicModifySend, kNicMode, 3, kNicModify, 15208)

QO_KD_DEFINE_RECORD_BODY(NicModePgSend, kNicMode, 4, kNicPgSend, 1060)

u32 NicModeSetTimestampCapture(const KdTraits& row, u16 chassis, u8 slot, u8 port, u32 number) {
  return SendNumber(row, kNicMode, 6, chassis, slot, port, number, 4, 28, -1);
}

}  // namespace qo::api::kd
