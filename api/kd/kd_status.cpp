// Status, register and group operations.
#include "kd_module_encoding.h"
#include "kd_operations.h"

namespace qo::api::kd {

// All five use sub-command 0 and differ in command number, layout and length; their layouts are
// the same for every family.
QO_KD_DEFINE_RECORD_BODY(DebugWrite, 0x15, 0, kDebugWriteLayout, 32)
QO_KD_DEFINE_RECORD_BODY(DebugRead, 0x16, 0, kDebugReadLayout, 28)
QO_KD_DEFINE_RECORD_BODY(WritePhy, 0x11, 0, kWritePhyLayout, 32)
QO_KD_DEFINE_RECORD_BODY(ReadPhy, 0x12, 0, kReadPhyLayout, 30)
QO_KD_DEFINE_RECORD_BODY(SetGroup, 0x17, 0, kSetGroupLayout, 45)

}  // namespace qo::api::kd
