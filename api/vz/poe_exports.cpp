// The exports of the load-module families, one line each, generated from the lists in qoapi_poe.h.
#include "jc_operations.h"
#include "outlet_operations.h"
#include "poe_operations.h"
#include "qoapi.h"

// Args arrives with its own parentheses, so placing this name in front of it makes the call.
// __VA_OPT__ emits the comma only if something follows, so EepromShowData, which takes the row
// alone, still compiles.
#define QO_POE_AFTER_TRAITS(...) __VA_OPT__(, ) __VA_ARGS__

extern "C" {

// The pasted k##model ties each export to a row: a model with no constant of that name does not
// compile.
#define QO_POE_DEFINE(model, name, implementation, params, args)                          \
  QOAPI_EXPORT uint32_t Qo_##model##_##name params {                                      \
    return qo::api::poe::implementation(qo::api::poe::k##model QO_POE_AFTER_TRAITS args); \
  }
#define QO_POE_DEFINE_FAMILY(model) QOAPI_POE_IMAGE_FAMILY(model, QO_POE_DEFINE)
QOAPI_POE_IMAGE_FAMILIES(QO_POE_DEFINE_FAMILY)
QOAPI_POE_OPS_Vz5LE5(Vz5LE5, QO_POE_DEFINE)
QOAPI_OUTLET_OPS(Vz5WL7, QO_POE_DEFINE)
#undef QO_POE_DEFINE_FAMILY

#define QO_JC_DEFINE(model, name, implementation, params, args) \
  QOAPI_EXPORT uint32_t Qo_##model##_##name params { return qo::api::poe::jc::implementation args; }
QOAPI_JC_OPS(QO_JC_DEFINE)
#undef QO_JC_DEFINE
#undef QO_POE_DEFINE
}
