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

QO_KD_DEFINE_RECORD_BODY(Ping, kPing, 0, kSingle, 64)
QO_KD_DEFINE_RECORD_BODY(Pingv6, kPing, 3, kSingleV6, 100)
QO_KD_DEFINE_RECORD_BODY(MultiPing, kPing, 6, kMulti, 1326)
QO_KD_DEFINE_RECORD_BODY(MultiPingv6, kPing, 7, kMultiV6, 1390)
QO_KD_DEFINE_RECORD_BODY(MultiPingSend, kPing, 8, kControl, 282)
QO_KD_DEFINE_RECORD_BODY(MultiPingStop, kPing, 9, kControl, 282)
QO_KD_DEFINE_RECORD_BODY(MultiPingv6Send, kPing, 10, kControl, 282)
QO_KD_DEFINE_RECORD_BODY(MultiPingv6Stop, kPing, 11, kControl, 282)

}  // namespace qo::api::kd
