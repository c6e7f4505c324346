// Status, register and group operations.
#include "kd_operations.h"

namespace qo::api::kd {

namespace {

constexpr FieldCopy kDebugWrite[] = {Be32(4, 24, 2)};
// The one register value sent in host order.
constexpr FieldCopy kDebugRead[] = {Raw(4, 24, 4)};
constexpr FieldCopy kWritePhy[] = {Be16(4, 24, 4)};
constexpr FieldCopy kReadPhy[] = {Be16(4, 24, 3)};
constexpr FieldCopy kSetGroup[] = {Be32(4, 24), Raw(8, 28, 16), Raw(24, 44, 1)};

}  // namespace

u32 DebugWrite(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, 0x15, 0, chassis, slot, port, record, kDebugWrite, 32);
}

u32 DebugRead(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, 0x16, 0, chassis, slot, port, record, kDebugRead, 28);
}

u32 WritePhy(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, 0x11, 0, chassis, slot, port, record, kWritePhy, 32);
}

u32 ReadPhy(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, 0x12, 0, chassis, slot, port, record, kReadPhy, 30);
}

u32 SetGroup(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, 0x17, 0, chassis, slot, port, record, kSetGroup, 45);
}

}  // namespace qo::api::kd
