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

QO_KD_DEFINE_RECORD_BODY(DebugWrite, 0x15, 0, kDebugWrite, 32)
QO_KD_DEFINE_RECORD_BODY(DebugRead, 0x16, 0, kDebugRead, 28)
QO_KD_DEFINE_RECORD_BODY(WritePhy, 0x11, 0, kWritePhy, 32)
QO_KD_DEFINE_RECORD_BODY(ReadPhy, 0x12, 0, kReadPhy, 30)
QO_KD_DEFINE_RECORD_BODY(SetGroup, 0x17, 0, kSetGroup, 45)

}  // namespace qo::api::kd
