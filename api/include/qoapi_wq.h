#pragma once
// The Wq module families of QoAPI: Qo_<family>_<operation> for the nine models bound to a
// 16-bit family code (Wq5227 ... Wq5617) and for Wq5Module, which serves whatever module
// sits at the port and sends that port's card type. Included by qoapi.h.
//
// Every call returns 1 when the module acknowledged the command (2 s), else 0: aborted,
// port not in the table, port of another card type (the coded families compare their
// 16-bit code, which a port table of one-byte card types never holds, so of those families
// only the downloads reach a module), port not locked by this client (LinkStatus,
// BoardStatus and 93C56_Read excepted; NIC mode and the downloads need the lock too),
// argument refused, send error, no acknowledgement. After a lost acknowledgement of
// FillTxPkt_AddEntry, and of StartTxPkt outside Wq5227, the module is asked about the
// command up to twice; the call gives 1 when it confirms the command. Calls into one family,
// and calls to one port, must not overlap. No lock is taken.
//
// Records begin with a port address that is never read: the call's own chassis, slot and
// port choose the port. Numbers are in host order; the library writes them big-endian
// unless a comment says otherwise.
#include "qoapi.h"

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)
// MediaType and MediaTypeChange: low byte of `med` the media code (0 to 3 forced 10 and 100
// Mbit/s half and full duplex, 4 to 7 the same auto-negotiated, 8 and 9 forced 1000 Mbit/s,
// 10 and 11 auto-negotiated 1000 Mbit/s), its top four bits the media kind.
typedef struct Wq_MEDIATYPECHANGE_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t med;
  uint16_t cap;    // advertised modes; 0x001F and 0x003F go out as 0x002F, 0x007F as 0x006F
  uint16_t manu;
  uint16_t extra;  // not sent by Wq5617
  uint8_t kind;    // 2, 1 or other: top bits 0x9, 0x8 or 0x4
  uint8_t reserved[3];
} Wq_MEDIATYPECHANGE_T;

// The form without a kind (Wq5247, Wq5267, Wq5467): `med` goes out as it is.
typedef struct Wq_MEDIATYPECHANGE_12_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t med;
  uint16_t cap;
  uint16_t manu;
  uint16_t extra;
} Wq_MEDIATYPECHANGE_12_T;

// PortConfig, Wq5Module. port_bytes[2], [3], [6] and [7] are not sent.
typedef struct Wq_PORTCONFIG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t port_bytes[8];
  uint16_t port_words[10];  // [9] is the MDI/MDI-X mode
  uint32_t port_dword;
  uint16_t port_tail[8];
} Wq_PORTCONFIG_T;

// PortConfig of Wq5227, Wq5487, Wq5427, Wq5247, Wq5267 and Wq5467.
typedef struct Wq_PORTCONFIG_40_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t port_bytes[8];
  uint16_t port_words[10];
  uint32_t port_dword;
  uint16_t port_tail[2];
} Wq_PORTCONFIG_40_T;

// PortConfig of Wq5497 and Wq5498.
typedef struct Wq_PORTCONFIG_36_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t port_bytes[4];
  uint16_t port_words[10];
  uint32_t port_dword;
  uint16_t port_tail[2];
} Wq_PORTCONFIG_36_T;

// PortConfig of Wq5617.
typedef struct Wq_PORTCONFIG_32_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t port_bytes[8];
  uint16_t port_words[7];
  uint32_t port_dword;
  uint16_t port_tail[1];
} Wq_PORTCONFIG_32_T;

// WritePhy sends the four words, ReadPhy the first three.
typedef struct Wq_PHY_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t phy_words[4];
} Wq_PHY_T;

typedef struct Wq_DBGWRITE_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t dbg_dwords[2];
} Wq_DBGWRITE_T;

typedef struct Wq_DBGREAD_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t dbg_dword;  // sent little-endian, as it is
} Wq_DBGREAD_T;

typedef struct Wq_LOOPBACK_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t loopback_mode;
  uint8_t unused[2];
} Wq_LOOPBACK_T;

// The name of the image for the module to load: up to its NUL, or all 100 bytes.
typedef struct Wq_DOWNLOAD_T {
  QO_SYS_SIMPLE_TYPE_T address;
  char name[100];
} Wq_DOWNLOAD_T;

// A transmit entry (Wq5497, Wq5498, Wq5617, Wq5Module): the descriptor and the frame.
// mode: 3 takes mode_param clamped to 2..8 (code 8 to 14), 4 goes out as 3, 255 as 0xFFFF,
// others as they are. All 1514 frame bytes are sent whatever `len` says.
typedef struct Wq_TXENTRY_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t dwords[5];      // [0] entry, [2] gap
  uint16_t words[27];      // [1] payload_ctrl, [7] len
  uint16_t hearder_len;
  uint8_t mode;
  uint8_t mode_param;
  uint16_t aux;
  uint8_t ignored[16];     // not sent: the packet carries 0xFF there
  uint16_t tail_words[4];
  uint8_t frame[1514];
} Wq_TXENTRY_T;

// The short transmit entry (Wq5227, Wq5247, Wq5267, Wq5487, Wq5427, Wq5467): 21 words; the
// packet carries 0xFFFF in place of the long entry's words 12, 13, 17, 18, 22 and 23.
typedef struct Wq_TXENTRY_1610_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t dwords[5];
  uint16_t words[21];
  uint16_t hearder_len;
  uint8_t mode;
  uint8_t mode_param;
  uint16_t aux;
  uint8_t ignored[16];
  uint16_t tail_words[4];
  uint8_t frame[1514];
} Wq_TXENTRY_1610_T;

// FillTxPkt_ModifyEntry of every family; it has no port address. mode: 0, 1, 2 and 255 as
// they are (255 as 0xFFFF), every other value takes mode_param clamped to 2..8.
typedef struct Wq_MODIFYENTRY_T {
  uint8_t head[64];
  uint32_t dwords[4];
  uint16_t words[28];
  uint8_t mode;
  uint8_t mode_param;
  uint16_t aux;
  uint16_t words2[8];
  uint16_t tail_words[4];
  uint32_t dwords2[2];
  uint8_t raw6[2][6];
  uint8_t raw4[2][4];
  uint16_t last_word;
} Wq_MODIFYENTRY_T;

// FillTxPkt_TxConfig, Wq5Module. flag: 0 and 1 as they are, others as 0xFF.
typedef struct Wq_TXCONFIG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t raw[20];
  uint8_t flag;
  uint8_t octets[3];
  uint32_t dwords[4];
  uint16_t words[8];
} Wq_TXCONFIG_T;

// FillTxPkt_TxConfig of Wq5497, Wq5498 and Wq5617.
typedef struct Wq_TXCONFIG_59_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t raw[20];
  uint8_t flag;
  uint8_t octets[2];
  uint32_t dwords[4];
  uint16_t words[8];
} Wq_TXCONFIG_59_T;

// FillTxPkt_TxConfig of Wq5227, Wq5247, Wq5267, Wq5487, Wq5427 and Wq5467.
typedef struct Wq_TXCONFIG_57_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t raw_a[15];
  uint8_t raw_b[3];
  uint8_t flag;
  uint8_t octets[2];
  uint32_t dwords[4];
  uint16_t words[8];
} Wq_TXCONFIG_57_T;

typedef struct Wq_CREDITCONTROL_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t word_a;
  uint16_t word_b;
  uint32_t dword_a;
} Wq_CREDITCONTROL_T;

typedef struct Wq_STARTTX_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t word_a;
  uint16_t word_b;
  uint64_t pktcnt;  // frames to send
  uint32_t dword_a;
  uint16_t word_c;
  uint16_t word_d;
} Wq_STARTTX_T;

typedef struct Wq_SETGROUP_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t dword_a;
  uint8_t raw16[16];
  uint8_t byte_a;
} Wq_SETGROUP_T;

// enable: Wq5Module sends 1 for any non-zero value, the other families the value itself.
typedef struct Wq_RXXTRAILER_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t enable;
  uint8_t unused[2];
  uint8_t bytes_a[4];
  uint8_t bytes_b[4];
} Wq_RXXTRAILER_T;

// SetStreamCounter of every family. Wq5Module sends zeros for block2; Wq5227, Wq5247,
// Wq5267, Wq5487, Wq5427 and Wq5467 send only the first byte of tail4 and not tail1.
typedef struct Wq_STREAMCOUNTER_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t RxUSCBaseID0;
  uint32_t dword1;
  uint8_t block0[64];
  uint8_t block1[64];
  uint8_t block2[512];
  uint8_t tail4[4];
  uint8_t tail1;
  uint8_t reserved;
} Wq_STREAMCOUNTER_T;

// StartRxCapture, Wq5Module: (value, mask) pairs; the 6- and 4-byte fields go out as stored.
typedef struct Wq_RXCAPTURE_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t match6[48];
  uint16_t match16a[6];
  uint32_t dwords_a[2];
  uint8_t match4[32];
  uint16_t match16b[4];
  uint32_t match32[4];
  uint32_t dwords_b[3];
  uint32_t capture_dwords[4];
  uint16_t capture_words[4];
} Wq_RXCAPTURE_T;

// StartRxCapture of the coded families. Wq5617 sends 0xFFFF for capture_words[3].
typedef struct Wq_RXCAPTURE_116_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t match6[24];
  uint16_t match16a[4];
  uint32_t dwords_a[2];
  uint8_t match4[16];
  uint16_t match16b[4];
  uint32_t match32[4];
  uint32_t dwords_b[2];
  uint32_t capture_dwords[4];
  uint16_t capture_words[4];
} Wq_RXCAPTURE_116_T;

// RxConfiguration_SetSDFR, Wq5Module: the capture record without its capture fields.
typedef struct Wq_SDFR_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t match6[48];
  uint16_t match16a[6];
  uint32_t dwords_a[2];
  uint8_t match4[32];
  uint16_t match16b[4];
  uint32_t match32[4];
  uint32_t dwords_b[3];
} Wq_SDFR_T;

// RxConfiguration_SetSDFR of the coded families.
typedef struct Wq_SDFR_92_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t match6[24];
  uint16_t match16a[4];
  uint32_t dwords_a[2];
  uint8_t match4[16];
  uint16_t match16b[4];
  uint32_t match32[4];
  uint32_t dwords_b[2];
} Wq_SDFR_92_T;

typedef struct Wq_BERTCHECK_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t check_words[3];
} Wq_BERTCHECK_T;

// One of the eight LLDP entries.
typedef struct Wq_LLDPENTRY_T {
  uint8_t h_raw4[4];
  uint16_t h_word;
  uint8_t h_data[64];
} Wq_LLDPENTRY_T;

// LLDP_Config: texts and byte fields go out as stored; f_flag, g_flag and i_ignored are not
// sent (0xFF instead); i_raw4a and i_raw4b go ahead of the entries.
typedef struct Wq_LLDPCONFIG_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t a_words[6];
  uint8_t a_texts[4][32];
  uint16_t a_words2[2];
  uint8_t a_raw4[4];
  uint16_t a_word;
  uint8_t b_byte;
  uint16_t b_words[3];
  uint8_t b_text1[32];
  uint16_t b_word;
  uint8_t b_text2[32];
  uint8_t c_byte;
  uint16_t c_words[2];
  uint8_t c_raw6[6];
  uint16_t c_words2[2];
  uint8_t d_byte;
  uint32_t d_dword;
  uint16_t d_words[2];
  uint8_t d_byte2;
  uint8_t e_raw2[2];
  uint16_t e_word;
  uint8_t e_raw4[4];
  uint8_t e_text[32];
  uint8_t f_flag;
  uint8_t f_raw3[3];
  uint16_t f_word;
  uint8_t f_raw7[7];
  uint8_t g_flag;
  uint8_t g_texts[7][32];
  Wq_LLDPENTRY_T h_entries[8];
  uint8_t i_raw4a[4];
  uint8_t i_raw4b[4];
  uint8_t i_ignored[24];
} Wq_LLDPCONFIG_T;

// The parameters of Wq5Module's pings.
typedef struct Wq_PINGPARAM_T {
  uint16_t word1;
  uint16_t retries;
  uint32_t dword1;
  uint32_t dword2;
  uint32_t dword3;
  uint16_t word2;
  uint16_t prefix_len;
} Wq_PINGPARAM_T;

// Addresses and MAC addresses go out as stored.
typedef struct Wq_PING_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t target[4];
  uint8_t source[4];
  uint8_t gateway[4];
  Wq_PINGPARAM_T params;
  uint8_t source_mac[6];
} Wq_PING_T;

typedef struct Wq_PINGV6_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t target[16];
  uint8_t source[16];
  uint8_t gateway[16];
  Wq_PINGPARAM_T params;
  uint8_t source_mac[6];
} Wq_PINGV6_T;

// Ping of the coded families.
typedef struct Wq_PING_24_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t target[4];
  uint8_t source[4];
  uint16_t word1;
  uint32_t dword1;
  uint32_t dword2;
  uint16_t word2;
} Wq_PING_24_T;

// Pingv6 of the coded families.
typedef struct Wq_PINGV6_48_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t target[16];
  uint8_t source[16];
  uint16_t word1;
  uint32_t dword1;
  uint32_t dword2;
  uint16_t word2;
} Wq_PINGV6_48_T;

// Entries go out as stored, `word` too.
typedef struct Wq_MULTIPING_ENTRY_T {
  uint8_t target[4];
  uint8_t source[4];
  uint8_t gateway[4];
  uint16_t word;
  uint8_t source_mac[6];
} Wq_MULTIPING_ENTRY_T;

// All 64 entries are sent.
typedef struct Wq_MULTIPING_T {
  QO_SYS_SIMPLE_TYPE_T address;
  Wq_PINGPARAM_T params;
  Wq_MULTIPING_ENTRY_T entries[64];
} Wq_MULTIPING_T;

typedef struct Wq_MULTIPINGV6_ENTRY_T {
  uint8_t target[16];
  uint8_t source[16];
  uint8_t gateway[16];
  uint16_t word;
  uint8_t source_mac[6];
} Wq_MULTIPINGV6_ENTRY_T;

// All 24 entries are sent.
typedef struct Wq_MULTIPINGV6_T {
  QO_SYS_SIMPLE_TYPE_T address;
  Wq_PINGPARAM_T params;
  Wq_MULTIPINGV6_ENTRY_T entries[24];
} Wq_MULTIPINGV6_T;

// Send and stop of the ping lists: 256 bytes as stored.
typedef struct Wq_MULTIPINGCTRL_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t data[256];
} Wq_MULTIPINGCTRL_T;

// Everything as stored but `flags`.
typedef struct Wq_AUTOARP_ENTRY_T {
  uint8_t mac[6];
  uint8_t vlan_tag[4];
  uint8_t extra4[4];
  uint8_t ipv4[4];
  uint8_t ipv4_gateway[4];
  uint8_t ipv6[16];
  uint8_t ipv6_gateway[16];
  uint8_t ipv4_prefix;
  uint8_t ipv6_prefix;
  uint16_t flags;
} Wq_AUTOARP_ENTRY_T;

// StartAutoARPReply, Wq5Module: all 24 entries with start_index and count as they are; a
// longer table takes further calls.
typedef struct Wq_AUTOARP_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t options[4];
  uint16_t start_index;
  uint16_t count;
  Wq_AUTOARP_ENTRY_T entries[24];
} Wq_AUTOARP_T;

// StartAutoARPReply_old of Wq5Module and StartAutoARPReply of the coded families, all as
// stored. The coded families send up to the first four bytes of ip6_1 (60 bytes).
typedef struct Wq_AUTOARP_86_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t ip4_1[4];
  uint8_t ip4_2[4];
  uint8_t ip4_3[4];
  uint8_t mac[6];
  uint8_t ip4_4[4];
  uint8_t ip4_5[4];
  uint8_t ip4_6[4];
  uint8_t ip6_1[16];
  uint8_t ip6_2[16];
  uint8_t ip4_7[4];
  uint8_t ip6_3[16];
} Wq_AUTOARP_86_T;

typedef struct Wq_NICSET_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t byte1;
  uint8_t byte2;
  uint16_t word1;
  uint32_t dword1;
  uint8_t mac1[6];
  uint8_t mac2[6];
  uint8_t byte3;
  uint32_t dword2;
} Wq_NICSET_T;

// All 1514 frame bytes are sent whatever `length` says.
typedef struct Wq_NICSEND_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t length;
  uint16_t spare;  // not sent
  uint8_t frame[1514];
} Wq_NICSEND_T;

// Ten blocks, all sent: block j is block_word1[j], block_word2[j], frames[j].
typedef struct Wq_NICMODIFY_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t word1;
  uint16_t word2;
  uint16_t block_word1[10];
  uint16_t block_word2[10];
  uint8_t frames[10][1514];
} Wq_NICMODIFY_T;

typedef struct Wq_NICPGSEND_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t words[6];
  uint8_t data[504];
} Wq_NICPGSEND_T;
#pragma pack(pop)

#ifdef __cplusplus
// Argument bytes of a record passed by value after chassis, slot and port.
#define QOAPI_WQ_ARGUMENT_BYTES(type) (12 + (sizeof(type) + 3) / 4 * 4)
static_assert(sizeof(Wq_MEDIATYPECHANGE_T) == 16 && offsetof(Wq_MEDIATYPECHANGE_T, kind) == 12, "record");
static_assert(QOAPI_WQ_ARGUMENT_BYTES(Wq_MEDIATYPECHANGE_T) == 28, "MediaTypeChange");
static_assert(sizeof(Wq_MEDIATYPECHANGE_12_T) == 12 && QOAPI_WQ_ARGUMENT_BYTES(Wq_MEDIATYPECHANGE_12_T) == 24,
              "MediaTypeChange without a kind");
static_assert(sizeof(Wq_PORTCONFIG_T) == 52 && offsetof(Wq_PORTCONFIG_T, port_words) == 12 &&
                  offsetof(Wq_PORTCONFIG_T, port_dword) == 32 && offsetof(Wq_PORTCONFIG_T, port_tail) == 36 &&
                  QOAPI_WQ_ARGUMENT_BYTES(Wq_PORTCONFIG_T) == 64,
              "PortConfig");
static_assert(sizeof(Wq_PORTCONFIG_40_T) == 40 && offsetof(Wq_PORTCONFIG_40_T, port_tail) == 36 &&
                  QOAPI_WQ_ARGUMENT_BYTES(Wq_PORTCONFIG_40_T) == 52,
              "PortConfig");
static_assert(sizeof(Wq_PORTCONFIG_36_T) == 36 && offsetof(Wq_PORTCONFIG_36_T, port_words) == 8 &&
                  offsetof(Wq_PORTCONFIG_36_T, port_dword) == 28 && offsetof(Wq_PORTCONFIG_36_T, port_tail) == 32 &&
                  QOAPI_WQ_ARGUMENT_BYTES(Wq_PORTCONFIG_36_T) == 48,
              "PortConfig");
static_assert(sizeof(Wq_PORTCONFIG_32_T) == 32 && offsetof(Wq_PORTCONFIG_32_T, port_dword) == 26 &&
                  offsetof(Wq_PORTCONFIG_32_T, port_tail) == 30 && QOAPI_WQ_ARGUMENT_BYTES(Wq_PORTCONFIG_32_T) == 44,
              "PortConfig");
static_assert(QOAPI_WQ_ARGUMENT_BYTES(Wq_PHY_T) == 24 && QOAPI_WQ_ARGUMENT_BYTES(Wq_DBGWRITE_T) == 24 &&
                  QOAPI_WQ_ARGUMENT_BYTES(Wq_DBGREAD_T) == 20 && QOAPI_WQ_ARGUMENT_BYTES(Wq_LOOPBACK_T) == 20,
              "PHY, registers, loopback");
static_assert(sizeof(Wq_DOWNLOAD_T) == 104 && QOAPI_WQ_ARGUMENT_BYTES(Wq_DOWNLOAD_T) == 116, "downloads");
static_assert(sizeof(Wq_TXENTRY_T) == 1622 && offsetof(Wq_TXENTRY_T, words) == 24 &&
                  offsetof(Wq_TXENTRY_T, hearder_len) == 78 && offsetof(Wq_TXENTRY_T, mode) == 80 &&
                  offsetof(Wq_TXENTRY_T, aux) == 82 && offsetof(Wq_TXENTRY_T, tail_words) == 100 &&
                  offsetof(Wq_TXENTRY_T, frame) == 108 && QOAPI_WQ_ARGUMENT_BYTES(Wq_TXENTRY_T) == 1636,
              "AddEntry");
static_assert(sizeof(Wq_TXENTRY_1610_T) == 1610 && offsetof(Wq_TXENTRY_1610_T, hearder_len) == 66 &&
                  offsetof(Wq_TXENTRY_1610_T, mode) == 68 && offsetof(Wq_TXENTRY_1610_T, aux) == 70 &&
                  offsetof(Wq_TXENTRY_1610_T, tail_words) == 88 && offsetof(Wq_TXENTRY_1610_T, frame) == 96 &&
                  QOAPI_WQ_ARGUMENT_BYTES(Wq_TXENTRY_1610_T) == 1624,
              "AddEntry, short entry");
static_assert(sizeof(Wq_MODIFYENTRY_T) == 194 && offsetof(Wq_MODIFYENTRY_T, words) == 80 &&
                  offsetof(Wq_MODIFYENTRY_T, mode) == 136 && offsetof(Wq_MODIFYENTRY_T, words2) == 140 &&
                  offsetof(Wq_MODIFYENTRY_T, tail_words) == 156 && offsetof(Wq_MODIFYENTRY_T, dwords2) == 164 &&
                  offsetof(Wq_MODIFYENTRY_T, raw6) == 172 && offsetof(Wq_MODIFYENTRY_T, raw4) == 184 &&
                  offsetof(Wq_MODIFYENTRY_T, last_word) == 192 && QOAPI_WQ_ARGUMENT_BYTES(Wq_MODIFYENTRY_T) == 208,
              "ModifyEntry");
static_assert(sizeof(Wq_TXCONFIG_T) == 60 && offsetof(Wq_TXCONFIG_T, flag) == 24 &&
                  offsetof(Wq_TXCONFIG_T, dwords) == 28 && offsetof(Wq_TXCONFIG_T, words) == 44 &&
                  QOAPI_WQ_ARGUMENT_BYTES(Wq_TXCONFIG_T) == 72,
              "TxConfig");
static_assert(sizeof(Wq_TXCONFIG_59_T) == 59 && offsetof(Wq_TXCONFIG_59_T, dwords) == 27 &&
                  offsetof(Wq_TXCONFIG_59_T, words) == 43 && QOAPI_WQ_ARGUMENT_BYTES(Wq_TXCONFIG_59_T) == 72,
              "TxConfig");
static_assert(sizeof(Wq_TXCONFIG_57_T) == 57 && offsetof(Wq_TXCONFIG_57_T, raw_b) == 19 &&
                  offsetof(Wq_TXCONFIG_57_T, flag) == 22 && offsetof(Wq_TXCONFIG_57_T, dwords) == 25 &&
                  offsetof(Wq_TXCONFIG_57_T, words) == 41 && QOAPI_WQ_ARGUMENT_BYTES(Wq_TXCONFIG_57_T) == 72,
              "TxConfig");
static_assert(QOAPI_WQ_ARGUMENT_BYTES(Wq_CREDITCONTROL_T) == 24, "CreditControl");
static_assert(sizeof(Wq_STARTTX_T) == 24 && offsetof(Wq_STARTTX_T, pktcnt) == 8 &&
                  offsetof(Wq_STARTTX_T, dword_a) == 16 && QOAPI_WQ_ARGUMENT_BYTES(Wq_STARTTX_T) == 36,
              "StartTxPkt");
static_assert(sizeof(Wq_SETGROUP_T) == 25 && QOAPI_WQ_ARGUMENT_BYTES(Wq_SETGROUP_T) == 40, "SetGroup");
static_assert(sizeof(Wq_RXXTRAILER_T) == 16 && offsetof(Wq_RXXTRAILER_T, bytes_a) == 8 &&
                  QOAPI_WQ_ARGUMENT_BYTES(Wq_RXXTRAILER_T) == 28,
              "SetRxXTrailer");
static_assert(sizeof(Wq_STREAMCOUNTER_T) == 658 && offsetof(Wq_STREAMCOUNTER_T, block2) == 140 &&
                  offsetof(Wq_STREAMCOUNTER_T, tail4) == 652 && offsetof(Wq_STREAMCOUNTER_T, tail1) == 656 &&
                  QOAPI_WQ_ARGUMENT_BYTES(Wq_STREAMCOUNTER_T) == 672,
              "SetStreamCounter");
static_assert(sizeof(Wq_RXCAPTURE_T) == 164 && offsetof(Wq_RXCAPTURE_T, match16a) == 52 &&
                  offsetof(Wq_RXCAPTURE_T, match4) == 72 && offsetof(Wq_RXCAPTURE_T, match16b) == 104 &&
                  offsetof(Wq_RXCAPTURE_T, dwords_b) == 128 && offsetof(Wq_RXCAPTURE_T, capture_words) == 156 &&
                  QOAPI_WQ_ARGUMENT_BYTES(Wq_RXCAPTURE_T) == 176,
              "StartRxCapture");
static_assert(sizeof(Wq_RXCAPTURE_116_T) == 116 && offsetof(Wq_RXCAPTURE_116_T, match16a) == 28 &&
                  offsetof(Wq_RXCAPTURE_116_T, match4) == 44 && offsetof(Wq_RXCAPTURE_116_T, match32) == 68 &&
                  offsetof(Wq_RXCAPTURE_116_T, capture_dwords) == 92 &&
                  offsetof(Wq_RXCAPTURE_116_T, capture_words) == 108 &&
                  QOAPI_WQ_ARGUMENT_BYTES(Wq_RXCAPTURE_116_T) == 128,
              "StartRxCapture");
static_assert(sizeof(Wq_SDFR_T) == 140 && QOAPI_WQ_ARGUMENT_BYTES(Wq_SDFR_T) == 152, "SetSDFR");
static_assert(sizeof(Wq_SDFR_92_T) == 92 && QOAPI_WQ_ARGUMENT_BYTES(Wq_SDFR_92_T) == 104, "SetSDFR");
static_assert(sizeof(Wq_BERTCHECK_T) == 10 && QOAPI_WQ_ARGUMENT_BYTES(Wq_BERTCHECK_T) == 24, "SetBERTReceivedCheck");
static_assert(sizeof(Wq_LLDPENTRY_T) == 70, "LLDP entry");
static_assert(sizeof(Wq_LLDPCONFIG_T) == 1122 && offsetof(Wq_LLDPCONFIG_T, b_byte) == 154 &&
                  offsetof(Wq_LLDPCONFIG_T, b_text2) == 195 && offsetof(Wq_LLDPCONFIG_T, c_byte) == 227 &&
                  offsetof(Wq_LLDPCONFIG_T, d_dword) == 243 && offsetof(Wq_LLDPCONFIG_T, e_raw2) == 252 &&
                  offsetof(Wq_LLDPCONFIG_T, f_flag) == 292 && offsetof(Wq_LLDPCONFIG_T, g_texts) == 306 &&
                  offsetof(Wq_LLDPCONFIG_T, h_entries) == 530 && offsetof(Wq_LLDPCONFIG_T, i_raw4a) == 1090 &&
                  offsetof(Wq_LLDPCONFIG_T, i_ignored) == 1098 && QOAPI_WQ_ARGUMENT_BYTES(Wq_LLDPCONFIG_T) == 1136,
              "LLDP_Config");
static_assert(sizeof(Wq_PINGPARAM_T) == 20, "ping parameters");
static_assert(sizeof(Wq_PING_T) == 42 && offsetof(Wq_PING_T, source_mac) == 36 &&
                  QOAPI_WQ_ARGUMENT_BYTES(Wq_PING_T) == 56,
              "Ping");
static_assert(sizeof(Wq_PINGV6_T) == 78 && offsetof(Wq_PINGV6_T, params) == 52 &&
                  QOAPI_WQ_ARGUMENT_BYTES(Wq_PINGV6_T) == 92,
              "Pingv6");
static_assert(sizeof(Wq_PING_24_T) == 24 && offsetof(Wq_PING_24_T, dword1) == 14 &&
                  offsetof(Wq_PING_24_T, word2) == 22 && QOAPI_WQ_ARGUMENT_BYTES(Wq_PING_24_T) == 36,
              "Ping");
static_assert(sizeof(Wq_PINGV6_48_T) == 48 && offsetof(Wq_PINGV6_48_T, dword1) == 38 &&
                  QOAPI_WQ_ARGUMENT_BYTES(Wq_PINGV6_48_T) == 60,
              "Pingv6");
static_assert(sizeof(Wq_MULTIPING_ENTRY_T) == 20 && sizeof(Wq_MULTIPINGV6_ENTRY_T) == 56, "ping list entries");
static_assert(sizeof(Wq_MULTIPING_T) == 1304 && QOAPI_WQ_ARGUMENT_BYTES(Wq_MULTIPING_T) == 1316, "MultiPing");
static_assert(sizeof(Wq_MULTIPINGV6_T) == 1368 && QOAPI_WQ_ARGUMENT_BYTES(Wq_MULTIPINGV6_T) == 1380, "MultiPingv6");
static_assert(QOAPI_WQ_ARGUMENT_BYTES(Wq_MULTIPINGCTRL_T) == 272, "ping list send and stop");
static_assert(sizeof(Wq_AUTOARP_ENTRY_T) == 58 && offsetof(Wq_AUTOARP_ENTRY_T, flags) == 56, "ARP entry");
static_assert(sizeof(Wq_AUTOARP_T) == 1404 && offsetof(Wq_AUTOARP_T, entries) == 12 &&
                  QOAPI_WQ_ARGUMENT_BYTES(Wq_AUTOARP_T) == 1416,
              "StartAutoARPReply");
static_assert(sizeof(Wq_AUTOARP_86_T) == 86 && offsetof(Wq_AUTOARP_86_T, ip4_4) == 22 &&
                  offsetof(Wq_AUTOARP_86_T, ip6_3) == 70 && QOAPI_WQ_ARGUMENT_BYTES(Wq_AUTOARP_86_T) == 100,
              "StartAutoARPReply, older form");
static_assert(sizeof(Wq_NICSET_T) == 29 && offsetof(Wq_NICSET_T, mac2) == 18 &&
                  offsetof(Wq_NICSET_T, dword2) == 25 && QOAPI_WQ_ARGUMENT_BYTES(Wq_NICSET_T) == 44,
              "NICModeSet");
static_assert(sizeof(Wq_NICSEND_T) == 1522 && QOAPI_WQ_ARGUMENT_BYTES(Wq_NICSEND_T) == 1536, "NICModeSend");
static_assert(sizeof(Wq_NICMODIFY_T) == 15188 && offsetof(Wq_NICMODIFY_T, frames) == 48 &&
                  QOAPI_WQ_ARGUMENT_BYTES(Wq_NICMODIFY_T) == 15200,
              "NICModifySend");
static_assert(sizeof(Wq_NICPGSEND_T) == 520 && QOAPI_WQ_ARGUMENT_BYTES(Wq_NICPGSEND_T) == 532, "NICModePGSend");
#endif

// ---- Operation lists ------------------------------------------------------------------
// OP(family, operation, implementation, parameters, arguments). CheckTxEnd of every family
// is declared with the core's exports above.
#define QOAPI_WQ_PORT uint16_t chassis, uint8_t slot, uint8_t port
#define QOAPI_WQ_AT chassis, slot, port
// An operation with the port alone, and one with a record after it.
#define QOAPI_WQ_PLAIN(f, OP, name) OP(f, name, name, (QOAPI_WQ_PORT), (QOAPI_WQ_AT))
#define QOAPI_WQ_RECORD(f, OP, name, implementation, type) \
  OP(f, name, implementation, (QOAPI_WQ_PORT, type record), (QOAPI_WQ_AT, record))

// Exported by all ten families with the same arguments.
#define QOAPI_WQ_COMMON_OPS(f, OP)                                                                                    \
  /* The image arrives later as an EEPROM report; 1 after a pause of 500 ms. */                                       \
  OP(f, 93C56_Read, EepromRead, (QOAPI_WQ_PORT), (QOAPI_WQ_AT))                                                       \
  /* Words start .. start + count - 1 (cut at word 127) of the family's image; start above 127: 0. */                 \
  OP(f, 93C56_Write, EepromWrite, (QOAPI_WQ_PORT, uint8_t start, uint8_t count), (QOAPI_WQ_AT, start, count))         \
  /* Edits the family's image (the word high byte first); sends nothing. Index above 127: 0. */                       \
  OP(f, 93C56_SetData, EepromSetData, (QOAPI_WQ_PORT, uint8_t index, uint16_t value), (QOAPI_WQ_AT, index, value))    \
  /* Shows the family's image as hexadecimal text through the message hook; 1. */                                     \
  OP(f, 93C56_ShowData, EepromShowData, (void), ())                                                                   \
  QOAPI_WQ_RECORD(f, OP, DownLoadFW, DownloadFirmware, Wq_DOWNLOAD_T)                                                 \
  QOAPI_WQ_RECORD(f, OP, DownLoadFPGA, DownloadFpga, Wq_DOWNLOAD_T)                                                   \
  QOAPI_WQ_PLAIN(f, OP, LinkStatus)                                                                                   \
  QOAPI_WQ_PLAIN(f, OP, BoardStatus)                                                                                  \
  QOAPI_WQ_RECORD(f, OP, WritePhy, WritePhy, Wq_PHY_T)                                                                \
  QOAPI_WQ_RECORD(f, OP, ReadPhy, ReadPhy, Wq_PHY_T)                                                                  \
  QOAPI_WQ_RECORD(f, OP, DBGWrite, DebugWrite, Wq_DBGWRITE_T)                                                         \
  QOAPI_WQ_RECORD(f, OP, DBGRead, DebugRead, Wq_DBGREAD_T)                                                            \
  QOAPI_WQ_RECORD(f, OP, FillTxPkt_ModifyEntry, ModifyEntry, Wq_MODIFYENTRY_T)                                        \
  QOAPI_WQ_RECORD(f, OP, FillTxPkt_CreditControl, CreditControl, Wq_CREDITCONTROL_T)                                  \
  /* Clears the port's transmit-end flag first; the end-of-transmission report sets it. */                            \
  QOAPI_WQ_RECORD(f, OP, StartTxPkt, StartTxPkt, Wq_STARTTX_T)                                                        \
  QOAPI_WQ_PLAIN(f, OP, StopTxPkt)                                                                                    \
  QOAPI_WQ_PLAIN(f, OP, PauseTxPkt)                                                                                   \
  QOAPI_WQ_PLAIN(f, OP, ResumeTxPkt)                                                                                  \
  QOAPI_WQ_PLAIN(f, OP, ClearTimeStampID)                                                                             \
  /* The reply reaches the receive callback. */                                                                       \
  QOAPI_WQ_PLAIN(f, OP, GetGroup)                                                                                     \
  QOAPI_WQ_RECORD(f, OP, SetGroup, SetGroup, Wq_SETGROUP_T)                                                           \
  QOAPI_WQ_RECORD(f, OP, SetRxXTrailer, SetRxXTrailer, Wq_RXXTRAILER_T)                                               \
  /* interval 0 goes out as 1; a mode above 2 is refused (0), in Wq5497, Wq5498, Wq5617 and */                        \
  /* Wq5Module after the header took its sequence number. */                                                          \
  OP(f, StartCounterStatistics, StartCounterStatistics, (QOAPI_WQ_PORT, uint16_t interval, uint8_t mode),             \
     (QOAPI_WQ_AT, interval, mode))                                                                                   \
  QOAPI_WQ_PLAIN(f, OP, StopCounterStatistics)                                                                        \
  OP(f, ReadCounterStatistics, ReadCounterStatistics, (QOAPI_WQ_PORT, uint8_t selector), (QOAPI_WQ_AT, selector))     \
  QOAPI_WQ_PLAIN(f, OP, ClearCounterStatistics)                                                                       \
  QOAPI_WQ_RECORD(f, OP, SetStreamCounter, SetStreamCounter, Wq_STREAMCOUNTER_T)                                      \
  /* Only the low 16 bits are sent. */                                                                                \
  OP(f, StartStreamCounter, StartStreamCounter, (QOAPI_WQ_PORT, uint32_t start_value), (QOAPI_WQ_AT, start_value))    \
  QOAPI_WQ_PLAIN(f, OP, StopStreamCounter)                                                                            \
  QOAPI_WQ_PLAIN(f, OP, ReadStreamCounter)                                                                            \
  QOAPI_WQ_PLAIN(f, OP, ClearAllStreamCounter)                                                                        \
  QOAPI_WQ_PLAIN(f, OP, StopRxCapture)                                                                                \
  OP(f, StopRxCaptureNext, StopRxCaptureNext, (QOAPI_WQ_PORT, uint32_t stop_param), (QOAPI_WQ_AT, stop_param))        \
  QOAPI_WQ_RECORD(f, OP, SetBERTReceivedCheck, SetBertReceivedCheck, Wq_BERTCHECK_T)                                  \
  QOAPI_WQ_RECORD(f, OP, LLDP_Config, LldpConfig, Wq_LLDPCONFIG_T)                                                    \
  OP(f, LLDP_Send, LLDP_Send, (QOAPI_WQ_PORT, uint32_t send_dword0, uint32_t send_dword1),                            \
     (QOAPI_WQ_AT, send_dword0, send_dword1))                                                                         \
  QOAPI_WQ_PLAIN(f, OP, LLDP_Stop)                                                                                    \
  QOAPI_WQ_PLAIN(f, OP, Ping_Send)                                                                                    \
  QOAPI_WQ_PLAIN(f, OP, Ping_Stop)                                                                                    \
  QOAPI_WQ_PLAIN(f, OP, StopAutoARPReply)                                                                             \
  QOAPI_WQ_RECORD(f, OP, NICModeSet, NicModeSet, Wq_NICSET_T)                                                         \
  QOAPI_WQ_RECORD(f, OP, NICModeSend, NicModeSend, Wq_NICSEND_T)                                                      \
  QOAPI_WQ_RECORD(f, OP, NICModifySend, NicModifySend, Wq_NICMODIFY_T)

// MediaType: 1 to 11 forced or auto-negotiated modes, advertised up to the code's speed
// (at 1000 Mbit/s full duplex only). A code it does not accept is refused (0) after the
// header took its sequence number. With a kind (all but Wq5247, Wq5267, Wq5467).
#define QOAPI_WQ_MEDIA_WITH_KIND(f, OP)                                                                               \
  OP(f, MediaType, MediaType, (QOAPI_WQ_PORT, uint16_t med, uint8_t kind), (QOAPI_WQ_AT, med, kind))                  \
  QOAPI_WQ_RECORD(f, OP, MediaTypeChange, MediaTypeChange, Wq_MEDIATYPECHANGE_T)
#define QOAPI_WQ_MEDIA_WITHOUT_KIND(f, OP)                                                                            \
  OP(f, MediaType, MediaType, (QOAPI_WQ_PORT, uint16_t med), (QOAPI_WQ_AT, med, 0))                                   \
  QOAPI_WQ_RECORD(f, OP, MediaTypeChange, MediaTypeChange, Wq_MEDIATYPECHANGE_12_T)

// The operations whose records differ by set.
#define QOAPI_WQ_SET_RECORDS(f, OP, PORTCONFIG, ENTRY, TXCONFIG, CAPTURE, SDFR, PING, PINGV6, AUTOARP)                \
  QOAPI_WQ_RECORD(f, OP, PortConfig, PortConfig, PORTCONFIG)                                                          \
  QOAPI_WQ_RECORD(f, OP, FillTxPkt_AddEntry, AddEntry, ENTRY)                                                         \
  QOAPI_WQ_RECORD(f, OP, FillTxPkt_TxConfig, TxConfig, TXCONFIG)                                                      \
  QOAPI_WQ_RECORD(f, OP, StartRxCapture, StartRxCapture, CAPTURE)                                                     \
  QOAPI_WQ_RECORD(f, OP, RxConfiguration_SetSDFR, SetSdfr, SDFR)                                                      \
  QOAPI_WQ_RECORD(f, OP, Ping, Ping, PING)                                                                            \
  QOAPI_WQ_RECORD(f, OP, Pingv6, Pingv6, PINGV6)                                                                      \
  QOAPI_WQ_RECORD(f, OP, StartAutoARPReply, StartAutoArpReply, AUTOARP)

// The coded families' records; Wq5617 and the Wq549x take the long transmit entry. Their
// StartAutoARPReply declares 44 bytes: the fields up to `mac` and the marker, padded to 60.
#define QOAPI_WQ_CODED_RECORDS(f, OP, PORTCONFIG, ENTRY, TXCONFIG)                                                    \
  QOAPI_WQ_SET_RECORDS(f, OP, PORTCONFIG, ENTRY, TXCONFIG, Wq_RXCAPTURE_116_T, Wq_SDFR_92_T, Wq_PING_24_T,            \
                       Wq_PINGV6_48_T, Wq_AUTOARP_86_T)

#define QOAPI_WQ_OLDER_CLEARS(f, OP)                                                                                  \
  QOAPI_WQ_PLAIN(f, OP, ClearXTAGStreamCounter)                                                                       \
  QOAPI_WQ_PLAIN(f, OP, ClearVIDStreamCounter)
#define QOAPI_WQ_NEWER_CLEARS(f, OP)                                                                                  \
  QOAPI_WQ_PLAIN(f, OP, ClearTxStreamCounter)                                                                         \
  QOAPI_WQ_PLAIN(f, OP, ClearRx0StreamCounter)                                                                        \
  QOAPI_WQ_PLAIN(f, OP, ClearRx1StreamCounter)
#define QOAPI_WQ_LATENCY_CLEAR(f, OP)                                                                                 \
  QOAPI_WQ_PLAIN(f, OP, ClearLatencyStreamCounter)
#define QOAPI_WQ_LOOPBACK(f, OP)                                                                                      \
  QOAPI_WQ_RECORD(f, OP, SetLoopBack, SetLoopBack, Wq_LOOPBACK_T)
#define QOAPI_WQ_PG_SEND(f, OP)                                                                                       \
  QOAPI_WQ_RECORD(f, OP, NICModePGSend, NicModePgSend, Wq_NICPGSEND_T)

// Wq5Module's own records.
#define QOAPI_WQ_MODULE_RECORDS(f, OP)                                                                                \
  QOAPI_WQ_SET_RECORDS(f, OP, Wq_PORTCONFIG_T, Wq_TXENTRY_T, Wq_TXCONFIG_T, Wq_RXCAPTURE_T, Wq_SDFR_T, Wq_PING_T,     \
                       Wq_PINGV6_T, Wq_AUTOARP_T)
// Wq5Module's own operations: the IPv6 ping's control, the ping lists, the older ARP form, the
// tables' clears and the NIC-mode stop and time stamps.
#define QOAPI_WQ_MODULE_OPS(f, OP)                                                                                    \
  QOAPI_WQ_PLAIN(f, OP, Pingv6_Send)                                                                                  \
  QOAPI_WQ_PLAIN(f, OP, Pingv6_Stop)                                                                                  \
  QOAPI_WQ_RECORD(f, OP, MultiPing, MultiPing, Wq_MULTIPING_T)                                                        \
  QOAPI_WQ_RECORD(f, OP, MultiPingv6, MultiPingv6, Wq_MULTIPINGV6_T)                                                  \
  QOAPI_WQ_RECORD(f, OP, MultiPing_Send, MultiPingSend, Wq_MULTIPINGCTRL_T)                                           \
  QOAPI_WQ_RECORD(f, OP, MultiPing_Stop, MultiPingStop, Wq_MULTIPINGCTRL_T)                                           \
  QOAPI_WQ_RECORD(f, OP, MultiPingv6_Send, MultiPingv6Send, Wq_MULTIPINGCTRL_T)                                       \
  QOAPI_WQ_RECORD(f, OP, MultiPingv6_Stop, MultiPingv6Stop, Wq_MULTIPINGCTRL_T)                                       \
  QOAPI_WQ_RECORD(f, OP, StartAutoARPReply_old, StartAutoArpReplyOld, Wq_AUTOARP_86_T)                                \
  QOAPI_WQ_PLAIN(f, OP, ClearARPTable)                                                                                \
  QOAPI_WQ_PLAIN(f, OP, ClearNDPTable)                                                                                \
  QOAPI_WQ_PLAIN(f, OP, NICModeStopSend)                                                                              \
  OP(f, NICModeSetTimestampCaptureNo, NICModeSetTimestampCaptureNo, (QOAPI_WQ_PORT, uint32_t number),                 \
     (QOAPI_WQ_AT, number))                                                                                           \
  QOAPI_WQ_PLAIN(f, OP, NICModeGetTimestampCap)

// The five operation sets.
#define QOAPI_WQ_SET1(f, OP)                                                                 \
  QOAPI_WQ_COMMON_OPS(f, OP) QOAPI_WQ_MEDIA_WITH_KIND(f, OP)                                 \
  QOAPI_WQ_CODED_RECORDS(f, OP, Wq_PORTCONFIG_40_T, Wq_TXENTRY_1610_T, Wq_TXCONFIG_57_T)     \
  QOAPI_WQ_OLDER_CLEARS(f, OP)
#define QOAPI_WQ_SET2(f, OP)                                                                 \
  QOAPI_WQ_COMMON_OPS(f, OP) QOAPI_WQ_MEDIA_WITHOUT_KIND(f, OP)                              \
  QOAPI_WQ_CODED_RECORDS(f, OP, Wq_PORTCONFIG_40_T, Wq_TXENTRY_1610_T, Wq_TXCONFIG_57_T)     \
  QOAPI_WQ_OLDER_CLEARS(f, OP)
#define QOAPI_WQ_SET3(f, OP)                                                                 \
  QOAPI_WQ_COMMON_OPS(f, OP) QOAPI_WQ_MEDIA_WITH_KIND(f, OP)                                 \
  QOAPI_WQ_CODED_RECORDS(f, OP, Wq_PORTCONFIG_36_T, Wq_TXENTRY_T, Wq_TXCONFIG_59_T)          \
  QOAPI_WQ_NEWER_CLEARS(f, OP) QOAPI_WQ_LATENCY_CLEAR(f, OP) QOAPI_WQ_LOOPBACK(f, OP) QOAPI_WQ_PG_SEND(f, OP)
#define QOAPI_WQ_SET4(f, OP)                                                                 \
  QOAPI_WQ_COMMON_OPS(f, OP) QOAPI_WQ_MEDIA_WITH_KIND(f, OP)                                 \
  QOAPI_WQ_CODED_RECORDS(f, OP, Wq_PORTCONFIG_32_T, Wq_TXENTRY_T, Wq_TXCONFIG_59_T)          \
  QOAPI_WQ_NEWER_CLEARS(f, OP) QOAPI_WQ_LOOPBACK(f, OP) QOAPI_WQ_PG_SEND(f, OP)
#define QOAPI_WQ_SET5(f, OP)                                                                 \
  QOAPI_WQ_COMMON_OPS(f, OP) QOAPI_WQ_MEDIA_WITH_KIND(f, OP)                                 \
  QOAPI_WQ_MODULE_RECORDS(f, OP) QOAPI_WQ_MODULE_OPS(f, OP)                                  \
  QOAPI_WQ_NEWER_CLEARS(f, OP) QOAPI_WQ_LATENCY_CLEAR(f, OP) QOAPI_WQ_LOOPBACK(f, OP) QOAPI_WQ_PG_SEND(f, OP)

// X(family, operation set).
#define QOAPI_WQ_FAMILIES(X)                                                                              \
  X(Wq5227, QOAPI_WQ_SET1) X(Wq5487, QOAPI_WQ_SET1) X(Wq5427, QOAPI_WQ_SET1) X(Wq5247, QOAPI_WQ_SET2)     \
  X(Wq5267, QOAPI_WQ_SET2) X(Wq5467, QOAPI_WQ_SET2) X(Wq5497, QOAPI_WQ_SET3) X(Wq5498, QOAPI_WQ_SET3)     \
  X(Wq5617, QOAPI_WQ_SET4) X(Wq5Module, QOAPI_WQ_SET5)

#define QOAPI_WQ_DECLARE(f, name, implementation, params, args) QOAPI_EXPORT uint32_t Qo_##f##_##name params;
#define QOAPI_WQ_DECLARE_FAMILY(f, SET) SET(f, QOAPI_WQ_DECLARE)
QOAPI_WQ_FAMILIES(QOAPI_WQ_DECLARE_FAMILY)
#undef QOAPI_WQ_DECLARE_FAMILY
#undef QOAPI_WQ_DECLARE

// Wq5Module_eeprom_93c56 changes only through Qo_Wq5Module_93C56_SetData: EEPROM reports do
// not reach it, so a Qo_Wq5Module_93C56_Write after a read sends that image, not the
// module's. The nine coded images take the EEPROM reports of their family codes.

#ifdef __cplusplus
}
#endif
