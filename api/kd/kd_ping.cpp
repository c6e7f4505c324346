// Ping operations: command 0x14, told apart by the sub-command.
#include "kd_operations.h"

namespace qo::api::kd {

namespace {

constexpr u16 kPing = 0x14;
constexpr FieldCopy kSingle[] = {Raw(4, 24, 12), Be16(16, 36, 2), Be32(20, 40, 3), Be16(32, 52, 2), Raw(36, 56, 6),
                                 Mark(62)};
constexpr FieldCopy kSingleV6[] = {Raw(4, 24, 48), Be16(52, 72, 2), Be32(56, 76, 3), Be16(68, 88, 2),
                                   Raw(72, 92, 6), Mark(98)};
constexpr FieldCopy kMulti[] = {Be16(4, 24, 2), Be32(8, 28, 3), Be16(20, 40, 2), Raw(24, 44, 64 * 20), Mark(1324)};
// The IPv6 form leaves the prefix length out: P+42 stays zero.
constexpr FieldCopy kMultiV6[] = {Be16(4, 24, 2), Be32(8, 28, 3), Be16(20, 40, 1), Raw(24, 44, 24 * 56), Mark(1388)};
constexpr FieldCopy kControl[] = {Raw(4, 24, 256), Mark(280)};

}  // namespace

u32 Ping(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, kPing, 0, chassis, slot, port, record, kSingle, 64);
}
u32 Pingv6(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, kPing, 3, chassis, slot, port, record, kSingleV6, 100);
}
u32 MultiPing(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, kPing, 6, chassis, slot, port, record, kMulti, 1326);
}
u32 MultiPingv6(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, kPing, 7, chassis, slot, port, record, kMultiV6, 1390);
}
u32 MultiPingSend(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, kPing, 8, chassis, slot, port, record, kControl, 282);
}
u32 MultiPingStop(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, kPing, 9, chassis, slot, port, record, kControl, 282);
}
u32 MultiPingv6Send(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, kPing, 10, chassis, slot, port, record, kControl, 282);
}
u32 MultiPingv6Stop(const KdTraits& row, u16 chassis, u8 slot, u8 port, const void* record) {
  return SendRecord(row, kPing, 11, chassis, slot, port, record, kControl, 282);
}

}  // namespace qo::api::kd
