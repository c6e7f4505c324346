#pragma once
// The exported interface of QoAPI, the chassis server client library.
//
// Threads: the thread that calls Qo_SYS_Init is the library's owner thread. Packets the
// server sends on the receive connection are queued and handed to the receive callback only
// on the owner thread, whenever it pumps (see the delivery calls below). No call throws.
#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define QOAPI_EXPORT __attribute__((visibility("default")))
#else
#define QOAPI_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The application's receive function. The buffer belongs to the library and is valid only
// during the call: 17408 bytes, the packet first, zero after it. Copy what you keep.
typedef void (*RxPacketCallback)(uint8_t* packet, uint32_t length);

// A port address: chassis, slot, port (4 bytes).
#pragma pack(push, 1)
typedef struct QO_SYS_SIMPLE_TYPE_T {
  uint16_t chassis;
  uint8_t slot;
  uint8_t port;
} QO_SYS_SIMPLE_TYPE_T;

// The 22-byte answer of a chassis server to a discovery probe. Its 16-bit fields are in the
// host's (little-endian) order.
typedef struct QO_SYS_PKT_SERVERINFO_T {
  char name[8];               // "QoServer", no terminator
  uint16_t version;           // copied from the answer, not read
  uint8_t reserved[6];
  uint16_t kind;
  uint16_t command_port;      // TCP port of the command connection
  uint16_t receive_port;      // TCP port of the receive connection
} QO_SYS_PKT_SERVERINFO_T;

// One lease of the DHCP server settings (13 bytes).
typedef struct QO_SYS_DHCP_LEASE_T {
  uint8_t mac[6];
  uint8_t ip[4];  // dotted order
  uint16_t value;
  uint8_t flag;
} QO_SYS_DHCP_LEASE_T;

// The by-value argument of Qo_SYS_SstDHCPServerConfig (3328 bytes).
typedef struct QO_SYS_DHCPSERVER_CONFIG_T {
  uint8_t unused[12];
  uint16_t value_a;
  uint8_t value_b;
  uint8_t value_c;
  uint8_t value_d;
  uint8_t server_ip[4];  // dotted order
  uint8_t subnet_mask[4];
  QO_SYS_DHCP_LEASE_T leases[254];
  uint8_t unused_tail;
} QO_SYS_DHCPSERVER_CONFIG_T;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(QO_SYS_SIMPLE_TYPE_T) == 4, "port address");
static_assert(sizeof(QO_SYS_PKT_SERVERINFO_T) == 22, "discovery answer");
static_assert(offsetof(QO_SYS_PKT_SERVERINFO_T, command_port) == 18, "discovery answer");
static_assert(offsetof(QO_SYS_PKT_SERVERINFO_T, receive_port) == 20, "discovery answer");
static_assert(sizeof(QO_SYS_DHCP_LEASE_T) == 13, "lease");
static_assert(sizeof(QO_SYS_DHCPSERVER_CONFIG_T) == 3328, "DHCP settings");
static_assert(offsetof(QO_SYS_DHCPSERVER_CONFIG_T, value_a) == 12, "DHCP settings");
static_assert(offsetof(QO_SYS_DHCPSERVER_CONFIG_T, server_ip) == 17, "DHCP settings");
static_assert(offsetof(QO_SYS_DHCPSERVER_CONFIG_T, subnet_mask) == 21, "DHCP settings");
static_assert(offsetof(QO_SYS_DHCPSERVER_CONFIG_T, leases) == 25, "DHCP settings");
static_assert(offsetof(QO_SYS_DHCPSERVER_CONFIG_T, unused_tail) == 3327, "DHCP settings");
#endif

// ---- Set-up, connection and system requests --------------------------------------------
// Durations the caller gives in whole seconds are scaled by QO_TIME_SCALE like the library's
// own; durations in milliseconds are taken as given.
//
// Registers the receive callback and makes the calling thread the owner thread; clears the
// port table's presence, group keys and lock states, the client count and the sequence
// counter; resets the DHCP settings and the server ports (4000, 4001). The flag is kept only.
QOAPI_EXPORT void Qo_SYS_Init(RxPacketCallback callback, uint8_t flag);
// Clears the abort state and sends a keepalive; 1.
QOAPI_EXPORT int Qo_SYS_Init_API(void);
// Probes the server by UDP, opens both connections and greets the server on both; the port
// table arrives through the callback. 1 connected; 4 the command connection did not connect
// within 3 s; 5 its hello failed; 6 the receive connection did not connect; 7 its hello
// failed; 8 no discovery answer (nothing else done). 2 and 3 are not produced on Linux.
// The discovery ports are 8787, 8788 and 8789, or the comma-separated list in the
// environment variable QO_DISCOVERY_PORTS.
QOAPI_EXPORT uint32_t Qo_SYS_ConnectToServer(const char* serverIp);
// The number of clients the server counts, or 0 when no answer came within 1 s.
QOAPI_EXPORT uint32_t Qo_SYS_QueryNumOfClient(void);
QOAPI_EXPORT int Qo_SYS_ReconnectServer(void);
// The reply reaches the receive callback.
QOAPI_EXPORT int Qo_SYS_GetServerVersion(void);
QOAPI_EXPORT int Qo_SYS_TerminateServer(void);
// Sets the abort state: every wait ends and every command fails at once until
// Qo_SYS_Init_API or the next connect. 1.
QOAPI_EXPORT int Qo_SYS_StopProcess(void);
// Stops the keepalive, aborts, closes both connections; 1 (also when not connected).
QOAPI_EXPORT int Qo_SYS_TerminateProcess(void);
// Writes "3.2b020" and its terminating zero (8 bytes).
QOAPI_EXPORT void Qo_SYS_GetVerNum(char* out);
// Sends a caller-built packet (24 to 17408 bytes) on the command connection; 1 or 0.
QOAPI_EXPORT int Qo_SYS_GenPkt(uint8_t* packet, uint32_t length, uint32_t unused);
// Sleeps ms milliseconds, pumping on the owner thread; ends at once while aborted.
QOAPI_EXPORT void Qo_SYS_Sleep(uint32_t ms);

// ---- Discovery ----------------------------------------------------------------------------
// Probes one server address from the local addresses (only from 127.0.0.1 for "127.0.0.1").
// Only an answer from the probed address with two non-zero ports counts; it sets the ports
// of the next connect. 1 with the answer in out, else 0.
QOAPI_EXPORT int Qo_SYS_GetQoServerInfo(const char* serverIp, QO_SYS_PKT_SERVERINFO_T* out);
// Broadcasts the probe; the IPv4 address (first octet highest) of the first server that
// answered, or 0.
QOAPI_EXPORT uint32_t Qo_SYS_FindQoServer(void);

// ---- DHCP server settings and user receive hooks (stored only) -------------------------------
QOAPI_EXPORT void Qo_SYS_SstDHCPServerConfig(QO_SYS_DHCPSERVER_CONFIG_T config);
QOAPI_EXPORT void Qo_SYS_StartDHCPServer(uint16_t valueA, uint8_t valueB, uint8_t valueC);
QOAPI_EXPORT void Qo_SYS_StopDHCPServer(void);
// 1 when added, 0 when already listed.
QOAPI_EXPORT int AppendUserRxPkt(RxPacketCallback callback);
// 1 when removed, 0 when not listed.
QOAPI_EXPORT int RemoveUserRxPkt(RxPacketCallback callback);

// ---- Delivery on Linux -----------------------------------------------------------------------
// A descriptor that is readable while deliveries are pending for the owner thread (watch it
// with poll or a QSocketNotifier); -1 before Qo_SYS_Init.
QOAPI_EXPORT int Qo_SYS_GetNotifyFd(void);
// Runs the pending deliveries on the owner thread: the receive callback gets every queued
// packet. Returns how many delivery tasks ran; 0 on any other thread.
QOAPI_EXPORT int Qo_SYS_DispatchPending(void);
// A host function that the library's waits on the owner thread call on every wake-up (and
// at least every 10 ms), so that the host's own events keep flowing. Null removes it.
typedef void (*Qo_PumpHook)(void* context);
QOAPI_EXPORT void Qo_SYS_SetPumpHook(Qo_PumpHook hook, void* context);
// Where the library's messages go (default: standard error). Null restores the default.
typedef void (*Qo_MessageHook)(const char* text, const char* caption, void* context);
QOAPI_EXPORT void Qo_SYS_SetMessageHook(Qo_MessageHook hook, void* context);

// ---- End of transmission -----------------------------------------------------------------------
// 1 once the port's end-of-transmission report arrived (polled every 200 ms for up to
// `seconds`), 0 when the port is not in the table or the time ran out. The flag is not
// cleared; the abort state does not end the wait. One function under every family's name.
#define QOAPI_CHECKTXEND_FAMILIES(X)                                                            \
  X(Fy500GG) X(Fy500GN) X(Kd237) X(Kd277) X(Kd257) X(Kd227) X(Kd247) X(Kd267) X(Kd497) X(Kd487) \
  X(Kd487L) X(Kd427) X(Kd427L) X(Kd467) X(Kd467L) X(Kd4W7) X(Kd647) X(Kd647L) X(Kd6675)         \
  X(Kd6675L) X(Kd667) X(Kd667L) X(Kd617) X(Kd617L) X(KdModule) X(Vz5535) X(Vz55L6) X(Vz55R0)    \
  X(Vz55R0F) X(Vz5937) X(Vz5937G) X(Vz59L0) X(Vz59L0G) X(Vz59R5) X(Vz59R5G) X(Vz56L7)           \
  X(Vz56L7A) X(Vz56L7CX0) X(Wq5227) X(Wq5247) X(Wq5267) X(Wq5497) X(Wq5498) X(Wq5487)           \
  X(Wq5427) X(Wq5467) X(Wq5617) X(Wq5Module)
#define QOAPI_DECLARE_CHECKTXEND(model) \
  QOAPI_EXPORT int Qo_##model##_CheckTxEnd(uint16_t chassis, uint8_t slot, uint8_t port, uint32_t seconds);
QOAPI_CHECKTXEND_FAMILIES(QOAPI_DECLARE_CHECKTXEND)
#undef QOAPI_DECLARE_CHECKTXEND

// ---- Logs -----------------------------------------------------------------------------
// Writes the error list to "DebugLog.txt" in the current directory; 1, or 0 when the file
// cannot be opened. The list keeps its entries.
QOAPI_EXPORT int Qo_SYS_SaveDebugErrLog(void);
// Returns 1 and does nothing else.
QOAPI_EXPORT int Qo_SYS_SaveAndClearDebugLog(void);

// ---- Exported data ----------------------------------------------------------------------
// The number of clients the server reported last.
QOAPI_EXPORT extern uint32_t NUM_OF_CLIENT;

// EEPROM images, one per module model: the bytes of the last EEPROM report for that model.
// The library fills them under a lock of its own; a direct read may see a report arrive.
QOAPI_EXPORT extern uint8_t Vz5LE5A_53_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5LE5A_98_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5LE5A_08_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5LE7A_28_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5S31_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5S6G_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5S73_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5S6GL_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5S73L_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd427_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd467_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd487_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd497_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Fy500GG_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd487L_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd427L_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd467L_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd237_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd277_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd257_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd227_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd247_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd267_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Fy500GN_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd4W7_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd6675_eeprom_93c56[1024];
QOAPI_EXPORT extern uint8_t Kd647_eeprom_93c56[1024];
QOAPI_EXPORT extern uint8_t Kd667_eeprom_93c56[1024];
QOAPI_EXPORT extern uint8_t Kd617_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5LE5T_53_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5LE5T_98_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5LE5T_08_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz9S9GS_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz9S9A_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd6675L_eeprom_93c56[1024];
QOAPI_EXPORT extern uint8_t Kd647L_eeprom_93c56[1024];
QOAPI_EXPORT extern uint8_t Kd667L_eeprom_93c56[1024];
QOAPI_EXPORT extern uint8_t Kd617L_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5SEP_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Vz5SGP_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Kd46EP_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Tgh533_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5227_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5247_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5267_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5497_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5498_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5487_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5427_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5467_eeprom_93c56[256];
QOAPI_EXPORT extern uint8_t Wq5617_eeprom_93c56[256];
// Every EEPROM report, whatever its card type.
QOAPI_EXPORT extern uint8_t KdModule_eeprom_93c56[256];
// Written only by the Wq5Module family's own image editing.
QOAPI_EXPORT extern uint8_t Wq5Module_eeprom_93c56[256];
// Exported for compatibility; nothing writes it.
QOAPI_EXPORT extern uint8_t Hm_T087_eeprom_93c56[256];

#ifdef __cplusplus
}
#endif
