#pragma once
// The exported interface of QoAPI-HardwareCheck, the utility library: discovery of servers
// and devices on the local IPv4 networks, the traffic-rate arithmetic of the generators, the
// connect dialog, the link-monitor hand-off and the module EEPROM identity decoding (the
// record class CEEPROM_Data is in qoapi_eeprom_data.h).
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define QOHC_EXPORT __attribute__((visibility("default")))
#else
#define QOHC_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Device kinds of the discovery; a kinds mask combines them, 0 means all four. */
enum DiscoveryKind {
  KindQoServer = 1, /* the chassis server */
  KindBrell = 2,
  KindQoPOE = 4,
  KindTolvik = 8
};

#define QOHC_DISCOVERY_MAX_ENTRIES 50

#pragma pack(push, 1)
typedef struct DiscoveryEntry {
  uint8_t address[4]; /* first octet first: 10.1.2.3 is 0A 01 02 03 */
  uint8_t kind;       /* one DiscoveryKind */
} DiscoveryEntry;

/* Filled by QoAPI_DiscoverServer: entries ordered by kind, then by address; the rest zero. */
typedef struct DiscoveryResult {
  uint32_t count; /* host byte order, at most 50 */
  DiscoveryEntry entries[QOHC_DISCOVERY_MAX_ENTRIES];
} DiscoveryResult;

/* One stream of a port's transmit settings. */
typedef struct StreamRateRecord {
  double lineRate;          /* Mbit/s */
  double utilization;       /* percent of the line */
  uint32_t pps;             /* packets per second */
  uint32_t frameLength;     /* bytes, without preamble and gap */
  uint64_t interFrameGap;   /* bit times */
  uint64_t interBurstGap;   /* bit times */
  uint32_t framesPerBurst;
} StreamRateRecord;

#define QOHC_MAX_STREAM_RECORDS 512

typedef struct StreamRateList {
  uint16_t count; /* at most 512 */
  StreamRateRecord records[QOHC_MAX_STREAM_RECORDS];
} StreamRateList;

/* Identity fields of one module EEPROM image, filled by QoAPI_ParseEEPROMData.
   Numbers in host byte order; texts single-byte, zero-filled. */
typedef struct ModuleInfoRecord {
  char idText[16];
  char serialNumber[20];
  uint8_t macAddress[6];   /* first octet first */
  uint8_t ipv4Address[4];  /* first octet first */
  uint8_t ipv6Address[16]; /* network byte order */
  uint16_t word4;
  uint16_t word5;
  uint64_t macAddress2; /* 48 bits, first octet in bits 40..47 */
  char manufactureDate[13]; /* "YYYYMMDDhhmm", or "YYYYWW" for format 0.20 */
  uint16_t word8;
  uint32_t word9;
  uint16_t date3Year; /* 0: no date */
  uint8_t date3Month;
  uint8_t date3Day;
  uint16_t date4Year; /* 0: no date */
  uint8_t date4Month;
  uint8_t date4Day;
  uint8_t reserved[22];
} ModuleInfoRecord;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(DiscoveryEntry) == 5, "DiscoveryEntry layout");
static_assert(sizeof(DiscoveryResult) == 254, "DiscoveryResult layout");
static_assert(offsetof(DiscoveryResult, entries) == 4, "DiscoveryResult layout");
static_assert(offsetof(StreamRateRecord, utilization) == 8, "StreamRateRecord layout");
static_assert(offsetof(StreamRateRecord, pps) == 16, "StreamRateRecord layout");
static_assert(offsetof(StreamRateRecord, frameLength) == 20, "StreamRateRecord layout");
static_assert(offsetof(StreamRateRecord, interFrameGap) == 24, "StreamRateRecord layout");
static_assert(offsetof(StreamRateRecord, interBurstGap) == 32, "StreamRateRecord layout");
static_assert(offsetof(StreamRateRecord, framesPerBurst) == 40, "StreamRateRecord layout");
static_assert(sizeof(StreamRateRecord) == 44, "StreamRateRecord layout");
static_assert(offsetof(StreamRateList, records) == 2, "StreamRateList layout");
static_assert(sizeof(StreamRateList) == 22530, "StreamRateList layout");
static_assert(offsetof(ModuleInfoRecord, serialNumber) == 16, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, macAddress) == 36, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, ipv4Address) == 42, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, ipv6Address) == 46, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, word4) == 62, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, word5) == 64, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, macAddress2) == 66, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, manufactureDate) == 74, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, word8) == 87, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, word9) == 89, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, date3Year) == 93, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, date3Month) == 95, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, date3Day) == 96, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, date4Year) == 97, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, date4Month) == 99, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, date4Day) == 100, "ModuleInfoRecord layout");
static_assert(offsetof(ModuleInfoRecord, reserved) == 101, "ModuleInfoRecord layout");
static_assert(sizeof(ModuleInfoRecord) == 123, "ModuleInfoRecord layout");
#endif

/* Discovery: zeroes the record, broadcasts the probes of the wanted kinds from every local
   IPv4 network, listens 600 ms and lists the answers. True when at least one was listed. */
QOHC_EXPORT bool QoAPI_DiscoverServer(DiscoveryResult* result, uint32_t kinds);

/* Rate calculator. Rates in Mbit/s, utilisation in percent, gaps in bit times, lengths in
   bytes; supported speeds 10, 100, 1000, 2500, 5000 and 10000 Mbit/s. */
QOHC_EXPORT double QoAPI_CalLineRatebyUtilization(uint32_t speed, double percent);
QOHC_EXPORT double QoAPI_CalUtilizationbyLineRate(uint32_t speed, double rate);
QOHC_EXPORT double QoAPI_CalLineRatebyPPS(uint64_t pps, uint32_t length);
QOHC_EXPORT uint64_t QoAPI_CalPPSbyLineRate(double rate, uint32_t length);
QOHC_EXPORT uint64_t QoAPI_CalPacketLength(double rate, uint64_t pps);
QOHC_EXPORT double QoAPI_CalLineRate3(uint64_t frames, uint64_t bytes, uint32_t duration);
QOHC_EXPORT uint64_t QoAPI_CalPPS2(uint32_t speed, uint32_t length, uint64_t gap1, uint64_t gap2, uint64_t count);
QOHC_EXPORT double QoAPI_CalLineRate(uint32_t speed, uint32_t length, uint64_t gap1, uint64_t gap2, uint64_t count);

QOHC_EXPORT uint64_t QoAPI_CorrectIFG_Down(uint64_t gap, uint32_t step, uint64_t min, uint64_t max);
QOHC_EXPORT uint64_t QoAPI_CorrectIFG_Up(uint64_t gap, uint32_t step, uint64_t min, uint64_t max);
QOHC_EXPORT uint64_t QoAPI_CorrectIFG(uint64_t gap, uint32_t step, uint64_t min, uint64_t max);
QOHC_EXPORT double QoAPI_CorrectLineRate_Capped(uint32_t speed, uint32_t length, double rate);
QOHC_EXPORT double QoAPI_GetAutoProperMinLineRate(uint32_t speed, uint32_t length);

QOHC_EXPORT void QoAPI_CalPerStreamPPS(uint32_t speed, StreamRateList* list);
QOHC_EXPORT void QoAPI_CalPerStreamLineRate(uint32_t speed, StreamRateList* list);
QOHC_EXPORT uint32_t QoAPI_CalTotalPPS(uint32_t speed, StreamRateList* list);
QOHC_EXPORT double QoAPI_CalTotalLineRate(uint32_t speed, StreamRateList* list);
QOHC_EXPORT uint64_t QoAPI_CalTotalTxPackets(uint32_t speed, StreamRateList* list, uint32_t seconds);
QOHC_EXPORT uint64_t QoAPI_CalTotalTxTime(uint32_t speed, StreamRateList* list, uint64_t packets);

QOHC_EXPORT void QoAPI_CappedBalanceTxRateByLineRate(uint32_t speed, uint32_t step, double* rate, StreamRateList* list);
QOHC_EXPORT void QoAPI_CappedBalanceTxRateByPPS(uint32_t speed, uint32_t step, uint32_t* pps, StreamRateList* list);
QOHC_EXPORT void QoAPI_AutoGenerateTxRate(uint32_t speed, uint32_t step, StreamRateList* list);
QOHC_EXPORT void QoAPI_AutoGenerateTxRateLoopTime(uint32_t speed, uint32_t step, StreamRateList* list, double loopTime);
QOHC_EXPORT void QoAPI_AutoGenerateTxRateLoopTimeEx(uint32_t speed, uint32_t step, StreamRateList* list,
                                                    double loopTime);
QOHC_EXPORT void QoAPI_AutoGenerateTxRateSoomth(uint32_t speed, uint32_t step, StreamRateList* list);

/* Connect dialog "Device & Connection" for the offered kinds (0 means all four): -1 cancelled
   (or no display, or not on the application's thread), 0 Demo, 1 Connect, in which case the
   record (zeroed first) holds one entry per chosen kind in kind order. Without a Qt
   application the call makes one for the dialog's lifetime when a display is configured. */
QOHC_EXPORT int32_t QoAPI_ShowConnectDlg(DiscoveryResult* result, uint32_t kinds, int32_t language,
                                         uint8_t showDemo);

/* Hands the text and value to the link monitor: over its socket when it runs, else by
   starting it with "/I<text>" (and sending the value once it runs when value != 0). */
QOHC_EXPORT void QoAPI_InvokeLumtrak(const char* text, int32_t value);

/* Decodes a module EEPROM image (256 bytes are read) and copies its identity fields into the
   record, zeroed first: 1 when the image is of a known format with sane texts and dates,
   else 0. The seven trailing arguments are reserved. */
QOHC_EXPORT uint16_t QoAPI_ParseEEPROMData(ModuleInfoRecord* info, const uint8_t* image, uint8_t reserved1,
                                           uint16_t reserved2, uint8_t reserved3, uint8_t reserved4,
                                           uint16_t reserved5, uint8_t reserved6, uint8_t reserved7);
/* Entry points without behaviour: both return 0. */
QOHC_EXPORT uint16_t QoAPI_GenerateEEPROM(void);
QOHC_EXPORT uint16_t QoAPI_ParseEEPROM(const void* first, const void* second);

#ifdef __cplusplus
}
#endif
