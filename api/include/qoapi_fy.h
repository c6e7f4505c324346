#pragma once
// The two Fy families, Fy500GG (card type 56) and Fy500GN (card type 69): the generic Wq
// module's operations without SetLoopBack and ClearLatencyStreamCounter, over a transport
// of their own (one wait of 4 s; only a lost StartTxPkt acknowledgement is re-queried, and a
// re-query the module confirms gives 1). Each family has its own EEPROM image and re-query
// state. BoardStatus, LinkStatus and 93C56_Read go to ports this client does not hold;
// every other command, NIC mode and the downloads included, needs the lock.
#include "qoapi_wq.h"

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)
// Transmit configuration: the Wq record with a third octet (sent at 47) and FF at 39, 40.
typedef struct Fy_TXCONFIG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t raw_a[15];
  uint8_t raw_b[3];
  uint8_t flag;  // 0 and 1 as they are, else 0xFF
  uint8_t octets[3];
  uint32_t dwords[4];
  uint16_t words[8];
} Fy_TXCONFIG_T;

// A frame of the host for the packet generator: 1024 bytes of data.
typedef struct Fy_NICPGSEND_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t words[6];
  uint8_t data[1024];
} Fy_NICPGSEND_T;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(Fy_TXCONFIG_T) == 58, "Fy record");
static_assert(sizeof(Fy_NICPGSEND_T) == 1040, "Fy record");
#endif

// The Fy operation set: MediaType without a kind, the generic module's records (the short
// transmit entry, whose lost acknowledgement is not re-queried) and its own operations.
#define QOAPI_FY_SET(f, OP)                                                                                         \
  QOAPI_WQ_COMMON_OPS(f, OP) QOAPI_WQ_MEDIA_WITHOUT_KIND(f, OP)                                                     \
  QOAPI_WQ_SET_RECORDS(f, OP, Wq_PORTCONFIG_T, Wq_TXENTRY_1610_T, Fy_TXCONFIG_T, Wq_RXCAPTURE_T, Wq_SDFR_T,         \
                       Wq_PING_T, Wq_PINGV6_T, Wq_AUTOARP_T)                                                        \
  QOAPI_WQ_MODULE_OPS(f, OP) QOAPI_WQ_NEWER_CLEARS(f, OP)                                                           \
  QOAPI_WQ_RECORD(f, OP, NICModePGSend, NicModePgSend, Fy_NICPGSEND_T)

#define QOAPI_FY_FAMILIES(X) X(Fy500GG, QOAPI_FY_SET) X(Fy500GN, QOAPI_FY_SET)

#define QOAPI_FY_DECLARE(f, name, implementation, params, args) QOAPI_EXPORT uint32_t Qo_##f##_##name params;
#define QOAPI_FY_DECLARE_FAMILY(f, SET) SET(f, QOAPI_FY_DECLARE)
QOAPI_FY_FAMILIES(QOAPI_FY_DECLARE_FAMILY)
#undef QOAPI_FY_DECLARE_FAMILY
#undef QOAPI_FY_DECLARE

#ifdef __cplusplus
}
#endif
