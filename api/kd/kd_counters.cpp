// Receive capture, port counters and stream counters.
#include "kd_operations.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"

namespace qo::api::kd {

namespace wire = qo::wire;

namespace {

constexpr std::uint8_t kMaxCounterMode = 2;
// Every field at its record offset plus 20, numbers big-endian.
constexpr FieldCopy kCapture[] = {Raw(4, 24, 48),     Be16(52, 72, 6),    Be32(64, 84, 2),  Raw(72, 92, 32),
                                  Be16(104, 124, 4),  Be32(112, 132, 11), Be16(156, 176, 3), Be16(162, 182),
                                  Mark(184)};
constexpr FieldCopy kCaptureWithoutLastWord[] = {Raw(4, 24, 48),    Be16(52, 72, 6),    Be32(64, 84, 2),
                                                 Raw(72, 92, 32),   Be16(104, 124, 4),  Be32(112, 132, 11),
                                                 Be16(156, 176, 3), Fill(0xFF, 182, 2), Mark(184)};
constexpr FieldCopy kStreamCounter[] = {Be32(4, 24, 2), Raw(12, 32, 128), Raw(652, 672, 5), Mark(678)};
constexpr FieldCopy kStreamCounterFirstOption[] = {Be32(4, 24, 2), Raw(12, 32, 128), Raw(652, 672, 1),
                                                   Fill(0xFF, 673, 4), Mark(678)};

}  // namespace

u32 StartRxCapture(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, 0x08, 0, chassis, slot, port, record,
                    row.captureLastWord ? std::span<const FieldCopy>(kCapture) : kCaptureWithoutLastWord, 186);
}

u32 StopRxCaptureNext(const KdTraits& row, u16 chassis, u8 slot, u8 port, u32 value) {
  return SendNumber(row, 0x09, 1, chassis, slot, port, value, 4, 30, 28);
}

u32 StartCounters(const KdTraits& row, u16 chassis, u8 slot, u8 port, u16 interval, u8 mode) {
  KdCommand k(row, wire::cmd::kStartCounterStatistics, 0, chassis, slot, port);
  // A mode the module does not know is refused after the header took its sequence number.
  if (!k.Ready() || mode > kMaxCounterMode) return 0;
  std::uint8_t* p = k.Packet();
  wire::PutU32BE(p + 24, interval == 0 ? 1u : interval);
  PutMark(p, 28);
  p[30] = mode;
  return k.Send(31);
}

u32 ReadCounters(const KdTraits& row, u16 chassis, u8 slot, u8 port, u8 selector) {
  KdCommand k(row, wire::cmd::kReadCounterStatistics, 0, chassis, slot, port);
  if (!k.Ready()) return 0;
  PutMark(k.Packet(), 24);
  k.Packet()[26] = selector;
  return k.Send(27);
}

u32 SetStreamCounter(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, wire::cmd::kSetStreamCounter, 0, chassis, slot, port, record,
                    row.streamOptionBytes ? std::span<const FieldCopy>(kStreamCounter) : kStreamCounterFirstOption,
                    680);
}

u32 StartStreamCounter(const KdTraits& row, u16 chassis, u8 slot, u8 port, u32 value) {
  return SendNumber(row, wire::cmd::kStartStreamCounter, 0, chassis, slot, port, value & 0xFFFFu, 4, 30, 28);
}

}  // namespace qo::api::kd
