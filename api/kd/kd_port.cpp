// Media, port configuration and receive configuration, and the Kd4W7 accessory.
#include "core_state.h"
#include "kd_module_encoding.h"
#include "kd_operations.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/protocol.h"

namespace qo::api::kd {

namespace wire = qo::wire;

namespace {

// Length 34 is the 32 bytes that end with the mark at P+30, plus one word behind it at P+32.
constexpr u16 kMediaTypeLengthWithFourthWord = 34;
// The two trailer words go out as stored.
constexpr FieldCopy kTrailerWords[] = {Raw(8, 28, 8)};
// The four 32-bit values go out as stored, unlike the 16-bit one.
constexpr FieldCopy kHxe71Config[] = {Raw(4, 24, 3),    Raw(7, 28, 32),    Raw(39, 60, 64), Raw(103, 124, 16),
                                      Be16(119, 140),   Raw(121, 142, 2),  Mark(144)};
constexpr u8 kHxe71Port = 1;

// Kind 2 gives 0x9000 and kind 1 gives 0x8000; any other value, 0 included, falls to 0x4000.
u16 KindNibble(u8 kind) { return kind == 2 ? 0x9000 : kind == 1 ? 0x8000 : 0x4000; }

// With kind 1, the bare code 0x0006 becomes 0x8006 under both kind rules. A word of 0x9006 stays
// as it is under kKindIntoBareCode.
u16 MediaWord(MediaWordRule rule, u16 word, u8 kind) {
  const bool bareCode = (word & 0xF000) == 0;
  switch (rule) {
    case MediaWordRule::kKindIntoBareCode:
      return bareCode ? static_cast<u16>((word & 0x000F) | KindNibble(kind)) : word;
    case MediaWordRule::kKindOverNibble:
      // The nibble is ORed in, so bits already set at the top remain: 0x1006 with kind 1 gives
      // 0x9006.
      return static_cast<u16>((bareCode ? (word & 0x000F) : word) | KindNibble(kind));
    case MediaWordRule::kLowFourBits:
      return static_cast<u16>(word & 0x000F);
    case MediaWordRule::kUnchanged:
      break;
  }
  return word;
}

// Advertisements that offer 1000 Mbit/s half duplex offer full duplex instead.
u16 FixAdvertisement(u16 cap) {
  // Only these three exact values change. Each result lacks bit 0x10 and has bit 0x20, so 0x001F
  // gains full duplex while 0x003F merely loses half duplex; 0x001E passes untouched.
  if (cap == 0x001F || cap == 0x003F) return 0x002F;
  if (cap == 0x007F) return 0x006F;
  return cap;
}

}  // namespace

u32 MediaType(const KdTraits& row, u16 chassis, u8 slot, u8 port, u16 media, u8 kind) {
  KdCommand k(row, wire::cmd::kMediaChange, 0, chassis, slot, port);
  if (!k.Ready()) return 0;
  std::uint8_t* p = k.Packet();
  wire::PutU16BE(p + 24, MediaWord(row.mediaType, media, kind));
  // MediaType has no advertisement to offer, so the word that MediaTypeChange fills from cap is
  // sent as FF FF.
  wire::PutU16BE(p + 26, 0xFFFF);
  PutMark(p, 30);
  return k.Send(row.mediaLength);
}

u32 MediaTypeChange(const KdTraits& row, u16 chassis, u8 slot, u8 port, u16 med, u16 cap, u16 manu, u16 ext,
                    u8 kind) {
  KdCommand k(row, wire::cmd::kMediaChange, 0, chassis, slot, port);
  if (!k.Ready()) return 0;
  std::uint8_t* p = k.Packet();
  // This depends on mediaChangeKind, not on the mediaType rule, so one row can treat the two media
  // operations differently.
  wire::PutU16BE(p + 24, row.mediaChangeKind ? MediaCodeOfKind(med, kind) : med);
  wire::PutU16BE(p + 26, FixAdvertisement(cap));
  wire::PutU16BE(p + 28, manu);
  PutMark(p, 30);
  // Written after the mark's position, not before it; shorter rows end with the mark itself.
  if (row.mediaLength >= kMediaTypeLengthWithFourthWord) wire::PutU16BE(p + 32, ext);
  return k.Send(row.mediaLength);
}

u32 PortConfig(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, wire::cmd::kPortConfig, 0, chassis, slot, port, record, row.portConfig, 96);
}

u32 SetLoopBack(const KdTraits& row, u16 chassis, u8 slot, u8 port, u16 loopback) {
  return SendNumber(row, 0x1F, 0, chassis, slot, port, loopback, 2, 28, 26);
}

u32 SetRxTrailer(const KdTraits& row, u16 chassis, u8 slot, u8 port, const KdSeries_RXXTRAILER_T* record) {
  KdCommand k(row, 0x1A, 0, chassis, slot, port);
  if (!k.Ready()) return 0;
  std::uint8_t* p = k.Packet();
  // An enable of 5 is sent as 1 on flag rows and as 5 on the others.
  const u16 enable = row.trailerEnableAsFlag ? static_cast<u16>(record->value4 != 0) : record->value4;
  wire::PutU16BE(p + 24, enable);
  EncodeFields(record, kTrailerWords, p);
  return k.Send(36);
}

QO_KD_DEFINE_RECORD_BODY(SetSdfr, 0x50, 2, kReceiveFilterLayout, 162)

QO_KD_DEFINE_RECORD_BODY(SetBertCheck, 0x50, 1, kBertCheckLayout, 32)

u32 Hxe71Config(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  // The header is built for the caller's port, so the checks run against that port before the port
  // byte is replaced below.
  KdCommand k(row, 0xA6, 0, chassis, slot, port);
  if (!k.Ready()) return 0;
  // The command names port 1 of the slot, which also carries the answer.
  k.Packet()[wire::offset::kPort] = kHxe71Port;
  // The record to wait on must be switched along with the port byte, or the wait would watch the
  // caller's port. If port 1 is not found, the wait stays on the caller's port.
  const int answering = Core().ports.FindPortIndex(chassis, slot, kHxe71Port);
  if (answering >= 0) k.AwaitOn(answering);
  EncodeFields(record, kHxe71Config, k.Packet());
  return k.Send(146);
}

}  // namespace qo::api::kd
