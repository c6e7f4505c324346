// The exported Kd family operations: one line each, binding the family's row to a body.
#include "kd_operations.h"
#include "qoapi.h"

// Some operations take arguments they do not read (the port address of 93C56_SetData, the
// record address of SetLoopBack).
#pragma GCC diagnostic ignored "-Wunused-parameter"

extern "C" {

#define QO_KD_DEFINE(model, name, body, params, args) \
  QOAPI_EXPORT uint32_t Qo_##model##_##name params {  \
    const qo::api::kd::KdTraits& row = qo::api::kd::k##model; \
    return qo::api::kd::body args;                    \
  }
#define QO_KD_DEFINE_FAMILY(...) QOAPI_KD_FAMILY_OPS(QO_KD_DEFINE, __VA_ARGS__)
#define QO_KD_DEFINE_NEWER_FAMILY(...) QOAPI_KD_NEWER_FAMILY_OPS(QO_KD_DEFINE, __VA_ARGS__)
QOAPI_KD_OLDER_FAMILIES(QO_KD_DEFINE_FAMILY)
QOAPI_KD_NEWER_FAMILIES(QO_KD_DEFINE_NEWER_FAMILY)
#undef QO_KD_DEFINE_NEWER_FAMILY
#undef QO_KD_DEFINE_FAMILY
#undef QO_KD_DEFINE

}
