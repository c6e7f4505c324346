// The exports of the ten Wq families, generated from the lists in qoapi_wq.h: each passes
// its arguments and the family's traits row to the operation.
#include "fy_traits.h"
#include "qoapi.h"
#include "wq_operations.h"

#define QO_WQ_AFTER_TRAITS(...) __VA_OPT__(, ) __VA_ARGS__
#define QO_WQ_DEFINE(f, name, implementation, params, args)                                  \
  QOAPI_EXPORT uint32_t Qo_##f##_##name params {                                              \
    return qo::api::wq::implementation(qo::api::wq::k##f QO_WQ_AFTER_TRAITS args);           \
  }
#define QO_WQ_DEFINE_FAMILY(f, SET) SET(f, QO_WQ_DEFINE)

extern "C" {
QOAPI_WQ_FAMILIES(QO_WQ_DEFINE_FAMILY)
QOAPI_FY_FAMILIES(QO_WQ_DEFINE_FAMILY)
}
