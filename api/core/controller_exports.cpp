// The exports of the ten chassis-controller families, generated from the lists in qoapi.h.
#include "controller_family.h"
#include "qoapi.h"

extern "C" {

// `params` and `args` bring their own parentheses, so each list entry becomes a whole function
// that forwards to the family's static method.
#define QO_CTRL_DEFINE(model, name, implementation, params, args) \
  QOAPI_EXPORT uint32_t Qo_##model##_##name params {               \
    return qo::api::ControllerFamily<qo::api::k##model>::implementation args; \
  }
// The first five lists are chosen per family; QOAPI_CTRL_COMMON is expanded for each one.
#define QO_CTRL_DEFINE_FAMILY(model, GLOBAL, MEDIA, READ, WRITE, DOWNLOADS)                      \
  GLOBAL(model, QO_CTRL_DEFINE) MEDIA(model, QO_CTRL_DEFINE) READ(model, QO_CTRL_DEFINE) \
  WRITE(model, QO_CTRL_DEFINE) DOWNLOADS(model, QO_CTRL_DEFINE) QOAPI_CTRL_COMMON(model, QO_CTRL_DEFINE)
QOAPI_CONTROLLER_FAMILIES(QO_CTRL_DEFINE_FAMILY)
#undef QO_CTRL_DEFINE_FAMILY
#undef QO_CTRL_DEFINE

}
