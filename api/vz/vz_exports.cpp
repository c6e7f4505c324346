// The exports of the Vz traffic-module families and of the Vz module downloads, one line
// each, generated from the lists in qoapi_vz.h.
#include "qoapi.h"
#include "vz_download.h"
#include "vz_operations.h"

// Strips parentheses: written before an argument list such as (a, b), it leaves a, b, which can
// then follow the traits row in the same call.
#define QO_VZ_ARGUMENTS(...) __VA_ARGS__

extern "C" {

// The pasted tokens pick both the export's name and its traits row: model Vz5535 with name
// StopTxPkt gives Qo_Vz5535_StopTxPkt, which passes kVz5535.
#define QO_VZ_DEFINE(model, name, implementation, params, args)                      \
  QOAPI_EXPORT uint32_t Qo_##model##_##name params {                                 \
    return qo::api::vz::implementation(qo::api::vz::k##model, QO_VZ_ARGUMENTS args); \
  }
// Each listed family needs an operation list macro ending in its model name, or the expansion does
// not compile.
#define QO_VZ_DEFINE_FAMILY(model) QOAPI_VZ_OPS_##model(model, QO_VZ_DEFINE)
// C linkage rules out overloads, so a pair of model and name may appear only once.
QOAPI_VZ_FAMILIES(QO_VZ_DEFINE_FAMILY)
#undef QO_VZ_DEFINE_FAMILY
#undef QO_VZ_DEFINE

#define QO_VZ_DEFINE_DUV(model)                                                                          \
  QOAPI_EXPORT uint32_t Qo_DUV_##model##_MediaType(QOAPI_VZ_PORT, uint32_t type, uint32_t advert_mask) { \
    return qo::api::vz::DuvMediaType(qo::api::vz::k##model, chassis, slot, port, type, advert_mask);     \
  }
QOAPI_VZ_DUV_FAMILIES(QO_VZ_DEFINE_DUV)
#undef QO_VZ_DEFINE_DUV

#define QO_VZ_DEFINE_DOWNLOAD(model, name, implementation, params, args)                       \
  QOAPI_EXPORT uint32_t Qo_##model##_##name params {                                           \
    return qo::api::vz::implementation(qo::api::vz::k##model##Download, QO_VZ_ARGUMENTS args); \
  }
#define QO_VZ_DEFINE_DOWNLOADS(model, LIST) LIST(model, QO_VZ_DEFINE_DOWNLOAD)
QOAPI_VZ_DOWNLOAD_FAMILIES(QO_VZ_DEFINE_DOWNLOADS)
#undef QO_VZ_DEFINE_DOWNLOADS
#undef QO_VZ_DEFINE_DOWNLOAD
}
