#pragma once
// The Kd per-model families, Qo_<model>_<operation>: one family per module model, each bound
// to its card type. Included by qoapi.h.
//
// Every call addresses the port named by chassis, slot and port (the port address at the
// start of a record is not read), sends one command and waits for the acknowledgement:
// 1 acknowledged, 0 for every failure (library stopped, port not in the table, port of
// another model, port not reserved by this client, send failure, no acknowledgement).
// Link status, board status and the EEPROM read need no reservation; the downloads need it
// but go to a port of any model. Records are packed; multi-byte numbers are in host order
// and go out big-endian, addresses and byte blocks go out as stored.
//
// Generations: Kd237, Kd277 and Kd257 send once without the API mutex and record no
// errors; the other families send up to three times under the API mutex and append their
// failures to the error list with their own card type.
#include <stddef.h>
#include <stdint.h>

#include "qoapi.h"

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)
// ---- Registers, status and groups ---------------------------------------------------------
typedef KdModule_DBGWRITE_T KdSeries_DBGWRITE_T;
typedef KdModule_DBGWRITE_T KdFamily_DBGWRITE_T;
// The value goes out in host order.
typedef KdModule_DBGREAD_T KdSeries_DBGREAD_T;
typedef KdModule_DBGREAD_T KdFamily_DBGREAD_T;
// WritePhy sends the four words; ReadPhy of the Kd237 to Kd497 families the first three.
typedef KdModule_PHY_T KdSeries_PHY_T;
typedef KdModule_PHY_T KdFamily_PHYWRITE_T;

typedef struct KdFamily_PHYREAD_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t words[3];
} KdFamily_PHYREAD_T;

// The value, 16 bytes of group data and one last byte; three bytes that are not sent.
typedef KdModule_SETGROUP_T KdSeries_GROUP_T;

typedef struct KdFamily_SETGROUP_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint32_t value;
  uint8_t data[16];
  uint8_t last;
} KdFamily_SETGROUP_T;

// ---- EEPROM image and downloads ------------------------------------------------------------
// For these families the text ends at its first NUL or with the field.
typedef KdModule_DOWNLOAD_T KdSeries_DOWNLOAD_T;
typedef KdModule_DOWNLOAD_T KdFamily_DOWNLOAD_T;

// ---- LLDP -------------------------------------------------------------------------------------
typedef struct KdSeries_LLDPENTRY_T {
  uint8_t head[4];
  uint16_t value;
  uint8_t data[64];
} KdSeries_LLDPENTRY_T;

// Named by record offset; the module gives the fields their meaning.
typedef struct KdSeries_LLDPCONFIG_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t words4[6];
  uint8_t texts16[4][32];
  uint16_t words144[2];
  uint8_t bytes148[4];
  uint16_t word152;
  uint8_t byte154;
  uint16_t words155[3];
  uint8_t text161[32];
  uint16_t word193;
  uint8_t text195[32];
  uint8_t byte227;
  uint16_t words228[2];
  uint8_t bytes232[6];
  uint16_t words238[2];
  uint8_t byte242;
  uint32_t value243;
  uint16_t words247[2];
  uint8_t byte251;
  uint8_t bytes252[2];
  uint16_t word254;
  uint8_t bytes256[4];
  uint8_t text260[32];
  uint8_t unused292;  // not sent
  uint8_t bytes293[3];
  uint16_t word296;
  uint8_t bytes298[7];
  uint8_t unused305;  // not sent
  uint8_t texts306[7][32];
  KdSeries_LLDPENTRY_T entries[8];
  uint8_t bytes1090[4];
  uint8_t bytes1094[4];
  uint8_t unused1098[24];  // not sent
} KdSeries_LLDPCONFIG_T;
typedef KdSeries_LLDPCONFIG_T KdFamily_LLDPCONFIG_T;

// ---- Media and port configuration -----------------------------------------------------------
// med: media word; cap: advertisement mask; ext is not sent by Kd237, Kd277 and Kd257.
#define QOAPI_KD_MEDIACHANGE_FIELDS \
  QO_SYS_SIMPLE_TYPE_T addr;        \
  uint16_t med;                     \
  uint16_t cap;                     \
  uint16_t manu;                    \
  uint16_t ext;
typedef struct KdSeries_MEDIACHANGE_T {
  QOAPI_KD_MEDIACHANGE_FIELDS
} KdSeries_MEDIACHANGE_T;
typedef KdSeries_MEDIACHANGE_T KdFamily_MEDIACHANGE_T;

// The form of Kd227, Kd487 and Kd497, with the media kind inside.
typedef struct KdSeries_MEDIACHANGE_KIND_T {
  QOAPI_KD_MEDIACHANGE_FIELDS
  uint8_t media_kind;
  uint8_t unused[3];
} KdSeries_MEDIACHANGE_KIND_T;

// All ones in a setting leaves the module's setting unchanged. settings16[9] is the
// MDI/MDI-X mode.
#define QOAPI_KD_PORTCONFIG_HEAD \
  QO_SYS_SIMPLE_TYPE_T addr;     \
  uint8_t settings8[8];          \
  uint16_t settings16[10];       \
  uint32_t setting32;
typedef struct KdSeries_PORTCONFIG_T {
  QOAPI_KD_PORTCONFIG_HEAD
  uint16_t more16[8];
} KdSeries_PORTCONFIG_T;
typedef KdSeries_PORTCONFIG_T KdFamily_PORTCONFIG_T;

// Kd237's form: more16[0] is not sent.
typedef struct KdSeries_PORTCONFIG_KD237_T {
  QOAPI_KD_PORTCONFIG_HEAD
  uint16_t more16[3];
  uint8_t unused[2];
} KdSeries_PORTCONFIG_KD237_T;

// The form of Kd277 and Kd257 (which does not send more16[0]).
typedef struct KdSeries_PORTCONFIG_KD277_T {
  QOAPI_KD_PORTCONFIG_HEAD
  uint16_t more16[2];
} KdSeries_PORTCONFIG_KD277_T;

// ---- Receive configuration --------------------------------------------------------------------
// value4 is the enable: Kd237, Kd277 and Kd257 send it as it is, the others 1 for any value
// but 0.
typedef KdModule_RXXTRAILER_T KdSeries_RXXTRAILER_T;
typedef KdModule_RXXTRAILER_T KdFamily_RXXTRAILER_T;
typedef KdModule_SDFR_T KdSeries_SDFR_T;
typedef KdModule_SDFR_T KdFamily_SDFR_T;

typedef KdModule_BERTCHECK_T KdSeries_BERTCHECK_T;

typedef struct KdFamily_BERTCHECK_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t values[3];
} KdFamily_BERTCHECK_T;

// ---- Transmit -------------------------------------------------------------------------------
// The 96-byte descriptor of a transmit entry; entry_mode 3 takes its parameter from
// entry_mode_param; 4 and 255 have words of their own; any other is sent as it is.
#define QOAPI_KD_TXDESCRIPTOR_FIELDS \
  QO_SYS_SIMPLE_TYPE_T addr;         \
  uint32_t entry;                    \
  uint32_t value8;                   \
  uint32_t gap;                      \
  uint32_t burst_count;              \
  uint32_t value20;                  \
  uint16_t value24;                  \
  uint16_t payload_ctrl;             \
  uint16_t words28[5];               \
  uint16_t len;                      \
  uint16_t next_entry;               \
  uint16_t value42;                  \
  uint16_t stream_id;                \
  uint16_t value46;                  \
  uint16_t words48[3];               \
  uint16_t words54[3];               \
  uint16_t words60[3];               \
  uint16_t hearder_len;              \
  uint8_t entry_mode;                \
  uint8_t entry_mode_param;          \
  uint16_t value70;                  \
  uint8_t unused72[16]; /* not sent */ \
  uint16_t words88[4];
// The transmit entry of the three-try families: a descriptor and a 64-byte frame template,
// all of which is sent whatever hearder_len says.
typedef struct KdSeries_TXENTRY_T {
  QOAPI_KD_TXDESCRIPTOR_FIELDS
  uint8_t frame_template[64];
} KdSeries_TXENTRY_T;
typedef KdSeries_TXENTRY_T KdFamily_TXENTRY_T;

// Kd237, Kd277 and Kd257: the same descriptor with a 1514-byte template.
typedef struct KdSeries_TXENTRY_A_T {
  QOAPI_KD_TXDESCRIPTOR_FIELDS
  uint8_t frame_template[1514];
} KdSeries_TXENTRY_A_T;

// mode is sent when 0 or 1, else 0xFF.
#define QOAPI_KD_TXCONFIG_HEAD \
  QO_SYS_SIMPLE_TYPE_T addr;   \
  uint8_t bytes4[15];          \
  uint8_t bytes19[3];          \
  uint8_t mode;
typedef struct KdSeries_TXCONFIG_T {
  QOAPI_KD_TXCONFIG_HEAD
  uint8_t bytes23[3];
  uint32_t values26[4];
  uint16_t words42[8];
} KdSeries_TXCONFIG_T;
typedef KdSeries_TXCONFIG_T KdFamily_TXCONFIG_T;

typedef struct KdSeries_TXCONFIG_A_T {
  QOAPI_KD_TXCONFIG_HEAD
  uint8_t bytes23[2];
  uint32_t values25[4];
  uint16_t words41[8];
} KdSeries_TXCONFIG_A_T;

typedef KdModule_CREDITCONTROL_T KdSeries_CREDIT_T;
typedef KdModule_CREDITCONTROL_T KdFamily_CREDITCONTROL_T;

// The first 64 bytes go out as they stand, port address included.
typedef struct KdSeries_MODIFYENTRY_T {
  uint8_t block[64];
  uint32_t values64[4];
  uint16_t words80[28];
  uint8_t entry_mode;        // below 3 and 255 sent as they are; any other uses entry_mode_param
  uint8_t entry_mode_param;
  uint16_t value138;
  uint16_t words140[8];
  uint16_t words156[4];
  uint32_t values164[2];
  uint8_t mac_a[6];
  uint8_t mac_b[6];
  uint8_t ipv4_a[4];
  uint8_t ipv4_b[4];
  uint16_t value192;
} KdSeries_MODIFYENTRY_T;
typedef KdSeries_MODIFYENTRY_T KdFamily_MODIFYENTRY_T;

// The second byte of every entry goes out as 0xFF.
typedef KdModule_IMIX_ENTRY_T KdSeries_IMIXENTRY_T;
typedef KdModule_IMIX_T KdSeries_IMIX_T;
typedef KdModule_IMIX_T KdFamily_IMIXTX_T;

// ---- Address-resolution replies ---------------------------------------------------------------
typedef KdModule_AUTOARP_ENTRY_T KdSeries_ARPENTRY_T;
typedef KdModule_AUTOARP_ENTRY_T KdFamily_ARPENTRY_T;

// All 24 entries go out, whatever entry_count says.
typedef struct KdSeries_AUTOARP_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t options[4];
  uint16_t first_index;
  uint16_t entry_count;
  KdSeries_ARPENTRY_T entries[24];
} KdSeries_AUTOARP_T;
typedef KdSeries_AUTOARP_T KdFamily_AUTOARP_T;

// Every field goes out as stored; Kd237, Kd277 and Kd257 send the record only up to addr4_6
// and the first four bytes of addr16_1.
typedef struct KdSeries_AUTOARP_OLD_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t addr4_1[4];
  uint8_t addr4_2[4];
  uint8_t addr4_3[4];
  uint8_t mac[6];
  uint8_t addr4_4[4];
  uint8_t addr4_5[4];
  uint8_t addr4_6[4];
  uint8_t addr16_1[16];
  uint8_t addr16_2[16];
  uint8_t addr4_7[4];
  uint8_t addr16_3[16];
} KdSeries_AUTOARP_OLD_T;
typedef KdSeries_AUTOARP_OLD_T KdFamily_AUTOARPOLD_T;

// ---- Ping ----------------------------------------------------------------------------------------
// One target of KdModule_MULTIPING_T's entries; target_word goes out as stored.
typedef struct KdModule_PINGTARGET_T {
  uint8_t dst_ip[4];
  uint8_t src_ip[4];
  uint8_t gateway_ip[4];
  uint16_t target_word;
  uint8_t src_mac[6];
} KdModule_PINGTARGET_T;
typedef KdModule_PINGTARGET_T KdPingTarget;

// One target of KdModule_MULTIPINGV6_T's entries.
typedef struct KdModule_PINGV6TARGET_T {
  uint8_t dst_ip[16];
  uint8_t src_ip[16];
  uint8_t gateway_ip[16];
  uint16_t target_word;
  uint8_t src_mac[6];
} KdModule_PINGV6TARGET_T;
typedef KdModule_PINGV6TARGET_T KdPingTargetV6;

// Every target slot goes out as the caller left it; the IPv6 list leaves out the seventh
// setting (value22).
typedef KdModule_MULTIPING_T KdSeries_MULTIPING_T;
typedef KdModule_MULTIPINGV6_T KdSeries_MULTIPINGV6_T;
typedef KdModule_MULTIPINGCTRL_T KdSeries_MULTIPINGCTRL_T;

// ---- NIC mode --------------------------------------------------------------------------------
typedef struct KdSeries_NICSET_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t byte_a;
  uint8_t byte_b;
  uint16_t word;
  uint32_t long1;
  uint8_t block_a[6];
  uint8_t block_b[6];
  uint8_t byte_c;
  uint32_t long2;
} KdSeries_NICSET_T;
typedef KdSeries_NICSET_T KdFamily_NICSET_T;

// Ten frames, each with two words; all ten are always sent.
typedef KdModule_NICMODIFYSEND_T KdSeries_NICMODIFYSEND_T;
typedef KdModule_NICMODIFYSEND_T KdFamily_NICMODIFY_T;

typedef struct KdSeries_NICPGSEND_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint16_t words[6];
  uint8_t data[1024];
} KdSeries_NICPGSEND_T;
typedef KdSeries_NICPGSEND_T KdFamily_NICPGSEND_T;

// ---- The newer families, Kd647 to Kd617L ---------------------------------------------------------
// The mode goes out big-endian; the two bytes after it are not read.
typedef KdModule_LOOPBACK_T KdFamily_LOOPBACK_T;

// Seven words where the older record has ten; more16[0] goes out in the Kd6675 and Kd617
// forms only, last in all but the Kd617 form.
typedef struct KdFamily_PORTCONFIG2_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t settings8[8];
  uint16_t settings16[7];
  uint32_t setting32;
  uint16_t more16[8];
  uint8_t last;
} KdFamily_PORTCONFIG2_T;

// The 1 KB image's write: the mask goes out as given, followed by the whole image.
typedef struct KdFamily_EEPROMMASK_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t mask[64];
} KdFamily_EEPROMMASK_T;

// ---- Kd4W7 accessory ----------------------------------------------------------------------------
// The four values go out in host order, value119 big-endian.
typedef struct KdFamily_HXE71CONFIG_T {
  QO_SYS_SIMPLE_TYPE_T addr;
  uint8_t bytes4[3];
  uint8_t field32[32];
  uint8_t field64[64];
  uint32_t values[4];
  uint16_t value119;
  uint8_t bytes121[2];
} KdFamily_HXE71CONFIG_T;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(KdFamily_PHYREAD_T) == 10, "record size");
static_assert(sizeof(KdSeries_GROUP_T) == 28 && sizeof(KdFamily_SETGROUP_T) == 25 &&
                  offsetof(KdFamily_SETGROUP_T, last) == 24,
              "record layout");
static_assert(sizeof(KdSeries_DOWNLOAD_T) == 104, "record size");
static_assert(sizeof(KdSeries_LLDPENTRY_T) == 70 && offsetof(KdSeries_LLDPENTRY_T, data) == 6, "record layout");
static_assert(sizeof(KdSeries_LLDPCONFIG_T) == 1122, "record size");
static_assert(offsetof(KdSeries_LLDPCONFIG_T, byte154) == 154 && offsetof(KdSeries_LLDPCONFIG_T, text195) == 195 &&
                  offsetof(KdSeries_LLDPCONFIG_T, value243) == 243 && offsetof(KdSeries_LLDPCONFIG_T, unused292) == 292 &&
                  offsetof(KdSeries_LLDPCONFIG_T, unused305) == 305 && offsetof(KdSeries_LLDPCONFIG_T, entries) == 530 &&
                  offsetof(KdSeries_LLDPCONFIG_T, bytes1090) == 1090 &&
                  offsetof(KdSeries_LLDPCONFIG_T, unused1098) == 1098,
              "record layout");
static_assert(sizeof(KdSeries_MEDIACHANGE_T) == 12 && offsetof(KdSeries_MEDIACHANGE_T, ext) == 10, "record layout");
static_assert(sizeof(KdSeries_MEDIACHANGE_KIND_T) == 16 && offsetof(KdSeries_MEDIACHANGE_KIND_T, media_kind) == 12,
              "record layout");
static_assert(sizeof(KdSeries_PORTCONFIG_T) == 52 && offsetof(KdSeries_PORTCONFIG_T, setting32) == 32 &&
                  offsetof(KdSeries_PORTCONFIG_T, more16) == 36,
              "record layout");
static_assert(sizeof(KdSeries_PORTCONFIG_KD237_T) == 44 && sizeof(KdSeries_PORTCONFIG_KD277_T) == 40, "record size");
static_assert(sizeof(KdSeries_RXXTRAILER_T) == 16 && sizeof(KdSeries_SDFR_T) == 140, "record size");
static_assert(sizeof(KdSeries_BERTCHECK_T) == 12 && sizeof(KdFamily_BERTCHECK_T) == 10, "record size");
static_assert(sizeof(KdSeries_TXENTRY_T) == 160 && offsetof(KdSeries_TXENTRY_T, len) == 38 &&
                  offsetof(KdSeries_TXENTRY_T, hearder_len) == 66 && offsetof(KdSeries_TXENTRY_T, entry_mode) == 68 &&
                  offsetof(KdSeries_TXENTRY_T, words88) == 88 && offsetof(KdSeries_TXENTRY_T, frame_template) == 96,
              "record layout");
static_assert(sizeof(KdSeries_TXENTRY_A_T) == 1610 && offsetof(KdSeries_TXENTRY_A_T, frame_template) == 96,
              "record layout");
static_assert(sizeof(KdSeries_TXCONFIG_T) == 58 && offsetof(KdSeries_TXCONFIG_T, mode) == 22 &&
                  offsetof(KdSeries_TXCONFIG_T, values26) == 26 && offsetof(KdSeries_TXCONFIG_T, words42) == 42,
              "record layout");
static_assert(sizeof(KdSeries_TXCONFIG_A_T) == 57 && offsetof(KdSeries_TXCONFIG_A_T, values25) == 25 &&
                  offsetof(KdSeries_TXCONFIG_A_T, words41) == 41,
              "record layout");
static_assert(sizeof(KdSeries_CREDIT_T) == 12 && sizeof(KdSeries_IMIX_T) == 520, "record size");
static_assert(sizeof(KdSeries_MODIFYENTRY_T) == 194 && offsetof(KdSeries_MODIFYENTRY_T, entry_mode) == 136 &&
                  offsetof(KdSeries_MODIFYENTRY_T, values164) == 164 && offsetof(KdSeries_MODIFYENTRY_T, value192) == 192,
              "record layout");
static_assert(sizeof(KdSeries_AUTOARP_T) == 1404 && offsetof(KdSeries_AUTOARP_T, entries) == 12, "record layout");
static_assert(sizeof(KdSeries_AUTOARP_OLD_T) == 86 && offsetof(KdSeries_AUTOARP_OLD_T, addr4_4) == 22 &&
                  offsetof(KdSeries_AUTOARP_OLD_T, addr16_3) == 70,
              "record layout");
static_assert(sizeof(KdModule_PINGTARGET_T) == sizeof(KdModule_MULTIPING_T::entries[0]) &&
                  sizeof(KdModule_PINGV6TARGET_T) == sizeof(KdModule_MULTIPINGV6_T::entries[0]),
              "target size");
static_assert(sizeof(KdSeries_MULTIPING_T) == 1304 && sizeof(KdSeries_MULTIPINGV6_T) == 1368 &&
                  sizeof(KdSeries_MULTIPINGCTRL_T) == 260,
              "record size");
static_assert(sizeof(KdSeries_NICSET_T) == 29 && offsetof(KdSeries_NICSET_T, long2) == 25, "record layout");
static_assert(sizeof(KdSeries_NICMODIFYSEND_T) == 15188 && sizeof(KdSeries_NICPGSEND_T) == 1040, "record size");
static_assert(sizeof(KdFamily_LOOPBACK_T) == 8 && offsetof(KdFamily_LOOPBACK_T, mode) == 4, "record layout");
static_assert(sizeof(KdFamily_PORTCONFIG2_T) == 47 && offsetof(KdFamily_PORTCONFIG2_T, setting32) == 26 &&
                  offsetof(KdFamily_PORTCONFIG2_T, more16) == 30 && offsetof(KdFamily_PORTCONFIG2_T, last) == 46,
              "record layout");
static_assert(sizeof(KdFamily_EEPROMMASK_T) == 68, "record size");
static_assert(sizeof(KdFamily_HXE71CONFIG_T) == 123 && offsetof(KdFamily_HXE71CONFIG_T, values) == 103 &&
                  offsetof(KdFamily_HXE71CONFIG_T, value119) == 119,
              "record layout");
#endif

// ---- Operation lists ---------------------------------------------------------------------------
// OP(model, operation, body, parameters, arguments): the arguments of the library's body,
// where `row` stands for the family's traits row.
#define QOAPI_KD_P uint16_t chassis, uint8_t slot, uint8_t port
#define QOAPI_KD_A row, chassis, slot, port
#define QOAPI_KD_SIMPLE(model, OP, name, body) OP(model, name, body, (QOAPI_KD_P), (QOAPI_KD_A))
// A command of the shared table of payload-less commands, whose body bears its name.
#define QOAPI_KD_BARE(model, OP, name) QOAPI_KD_SIMPLE(model, OP, name, name)
#define QOAPI_KD_RECORD(model, OP, name, body, type) OP(model, name, body, (QOAPI_KD_P, type record), (QOAPI_KD_A, &record))

// Operations every family has, with the same arguments.
#define QOAPI_KD_SHARED_OPS(model, OP)                                                                         \
  QOAPI_KD_BARE(model, OP, LinkStatus)                                                                         \
  QOAPI_KD_BARE(model, OP, BoardStatus)                                                                        \
  QOAPI_KD_RECORD(model, OP, DBGWrite, DebugWrite, KdSeries_DBGWRITE_T)                                        \
  QOAPI_KD_RECORD(model, OP, DBGRead, DebugRead, KdSeries_DBGREAD_T)                                           \
  QOAPI_KD_BARE(model, OP, GetGroup)                                                                           \
  QOAPI_KD_BARE(model, OP, ClearTimeStampID)                                                                   \
  OP(model, 93C56_SetData, EepromSetData, (QOAPI_KD_P, uint8_t index, uint16_t value), (row, index, value))    \
  OP(model, 93C56_ShowData, EepromShowData, (void), (row))                                                     \
  QOAPI_KD_SIMPLE(model, OP, 93C56_Read, EepromRead)                                                           \
  QOAPI_KD_RECORD(model, OP, DownLoadFW, DownloadFirmware, KdSeries_DOWNLOAD_T)                                \
  QOAPI_KD_RECORD(model, OP, DownLoadFPGA, DownloadFpga, KdSeries_DOWNLOAD_T)                                  \
  QOAPI_KD_RECORD(model, OP, LLDP_Config, LldpConfig, KdSeries_LLDPCONFIG_T)                                   \
  OP(model, LLDP_Send, LldpSend, (QOAPI_KD_P, uint32_t value1, uint32_t value2), (QOAPI_KD_A, value1, value2)) \
  QOAPI_KD_BARE(model, OP, LLDP_Stop)                                                                          \
  QOAPI_KD_RECORD(model, OP, SetRxXTrailer, SetRxTrailer, KdSeries_RXXTRAILER_T)                               \
  QOAPI_KD_RECORD(model, OP, RxConfiguration_SetSDFR, SetSdfr, KdSeries_SDFR_T)                                \
  QOAPI_KD_RECORD(model, OP, FillTxPkt_CreditControl, FillTxCreditControl, KdSeries_CREDIT_T)                  \
  QOAPI_KD_RECORD(model, OP, FillTxPkt_ModifyEntry, FillTxModifyEntry, KdSeries_MODIFYENTRY_T)                 \
  QOAPI_KD_RECORD(model, OP, StartTxPkt, StartTx, KdModule_STARTTX_T)                                          \
  QOAPI_KD_BARE(model, OP, StopTxPkt)                                                                          \
  QOAPI_KD_BARE(model, OP, PauseTxPkt)                                                                         \
  QOAPI_KD_BARE(model, OP, ResumeTxPkt)                                                                        \
  QOAPI_KD_RECORD(model, OP, StartRxCapture, StartRxCapture, KdModule_RXCAPTURE_T)                             \
  QOAPI_KD_BARE(model, OP, StopRxCapture)                                                                      \
  OP(model, StopRxCaptureNext, StopRxCaptureNext, (QOAPI_KD_P, uint32_t value), (QOAPI_KD_A, value))           \
  OP(model, StartCounterStatistics, StartCounters, (QOAPI_KD_P, uint16_t interval, uint8_t mode),              \
     (QOAPI_KD_A, interval, mode))                                                                             \
  QOAPI_KD_BARE(model, OP, StopCounterStatistics)                                                              \
  OP(model, ReadCounterStatistics, ReadCounters, (QOAPI_KD_P, uint8_t selector), (QOAPI_KD_A, selector))       \
  QOAPI_KD_BARE(model, OP, ClearCounterStatistics)                                                             \
  QOAPI_KD_RECORD(model, OP, SetStreamCounter, SetStreamCounter, KdModule_STREAMCOUNTER_T)                     \
  OP(model, StartStreamCounter, StartStreamCounter, (QOAPI_KD_P, uint32_t value), (QOAPI_KD_A, value))         \
  QOAPI_KD_BARE(model, OP, StopStreamCounter)                                                                  \
  QOAPI_KD_BARE(model, OP, ReadStreamCounter)                                                                  \
  QOAPI_KD_BARE(model, OP, ClearAllStreamCounter)                                                              \
  QOAPI_KD_BARE(model, OP, ClearTxStreamCounter)                                                               \
  QOAPI_KD_BARE(model, OP, ClearRx0StreamCounter)                                                              \
  QOAPI_KD_BARE(model, OP, ClearRx1StreamCounter)                                                              \
  QOAPI_KD_RECORD(model, OP, StartAutoARPReply, StartAutoArpReply, KdSeries_AUTOARP_T)                         \
  QOAPI_KD_RECORD(model, OP, StartAutoARPReply_old, StartAutoArpReplyOld, KdSeries_AUTOARP_OLD_T)              \
  QOAPI_KD_BARE(model, OP, StopAutoARPReply)                                                                   \
  QOAPI_KD_BARE(model, OP, ClearARPTable)                                                                      \
  QOAPI_KD_BARE(model, OP, ClearNDPTable)                                                                      \
  QOAPI_KD_RECORD(model, OP, Ping, Ping, KdModule_PING_T)                                                      \
  QOAPI_KD_BARE(model, OP, Ping_Send)                                                                          \
  QOAPI_KD_BARE(model, OP, Ping_Stop)                                                                          \
  QOAPI_KD_RECORD(model, OP, Pingv6, Pingv6, KdModule_PINGV6_T)                                                \
  QOAPI_KD_BARE(model, OP, Pingv6_Send)                                                                        \
  QOAPI_KD_BARE(model, OP, Pingv6_Stop)                                                                        \
  QOAPI_KD_RECORD(model, OP, MultiPing, MultiPing, KdModule_MULTIPING_T)                                       \
  QOAPI_KD_RECORD(model, OP, MultiPing_Send, MultiPingSend, KdModule_MULTIPINGCTRL_T)                          \
  QOAPI_KD_RECORD(model, OP, MultiPing_Stop, MultiPingStop, KdModule_MULTIPINGCTRL_T)                          \
  QOAPI_KD_RECORD(model, OP, MultiPingv6, MultiPingv6, KdModule_MULTIPINGV6_T)                                 \
  QOAPI_KD_RECORD(model, OP, MultiPingv6_Send, MultiPingv6Send, KdModule_MULTIPINGCTRL_T)                      \
  QOAPI_KD_RECORD(model, OP, MultiPingv6_Stop, MultiPingv6Stop, KdModule_MULTIPINGCTRL_T)                      \
  QOAPI_KD_RECORD(model, OP, NICModeSet, NicModeSet, KdSeries_NICSET_T)                                        \
  QOAPI_KD_RECORD(model, OP, NICModeSend, NicModeSend, KdModule_NICSEND_T)                                     \
  QOAPI_KD_RECORD(model, OP, NICModifySend, NicModifySend, KdSeries_NICMODIFYSEND_T)                           \
  QOAPI_KD_RECORD(model, OP, NICModePGSend, NicModePgSend, KdSeries_NICPGSEND_T)

// EEPROM writes: a word range of the 256-byte image; the 1 KB image behind a word mask, with
// the PROM download of the same families.
#define QOAPI_KD_RANGE_WRITE(model, OP) \
  OP(model, 93C56_Write, EepromWrite, (QOAPI_KD_P, uint8_t first, uint8_t count), (QOAPI_KD_A, first, count))
#define QOAPI_KD_KILOBYTE_EEPROM(model, OP)                                                      \
  QOAPI_KD_RECORD(model, OP, 93C56_Write, EepromWriteMasked, KdFamily_EEPROMMASK_T)              \
  QOAPI_KD_RECORD(model, OP, DownLoadPROM, DownloadProm, KdFamily_DOWNLOAD_T)
#define QOAPI_KD_COMMON_OPS(model, OP) QOAPI_KD_SHARED_OPS(model, OP) QOAPI_KD_RANGE_WRITE(model, OP)

// Register records: the forms of the Kd237 to Kd497 families, and those of the later ones.
#define QOAPI_KD_REGISTERS(model, OP)                                           \
  QOAPI_KD_RECORD(model, OP, WritePhy, WritePhy, KdSeries_PHY_T)                \
  QOAPI_KD_RECORD(model, OP, ReadPhy, ReadPhy, KdSeries_PHY_T)                  \
  QOAPI_KD_RECORD(model, OP, SetGroup, SetGroup, KdSeries_GROUP_T)              \
  QOAPI_KD_RECORD(model, OP, SetBERTReceivedCheck, SetBertCheck, KdSeries_BERTCHECK_T)
#define QOAPI_KD_FAMILY_REGISTERS(model, OP)                                    \
  QOAPI_KD_RECORD(model, OP, WritePhy, WritePhy, KdFamily_PHYWRITE_T)           \
  QOAPI_KD_RECORD(model, OP, ReadPhy, ReadPhy, KdFamily_PHYREAD_T)              \
  QOAPI_KD_RECORD(model, OP, SetGroup, SetGroup, KdFamily_SETGROUP_T)           \
  QOAPI_KD_RECORD(model, OP, SetBERTReceivedCheck, SetBertCheck, KdFamily_BERTCHECK_T)

// Media: the word as given; the kind inside the record; the kind as an argument.
#define QOAPI_KD_MEDIA(model, OP)                                                                          \
  OP(model, MediaType, MediaType, (QOAPI_KD_P, uint16_t media), (QOAPI_KD_A, media, 0))                    \
  OP(model, MediaTypeChange, MediaTypeChange, (QOAPI_KD_P, KdSeries_MEDIACHANGE_T record),                 \
     (QOAPI_KD_A, record.med, record.cap, record.manu, record.ext, 0))
#define QOAPI_KD_MEDIA_KIND_RECORD(model, OP)                                                              \
  OP(model, MediaType, MediaType, (QOAPI_KD_P, uint16_t media, uint8_t kind), (QOAPI_KD_A, media, kind))   \
  OP(model, MediaTypeChange, MediaTypeChange, (QOAPI_KD_P, KdSeries_MEDIACHANGE_KIND_T record),            \
     (QOAPI_KD_A, record.med, record.cap, record.manu, record.ext, record.media_kind))
#define QOAPI_KD_MEDIA_KIND(model, OP)                                                                     \
  OP(model, MediaType, MediaType, (QOAPI_KD_P, uint16_t media, uint8_t kind), (QOAPI_KD_A, media, kind))   \
  OP(model, MediaTypeChange, MediaTypeChange, (QOAPI_KD_P, KdFamily_MEDIACHANGE_T record, uint8_t kind),   \
     (QOAPI_KD_A, record.med, record.cap, record.manu, record.ext, kind))

#define QOAPI_KD_PORTCONFIG(model, OP) QOAPI_KD_RECORD(model, OP, PortConfig, PortConfig, KdSeries_PORTCONFIG_T)
#define QOAPI_KD_PORTCONFIG_KD237(model, OP) \
  QOAPI_KD_RECORD(model, OP, PortConfig, PortConfig, KdSeries_PORTCONFIG_KD237_T)
#define QOAPI_KD_PORTCONFIG_KD277(model, OP) \
  QOAPI_KD_RECORD(model, OP, PortConfig, PortConfig, KdSeries_PORTCONFIG_KD277_T)

// Generations: the transmit records, and what only the three-try families have.
#define QOAPI_KD_THREE_TRY_OPS(model, OP)                                                                    \
  QOAPI_KD_RECORD(model, OP, StartIMIXTxPkt, StartImixTx, KdSeries_IMIX_T)                                   \
  QOAPI_KD_BARE(model, OP, NICModeStopSend)                                                                  \
  OP(model, NICModeSetTimestampCaptureNo, NicModeSetTimestampCapture, (QOAPI_KD_P, uint32_t number),         \
     (QOAPI_KD_A, number))                                                                                   \
  QOAPI_KD_BARE(model, OP, NICModeGetTimestampCap)
#define QOAPI_KD_GENERATION_A(model, OP)                                                         \
  QOAPI_KD_RECORD(model, OP, FillTxPkt_AddEntry, FillTxAddEntry, KdSeries_TXENTRY_A_T)           \
  QOAPI_KD_RECORD(model, OP, FillTxPkt_TxConfig, FillTxConfig, KdSeries_TXCONFIG_A_T)
#define QOAPI_KD_GENERATION_B(model, OP)                                                         \
  QOAPI_KD_RECORD(model, OP, FillTxPkt_AddEntry, FillTxAddEntry, KdSeries_TXENTRY_T)             \
  QOAPI_KD_RECORD(model, OP, FillTxPkt_TxConfig, FillTxConfig, KdSeries_TXCONFIG_T)              \
  QOAPI_KD_THREE_TRY_OPS(model, OP)
#define QOAPI_KD_GENERATION_C(model, OP)                                                         \
  QOAPI_KD_RECORD(model, OP, FillTxPkt_AddEntry, FillTxAddEntry, KdModule_TXENTRY_T)             \
  QOAPI_KD_RECORD(model, OP, FillTxPkt_TxConfig, FillTxConfig, KdModule_TXCONFIG_T)              \
  QOAPI_KD_THREE_TRY_OPS(model, OP)

// Operations of a few families.
#define QOAPI_KD_NO_EXTRAS(model, OP)
#define QOAPI_KD_LOOPBACK(model, OP)                                                                    \
  OP(model, SetLoopBack, SetLoopBack, (QOAPI_KD_P, QO_SYS_SIMPLE_TYPE_T address, uint16_t loopback),    \
     (QOAPI_KD_A, loopback))
#define QOAPI_KD_KD497_EXTRAS(model, OP) \
  QOAPI_KD_LOOPBACK(model, OP) QOAPI_KD_BARE(model, OP, ClearLatencyStreamCounter)
#define QOAPI_KD_KD4W7_EXTRAS(model, OP)                                            \
  QOAPI_KD_RECORD(model, OP, Hxe71Config, Hxe71Config, KdFamily_HXE71CONFIG_T)      \
  QOAPI_KD_BARE(model, OP, GetStatus)

// The families Kd237 to Kd4W7: X(model, port configuration, media, generation, register
// records, extras). Each has its own traits row (api/kd) and CheckTxEnd (above).
#define QOAPI_KD_OLDER_FAMILIES(X)                                                                                  \
  X(Kd237, QOAPI_KD_PORTCONFIG_KD237, QOAPI_KD_MEDIA, QOAPI_KD_GENERATION_A, QOAPI_KD_REGISTERS, QOAPI_KD_LOOPBACK)  \
  X(Kd277, QOAPI_KD_PORTCONFIG_KD277, QOAPI_KD_MEDIA, QOAPI_KD_GENERATION_A, QOAPI_KD_REGISTERS, QOAPI_KD_LOOPBACK)  \
  X(Kd257, QOAPI_KD_PORTCONFIG_KD277, QOAPI_KD_MEDIA, QOAPI_KD_GENERATION_A, QOAPI_KD_REGISTERS, QOAPI_KD_LOOPBACK)  \
  X(Kd227, QOAPI_KD_PORTCONFIG, QOAPI_KD_MEDIA_KIND_RECORD, QOAPI_KD_GENERATION_B, QOAPI_KD_REGISTERS,              \
    QOAPI_KD_NO_EXTRAS)                                                                                             \
  X(Kd247, QOAPI_KD_PORTCONFIG, QOAPI_KD_MEDIA, QOAPI_KD_GENERATION_B, QOAPI_KD_REGISTERS, QOAPI_KD_NO_EXTRAS)      \
  X(Kd267, QOAPI_KD_PORTCONFIG, QOAPI_KD_MEDIA, QOAPI_KD_GENERATION_B, QOAPI_KD_REGISTERS, QOAPI_KD_NO_EXTRAS)      \
  X(Kd487, QOAPI_KD_PORTCONFIG, QOAPI_KD_MEDIA_KIND_RECORD, QOAPI_KD_GENERATION_B, QOAPI_KD_REGISTERS,              \
    QOAPI_KD_NO_EXTRAS)                                                                                             \
  X(Kd497, QOAPI_KD_PORTCONFIG, QOAPI_KD_MEDIA_KIND_RECORD, QOAPI_KD_GENERATION_C, QOAPI_KD_REGISTERS,              \
    QOAPI_KD_KD497_EXTRAS)                                                                                          \
  X(Kd487L, QOAPI_KD_PORTCONFIG, QOAPI_KD_MEDIA_KIND, QOAPI_KD_GENERATION_B, QOAPI_KD_FAMILY_REGISTERS,             \
    QOAPI_KD_NO_EXTRAS)                                                                                             \
  X(Kd427, QOAPI_KD_PORTCONFIG, QOAPI_KD_MEDIA_KIND, QOAPI_KD_GENERATION_B, QOAPI_KD_FAMILY_REGISTERS,              \
    QOAPI_KD_NO_EXTRAS)                                                                                             \
  X(Kd427L, QOAPI_KD_PORTCONFIG, QOAPI_KD_MEDIA_KIND, QOAPI_KD_GENERATION_B, QOAPI_KD_FAMILY_REGISTERS,             \
    QOAPI_KD_NO_EXTRAS)                                                                                             \
  X(Kd467, QOAPI_KD_PORTCONFIG, QOAPI_KD_MEDIA, QOAPI_KD_GENERATION_B, QOAPI_KD_FAMILY_REGISTERS,                   \
    QOAPI_KD_NO_EXTRAS)                                                                                             \
  X(Kd467L, QOAPI_KD_PORTCONFIG, QOAPI_KD_MEDIA, QOAPI_KD_GENERATION_B, QOAPI_KD_FAMILY_REGISTERS,                  \
    QOAPI_KD_NO_EXTRAS)                                                                                             \
  X(Kd4W7, QOAPI_KD_PORTCONFIG, QOAPI_KD_MEDIA, QOAPI_KD_GENERATION_B, QOAPI_KD_FAMILY_REGISTERS,                   \
    QOAPI_KD_KD4W7_EXTRAS)

// The whole operation list of one family row.
#define QOAPI_KD_FAMILY_OPS(OP, model, PORTCONFIG, MEDIA, GENERATION, REGISTERS, EXTRAS)                \
  QOAPI_KD_COMMON_OPS(model, OP) PORTCONFIG(model, OP) MEDIA(model, OP) GENERATION(model, OP)           \
  REGISTERS(model, OP) EXTRAS(model, OP)

// The families Kd647 to Kd617L: X(model, EEPROM operations). Each has its own traits row (the
// port configuration form, the LLDP tail, the EEPROM form) and CheckTxEnd (above).
#define QOAPI_KD_NEWER_FAMILIES(X) \
  X(Kd647, QOAPI_KD_KILOBYTE_EEPROM)   \
  X(Kd647L, QOAPI_KD_KILOBYTE_EEPROM)  \
  X(Kd6675, QOAPI_KD_KILOBYTE_EEPROM)  \
  X(Kd6675L, QOAPI_KD_KILOBYTE_EEPROM) \
  X(Kd667, QOAPI_KD_KILOBYTE_EEPROM)   \
  X(Kd667L, QOAPI_KD_KILOBYTE_EEPROM)  \
  X(Kd617, QOAPI_KD_RANGE_WRITE)       \
  X(Kd617L, QOAPI_KD_RANGE_WRITE)

// The whole operation list of one newer family row.
#define QOAPI_KD_NEWER_FAMILY_OPS(OP, model, EEPROM)                                                       \
  QOAPI_KD_SHARED_OPS(model, OP) QOAPI_KD_RECORD(model, OP, PortConfig, PortConfig, KdFamily_PORTCONFIG2_T) \
  QOAPI_KD_MEDIA_KIND(model, OP) QOAPI_KD_GENERATION_C(model, OP) QOAPI_KD_FAMILY_REGISTERS(model, OP)     \
  OP(model, SetLoopBack, SetLoopBack, (QOAPI_KD_P, KdFamily_LOOPBACK_T record), (QOAPI_KD_A, record.mode)) \
  EEPROM(model, OP)

#define QOAPI_KD_DECLARE(model, name, body, params, args) QOAPI_EXPORT uint32_t Qo_##model##_##name params;
#define QOAPI_KD_DECLARE_FAMILY(...) QOAPI_KD_FAMILY_OPS(QOAPI_KD_DECLARE, __VA_ARGS__)
#define QOAPI_KD_DECLARE_NEWER_FAMILY(...) QOAPI_KD_NEWER_FAMILY_OPS(QOAPI_KD_DECLARE, __VA_ARGS__)
QOAPI_KD_OLDER_FAMILIES(QOAPI_KD_DECLARE_FAMILY)
QOAPI_KD_NEWER_FAMILIES(QOAPI_KD_DECLARE_NEWER_FAMILY)
#undef QOAPI_KD_DECLARE_NEWER_FAMILY
#undef QOAPI_KD_DECLARE_FAMILY
#undef QOAPI_KD_DECLARE

#ifdef __cplusplus
}
#endif
