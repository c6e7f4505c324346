// NIC-mode operations: command 0x28, told apart by the sub-command.
#include <algorithm>
#include <array>

#include "kd_module_encoding.h"
#include "kd_operations.h"
#include "qo/wire/byte_order.h"

namespace qo::api::kd {

namespace wire = qo::wire;

namespace {

// All bodies here share this command, so a wrong sub-command would still be sent, but as another
// NIC operation.
constexpr u16 kNicMode = 0x28;
constexpr std::size_t kMaxFrame = 1514;
constexpr std::size_t kFrameAt = 28;
// Six words fill P+24 to P+35 and 1024 raw bytes follow up to P+1059, which gives the 1060 bytes
// sent.
constexpr FieldCopy kNicPgSend[] = {Be16(4, 24, 6), Raw(16, 36, 1024)};


}  // namespace

QO_KD_DEFINE_RECORD_BODY(NicModeSet, kNicMode, 1, kNicModeSetLayout, 51)

u32 NicModeSend(const KdTraits& row, u16 chassis, u8 slot, u8 port, const KdModule_NICSEND_T* record) {
  KdCommand k(row, kNicMode, 2, chassis, slot, port);
  if (!k.Ready()) return 0;
  // The length word is capped as well as the copy, so a frame_len of 2000 is announced as 1514.
  const std::size_t length = std::min<std::size_t>(record->frame_len, kMaxFrame);
  wire::PutU16BE(k.Packet() + 24, static_cast<u16>(length));
  std::copy_n(record->frame, kMaxFrame, k.Packet() + kFrameAt);
  // A 60-byte frame sends 28 + 60 = 88 bytes, or 28 + 1514 = 1542 on rows with nicSendWholeFrame;
  // the length word says 60 either way.
  return k.Send(static_cast<u32>(kFrameAt + (row.nicSendWholeFrame ? kMaxFrame : length)));
}

QO_KD_DEFINE_RECORD_BODY(NicModifySend, kNicMode, 3, kNicModifySendLayout, 15208)

QO_KD_DEFINE_RECORD_BODY(NicModePgSend, kNicMode, 4, kNicPgSend, 1060)

u32 NicModeSetTimestampCapture(const KdTraits& row, u16 chassis, u8 slot, u8 port, u32 number) {
  return SendNumber(row, kNicMode, 6, chassis, slot, port, number, 4, 28, -1);
}

}  // namespace qo::api::kd
