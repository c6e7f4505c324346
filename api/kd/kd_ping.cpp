// Ping operations: command 0x14, told apart by the sub-command.
#include "kd_module_encoding.h"
#include "kd_operations.h"

namespace qo::api::kd {

namespace {

// Shared by the v4 and v6 operations alike; the sub-command alone separates them.
constexpr u16 kPing = 0x14;

}  // namespace

// Layout and length must change together, since the length is not derived from the layout. The
// four send and stop bodies share both, at 282 bytes.
QO_KD_DEFINE_RECORD_BODY(Ping, kPing, 0, kPingLayout, 64)
QO_KD_DEFINE_RECORD_BODY(Pingv6, kPing, 3, kPingv6Layout, 100)
QO_KD_DEFINE_RECORD_BODY(MultiPing, kPing, 6, kMultiPingLayout, 1326)
QO_KD_DEFINE_RECORD_BODY(MultiPingv6, kPing, 7, kMultiPingv6Layout, 1390)
QO_KD_DEFINE_RECORD_BODY(MultiPingSend, kPing, 8, kMultiPingControlLayout, 282)
QO_KD_DEFINE_RECORD_BODY(MultiPingStop, kPing, 9, kMultiPingControlLayout, 282)
QO_KD_DEFINE_RECORD_BODY(MultiPingv6Send, kPing, 10, kMultiPingControlLayout, 282)
QO_KD_DEFINE_RECORD_BODY(MultiPingv6Stop, kPing, 11, kMultiPingControlLayout, 282)

}  // namespace qo::api::kd
