// Transmit entries, configuration and runs.
#include <algorithm>
#include <array>
#include <cstring>

#include "kd_operations.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"

namespace qo::api::kd {

namespace wire = qo::wire;

namespace {

constexpr std::size_t kTemplateAt = 162;
constexpr std::size_t kModeWordAt = 100;
constexpr std::size_t kSwitchAt = 44;
constexpr FieldCopy kCreditControl[] = {Be16(4, 24, 2), Be32(8, 28), Mark(32)};
constexpr FieldCopy kModifyEntry[] = {Raw(0, 24, 64),     Be32(64, 88, 4),     Be16(80, 104, 28), Be16(138, 162),
                                      Be16(140, 164, 12), Fill(0xFF, 188, 32), Be32(164, 220, 2), Raw(172, 228, 20),
                                      Be16(192, 248),     Fill(0xFF, 250, 1024), Mark(1274)};
constexpr FieldCopy kStartTxFields[] = {Be16(4, 24, 2), Be64(8, 28), Be32(16, 36), Be16(20, 40, 2), Mark(44)};

constexpr std::size_t kImixEntries = 64;
// Each entry: its byte, 0xFF, its 16-bit and its 32-bit value.
constexpr auto kImix = [] {
  std::array<FieldCopy, 2 + 4 * kImixEntries> rows{};
  rows[0] = Be32(4, 24);
  rows[1] = Mark(28);
  for (std::size_t k = 0; k < kImixEntries; ++k) {
    const auto s = static_cast<std::uint16_t>(8 + 8 * k);
    const auto d = static_cast<std::uint16_t>(30 + 8 * k);
    rows[2 + 4 * k] = Raw(s, d, 1);
    rows[3 + 4 * k] = Fill(0xFF, static_cast<std::uint16_t>(d + 1), 1);
    rows[4 + 4 * k] = Be16(static_cast<std::uint16_t>(s + 2), static_cast<std::uint16_t>(d + 2));
    rows[5 + 4 * k] = Be32(static_cast<std::uint16_t>(s + 4), static_cast<std::uint16_t>(d + 4));
  }
  return rows;
}();

u16 ModeParameterWord(u8 parameter) { return static_cast<u16>((std::clamp<u8>(parameter, 2, 8) - 2) | 8); }

u16 ReadHost16(const std::uint8_t* p) {
  u16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

u16 AddEntryModeWord(u8 mode, u8 parameter) {
  switch (mode) {
    case 3:
      return ModeParameterWord(parameter);
    case 4:
      return 3;
    case 255:
      return 0xFFFF;
    default:
      return mode;
  }
}

u16 ModifyEntryModeWord(u8 mode, u8 parameter) {
  if (mode < 3) return mode;
  return mode == 255 ? 0xFFFF : ModeParameterWord(parameter);
}

u32 FillTxAddEntry(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  const TxEntryForm& form = *row.txEntry;
  KdCommand k(row, wire::cmd::kFillTxPacket, wire::cmd::kFillTxAddEntry, chassis, slot, port);
  if (!k.Ready()) return 0;
  std::uint8_t* p = k.Packet();
  const auto* r = static_cast<const std::uint8_t*>(record);
  EncodeFields(record, form.descriptor, p);
  wire::PutU16BE(p + kModeWordAt, AddEntryModeWord(r[form.modeOffset], r[form.modeOffset + 1]));
  std::memcpy(p + kTemplateAt, r + form.templateOffset, form.templateBytes);
  std::size_t sent = form.templateBytes;
  if (form.headerLengthOffset != 0) sent = std::min<std::size_t>(ReadHost16(r + form.headerLengthOffset), sent);
  return k.Send(static_cast<u32>(kTemplateAt + sent));
}

u32 FillTxConfig(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  const TxConfigForm& form = *row.txConfig;
  KdCommand k(row, wire::cmd::kFillTxPacket, wire::cmd::kFillTxConfig, chassis, slot, port);
  if (!k.Ready()) return 0;
  EncodeFields(record, form.fields, k.Packet());
  const u8 onOff = static_cast<const std::uint8_t*>(record)[form.switchOffset];
  k.Packet()[kSwitchAt] = onOff <= 1 ? onOff : 0xFF;
  return k.Send(114);
}

QO_KD_DEFINE_RECORD_BODY(FillTxCreditControl, wire::cmd::kFillTxPacket, 3, kCreditControl, 34)

u32 FillTxModifyEntry(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  KdCommand k(row, wire::cmd::kFillTxPacket, 5, chassis, slot, port);
  if (!k.Ready()) return 0;
  const auto* r = static_cast<const std::uint8_t*>(record);
  EncodeFields(record, kModifyEntry, k.Packet());
  wire::PutU16BE(k.Packet() + 160, ModifyEntryModeWord(r[136], r[137]));
  return k.Send(1276);
}

QO_KD_DEFINE_RECORD_BODY(StartTx, wire::cmd::kStartTx, 0, kStartTxFields, 46)

QO_KD_DEFINE_RECORD_BODY(StartImixTx, wire::cmd::kStartTx, 17, kImix, 542)

}  // namespace qo::api::kd
