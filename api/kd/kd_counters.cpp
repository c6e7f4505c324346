// Receive capture, port counters and stream counters.
#include <cstring>

#include "kd_operations.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"

namespace qo::api::kd {

namespace wire = qo::wire;

namespace {

// Starts and stops receive capture and starts, reads and configures port and stream counters.
// Larger requests are encoded from a caller's record through a layout, then patched where the
// traits row lacks a feature; smaller ones are written in place or passed to SendNumber.
constexpr std::uint8_t kMaxCounterMode = 2;

}  // namespace

u32 StartRxCapture(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  KdCommand k(row, 0x08, 0, chassis, slot, port);
  if (!k.Ready()) return 0;
  EncodeFields(record, kRxCaptureLayout, k.Packet());
  // Must follow EncodeFields, so that 0xFF replaces whatever the record supplied for this word.
  if (!row.captureLastWord) std::memset(k.Packet() + kRxCaptureLastWordOffset, 0xFF, 2);
  return k.Send(186);
}

u32 StopRxCaptureNext(const KdTraits& row, u16 chassis, u8 slot, u8 port, u32 value) {
  return SendNumber(row, 0x09, 1, chassis, slot, port, value, 4, 30, 28);
}

u32 StartCounters(const KdTraits& row, u16 chassis, u8 slot, u8 port, u16 interval, u8 mode) {
  KdCommand k(row, wire::cmd::kStartCounterStatistics, 0, chassis, slot, port);
  // A mode the module does not know is refused after the header took its sequence number.
  if (!k.Ready() || mode > kMaxCounterMode) return 0;
  std::uint8_t* p = k.Packet();
  // An interval of 0 goes out as 1; other values are widened to 32 bits unchanged.
  wire::PutU32BE(p + 24, interval == 0 ? 1u : interval);
  PutMark(p, 28);
  p[30] = mode;
  return k.Send(31);
}

u32 ReadCounters(const KdTraits& row, u16 chassis, u8 slot, u8 port, u8 selector) {
  KdCommand k(row, wire::cmd::kReadCounterStatistics, 0, chassis, slot, port);
  if (!k.Ready()) return 0;
  PutMark(k.Packet(), 24);
  // The selector goes out as given, with no range check like the one on mode in StartCounters.
  k.Packet()[26] = selector;
  return k.Send(27);
}

u32 SetStreamCounter(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  KdCommand k(row, wire::cmd::kSetStreamCounter, 0, chassis, slot, port);
  if (!k.Ready()) return 0;
  EncodeFields(record, kStreamCounterLayout, k.Packet());
  // Overwrites the encoded option bytes, so the caller's options have no effect on such rows; the
  // packet length stays 680.
  if (!row.streamOptionBytes) std::memset(k.Packet() + kStreamCounterOptionsOffset, 0xFF, kStreamCounterOptionBytes);
  return k.Send(680);
}

u32 StartStreamCounter(const KdTraits& row, u16 chassis, u8 slot, u8 port, u32 value) {
  // Only the low 16 bits survive, still sent as a four-byte number: 0x12345 becomes 0x2345.
  return SendNumber(row, wire::cmd::kStartStreamCounter, 0, chassis, slot, port, value & 0xFFFFu, 4, 30, 28);
}

}  // namespace qo::api::kd
