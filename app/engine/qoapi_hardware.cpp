/*
 * Defines the hardware methods by expanding one call list, each returning its Qo_ function's
 * result.
 */
#include "engine/hardware.h"

namespace qo::engine {

#define QO_FORWARD_HARDWARE_CALL(name, parameters, arguments) \
  std::uint32_t QoApiHardware::name parameters { return Qo_##name arguments; }
QO_ENGINE_HARDWARE_CALLS(QO_FORWARD_HARDWARE_CALL)
#undef QO_FORWARD_HARDWARE_CALL

}  // namespace qo::engine
