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

// ---- Generic module commands: by-value records -----------------------------------------
// Each record begins with a port address that the library ignores: the port is always the
// one named by the call's own chassis, slot and port. Multi-byte fields are in host order;
// the library writes them big-endian into the packet. Every call returns 1 when the port
// acknowledged the command, else 0 (the error list says why).
#pragma pack(push, 1)
typedef struct KdModule_MEDIACHANGE_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t med;       // media code
  uint16_t cap;       // capability mask
  uint16_t manu;
  uint16_t value10;   // passed through
  uint8_t kind;       // selects the media-code adjustment; not sent
  uint8_t reserved[3];
} KdModule_MEDIACHANGE_T;

typedef struct KdModule_PORTCONFIG_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t option_bytes[8];
  uint16_t option_words[10];  // option_words[9] is the MDI/MDI-X mode
  uint32_t option_value;
  uint16_t extra_words[8];
  uint8_t option_byte;
  uint8_t reserved[3];
} KdModule_PORTCONFIG_T;

// The 108-byte stream descriptor that both transmit entry records begin with.
#define QOAPI_KDMODULE_TXENTRY_DESCRIPTOR                                                       \
  QO_SYS_SIMPLE_TYPE_T addr;                                                                    \
  uint32_t entry;          /* index of the stream entry */                                     \
  uint32_t value8;                                                                              \
  uint32_t gap;                                                                                 \
  uint32_t burst;                                                                               \
  uint32_t value20;                                                                             \
  uint16_t value24;                                                                             \
  uint16_t payload_ctrl;   /* payload pattern code */                                          \
  uint16_t words28[5];                                                                          \
  uint16_t len;            /* frame length without the check sequence */                       \
  uint16_t next_entry;                                                                          \
  uint16_t value42;                                                                             \
  uint16_t stream_tag;                                                                          \
  uint16_t words46[16];                                                                         \
  uint16_t hearder_len;    /* template bytes that follow; at most the template's size is sent */ \
  uint8_t header_mode;     /* 3: parameter in header_param; 4; 255; or sent as it is */        \
  uint8_t header_param;                                                                         \
  uint16_t value82;                                                                             \
  uint8_t reserved84[16];  /* not sent: the packet carries 0xFF there */                       \
  uint16_t words100[4];

typedef struct KdModule_TXENTRY_T {
  QOAPI_KDMODULE_TXENTRY_DESCRIPTOR
  uint8_t header[2048];    // frame template
} KdModule_TXENTRY_T;

typedef struct KdModule_TXCONFIG_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t bytes4[20];
  uint8_t mode;            // sent when 0 or 1, else 0xFF
  uint8_t bytes25[3];
  uint32_t values28[4];
  uint16_t words44[8];
} KdModule_TXCONFIG_T;

typedef struct KdModule_STARTTX_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t value4;
  uint16_t value6;
  uint64_t pktcnt;         // packet count
  uint32_t value16;
  uint16_t value20;
  uint16_t flag;
} KdModule_STARTTX_T;

typedef struct KdModule_PING_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t target_ip[4];
  uint8_t own_ip[4];
  uint8_t gateway_ip[4];
  uint16_t value16;
  uint16_t retries;
  uint32_t values20[3];
  uint16_t value32;
  uint16_t prefix_len;
  uint8_t mac[6];
  uint8_t reserved[2];
} KdModule_PING_T;

typedef struct KdModule_PINGV6_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t target_ip[16];
  uint8_t own_ip[16];
  uint8_t gateway_ip[16];
  uint16_t value52;
  uint16_t retries;
  uint32_t values56[3];
  uint16_t value68;
  uint16_t prefix_len;
  uint8_t mac[6];
  uint8_t reserved[2];
} KdModule_PINGV6_T;

typedef struct KdModule_RXCAPTURE_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t mac_filters[48];   // four (value, mask) pairs of 6 bytes
  uint16_t word_filters[6];  // three (value, mask) pairs
  uint32_t long_filter[2];   // value, mask
  uint8_t ip_filters[32];    // four (value, mask) pairs of 4 bytes
  uint16_t port_filters[4];  // two (value, mask) pairs
  uint32_t value_filters[4]; // two (value, mask) pairs
  uint32_t options[5];
  uint32_t trigger[2];
  uint16_t settings[4];
} KdModule_RXCAPTURE_T;

typedef struct KdModule_STREAMCOUNTER_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t first_tag;
  uint32_t value8;
  uint8_t table1[64];
  uint8_t table2[64];
  uint8_t unused[512];       // not sent
  uint8_t tail[4];           // copied as stored
  uint8_t value656;
  uint8_t reserved[3];
} KdModule_STREAMCOUNTER_T;

typedef struct KdModule_AUTOARP_ENTRY_T {
  uint8_t mac[6];
  uint8_t vlan[4];
  uint8_t fill[4];
  uint8_t ipv4[4];
  uint8_t ipv4_gateway[4];
  uint8_t ipv6[16];
  uint8_t ipv6_gateway[16];
  uint8_t ipv4_prefix;
  uint8_t ipv6_prefix;
  uint16_t flags;
} KdModule_AUTOARP_ENTRY_T;

typedef struct KdModule_AUTOARP_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t options[4];
  uint16_t first_index;
  uint16_t count;            // at most 64 are used
  KdModule_AUTOARP_ENTRY_T entries[64];
} KdModule_AUTOARP_T;

typedef struct KdModule_NICSEND_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t frame_len;        // at most 1514 are sent
  uint16_t unused;
  uint8_t frame[1514];
  uint8_t reserved[2];
} KdModule_NICSEND_T;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(KdModule_MEDIACHANGE_T) == 16, "record size");
static_assert(offsetof(KdModule_MEDIACHANGE_T, med) == 4 && offsetof(KdModule_MEDIACHANGE_T, value10) == 10 &&
                  offsetof(KdModule_MEDIACHANGE_T, kind) == 12, "record layout");
static_assert(sizeof(KdModule_PORTCONFIG_T) == 56, "record size");
static_assert(offsetof(KdModule_PORTCONFIG_T, option_words) == 12 && offsetof(KdModule_PORTCONFIG_T, option_value) == 32 &&
                  offsetof(KdModule_PORTCONFIG_T, extra_words) == 36 && offsetof(KdModule_PORTCONFIG_T, option_byte) == 52,
              "record layout");
static_assert(sizeof(KdModule_TXENTRY_T) == 2156, "record size");
static_assert(offsetof(KdModule_TXENTRY_T, value24) == 24 && offsetof(KdModule_TXENTRY_T, len) == 38 &&
                  offsetof(KdModule_TXENTRY_T, stream_tag) == 44 && offsetof(KdModule_TXENTRY_T, hearder_len) == 78 &&
                  offsetof(KdModule_TXENTRY_T, header_mode) == 80 && offsetof(KdModule_TXENTRY_T, value82) == 82 &&
                  offsetof(KdModule_TXENTRY_T, words100) == 100 && offsetof(KdModule_TXENTRY_T, header) == 108,
              "record layout");
static_assert(sizeof(KdModule_TXCONFIG_T) == 60, "record size");
static_assert(offsetof(KdModule_TXCONFIG_T, mode) == 24 && offsetof(KdModule_TXCONFIG_T, values28) == 28 &&
                  offsetof(KdModule_TXCONFIG_T, words44) == 44, "record layout");
static_assert(sizeof(KdModule_STARTTX_T) == 24, "record size");
static_assert(offsetof(KdModule_STARTTX_T, pktcnt) == 8 && offsetof(KdModule_STARTTX_T, value16) == 16 &&
                  offsetof(KdModule_STARTTX_T, flag) == 22, "record layout");
static_assert(sizeof(KdModule_PING_T) == 44, "record size");
static_assert(offsetof(KdModule_PING_T, value16) == 16 && offsetof(KdModule_PING_T, values20) == 20 &&
                  offsetof(KdModule_PING_T, value32) == 32 && offsetof(KdModule_PING_T, mac) == 36, "record layout");
static_assert(sizeof(KdModule_PINGV6_T) == 80, "record size");
static_assert(offsetof(KdModule_PINGV6_T, value52) == 52 && offsetof(KdModule_PINGV6_T, values56) == 56 &&
                  offsetof(KdModule_PINGV6_T, value68) == 68 && offsetof(KdModule_PINGV6_T, mac) == 72, "record layout");
static_assert(sizeof(KdModule_RXCAPTURE_T) == 164, "record size");
static_assert(offsetof(KdModule_RXCAPTURE_T, word_filters) == 52 && offsetof(KdModule_RXCAPTURE_T, long_filter) == 64 &&
                  offsetof(KdModule_RXCAPTURE_T, ip_filters) == 72 && offsetof(KdModule_RXCAPTURE_T, port_filters) == 104 &&
                  offsetof(KdModule_RXCAPTURE_T, value_filters) == 112 && offsetof(KdModule_RXCAPTURE_T, options) == 128 &&
                  offsetof(KdModule_RXCAPTURE_T, trigger) == 148 && offsetof(KdModule_RXCAPTURE_T, settings) == 156,
              "record layout");
static_assert(sizeof(KdModule_STREAMCOUNTER_T) == 660, "record size");
static_assert(offsetof(KdModule_STREAMCOUNTER_T, table1) == 12 && offsetof(KdModule_STREAMCOUNTER_T, table2) == 76 &&
                  offsetof(KdModule_STREAMCOUNTER_T, tail) == 652 && offsetof(KdModule_STREAMCOUNTER_T, value656) == 656,
              "record layout");
static_assert(sizeof(KdModule_AUTOARP_ENTRY_T) == 58 && offsetof(KdModule_AUTOARP_ENTRY_T, flags) == 56, "entry");
static_assert(sizeof(KdModule_AUTOARP_T) == 3724, "record size");
static_assert(offsetof(KdModule_AUTOARP_T, first_index) == 8 && offsetof(KdModule_AUTOARP_T, count) == 10 &&
                  offsetof(KdModule_AUTOARP_T, entries) == 12, "record layout");
static_assert(sizeof(KdModule_NICSEND_T) == 1524, "record size");
static_assert(offsetof(KdModule_NICSEND_T, frame) == 8, "record layout");
#endif

// ---- Generic module commands: the main road -----------------------------------------------
#define QOAPI_PORT uint16_t chassis, uint8_t slot, uint8_t port
QOAPI_EXPORT uint32_t Qo_KdModule_MediaTypeChange(QOAPI_PORT, KdModule_MEDIACHANGE_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_PortConfig(QOAPI_PORT, KdModule_PORTCONFIG_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_FillTxPkt_AddEntry(QOAPI_PORT, KdModule_TXENTRY_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_FillTxPkt_TxConfig(QOAPI_PORT, KdModule_TXCONFIG_T record);
// Clears the port's transmit-end flag; the end-of-transmission report sets it again.
QOAPI_EXPORT uint32_t Qo_KdModule_StartTxPkt(QOAPI_PORT, KdModule_STARTTX_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_StopTxPkt(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_StartRxCapture(QOAPI_PORT, KdModule_RXCAPTURE_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_StopRxCapture(QOAPI_PORT);
// A mode above 2 is refused (0) after the header took its sequence number.
QOAPI_EXPORT uint32_t Qo_KdModule_StartCounterStatistics(QOAPI_PORT, uint16_t interval, uint8_t mode);
QOAPI_EXPORT uint32_t Qo_KdModule_StopCounterStatistics(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_ReadCounterStatistics(QOAPI_PORT, uint8_t selector);
QOAPI_EXPORT uint32_t Qo_KdModule_ClearCounterStatistics(QOAPI_PORT);
// Link status, board status and the EEPROM reads need no reservation.
QOAPI_EXPORT uint32_t Qo_KdModule_LinkStatus(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_BoardStatus(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_Ping(QOAPI_PORT, KdModule_PING_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_Pingv6(QOAPI_PORT, KdModule_PINGV6_T record);
// One packet per 24 entries under one sequence number; stops at the first unacknowledged.
QOAPI_EXPORT uint32_t Qo_KdModule_StartAutoARPReply(QOAPI_PORT, KdModule_AUTOARP_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_NICModeSend(QOAPI_PORT, KdModule_NICSEND_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_SetStreamCounter(QOAPI_PORT, KdModule_STREAMCOUNTER_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_StartStreamCounter(QOAPI_PORT, uint32_t value);
QOAPI_EXPORT uint32_t Qo_KdModule_StopStreamCounter(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_ReadStreamCounter(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_ClearAllStreamCounter(QOAPI_PORT);
// The image arrives later as an EEPROM report (KdModule_eeprom_93c56 and the model's image).
QOAPI_EXPORT uint32_t Qo_KdModule_93C56_Read(QOAPI_PORT);
#undef QOAPI_PORT

// ---- Generic module commands: the rest of the set -----------------------------------------
// Records of the commands beyond the main road. As above, a record begins with a port
// address the library ignores (except KdModule_MODIFYENTRY_T, which has none), multi-byte
// fields are in host order, and the library decides which bytes reach the packet. Names of
// the form valueN, wordsN and bytesN give the record offset of fields passed through as
// they are.
#pragma pack(push, 1)
typedef struct KdModule_CREDITCONTROL_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t value4;
  uint16_t value6;
  uint32_t value8;
} KdModule_CREDITCONTROL_T;

// The extended transmit entry, passed by pointer: the descriptor and a 16000-byte template.
typedef struct KdModule_TXENTRYEX_T {
  QOAPI_KDMODULE_TXENTRY_DESCRIPTOR
  uint8_t header[16000];
} KdModule_TXENTRYEX_T;

typedef struct KdModule_MODIFYENTRY_T {
  uint8_t bytes0[64];      // no port address: sent as they are
  uint32_t values64[4];
  uint16_t words80[28];
  uint8_t header_mode;     // 0, 1, 2 and 255 as they are; others use header_param
  uint8_t header_param;
  uint16_t words138[13];
  uint32_t values164[2];
  uint8_t bytes172[20];
  uint16_t value192;
  uint8_t reserved[2];     // not sent
} KdModule_MODIFYENTRY_T;

typedef struct KdModule_IMIX_ENTRY_T {
  uint8_t value0;
  uint8_t unused1;         // not sent: the packet carries 0xFF there
  uint16_t value2;
  uint32_t value4;
} KdModule_IMIX_ENTRY_T;

typedef struct KdModule_IMIX_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t value4;
  KdModule_IMIX_ENTRY_T entries[64];
} KdModule_IMIX_T;

// WritePhy sends the four words, ReadPhy the first three.
typedef struct KdModule_PHY_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t words[4];
} KdModule_PHY_T;

// The lists hold at most 30 entries; a larger count sends an empty list.
typedef struct KdModule_MULTIPHYREAD_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t count;
  uint16_t entries[30][3];
  uint8_t reserved[3];
} KdModule_MULTIPHYREAD_T;

typedef struct KdModule_DBGWRITE_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t reg;
  uint32_t value;
} KdModule_DBGWRITE_T;

typedef struct KdModule_MULTIDBGWRITE_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t count;
  uint32_t entries[30][2];  // register, value
  uint8_t reserved[3];
} KdModule_MULTIDBGWRITE_T;

typedef struct KdModule_DBGREAD_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t reg;            // the one register field the packet carries little-endian
} KdModule_DBGREAD_T;

typedef struct KdModule_MULTIDBGREAD_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t count;
  uint32_t regs[30];
  uint8_t reserved[3];
} KdModule_MULTIDBGREAD_T;

typedef struct KdModule_SETGROUP_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t value4;
  uint8_t bytes8[17];
  uint8_t reserved[3];
} KdModule_SETGROUP_T;

typedef struct KdModule_RXXTRAILER_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t value4;
  uint16_t unused6;        // not sent
  uint8_t bytes8[8];
} KdModule_RXXTRAILER_T;

typedef struct KdModule_LOOPBACK_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t mode;           // loop-back mode
  uint8_t reserved[2];
} KdModule_LOOPBACK_T;

typedef struct KdModule_BERTCHECK_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t words[3];
  uint8_t reserved[2];
} KdModule_BERTCHECK_T;

typedef struct KdModule_STM32EEPROM_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t bytes4[12];
  uint8_t bytes16[6];
  uint8_t reserved[2];
} KdModule_STM32EEPROM_T;

// A file name for the module to load, at most 99 characters and a terminating NUL; without
// a NUL inside the field the call is refused.
typedef struct KdModule_DOWNLOAD_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  char text[100];
} KdModule_DOWNLOAD_T;

typedef struct KdModule_NICMODESET_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t bytes4[2];
  uint16_t value6;
  uint32_t value8;
  uint8_t mac[6];
  uint8_t bytes18[7];
  uint32_t value25;
  uint8_t reserved[3];
} KdModule_NICMODESET_T;

typedef struct KdModule_NICMODIFYSEND_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t value4;
  uint16_t value6;
  uint16_t list8[10];      // one value per frame
  uint16_t list28[10];     // one value per frame
  uint8_t frames[10][1514];
} KdModule_NICMODIFYSEND_T;

typedef struct KdModule_NICPGSEND_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t words4[6];
  uint8_t bytes16[504];
} KdModule_NICPGSEND_T;

typedef struct KdModule_AUTOARP_OLD_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t bytes4[18];
  uint8_t bytes22[64];
  uint8_t reserved[2];
} KdModule_AUTOARP_OLD_T;

typedef struct KdModule_MULTIPING_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t value4;
  uint16_t value6;
  uint32_t values8[3];
  uint16_t value20;
  uint16_t value22;
  uint8_t entries[64][20];  // three IPv4 addresses and 8 more bytes each
} KdModule_MULTIPING_T;

typedef struct KdModule_MULTIPINGV6_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t value4;
  uint16_t value6;
  uint32_t values8[3];
  uint16_t value20;
  uint16_t unused22;       // not sent
  uint8_t entries[24][56];  // three IPv6 addresses and 8 more bytes each
} KdModule_MULTIPINGV6_T;

// Send and stop of the ping lists.
typedef struct KdModule_MULTIPINGCTRL_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t bytes4[256];
} KdModule_MULTIPINGCTRL_T;

// The receive filter: the first 140 bytes of KdModule_RXCAPTURE_T.
typedef struct KdModule_SDFR_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t mac_filters[48];
  uint16_t word_filters[6];
  uint32_t long_filter[2];
  uint8_t ip_filters[32];
  uint16_t port_filters[4];
  uint32_t values112[7];
} KdModule_SDFR_T;

typedef struct KdModule_DHCPCONFIG_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t values4[4];
  uint8_t mac[6];
  uint16_t words26[4];
  uint8_t bytes34[256];
  uint8_t reserved[2];     // not sent
} KdModule_DHCPCONFIG_T;

typedef struct KdModule_DHCPDISCOVER_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t values4[2];
} KdModule_DHCPDISCOVER_T;

// Release, renew and inform.
typedef struct KdModule_DHCPREQUEST_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t values4[3];
  uint8_t mac[6];
  uint8_t reserved[2];
} KdModule_DHCPREQUEST_T;

// One group of the IGMP and UDP senders.
typedef struct KdModule_SENDGROUP_T {
  uint8_t bytes0[12];
  uint32_t value12;
  uint32_t value16;
} KdModule_SENDGROUP_T;

typedef struct KdModule_IGMP_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t value4;
  uint32_t value8;
  uint8_t addresses12[8];  // two IPv4 addresses
  uint32_t value20;
  uint32_t value24;
  uint8_t bytes28[3];
  uint32_t value31;
  KdModule_SENDGROUP_T groups[4];
  uint8_t group4_bytes[12];  // the fifth group, without its second value
  uint32_t group4_value;
  uint8_t reserved;          // not sent
} KdModule_IGMP_T;

typedef struct KdModule_UDP_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t value4;
  uint32_t value8;
  uint8_t bytes12[10];
  uint32_t value22;
  KdModule_SENDGROUP_T groups[3];
  uint8_t group3_bytes[12];  // the fourth group, without its second value
  uint32_t group3_value;
  uint16_t words102[3];
} KdModule_UDP_T;

typedef struct KdModule_LLDP_BLOCK_T {
  uint16_t value0;
  uint8_t bytes2[68];
} KdModule_LLDP_BLOCK_T;

typedef struct KdModule_LLDP_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t words4[6];
  uint8_t bytes16[128];
  uint16_t words144[2];
  uint8_t bytes148[4];
  uint16_t value152;
  uint8_t value154;
  uint16_t words155[3];
  uint8_t bytes161[32];
  uint16_t value193;
  uint8_t bytes195[32];
  uint8_t value227;
  uint16_t words228[2];
  uint8_t mac[6];
  uint16_t words238[2];
  uint8_t value242;
  uint32_t value243;
  uint16_t words247[2];
  uint8_t value251;
  uint8_t bytes252[2];
  uint16_t value254;
  uint8_t bytes256[36];
  uint8_t unused292;         // not sent
  uint8_t bytes293[3];
  uint16_t value296;
  uint8_t bytes298[7];
  uint8_t unused305;         // not sent
  uint8_t bytes306[224];
  uint8_t bytes530[4];
  KdModule_LLDP_BLOCK_T blocks[7];
  uint16_t block7_value;     // the eighth block, of which 64 bytes are sent
  uint8_t block7_bytes[64];
  uint8_t bytes1090[8];
  uint8_t unused1098[26];    // not sent
} KdModule_LLDP_T;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(KdModule_CREDITCONTROL_T) == 12 && offsetof(KdModule_CREDITCONTROL_T, value8) == 8, "record");
static_assert(sizeof(KdModule_TXENTRYEX_T) == 16108 && offsetof(KdModule_TXENTRYEX_T, hearder_len) == 78 &&
                  offsetof(KdModule_TXENTRYEX_T, header_mode) == 80 && offsetof(KdModule_TXENTRYEX_T, words100) == 100 &&
                  offsetof(KdModule_TXENTRYEX_T, header) == 108, "record");
static_assert(sizeof(KdModule_MODIFYENTRY_T) == 196 && offsetof(KdModule_MODIFYENTRY_T, values64) == 64 &&
                  offsetof(KdModule_MODIFYENTRY_T, words80) == 80 && offsetof(KdModule_MODIFYENTRY_T, header_mode) == 136 &&
                  offsetof(KdModule_MODIFYENTRY_T, words138) == 138 && offsetof(KdModule_MODIFYENTRY_T, values164) == 164 &&
                  offsetof(KdModule_MODIFYENTRY_T, bytes172) == 172 && offsetof(KdModule_MODIFYENTRY_T, value192) == 192,
              "record");
static_assert(sizeof(KdModule_IMIX_ENTRY_T) == 8 && offsetof(KdModule_IMIX_ENTRY_T, value2) == 2 &&
                  offsetof(KdModule_IMIX_ENTRY_T, value4) == 4, "record");
static_assert(sizeof(KdModule_IMIX_T) == 520 && offsetof(KdModule_IMIX_T, entries) == 8, "record");
static_assert(sizeof(KdModule_PHY_T) == 12, "record");
static_assert(sizeof(KdModule_MULTIPHYREAD_T) == 188 && offsetof(KdModule_MULTIPHYREAD_T, entries) == 5, "record");
static_assert(sizeof(KdModule_DBGWRITE_T) == 12 && offsetof(KdModule_DBGWRITE_T, value) == 8, "record");
static_assert(sizeof(KdModule_MULTIDBGWRITE_T) == 248 && offsetof(KdModule_MULTIDBGWRITE_T, entries) == 5, "record");
static_assert(sizeof(KdModule_DBGREAD_T) == 8 && offsetof(KdModule_DBGREAD_T, reg) == 4, "record");
static_assert(sizeof(KdModule_MULTIDBGREAD_T) == 128 && offsetof(KdModule_MULTIDBGREAD_T, regs) == 5, "record");
static_assert(sizeof(KdModule_SETGROUP_T) == 28 && offsetof(KdModule_SETGROUP_T, bytes8) == 8, "record");
static_assert(sizeof(KdModule_RXXTRAILER_T) == 16 && offsetof(KdModule_RXXTRAILER_T, bytes8) == 8, "record");
static_assert(sizeof(KdModule_LOOPBACK_T) == 8, "record");
static_assert(sizeof(KdModule_BERTCHECK_T) == 12, "record");
static_assert(sizeof(KdModule_STM32EEPROM_T) == 24 && offsetof(KdModule_STM32EEPROM_T, bytes16) == 16, "record");
static_assert(sizeof(KdModule_DOWNLOAD_T) == 104 && offsetof(KdModule_DOWNLOAD_T, text) == 4, "record");
static_assert(sizeof(KdModule_NICMODESET_T) == 32 && offsetof(KdModule_NICMODESET_T, value6) == 6 &&
                  offsetof(KdModule_NICMODESET_T, value8) == 8 && offsetof(KdModule_NICMODESET_T, mac) == 12 &&
                  offsetof(KdModule_NICMODESET_T, bytes18) == 18 && offsetof(KdModule_NICMODESET_T, value25) == 25,
              "record");
static_assert(sizeof(KdModule_NICMODIFYSEND_T) == 15188 && offsetof(KdModule_NICMODIFYSEND_T, list8) == 8 &&
                  offsetof(KdModule_NICMODIFYSEND_T, list28) == 28 && offsetof(KdModule_NICMODIFYSEND_T, frames) == 48,
              "record");
static_assert(sizeof(KdModule_NICPGSEND_T) == 520 && offsetof(KdModule_NICPGSEND_T, bytes16) == 16, "record");
static_assert(sizeof(KdModule_AUTOARP_OLD_T) == 88 && offsetof(KdModule_AUTOARP_OLD_T, bytes22) == 22, "record");
static_assert(sizeof(KdModule_MULTIPING_T) == 1304 && offsetof(KdModule_MULTIPING_T, values8) == 8 &&
                  offsetof(KdModule_MULTIPING_T, value20) == 20 && offsetof(KdModule_MULTIPING_T, entries) == 24,
              "record");
static_assert(sizeof(KdModule_MULTIPINGV6_T) == 1368 && offsetof(KdModule_MULTIPINGV6_T, unused22) == 22 &&
                  offsetof(KdModule_MULTIPINGV6_T, entries) == 24, "record");
static_assert(sizeof(KdModule_MULTIPINGCTRL_T) == 260, "record");
static_assert(sizeof(KdModule_SDFR_T) == 140 && offsetof(KdModule_SDFR_T, word_filters) == 52 &&
                  offsetof(KdModule_SDFR_T, long_filter) == 64 && offsetof(KdModule_SDFR_T, ip_filters) == 72 &&
                  offsetof(KdModule_SDFR_T, port_filters) == 104 && offsetof(KdModule_SDFR_T, values112) == 112,
              "record");
static_assert(sizeof(KdModule_DHCPCONFIG_T) == 292 && offsetof(KdModule_DHCPCONFIG_T, mac) == 20 &&
                  offsetof(KdModule_DHCPCONFIG_T, words26) == 26 && offsetof(KdModule_DHCPCONFIG_T, bytes34) == 34,
              "record");
static_assert(sizeof(KdModule_DHCPDISCOVER_T) == 12, "record");
static_assert(sizeof(KdModule_DHCPREQUEST_T) == 24 && offsetof(KdModule_DHCPREQUEST_T, mac) == 16, "record");
static_assert(sizeof(KdModule_SENDGROUP_T) == 20 && offsetof(KdModule_SENDGROUP_T, value16) == 16, "record");
static_assert(sizeof(KdModule_IGMP_T) == 132 && offsetof(KdModule_IGMP_T, addresses12) == 12 &&
                  offsetof(KdModule_IGMP_T, value20) == 20 && offsetof(KdModule_IGMP_T, bytes28) == 28 &&
                  offsetof(KdModule_IGMP_T, value31) == 31 && offsetof(KdModule_IGMP_T, groups) == 35 &&
                  offsetof(KdModule_IGMP_T, group4_bytes) == 115 && offsetof(KdModule_IGMP_T, group4_value) == 127,
              "record");
static_assert(sizeof(KdModule_UDP_T) == 108 && offsetof(KdModule_UDP_T, bytes12) == 12 &&
                  offsetof(KdModule_UDP_T, value22) == 22 && offsetof(KdModule_UDP_T, groups) == 26 &&
                  offsetof(KdModule_UDP_T, group3_bytes) == 86 && offsetof(KdModule_UDP_T, group3_value) == 98 &&
                  offsetof(KdModule_UDP_T, words102) == 102, "record");
static_assert(sizeof(KdModule_LLDP_BLOCK_T) == 70, "record");
static_assert(sizeof(KdModule_LLDP_T) == 1124 && offsetof(KdModule_LLDP_T, bytes16) == 16 &&
                  offsetof(KdModule_LLDP_T, words144) == 144 && offsetof(KdModule_LLDP_T, bytes148) == 148 &&
                  offsetof(KdModule_LLDP_T, value152) == 152 && offsetof(KdModule_LLDP_T, value154) == 154 &&
                  offsetof(KdModule_LLDP_T, words155) == 155 && offsetof(KdModule_LLDP_T, bytes161) == 161 &&
                  offsetof(KdModule_LLDP_T, value193) == 193 && offsetof(KdModule_LLDP_T, bytes195) == 195 &&
                  offsetof(KdModule_LLDP_T, value227) == 227 && offsetof(KdModule_LLDP_T, words228) == 228 &&
                  offsetof(KdModule_LLDP_T, mac) == 232 && offsetof(KdModule_LLDP_T, words238) == 238 &&
                  offsetof(KdModule_LLDP_T, value242) == 242 && offsetof(KdModule_LLDP_T, value243) == 243 &&
                  offsetof(KdModule_LLDP_T, words247) == 247 && offsetof(KdModule_LLDP_T, value251) == 251 &&
                  offsetof(KdModule_LLDP_T, bytes252) == 252 && offsetof(KdModule_LLDP_T, value254) == 254 &&
                  offsetof(KdModule_LLDP_T, bytes256) == 256 && offsetof(KdModule_LLDP_T, bytes293) == 293 &&
                  offsetof(KdModule_LLDP_T, value296) == 296 && offsetof(KdModule_LLDP_T, bytes298) == 298 &&
                  offsetof(KdModule_LLDP_T, bytes306) == 306 && offsetof(KdModule_LLDP_T, bytes530) == 530 &&
                  offsetof(KdModule_LLDP_T, blocks) == 534 && offsetof(KdModule_LLDP_T, block7_value) == 1024 &&
                  offsetof(KdModule_LLDP_T, bytes1090) == 1090, "record");
#endif

#define QOAPI_PORT uint16_t chassis, uint8_t slot, uint8_t port
// Media code with a kind (0, 1 or 2); except on the card types that take codes as they
// are, the low byte goes out with the kind's upper bits, whatever the upper bits were.
QOAPI_EXPORT uint32_t Qo_KdModule_MediaType(QOAPI_PORT, uint16_t media, uint8_t kind);
// Null: 0, nothing sent.
QOAPI_EXPORT uint32_t Qo_KdModule_FillTxPkt_AddEntryEx(QOAPI_PORT, const KdModule_TXENTRYEX_T* entry);
QOAPI_EXPORT uint32_t Qo_KdModule_FillTxPkt_CreditControl(QOAPI_PORT, KdModule_CREDITCONTROL_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_FillTxPkt_ModifyEntry(QOAPI_PORT, KdModule_MODIFYENTRY_T record);
// Clears the port's transmit-end flag like Qo_KdModule_StartTxPkt.
QOAPI_EXPORT uint32_t Qo_KdModule_StartIMIXTxPkt(QOAPI_PORT, KdModule_IMIX_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_PauseTxPkt(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_ResumeTxPkt(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_StopRxCaptureNext(QOAPI_PORT, uint32_t value);
QOAPI_EXPORT uint32_t Qo_KdModule_StopRxCaptureLatest(QOAPI_PORT);
// The downloads need the reservation like every command that changes a port.
QOAPI_EXPORT uint32_t Qo_KdModule_DownLoadFW(QOAPI_PORT, KdModule_DOWNLOAD_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_DownLoadFPGA(QOAPI_PORT, KdModule_DOWNLOAD_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_WritePhy(QOAPI_PORT, KdModule_PHY_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_ReadPhy(QOAPI_PORT, KdModule_PHY_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_MultiReadPhy(QOAPI_PORT, KdModule_MULTIPHYREAD_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_Ping_Send(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_Ping_Stop(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_Pingv6_Send(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_Pingv6_Stop(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_MultiPing(QOAPI_PORT, KdModule_MULTIPING_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_MultiPingv6(QOAPI_PORT, KdModule_MULTIPINGV6_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_MultiPing_Send(QOAPI_PORT, KdModule_MULTIPINGCTRL_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_MultiPing_Stop(QOAPI_PORT, KdModule_MULTIPINGCTRL_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_MultiPingv6_Send(QOAPI_PORT, KdModule_MULTIPINGCTRL_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_MultiPingv6_Stop(QOAPI_PORT, KdModule_MULTIPINGCTRL_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_DBGWrite(QOAPI_PORT, KdModule_DBGWRITE_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_MultiDBGWrite(QOAPI_PORT, KdModule_MULTIDBGWRITE_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_DBGRead(QOAPI_PORT, KdModule_DBGREAD_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_DBGRead2(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_MultiDBGRead(QOAPI_PORT, KdModule_MULTIDBGREAD_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_SetGroup(QOAPI_PORT, KdModule_SETGROUP_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_GetGroup(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_ClearTimeStampID(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_SetRxXTrailer(QOAPI_PORT, KdModule_RXXTRAILER_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_SetLoopBack(QOAPI_PORT, KdModule_LOOPBACK_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_StartAutoARPReply_old(QOAPI_PORT, KdModule_AUTOARP_OLD_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_StopAutoARPReply(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_ClearARPTable(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_ClearNDPTable(QOAPI_PORT);
// The NIC-mode commands need the reservation.
QOAPI_EXPORT uint32_t Qo_KdModule_NICModeSet(QOAPI_PORT, KdModule_NICMODESET_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_NICModifySend(QOAPI_PORT, KdModule_NICMODIFYSEND_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_NICModePGSend(QOAPI_PORT, KdModule_NICPGSEND_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_NICModeStopSend(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_NICModeSetTimestampCaptureNo(QOAPI_PORT, uint32_t number);
QOAPI_EXPORT uint32_t Qo_KdModule_NICModeGetTimestampCap(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_ClearTxStreamCounter(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_ClearRx0StreamCounter(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_ClearRx1StreamCounter(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_ClearLatencyStreamCounter(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_SetBERTReceivedCheck(QOAPI_PORT, KdModule_BERTCHECK_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_RxConfiguration_SetSDFR(QOAPI_PORT, KdModule_SDFR_T record);
// Sends words start .. start + count - 1 (cut at word 127) of KdModule_eeprom_93c56; a start
// of 128 or more is refused after the header took its sequence number.
QOAPI_EXPORT uint32_t Qo_KdModule_93C56_Write(QOAPI_PORT, uint8_t start, uint8_t count);
QOAPI_EXPORT uint32_t Qo_KdModule_STM32_EEPROM_Read(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_STM32_EEPROM_Write(QOAPI_PORT, KdModule_STM32EEPROM_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_LLDP_Config(QOAPI_PORT, KdModule_LLDP_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_LLDP_Send(QOAPI_PORT, uint32_t first, uint32_t second);
QOAPI_EXPORT uint32_t Qo_KdModule_LLDP_Stop(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_IGMP_Send(QOAPI_PORT, KdModule_IGMP_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_IGMP_Stop(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_UDP_Send(QOAPI_PORT, KdModule_UDP_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_UDP_Stop(QOAPI_PORT);
QOAPI_EXPORT uint32_t Qo_KdModule_DHCP_Config(QOAPI_PORT, KdModule_DHCPCONFIG_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_DHCP_Discover(QOAPI_PORT, KdModule_DHCPDISCOVER_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_DHCP_Release(QOAPI_PORT, KdModule_DHCPREQUEST_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_DHCP_Renew(QOAPI_PORT, KdModule_DHCPREQUEST_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_DHCP_Inform(QOAPI_PORT, KdModule_DHCPREQUEST_T record);
QOAPI_EXPORT uint32_t Qo_KdModule_DHCP_Stop(QOAPI_PORT);
// Edits KdModule_eeprom_93c56 (the word big-endian at bytes 2 * index and 2 * index + 1) and
// sends nothing; the port is not looked at. An index of 128 or more: 0, nothing changed.
QOAPI_EXPORT uint32_t Qo_KdModule_93C56_SetData(QOAPI_PORT, uint8_t index, uint16_t value);
// Shows KdModule_eeprom_93c56 as hexadecimal text through the message hook; 1.
QOAPI_EXPORT uint32_t Qo_KdModule_93C56_ShowData(QOAPI_PORT);
#undef QOAPI_PORT

// ---- Port reservation ------------------------------------------------------------------------------
// mask words: bit i of word w selects slot 2 + 4w + i/8, port i%8 + 1. Results: 1 when every
// selected port sent its lock report (not that the lock was granted: see the lock state
// in the reports), 0 otherwise; a request that selects no port is refused (0, nothing sent).
QOAPI_EXPORT uint32_t Qo_SetupPortStatus(uint32_t chassis, uint32_t word0, uint32_t word1, uint32_t word2,
                                         uint32_t word3, uint16_t force, uint16_t mode);
QOAPI_EXPORT uint32_t Qo_LockPortStatus(uint32_t chassis, uint32_t word0, uint32_t word1, uint32_t word2, uint32_t word3);
QOAPI_EXPORT uint32_t Qo_ForceLockPortStatus(uint32_t chassis, uint32_t word0, uint32_t word1, uint32_t word2,
                                             uint32_t word3);
QOAPI_EXPORT uint32_t Qo_UnLockPortStatus(uint32_t chassis, uint32_t word0, uint32_t word1, uint32_t word2,
                                          uint32_t word3);
QOAPI_EXPORT uint32_t Qo_ForceUnLockPortStatus(uint32_t chassis, uint32_t word0, uint32_t word1, uint32_t word2,
                                               uint32_t word3);
QOAPI_EXPORT uint32_t Qo_ForceUnLockPortQuery(uint32_t chassis, uint32_t word0, uint32_t word1, uint32_t word2,
                                              uint32_t word3);
QOAPI_EXPORT uint32_t Qo_ForceUnLockPortResponse(uint32_t chassis, uint32_t word0, uint32_t word1, uint32_t word2,
                                                 uint32_t word3);
// Unlocks every port this client holds, one request per chassis in table order (at most four
// chassis; ports the mask cannot hold are skipped).
QOAPI_EXPORT uint32_t Qo_AutoUnlock_AllSelfLockedPortStatus(void);

// ---- Port groups ---------------------------------------------------------------------------
// A client gives ports a one-byte group key with Qo_SetupGroup; a group command names only the
// key and waits until every member taking part has acknowledged it (two tries of 4 s). Unless
// a comment says otherwise the members taking part are the present ports of the group this
// client holds, and a group with none of them sends nothing. Key 0xFF is refused by every group
// command except Qo_MFillTxPkt. Results: 1 when all acknowledged, else 0. Multi-byte record
// fields are in host order; the library writes them big-endian unless a comment says otherwise.
#pragma pack(push, 1)
// Qo_KdFillTxPkt_TxConfig: KdModule_TXCONFIG_T without its port address.
typedef struct GROUP_TXCONFIG_T {
  uint8_t bytes0[20];
  uint8_t mode;            // sent when 0 or 1, else 0xFF
  uint8_t bytes21[3];
  uint32_t values24[4];
  uint16_t words40[8];
} GROUP_TXCONFIG_T;

// Qo_KdStartTxPkt: KdModule_STARTTX_T without its port address.
typedef struct GROUP_STARTTX_T {
  uint16_t value0;
  uint16_t value2;
  uint64_t pktcnt;         // packet count
  uint32_t value12;
  uint16_t value16;        // 1 is sent as 2
  uint16_t flag;
} GROUP_STARTTX_T;

// Qo_KdSetStreamCounter: KdModule_STREAMCOUNTER_T without its port address.
typedef struct GROUP_STREAMCOUNTER_T {
  uint32_t first_tag;
  uint32_t value4;
  uint8_t table1[64];
  uint8_t table2[64];
  uint8_t unused[512];     // not sent
  uint8_t tail[4];         // copied as stored
  uint8_t value652;
  uint8_t reserved[3];
} GROUP_STREAMCOUNTER_T;

typedef struct GROUP_PORTCONFIG_T {
  uint8_t option_bytes[8];
  uint16_t option_words[10];
  uint32_t option_value;
  uint16_t unused32;       // not sent: the packet carries 0xFFFF there
  uint16_t extra_words[8];
  uint8_t option_byte;
  uint8_t unused51;
} GROUP_PORTCONFIG_T;

typedef struct GROUP_LLDPCONFIG_T {
  uint16_t words[6];
  uint8_t bytes12[24];
  uint8_t unused36[8];     // not sent: the packet carries 0xFF there
  uint8_t bytes44[100];
} GROUP_LLDPCONFIG_T;

typedef struct GROUP_TRIGGERCOUNTER_T {
  uint32_t values[4];
  uint8_t patterns[4][6];  // the packet carries the first four bytes of all four, then the last two
  uint16_t words[4];
  uint32_t value48;
} GROUP_TRIGGERCOUNTER_T;

// Qo_KdRxConfiguration_SetSDFR; the capture filter begins with the same fields.
typedef struct GROUP_RXCONFIG_T {
  uint8_t mac_values[4][6];
  uint16_t words24[4];
  uint32_t values32[2];
  uint8_t ip_values[4][4];
  uint16_t words56[4];
  uint32_t values64[6];
} GROUP_RXCONFIG_T;

typedef struct GROUP_CAPTURE_T {
  GROUP_RXCONFIG_T filter;
  uint32_t values88[4];
  uint16_t words104[4];
} GROUP_CAPTURE_T;

// Downloads carry only the image's name: at most 99 characters and a terminating NUL (without
// a NUL the call is refused). The library never opens the file.
typedef struct GROUP_DOWNLOAD_T {
  char text[100];
} GROUP_DOWNLOAD_T;

// One port of Qo_KdMassPortConfig; flags use bit 0, the two-bit fields bits 0-1.
typedef struct GROUP_MASSPORT_ENTRY_T {
  uint8_t byte0;
  uint16_t flags1[8];
  uint16_t flag17;
  uint16_t field19;
  uint16_t flag21;
  uint16_t code23;         // 0, 4, 8, 12, 16, 20, 24, 0xFFFC or 0x8000; any other value is sent as 0
  uint16_t field25;
  uint16_t flags27[3];
  uint16_t value33;        // only the high byte is sent
  uint16_t value35;        // only the high byte is sent
  uint32_t value37;
} GROUP_MASSPORT_ENTRY_T;

typedef struct GROUP_MASSPORTCONFIG_T {
  GROUP_MASSPORT_ENTRY_T entries[128];
} GROUP_MASSPORTCONFIG_T;

// The descriptor of a transmit-table fill: KdModule_TXENTRY_T from `entry` to `words100`.
typedef struct GROUP_TXDESCRIPTOR_T {
  uint32_t entry;
  uint32_t value8;
  uint32_t gap;
  uint32_t burst;
  uint32_t value20;
  uint16_t value24;
  uint16_t payload_ctrl;
  uint16_t words28[5];
  uint16_t len;
  uint16_t next_entry;
  uint16_t value42;
  uint16_t stream_tag;
  uint16_t words46[16];
  uint16_t hearder_len;
  uint8_t header_mode;
  uint8_t header_param;
  uint16_t value82;
  uint8_t reserved84[16];  // not sent: the packet carries 0xFF there
  uint16_t words100[4];
} GROUP_TXDESCRIPTOR_T;

// One transmit entry of Qo_KdFillTxPkt_AddEntry; value15 and value19 of 0 are sent as FF FF 00 00.
typedef struct GROUP_TXENTRY_T {
  uint8_t entry_byte;
  uint8_t bytes1[12];
  uint16_t value13;
  uint32_t value15;
  uint32_t value19;
  uint8_t bytes23[20];
  uint16_t value43;
  uint16_t value45;
  uint32_t values47[4];
  uint16_t words63[4];
  uint8_t bytes71[7];
} GROUP_TXENTRY_T;

typedef struct GROUP_TXENTRYFILL_T {
  uint64_t entry_mask;     // bit i: entries[i] is sent, with index i
  GROUP_TXDESCRIPTOR_T descriptor;
  GROUP_TXENTRY_T entries[64];
} GROUP_TXENTRYFILL_T;

// A slot image of Qo_KdFillTxPkt_AddEntry2, sent as it stands (zeros as zeros).
typedef struct GROUP_TXSLOT_T {
  uint8_t entry_byte;
  uint8_t index;
  uint8_t bytes2[12];
  uint16_t value14;
  uint32_t value16;
  uint32_t value20;
  uint8_t bytes24[20];
  uint16_t value44;
  uint16_t value46;
  uint32_t values48[4];
  uint16_t words64[4];
  uint8_t bytes72[7];
  uint8_t unused79[3];     // not sent: the packet carries 0xFF there
} GROUP_TXSLOT_T;

typedef struct GROUP_TXSLOTFILL_T {
  GROUP_TXDESCRIPTOR_T descriptor;
  GROUP_TXSLOT_T images[16];
} GROUP_TXSLOTFILL_T;

typedef struct GROUP_MASSTXENTRY_T {
  uint16_t words0[7];
  uint32_t values14[4];
  uint16_t words30[3];
  uint16_t field36;        // two bits
  uint16_t flag38;
  uint16_t flag40;
  uint16_t field42;        // two bits
  uint16_t flag44;
  uint16_t flag46;
  uint8_t header_mode;     // 3: parameter in header_param (2 to 8); 4; 255; or sent as it is
  uint16_t header_param;
  uint16_t flags51[4];
  uint8_t bytes59[64];
} GROUP_MASSTXENTRY_T;

typedef struct GROUP_MASSTXENTRIES_T {
  GROUP_MASSTXENTRY_T entries[14];
  uint8_t unused[2];
} GROUP_MASSTXENTRIES_T;

// fields[n] is entry byte n: flags use bit 0; fields 5, 6 and 25 four bits, 15 and 21 two
// (21 above 1 is sent as 3); fields 23, 24 and 27 to 29 are not sent.
typedef struct GROUP_MASSTXCONFIG_ENTRY_T {
  uint8_t fields[30];
  uint16_t words30[4];
  uint16_t words38[8];
} GROUP_MASSTXCONFIG_ENTRY_T;

typedef struct GROUP_MASSTXCONFIG_T {
  GROUP_MASSTXCONFIG_ENTRY_T entries[32];
} GROUP_MASSTXCONFIG_T;

typedef struct GROUP_MFILLTX_T {
  uint8_t bytes0[4];
  uint32_t values4[2];
  uint16_t words12[6];
  uint8_t bytes24[4];
  uint16_t rate;           // 1, 2, 3, 4 are sent as 2, 4, 8, 16; any other value as 1
  uint8_t bytes30[2];
  uint32_t values32[2];
  uint16_t words40[3];
  uint8_t unused46[2];     // not sent
  uint8_t data[1204];
} GROUP_MFILLTX_T;

// A sequence item, by its kind: 0: u32 @0, u32 @4, u64 @8, u32 @16 (the rest is sent as 0xFF);
// 1: u32 @0, u32 @4, u64 @8, u32 @16, u32 @20, u32 @24, u64 @28, u32 @36; 2: two halves of 20
// bytes at @0 and @20, each byte, byte, u16, u32, u16, byte, byte, u16, u32, u16; any other
// kind is sent as 40 bytes of 0xFF.
typedef struct GROUP_SEQUENCE_TABLE_T {
  uint16_t header;
  uint8_t kinds[16];       // not sent
  uint8_t items[16][40];
} GROUP_SEQUENCE_TABLE_T;

typedef struct GROUP_SEQUENCE_T {
  uint16_t value0;
  uint16_t value2;
  uint64_t value4;
  GROUP_SEQUENCE_TABLE_T tables[2];
} GROUP_SEQUENCE_T;

typedef struct GROUP_MASSSTARTTX_ENTRY_T {
  uint8_t bytes0[2];
  uint16_t value2;
  uint16_t value4;
  uint32_t value6;
  uint32_t value10;
  uint32_t value14;
  uint16_t value18;
  uint8_t unused20[2];     // not sent: the packet carries 0xFF there
} GROUP_MASSSTARTTX_ENTRY_T;

typedef struct GROUP_MASSSTARTTX_T {
  uint16_t value0;
  uint16_t value2;
  uint32_t value4;
  uint32_t value8;
  uint32_t value12;
  uint16_t value16;
  GROUP_MASSSTARTTX_ENTRY_T entries[64];
  uint8_t unused[2];
} GROUP_MASSSTARTTX_T;

typedef struct GROUP_MASSCAPTURE_ENTRY_T {
  uint8_t unused0;
  uint32_t values1[4];
  uint16_t value17;
  uint16_t field19;        // four bits
  uint16_t flag21;
  uint16_t flag23;
} GROUP_MASSCAPTURE_ENTRY_T;

typedef struct GROUP_MASSCAPTURE_T {
  GROUP_MASSCAPTURE_ENTRY_T entries[64];
} GROUP_MASSCAPTURE_T;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(GROUP_TXCONFIG_T) == 56 && offsetof(GROUP_TXCONFIG_T, values24) == 24, "record layout");
static_assert(sizeof(GROUP_STARTTX_T) == 20 && offsetof(GROUP_STARTTX_T, value16) == 16, "record layout");
static_assert(sizeof(GROUP_STREAMCOUNTER_T) == 656 && offsetof(GROUP_STREAMCOUNTER_T, tail) == 648, "record layout");
static_assert(sizeof(GROUP_PORTCONFIG_T) == 52 && offsetof(GROUP_PORTCONFIG_T, extra_words) == 34 &&
                  offsetof(GROUP_PORTCONFIG_T, option_byte) == 50, "record layout");
static_assert(sizeof(GROUP_LLDPCONFIG_T) == 144 && offsetof(GROUP_LLDPCONFIG_T, bytes44) == 44, "record layout");
static_assert(sizeof(GROUP_TRIGGERCOUNTER_T) == 52 && offsetof(GROUP_TRIGGERCOUNTER_T, words) == 40, "record layout");
static_assert(sizeof(GROUP_RXCONFIG_T) == 88 && offsetof(GROUP_RXCONFIG_T, words56) == 56, "record layout");
static_assert(sizeof(GROUP_CAPTURE_T) == 112 && offsetof(GROUP_CAPTURE_T, words104) == 104, "record layout");
static_assert(sizeof(GROUP_DOWNLOAD_T) == 100, "record layout");
static_assert(sizeof(GROUP_MASSPORT_ENTRY_T) == 41 && offsetof(GROUP_MASSPORT_ENTRY_T, code23) == 23 &&
                  offsetof(GROUP_MASSPORT_ENTRY_T, value33) == 33 && offsetof(GROUP_MASSPORT_ENTRY_T, value37) == 37,
              "record layout");
static_assert(sizeof(GROUP_MASSPORTCONFIG_T) == 5248, "record layout");
static_assert(sizeof(GROUP_TXDESCRIPTOR_T) == 104 && offsetof(GROUP_TXDESCRIPTOR_T, header_mode) == 76 &&
                  offsetof(GROUP_TXDESCRIPTOR_T, words100) == 96, "record layout");
static_assert(sizeof(GROUP_TXENTRY_T) == 78 && offsetof(GROUP_TXENTRY_T, value43) == 43 &&
                  offsetof(GROUP_TXENTRY_T, bytes71) == 71, "record layout");
static_assert(sizeof(GROUP_TXENTRYFILL_T) == 5104 && offsetof(GROUP_TXENTRYFILL_T, entries) == 112, "record layout");
static_assert(sizeof(GROUP_TXSLOT_T) == 82 && offsetof(GROUP_TXSLOT_T, value44) == 44 &&
                  offsetof(GROUP_TXSLOT_T, unused79) == 79, "record layout");
static_assert(sizeof(GROUP_TXSLOTFILL_T) == 1416, "record layout");
static_assert(sizeof(GROUP_MASSTXENTRY_T) == 123 && offsetof(GROUP_MASSTXENTRY_T, header_mode) == 48 &&
                  offsetof(GROUP_MASSTXENTRY_T, bytes59) == 59, "record layout");
static_assert(sizeof(GROUP_MASSTXENTRIES_T) == 1724, "record layout");
static_assert(sizeof(GROUP_MASSTXCONFIG_ENTRY_T) == 54 && sizeof(GROUP_MASSTXCONFIG_T) == 1728, "record layout");
static_assert(sizeof(GROUP_MFILLTX_T) == 1252 && offsetof(GROUP_MFILLTX_T, rate) == 28 &&
                  offsetof(GROUP_MFILLTX_T, data) == 48, "record layout");
static_assert(sizeof(GROUP_SEQUENCE_TABLE_T) == 658 && sizeof(GROUP_SEQUENCE_T) == 1328 &&
                  offsetof(GROUP_SEQUENCE_T, tables) == 12, "record layout");
static_assert(sizeof(GROUP_MASSSTARTTX_ENTRY_T) == 22 && sizeof(GROUP_MASSSTARTTX_T) == 1428 &&
                  offsetof(GROUP_MASSSTARTTX_T, entries) == 18, "record layout");
static_assert(sizeof(GROUP_MASSCAPTURE_ENTRY_T) == 25 && sizeof(GROUP_MASSCAPTURE_T) == 1600, "record layout");
#endif

// Gives the selected ports of one chassis (mask words as for reservation) the key, reserved
// or not. Every selected port must be in the port table, else no key changes and nothing is
// sent; a selection without ports is refused. 1 when every selected port acknowledged.
QOAPI_EXPORT uint32_t Qo_SetupGroup(uint32_t chassis, uint32_t word0, uint32_t word1, uint32_t word2, uint32_t word3,
                                    uint8_t key);
// 1 once no present member this client holds is still transmitting (polled every 200 ms for up
// to `seconds`), 0 when the time ran out or `seconds` is 0.
QOAPI_EXPORT uint32_t Qo_CheckTxEnd(uint8_t key, uint32_t seconds);

// Commands without arguments; names on one line are one function.
QOAPI_EXPORT uint32_t Qo_StopTxPkt(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdStopTxPkt(uint8_t key);
QOAPI_EXPORT uint32_t Qo_PauseTxPkt(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdPauseTxPkt(uint8_t key);
QOAPI_EXPORT uint32_t Qo_ResumeTxPkt(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdResumeTxPkt(uint8_t key);
QOAPI_EXPORT uint32_t Qo_StopRxCapture(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdStopRxCapture(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdStopCapture(uint8_t key);
QOAPI_EXPORT uint32_t Qo_StopCounterStatistics(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdStopCounterStatistics(uint8_t key);
QOAPI_EXPORT uint32_t Qo_ReadCounterStatistics(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdReadCounterStatistics(uint8_t key);
QOAPI_EXPORT uint32_t Qo_ClearCounterStatistics(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdClearCounterStatistics(uint8_t key);
QOAPI_EXPORT uint32_t Qo_StopTriggerCounter(uint8_t key);
QOAPI_EXPORT uint32_t Qo_StopAutoARPReply(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdStopAutoARPReply(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdStopStreamCounter(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdReadStreamCounter(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdClearAllStreamCounter(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdClearTxStreamCounter(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdClearRx0StreamCounter(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdClearRx1StreamCounter(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdClearLatencyStreamCounter(uint8_t key);
QOAPI_EXPORT uint32_t Qo_GetRxXTrailer(uint8_t key);
QOAPI_EXPORT uint32_t Qo_MPTStopLearning(uint8_t key);
QOAPI_EXPORT uint32_t Qo_MPTStartTest(uint8_t key);
QOAPI_EXPORT uint32_t Qo_MPTStopTest(uint8_t key);
QOAPI_EXPORT uint32_t Qo_FillTxPkt(uint8_t key);
QOAPI_EXPORT uint32_t Qo_Ping(uint8_t key);
QOAPI_EXPORT uint32_t Qo_StartAutoARPReply(uint8_t key);
QOAPI_EXPORT uint32_t Qo_Ping_Send(uint8_t key);
QOAPI_EXPORT uint32_t Qo_Pingv6_Send(uint8_t key);
QOAPI_EXPORT uint32_t Qo_Kd93C56_Read(uint8_t key);
// Link and board status need only a present member and wait for every present member, held
// by any client or none.
QOAPI_EXPORT uint32_t Qo_LinkStatus(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdLinkStatus(uint8_t key);
QOAPI_EXPORT uint32_t Qo_BoardStatus(uint8_t key);
QOAPI_EXPORT uint32_t Qo_KdBoardStatus(uint8_t key);
// Group key 0: the ports never put in a group.
QOAPI_EXPORT uint32_t Qo_ConnectRefresh(void);
// The payload is the file "authorize.txt" of the current directory: hexadecimal digit pairs,
// at most 1514 bytes. A missing file shows a message; a refused file adds an error entry.
QOAPI_EXPORT uint32_t Qo_MPTStartLearning(uint8_t key);

// Commands with small arguments.
// Media codes are taken modulo 16; 14 and 15 are refused (0, nothing sent). `unused` is not read.
QOAPI_EXPORT uint32_t Qo_MediaType(uint8_t key, uint16_t code, uint16_t unused);
// Sends value + 0x9000 (kind 2), + 0x8000 (kind 1) or + 0x4000 (any other kind), cut to 16 bits.
QOAPI_EXPORT uint32_t Qo_KdMediaType(uint8_t key, uint32_t value, uint8_t kind);
// Masks 0x1F and 0x3F are sent as 0x2F, 0x7F as 0x6F.
QOAPI_EXPORT uint32_t Qo_Vorn_MediaType(uint8_t key, uint16_t value, uint16_t mask);
// Mode 1 is sent as 2.
QOAPI_EXPORT uint32_t Qo_StartTxPkt(uint8_t key, uint16_t mode);
QOAPI_EXPORT uint32_t Qo_KdStopRxCaptureNext(uint8_t key, uint32_t value);
// Interval 0 is sent as 1.
QOAPI_EXPORT uint32_t Qo_StartCounterStatistics(uint8_t key, uint16_t interval);
QOAPI_EXPORT uint32_t Qo_KdStartCounterStatistics(uint8_t key, uint16_t interval);
// Returns 4 s after the acknowledgements (sooner when aborted).
QOAPI_EXPORT uint32_t Qo_WritePhy(uint8_t key, uint16_t reg, uint16_t value);
QOAPI_EXPORT uint32_t Qo_ReadPhy(uint8_t key, uint16_t reg);
QOAPI_EXPORT uint32_t Qo_DBGWrite(uint8_t key, uint32_t address, uint32_t value);
// Sends the value in host order; a null pointer is refused.
QOAPI_EXPORT uint32_t Qo_DBGRead(uint8_t key, const uint32_t* value);
QOAPI_EXPORT uint32_t Qo_SetTimeStamp(uint8_t key, uint32_t timeStamp);
// Sends a flag word: bit 0 when the low 16 bits of value are non-zero, bit 1 when value > 0xFFFF.
QOAPI_EXPORT uint32_t Qo_SetRxXTrailer(uint8_t key, uint32_t value, uint16_t second);
// All three values are sent in host order.
QOAPI_EXPORT uint32_t Qo_KdSetRxXTrailer(uint8_t key, uint16_t first, uint32_t second, uint32_t third);
// Low byte first.
QOAPI_EXPORT uint32_t Qo_SetLoopBack(uint8_t key, uint16_t loopBack);
// Any non-zero value is sent as 1.
QOAPI_EXPORT uint32_t Qo_PauseControl(uint8_t key, uint16_t onOff);
// The low 16 bits are sent.
QOAPI_EXPORT uint32_t Qo_KdStartStreamCounter(uint8_t key, uint32_t value);
QOAPI_EXPORT uint32_t Qo_KdLLDP_Send(uint8_t key, uint32_t first, uint32_t second);

// Commands with records.
QOAPI_EXPORT uint32_t Qo_KdFillTxPkt_TxConfig(uint8_t key, GROUP_TXCONFIG_T record);
QOAPI_EXPORT uint32_t Qo_KdStartTxPkt(uint8_t key, GROUP_STARTTX_T record);
QOAPI_EXPORT uint32_t Qo_KdSetStreamCounter(uint8_t key, GROUP_STREAMCOUNTER_T record);
QOAPI_EXPORT uint32_t Qo_PortConfig(uint8_t key, GROUP_PORTCONFIG_T record);
QOAPI_EXPORT uint32_t Qo_KdLLDP_Config(uint8_t key, GROUP_LLDPCONFIG_T record);
QOAPI_EXPORT uint32_t Qo_StartTriggerCounter(uint8_t key, GROUP_TRIGGERCOUNTER_T record);
QOAPI_EXPORT uint32_t Qo_KdStartCapture(uint8_t key, GROUP_CAPTURE_T record);
QOAPI_EXPORT uint32_t Qo_KdRxConfiguration_SetSDFR(uint8_t key, GROUP_RXCONFIG_T record);

// Downloads: every present member must be reserved by this client, else 0 and nothing sent.
QOAPI_EXPORT uint32_t Qo_KdDownloadFPGA(uint8_t key, GROUP_DOWNLOAD_T text);
QOAPI_EXPORT uint32_t Qo_KdDownloadFW(uint8_t key, GROUP_DOWNLOAD_T text);
// One packet with all 128 entries, whatever they hold.
QOAPI_EXPORT uint32_t Qo_KdMassPortConfig(uint8_t key, GROUP_MASSPORTCONFIG_T record);

// Whole tables. The transmit-table fill sends one packet per 16 selected entries (at least
// one), each acknowledged, with a 100 ms pause after each; the abort state does not stop it.
QOAPI_EXPORT uint32_t Qo_KdFillTxPkt_AddEntry(uint8_t key, GROUP_TXENTRYFILL_T record);
QOAPI_EXPORT uint32_t Qo_KdFillTxPkt_AddEntry2(uint8_t key, GROUP_TXSLOTFILL_T record);
QOAPI_EXPORT uint32_t Qo_KdMassFillTxPkt_AddEntry(uint8_t key, GROUP_MASSTXENTRIES_T record);
QOAPI_EXPORT uint32_t Qo_KdMassFillTxPkt_TxConfig(uint8_t key, GROUP_MASSTXCONFIG_T record);
// Sent for any key, without the abort test; returns 500 ms after the acknowledgements.
QOAPI_EXPORT uint32_t Qo_MFillTxPkt(uint8_t key, GROUP_MFILLTX_T record);
QOAPI_EXPORT uint32_t Qo_KdSequenceStartTx(uint8_t key, GROUP_SEQUENCE_T record);
QOAPI_EXPORT uint32_t Qo_KdMassStartTxPkt(uint8_t key, GROUP_MASSSTARTTX_T record);
QOAPI_EXPORT uint32_t Qo_KdMassStartCapture(uint8_t key, GROUP_MASSCAPTURE_T record);

// ---- Port-list files ------------------------------------------------------------------------
// Each reads the whole text file at `path` before anything is sent: lines "chassis,slot,port"
// (Qo_SetupGroup_RdFile: "key,chassis,slot,port"), each ending with a newline; spaces are
// ignored, lines holding "#" and lines of two characters or fewer are skipped. Ports are
// gathered per chassis (at most four, in order of first appearance) and handed to the argument
// form, one call per chassis (and key); the first 0 ends the call. A missing file shows a
// message. A refused file (a malformed line, a slot outside 2-17, a port outside 1-8, a key
// above 253, a fifth chassis, a field over 39 characters, a port outside the port table for
// groups) gives 0, sends nothing and adds one error entry naming file, line and reason.
// A file without any port gives 1.
QOAPI_EXPORT uint32_t Qo_LockPortStatus_RdFile(const char* path);
QOAPI_EXPORT uint32_t Qo_ForceLockPortStatus_RdFile(const char* path);
QOAPI_EXPORT uint32_t Qo_UnLockPortStatus_RdFile(const char* path);
QOAPI_EXPORT uint32_t Qo_ForceUnLockPortStatus_RdFile(const char* path);
QOAPI_EXPORT uint32_t Qo_ForceUnLockPortQuery_RdFile(const char* path);
QOAPI_EXPORT uint32_t Qo_ForceUnLockPortResponse_RdFile(const char* path);
QOAPI_EXPORT uint32_t Qo_SetupGroup_RdFile(const char* path);

// ---- Chassis-controller families -----------------------------------------------------------
// One family per controller model, Qo_<model>_<operation>. A family's call on a chassis whose
// controller is another model sends nothing and returns 0. Results: 1 acknowledged (for the
// Tgh533 and Vz5S31 families: sent), else 0.
#pragma pack(push, 1)
typedef struct CTRL_MEDIATYPE_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t mask;
  uint8_t media[7];
} CTRL_MEDIATYPE_T;
typedef struct CTRL_MEDIATYPE64_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint64_t mask;
  uint8_t media[16];
} CTRL_MEDIATYPE64_T;
typedef struct CTRL_SINGLEMEDIA_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t mask;
  uint8_t media;
} CTRL_SINGLEMEDIA_T;
typedef struct CTRL_SINGLEMEDIA64_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint64_t mask;
  uint8_t media;
} CTRL_SINGLEMEDIA64_T;
typedef struct CTRL_SLOTCONTROL_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t value;
} CTRL_SLOTCONTROL_T;
typedef struct CTRL_COUNTERSTART_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t mode;
  uint8_t option;
} CTRL_COUNTERSTART_T;
typedef struct CTRL_MANUALCONFIG_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t words[3];
} CTRL_MANUALCONFIG_T;
typedef struct CTRL_AUTOARP_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t address_a[4];
  uint8_t address_b[4];
  uint8_t address_c[4];
  uint8_t mac[6];
} CTRL_AUTOARP_T;
typedef struct CTRL_DBGREAD_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t reg;
} CTRL_DBGREAD_T;
typedef struct CTRL_DOWNLOAD_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  char path[100];  // at most 99 characters and a terminating NUL; without a NUL the call is refused
} CTRL_DOWNLOAD_T;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(CTRL_MEDIATYPE_T) == 15 && offsetof(CTRL_MEDIATYPE_T, media) == 8, "record layout");
static_assert(sizeof(CTRL_MEDIATYPE64_T) == 28 && offsetof(CTRL_MEDIATYPE64_T, media) == 12, "record layout");
static_assert(sizeof(CTRL_SINGLEMEDIA_T) == 9 && offsetof(CTRL_SINGLEMEDIA_T, media) == 8, "record layout");
static_assert(sizeof(CTRL_SINGLEMEDIA64_T) == 13 && offsetof(CTRL_SINGLEMEDIA64_T, media) == 12, "record layout");
static_assert(sizeof(CTRL_SLOTCONTROL_T) == 6, "record layout");
static_assert(sizeof(CTRL_COUNTERSTART_T) == 9 && offsetof(CTRL_COUNTERSTART_T, option) == 8, "record layout");
static_assert(sizeof(CTRL_MANUALCONFIG_T) == 16, "record layout");
static_assert(sizeof(CTRL_AUTOARP_T) == 22 && offsetof(CTRL_AUTOARP_T, mac) == 16, "record layout");
static_assert(sizeof(CTRL_DBGREAD_T) == 8, "record layout");
static_assert(sizeof(CTRL_DOWNLOAD_T) == 104, "record layout");
#endif

// The operation lists. OP(model, operation, implementation, parameters, arguments).
#define QOAPI_CTRL_PORT uint16_t chassis, uint8_t slot, uint8_t port
#define QOAPI_CTRL_GLOBAL_OPS(model, OP, PARAMS, ARGS)                 \
  OP(model, GlobalCmd_StartTx, GlobalStartTx, PARAMS, ARGS)            \
  OP(model, GlobalCmd_StopTx, GlobalStopTx, PARAMS, ARGS)              \
  OP(model, GlobalCmd_ClearTS, GlobalClearTimestamps, PARAMS, ARGS)    \
  OP(model, GlobalCmd_PauseTx, GlobalPauseTx, PARAMS, ARGS)            \
  OP(model, GlobalCmd_ResumeTx, GlobalResumeTx, PARAMS, ARGS)
// Global port mask forms: one u32, one u64, or two u32 words.
#define QOAPI_CTRL_GLOBAL32(model, OP) \
  QOAPI_CTRL_GLOBAL_OPS(model, OP, (uint16_t chassis, uint32_t mask), (chassis, mask))
#define QOAPI_CTRL_GLOBAL64(model, OP) \
  QOAPI_CTRL_GLOBAL_OPS(model, OP, (uint16_t chassis, uint64_t mask), (chassis, mask))
#define QOAPI_CTRL_GLOBAL2W(model, OP) \
  QOAPI_CTRL_GLOBAL_OPS(model, OP, (uint16_t chassis, uint32_t word1, uint32_t word2), (chassis, word1, word2))
#define QOAPI_CTRL_MEDIA32(model, OP)                                                                            \
  OP(model, GlobalCmd_MediaType, MediaType, (QOAPI_CTRL_PORT, CTRL_MEDIATYPE_T record), (chassis, slot, port, record)) \
  OP(model, GlobalCmd_SingleMediaType, SingleMediaType, (QOAPI_CTRL_PORT, CTRL_SINGLEMEDIA_T record),               \
     (chassis, slot, port, record))
#define QOAPI_CTRL_MEDIA64(model, OP)                                                                   \
  OP(model, GlobalCmd_MediaType, MediaType, (QOAPI_CTRL_PORT, CTRL_MEDIATYPE64_T record),               \
     (chassis, slot, port, record))                                                                     \
  OP(model, GlobalCmd_SingleMediaType, SingleMediaType, (QOAPI_CTRL_PORT, CTRL_SINGLEMEDIA64_T record), \
     (chassis, slot, port, record))
#define QOAPI_CTRL_READ(model, OP) OP(model, 93C56_Read, EepromRead, (QOAPI_CTRL_PORT), (chassis, slot, port, 0))
#define QOAPI_CTRL_READ_BANK(model, OP) \
  OP(model, 93C56_Read, EepromRead, (QOAPI_CTRL_PORT, uint16_t bank), (chassis, slot, port, bank))
#define QOAPI_CTRL_WRITE(model, OP)                                                      \
  OP(model, 93C56_Write, EepromWrite, (QOAPI_CTRL_PORT, uint8_t start, uint8_t count), \
     (chassis, slot, port, 0, start, count))
#define QOAPI_CTRL_WRITE_BANK(model, OP)                                                                \
  OP(model, 93C56_Write, EepromWrite, (QOAPI_CTRL_PORT, uint16_t bank, uint8_t start, uint8_t count), \
     (chassis, slot, port, bank, start, count))
#define QOAPI_CTRL_DOWNLOAD(model, OP, name, implementation) \
  OP(model, name, implementation, (QOAPI_CTRL_PORT, CTRL_DOWNLOAD_T path), (chassis, slot, port, path))
#define QOAPI_CTRL_DL_FW(model, OP) QOAPI_CTRL_DOWNLOAD(model, OP, DownLoadFW, DownloadFirmware)
#define QOAPI_CTRL_DL_FPGA(model, OP) \
  QOAPI_CTRL_DL_FW(model, OP) QOAPI_CTRL_DOWNLOAD(model, OP, DownLoadFPGA, DownloadFpga)
#define QOAPI_CTRL_DL_64(model, OP)                                      \
  QOAPI_CTRL_DL_FW(model, OP)                                            \
  QOAPI_CTRL_DOWNLOAD(model, OP, DownLoadPROM, DownloadProm)             \
  QOAPI_CTRL_DOWNLOAD(model, OP, DownLoadFPGA1, DownloadFpga1)           \
  QOAPI_CTRL_DOWNLOAD(model, OP, DownLoadFPGA2, DownloadFpga2)
#define QOAPI_CTRL_COMMON(model, OP)                                                                                \
  OP(model, SlotControl_Powerup, SlotPowerup, (QOAPI_CTRL_PORT, CTRL_SLOTCONTROL_T record), (chassis, slot, port, record)) \
  OP(model, SlotControl_Reset, SlotReset, (QOAPI_CTRL_PORT, CTRL_SLOTCONTROL_T record), (chassis, slot, port, record))     \
  OP(model, SlotControl_Reserve, SlotReset, (QOAPI_CTRL_PORT, CTRL_SLOTCONTROL_T record), (chassis, slot, port, record))   \
  OP(model, FanMode, FanMode, (QOAPI_CTRL_PORT, uint16_t mode), (chassis, slot, port, mode))                               \
  OP(model, AlertConfig, AlertConfig, (QOAPI_CTRL_PORT, uint32_t value), (chassis, slot, port, value))                    \
  OP(model, ManualConfig, ManualConfig, (QOAPI_CTRL_PORT, CTRL_MANUALCONFIG_T record), (chassis, slot, port, record))     \
  OP(model, StartCounterStatistics, StartCounterStatistics, (QOAPI_CTRL_PORT, CTRL_COUNTERSTART_T record),                 \
     (chassis, slot, port, record))                                                                                       \
  OP(model, StopCounterStatistics, StopCounterStatistics, (QOAPI_CTRL_PORT), (chassis, slot, port))                       \
  OP(model, BoardStatus, BoardStatus, (QOAPI_CTRL_PORT), (chassis, slot, port))                                           \
  OP(model, LinkStatus, LinkStatus, (QOAPI_CTRL_PORT), (chassis, slot, port))                                             \
  OP(model, StartAutoARPReply, StartAutoArpReply, (QOAPI_CTRL_PORT, CTRL_AUTOARP_T record), (chassis, slot, port, record)) \
  OP(model, StopAutoARPReply, StopAutoArpReply, (QOAPI_CTRL_PORT), (chassis, slot, port))                                 \
  OP(model, DBGRead, DebugRead, (QOAPI_CTRL_PORT, CTRL_DBGREAD_T record), (chassis, slot, port, record))                  \
  OP(model, ReadPhy, ReadPhy, (QOAPI_CTRL_PORT, uint16_t reg), (chassis, slot, port, reg))                                \
  OP(model, WritePhy, WritePhy, (QOAPI_CTRL_PORT, uint16_t reg, uint16_t value), (chassis, slot, port, reg, value))       \
  OP(model, 93C56_SetData, EepromSetData, (QOAPI_CTRL_PORT, uint8_t index, uint16_t value), (index, value))               \
  OP(model, 93C56_ShowData, EepromShowData, (void), ())

// X(model, global form, media form, EEPROM read, EEPROM write, downloads)
#define QOAPI_CONTROLLER_FAMILIES(X)                                                                            \
  X(Tgh533, QOAPI_CTRL_GLOBAL32, QOAPI_CTRL_MEDIA32, QOAPI_CTRL_READ, QOAPI_CTRL_WRITE, QOAPI_CTRL_DL_FW)       \
  X(Vz5S31, QOAPI_CTRL_GLOBAL32, QOAPI_CTRL_MEDIA32, QOAPI_CTRL_READ, QOAPI_CTRL_WRITE, QOAPI_CTRL_DL_FPGA)     \
  X(Vz5S73, QOAPI_CTRL_GLOBAL32, QOAPI_CTRL_MEDIA32, QOAPI_CTRL_READ, QOAPI_CTRL_WRITE, QOAPI_CTRL_DL_FPGA)     \
  X(Vz5S73L, QOAPI_CTRL_GLOBAL32, QOAPI_CTRL_MEDIA32, QOAPI_CTRL_READ, QOAPI_CTRL_WRITE, QOAPI_CTRL_DL_FPGA)    \
  X(Vz5SEP, QOAPI_CTRL_GLOBAL32, QOAPI_CTRL_MEDIA32, QOAPI_CTRL_READ, QOAPI_CTRL_WRITE, QOAPI_CTRL_DL_FPGA)     \
  X(Vz5S6G, QOAPI_CTRL_GLOBAL64, QOAPI_CTRL_MEDIA64, QOAPI_CTRL_READ_BANK, QOAPI_CTRL_WRITE_BANK, QOAPI_CTRL_DL_64)  \
  X(Vz5S6GL, QOAPI_CTRL_GLOBAL64, QOAPI_CTRL_MEDIA64, QOAPI_CTRL_READ_BANK, QOAPI_CTRL_WRITE_BANK, QOAPI_CTRL_DL_64) \
  X(Vz5SGP, QOAPI_CTRL_GLOBAL64, QOAPI_CTRL_MEDIA64, QOAPI_CTRL_READ_BANK, QOAPI_CTRL_WRITE_BANK, QOAPI_CTRL_DL_64)  \
  X(Vz9S9A, QOAPI_CTRL_GLOBAL2W, QOAPI_CTRL_MEDIA32, QOAPI_CTRL_READ_BANK, QOAPI_CTRL_WRITE_BANK, QOAPI_CTRL_DL_FPGA) \
  X(Vz9S9GS, QOAPI_CTRL_GLOBAL2W, QOAPI_CTRL_MEDIA32, QOAPI_CTRL_READ_BANK, QOAPI_CTRL_WRITE_BANK, QOAPI_CTRL_DL_FPGA)

#define QOAPI_CTRL_DECLARE(model, name, implementation, params, args) \
  QOAPI_EXPORT uint32_t Qo_##model##_##name params;
#define QOAPI_CTRL_DECLARE_FAMILY(model, GLOBAL, MEDIA, READ, WRITE, DOWNLOADS)                   \
  GLOBAL(model, QOAPI_CTRL_DECLARE) MEDIA(model, QOAPI_CTRL_DECLARE) READ(model, QOAPI_CTRL_DECLARE) \
  WRITE(model, QOAPI_CTRL_DECLARE) DOWNLOADS(model, QOAPI_CTRL_DECLARE) QOAPI_CTRL_COMMON(model, QOAPI_CTRL_DECLARE)
QOAPI_CONTROLLER_FAMILIES(QOAPI_CTRL_DECLARE_FAMILY)
#undef QOAPI_CTRL_DECLARE_FAMILY
#undef QOAPI_CTRL_DECLARE

// ---- Vz traffic-module families and Vz module downloads ----------------------------------
#include "qoapi_vz.h"

// ---- Power-over-Ethernet load-module families ----------------------------------------------
#include "qoapi_poe.h"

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

// ---- Per-model module families --------------------------------------------------------------
#include "qoapi_kd_families.h"
#include "qoapi_wq.h"
#include "qoapi_fy.h"
