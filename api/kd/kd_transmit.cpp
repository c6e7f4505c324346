// Transmit entries, configuration and runs.
#include <algorithm>
#include <array>
#include <cstring>

#include "kd_module_encoding.h"
#include "kd_operations.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"

namespace qo::api::kd {

namespace wire = qo::wire;

namespace {

// Encodes caller records into transmit packets for one port. The functions written out here open a
// KdCommand, return 0 when it is not ready, let a field layout fill the packet, then patch in the
// values that are derived rather than copied, and send. Records arrive as untyped bytes, so the
// offsets in the KdTraits row or the shared layouts decide what is read.
constexpr std::size_t kTemplateAt = 162;
constexpr std::size_t kModeWordAt = 100;
constexpr std::size_t kSwitchAt = 44;


// The memcpy allows any alignment; the value is taken in host byte order.
u16 ReadHost16(const std::uint8_t* p) {
  u16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

u32 FillTxAddEntry(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  const TxEntryForm& form = *row.txEntry;
  KdCommand k(row, wire::cmd::kFillTxPacket, wire::cmd::kFillTxAddEntry, chassis, slot, port);
  if (!k.Ready()) return 0;
  std::uint8_t* p = k.Packet();
  const auto* r = static_cast<const std::uint8_t*>(record);
  EncodeFields(record, form.descriptor, p);
  wire::PutU16BE(p + kModeWordAt, EntryHeaderMode(r[form.modeOffset], r[form.modeOffset + 1]));
  std::memcpy(p + kTemplateAt, r + form.templateOffset, form.templateBytes);
  std::size_t sent = form.templateBytes;
  // Sends just the used part of the template: with templateBytes 128, a header length of 64 gives
  // 162 + 64 = 226 bytes, and 200 is capped to 128. Offset 0 means the form has no length field.
  if (form.headerLengthOffset != 0) sent = std::min<std::size_t>(ReadHost16(r + form.headerLengthOffset), sent);
  return k.Send(static_cast<u32>(kTemplateAt + sent));
}

u32 FillTxConfig(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  const TxConfigForm& form = *row.txConfig;
  KdCommand k(row, wire::cmd::kFillTxPacket, wire::cmd::kFillTxConfig, chassis, slot, port);
  if (!k.Ready()) return 0;
  EncodeFields(record, form.fields, k.Packet());
  const u8 onOff = static_cast<const std::uint8_t*>(record)[form.switchOffset];
  // 0 and 1 pass unchanged; a 2 goes out as 0xFF.
  k.Packet()[kSwitchAt] = onOff <= 1 ? onOff : 0xFF;
  return k.Send(114);
}

QO_KD_DEFINE_RECORD_BODY(FillTxCreditControl, wire::cmd::kFillTxPacket, 3, kCreditControlLayout, 34)

u32 FillTxModifyEntry(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  KdCommand k(row, wire::cmd::kFillTxPacket, 5, chassis, slot, port);
  if (!k.Ready()) return 0;
  const auto* r = static_cast<const std::uint8_t*>(record);
  EncodeFields(record, kModifyEntryLayout, k.Packet());
  wire::PutU16BE(k.Packet() + kModifyEntryModeOffset, ModifyEntryHeaderMode(r[136], r[137]));
  return k.Send(kModifyEntryLength);
}

QO_KD_DEFINE_RECORD_BODY(StartTx, wire::cmd::kStartTx, 0, kStartTxLayout, 46)

QO_KD_DEFINE_RECORD_BODY(StartImixTx, wire::cmd::kStartTx, 17, kImixLayout, 542)

}  // namespace qo::api::kd
