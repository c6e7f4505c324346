#pragma once
// The exported interface of QoAPI, the chassis server client library.
#include <stdint.h>

#if defined(__GNUC__)
#define QOAPI_EXPORT __attribute__((visibility("default")))
#else
#define QOAPI_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
