/*
 * Defines the exported client count and the shared state, which is built on the first Core() call.
 */
#include "core_state.h"

#include "qoapi.h"

extern "C" {
QOAPI_EXPORT uint32_t NUM_OF_CLIENT = 0;
}

namespace qo::api {

CoreState& Core() {
  static CoreState state;
  return state;
}

}  // namespace qo::api
