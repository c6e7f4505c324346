/*
 * Turns calls with a port address and typed arguments into sends for one family, whose traits row
 * is the first argument throughout. Macro lists expand into inline wrappers of two kinds: commands
 * without a record fill a PlainCommand for SendPlain, while mapped records go to SendRecord as an
 * untyped pointer with a RecordCommand. Records that need converting have overloads per record
 * type, which funnel into one common function. The wrappers do not compare the record type with
 * the row, so the caller has to pair a record with the family it belongs to.
 */
#pragma once
// The operations of the Wq families, each compiled once and given the family's traits row.
// The exported names (wq_exports.cpp) come from the lists in qoapi_wq.h.
#include <cstdint>
#include <initializer_list>

#include "kd_module_encoding.h"
#include "qoapi.h"
#include "wq_forms.h"
#include "wq_traits.h"

namespace qo::api::wq {

// ---- Commands without a record --------------------------------------------------------

// Header alone or with the marker; `words` go out big-endian from 24, the marker after them.
struct PlainCommand {
  std::uint16_t command;
  // Separates commands that share a code: ClearXTAGStreamCounter and ClearVIDStreamCounter are
  // both 0x2F and differ only in the 2 and 3 given here.
  std::uint16_t subcommand;
  // Counts the whole packet from offset 0, header included, so it has to cover the words and the
  // marker as well.
  std::uint16_t length;
  // Signed so that -1 can stand for no marker. The rows written out in this header place it in the
  // last two bytes: length 26 with mark 24, length 30 with mark 28.
  std::int16_t mark;  // packet offset of the marker, -1: none
};
// The default empty list lets this one function serve both kinds of generated wrapper. Each word
// takes four bytes, so n words end at 24 + 4n and the row's marker and length must lie beyond
// that: one word fills 24 to 27, and StartStreamCounter puts its marker at 28.
std::uint32_t SendPlain(const WqTraits& t, const PlainCommand& c, std::uint16_t chassis, std::uint8_t slot,
                        std::uint8_t port, std::initializer_list<std::uint32_t> words = {});

// The commands the generic module set sends alike, and the clears of the older families.
#define QO_WQ_PLAIN_COMMANDS(X)                \
  QO_MODULE_PLAIN_COMMANDS(X)                  \
  X(ClearXTAGStreamCounter, 0x2F, 2, 26, 24)   \
  X(ClearVIDStreamCounter, 0x2F, 3, 26, 24)

// Fills PlainCommand by position, so a list row must keep the order command, subcommand, length,
// mark. Swapping the last two in a row such as 26, 24 would still compile, since both values fit
// either type.
#define QO_WQ_DEFINE_PLAIN(name, command, subcommand, length, mark)                                               \
  inline std::uint32_t name(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {     \
    return SendPlain(t, PlainCommand{command, subcommand, length, mark}, chassis, slot, port);                    \
  }
// Each list row becomes an inline function in this namespace. The generic module rows and the two
// stream-counter clears get the same signature, so they can be called alike.
QO_WQ_PLAIN_COMMANDS(QO_WQ_DEFINE_PLAIN)
#undef QO_WQ_DEFINE_PLAIN

#define QO_WQ_EXPAND(...) __VA_ARGS__
#define QO_WQ_DEFINE_WORDS(name, command, subcommand, length, mark, params, args)                                  \
  inline std::uint32_t name(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,        \
                            QO_WQ_EXPAND params) {                                                                \
    return SendPlain(t, PlainCommand{command, subcommand, length, mark}, chassis, slot, port, {QO_WQ_EXPAND args}); \
  }
QO_MODULE_WORD_COMMANDS(QO_WQ_DEFINE_WORDS)
#undef QO_WQ_DEFINE_WORDS
#undef QO_WQ_EXPAND

inline std::uint32_t StartStreamCounter(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot,
                                        std::uint8_t port, std::uint32_t startValue) {
  // Only the low 16 bits of the start value are kept, yet they travel as a full 32-bit word:
  // 0x12345 goes out as 00 00 23 45 at offsets 24 to 27, followed by the marker at 28.
  return SendPlain(t, {0x2C, 0, 30, 28}, chassis, slot, port, {startValue & 0xFFFFu});
}

std::uint32_t StartCounterStatistics(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                     std::uint16_t interval, std::uint8_t mode);
std::uint32_t ReadCounterStatistics(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                    std::uint8_t selector);
std::uint32_t MediaType(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                        std::uint16_t med, std::uint8_t kind);

// ---- Records copied by their packet map ------------------------------------------------

// The map is the same in every family, or the one the family's set gives.
struct RecordCommand {
  std::uint16_t command;
  std::uint16_t subcommand;
  WqRecordForm fixed;
  // Names a member of WqForms rather than a particular form, so the command can be built without
  // knowing the family; the form is looked up once a row, and with it t.forms, is at hand. Null
  // means that `fixed` holds the form.
  WqRecordForm WqForms::*ofSet;
};
// The layout arrives as a span, which does not own its entries. Pass a table with static storage,
// such as kLldpConfigLayout; a temporary array would be gone before the copy.
constexpr RecordCommand Fixed(std::uint16_t command, std::uint16_t subcommand, std::span<const FieldCopy> layout,
                              std::uint16_t length) {
  return {command, subcommand, {layout, length}, nullptr};
}
// One list row can serve families whose packets differ. With &WqForms::portConfig, the row kWq5227
// leads to the portConfig form of kSet1Forms and kWq5Module to that of kSet5Forms.
constexpr RecordCommand OfSet(std::uint16_t command, std::uint16_t subcommand, WqRecordForm WqForms::*form) {
  // The empty form is only a filler for `fixed`; the non-null member pointer marks this command as
  // one whose layout and length depend on the row.
  return {command, subcommand, {}, form};
}
// The record's type is lost here, so the memory behind the pointer must have the field offsets
// that the map was written for. In kMultiPingv6ParamsLayout, Raw(24, 44, 1344) takes 1344 bytes
// from record offset 24 to packet offset 44; they end at 1388, where the marker starts.
std::uint32_t SendRecord(const WqTraits& t, const RecordCommand& c, std::uint16_t chassis, std::uint8_t slot,
                         std::uint8_t port, const void* record);

// The map of LLDP_Config is the generic set's with the marker at its end.
inline constexpr std::uint16_t kLldpConfigLength = 1148;
// Joined at compile time, so an edit to kLldpLayout carries over to this map. The marker takes the
// last two of the 1148 bytes; a new kLldpConfigLength needs the 1146 moved with it.
inline constexpr auto kLldpConfigLayout = Join(kLldpLayout, std::to_array({Mark(1146)}));
// The IPv6 list's parameters go out as the IPv4 list's, the word at 42 included.
inline constexpr FieldCopy kMultiPingv6ParamsLayout[] = {Be16(4, 24, 2), Be32(8, 28, 3), Be16(20, 40, 2),
                                                         Raw(24, 44, 1344), Mark(1388)};
// The frame field goes out whole, whatever the frame's length says.
inline constexpr FieldCopy kNicSendLayout[] = {Be16(4, 24), Raw(8, 28, kNicFrameBytes)};

// (implementation, record, command).
#define QO_WQ_RECORD_COMMANDS(X)                                                                       \
  X(PortConfig, Wq_PORTCONFIG_T, OfSet(0x93, 0, &WqForms::portConfig))                                 \
  X(PortConfig, Wq_PORTCONFIG_40_T, OfSet(0x93, 0, &WqForms::portConfig))                              \
  X(PortConfig, Wq_PORTCONFIG_36_T, OfSet(0x93, 0, &WqForms::portConfig))                              \
  X(PortConfig, Wq_PORTCONFIG_32_T, OfSet(0x93, 0, &WqForms::portConfig))                              \
  X(WritePhy, Wq_PHY_T, Fixed(0x11, 0, kWritePhyLayout, 32))                                           \
  X(ReadPhy, Wq_PHY_T, Fixed(0x12, 0, kReadPhyLayout, 30))                                             \
  X(DebugWrite, Wq_DBGWRITE_T, Fixed(0x15, 0, kDebugWriteLayout, 34))                                  \
  X(DebugRead, Wq_DBGREAD_T, Fixed(0x16, 0, kDebugReadLayout, 28))                                     \
  X(SetLoopBack, Wq_LOOPBACK_T, Fixed(0x1F, 0, kLoopBackLayout, 28))                                   \
  X(CreditControl, Wq_CREDITCONTROL_T, Fixed(0x03, 3, kCreditControlLayout, 34))                       \
  X(SetGroup, Wq_SETGROUP_T, Fixed(0x17, 0, kSetGroupLayout, 45))                                      \
  X(SetStreamCounter, Wq_STREAMCOUNTER_T, OfSet(0x2B, 0, &WqForms::streamCounter))                     \
  X(StartRxCapture, Wq_RXCAPTURE_T, OfSet(0x08, 0, &WqForms::rxCapture))                               \
  X(StartRxCapture, Wq_RXCAPTURE_116_T, OfSet(0x08, 0, &WqForms::rxCapture))                           \
  X(SetSdfr, Wq_SDFR_T, OfSet(0x50, 2, &WqForms::sdfr))                                                \
  X(SetSdfr, Wq_SDFR_92_T, OfSet(0x50, 2, &WqForms::sdfr))                                             \
  X(SetBertReceivedCheck, Wq_BERTCHECK_T, Fixed(0x50, 1, kBertCheckLayout, 32))                        \
  X(LldpConfig, Wq_LLDPCONFIG_T, Fixed(0x94, 0, kLldpConfigLayout, kLldpConfigLength))                 \
  X(Ping, Wq_PING_T, OfSet(0x14, 0, &WqForms::ping))                                                   \
  X(Ping, Wq_PING_24_T, OfSet(0x14, 0, &WqForms::ping))                                                \
  X(Pingv6, Wq_PINGV6_T, OfSet(0x14, 3, &WqForms::pingv6))                                             \
  X(Pingv6, Wq_PINGV6_48_T, OfSet(0x14, 3, &WqForms::pingv6))                                          \
  X(MultiPing, Wq_MULTIPING_T, Fixed(0x14, 6, kMultiPingLayout, 1326))                                 \
  X(MultiPingv6, Wq_MULTIPINGV6_T, Fixed(0x14, 7, kMultiPingv6ParamsLayout, 1390))                     \
  X(MultiPingSend, Wq_MULTIPINGCTRL_T, Fixed(0x14, 8, kMultiPingControlLayout, 282))                   \
  X(MultiPingStop, Wq_MULTIPINGCTRL_T, Fixed(0x14, 9, kMultiPingControlLayout, 282))                   \
  X(MultiPingv6Send, Wq_MULTIPINGCTRL_T, Fixed(0x14, 10, kMultiPingControlLayout, 282))                \
  X(MultiPingv6Stop, Wq_MULTIPINGCTRL_T, Fixed(0x14, 11, kMultiPingControlLayout, 282))                \
  X(StartAutoArpReply, Wq_AUTOARP_T, OfSet(0x21, 0, &WqForms::autoArp))                                \
  X(StartAutoArpReply, Wq_AUTOARP_86_T, OfSet(0x21, 0, &WqForms::autoArp))                             \
  X(StartAutoArpReplyOld, Wq_AUTOARP_86_T, Fixed(0x21, 0, kAutoArpOldLayout, 108))                     \
  X(NicModeSet, Wq_NICSET_T, Fixed(0x28, 1, kNicModeSetLayout, 51))                                    \
  X(NicModeSend, Wq_NICSEND_T, Fixed(0x28, 2, kNicSendLayout, 1542))                                   \
  X(NicModifySend, Wq_NICMODIFY_T, Fixed(0x28, 3, kNicModifySendLayout, 15208))                        \
  X(NicModePgSend, Wq_NICPGSEND_T, OfSet(0x28, 4, &WqForms::nicPgSend))                                \
  X(NicModePgSend, Fy_NICPGSEND_T, OfSet(0x28, 4, &WqForms::nicPgSend))

// A name listed with several record types becomes a set of overloads, and the argument's type
// picks one. The reference parameter keeps a null pointer from being passed, which the untyped
// parameter of SendRecord would accept. The command column may contain commas because they stand
// inside the parentheses of Fixed or OfSet.
#define QO_WQ_DEFINE_RECORD(name, type, command)                                                         \
  inline std::uint32_t name(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port, \
                            const type& record) {                                                        \
    return SendRecord(t, command, chassis, slot, port, &record);                                         \
  }
// The overload chosen does not influence the map: the PortConfig rows all name the same member of
// the set, so a record type from another family compiles but is read at the wrong offsets.
// StartAutoArpReplyOld differs from StartAutoArpReply in that it uses kAutoArpOldLayout and 108
// bytes whatever the row says.
QO_WQ_RECORD_COMMANDS(QO_WQ_DEFINE_RECORD)
#undef QO_WQ_DEFINE_RECORD

// ---- Records with a conversion ---------------------------------------------------------

struct MediaChange {
  // Four values of the same type, filled by position in the overloads below; a changed order here
  // would compile and silently exchange them.
  std::uint16_t med, cap, manu, extra;
  std::uint8_t kind;
};
// Both record overloads end here, so the sending code sees one shape and does not depend on the
// layout of either record.
std::uint32_t MediaTypeChange(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                              const MediaChange& change);
inline std::uint32_t MediaTypeChange(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                     const Wq_MEDIATYPECHANGE_T& r) {
  return MediaTypeChange(t, chassis, slot, port, MediaChange{r.med, r.cap, r.manu, r.extra, r.kind});
}
inline std::uint32_t MediaTypeChange(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                     const Wq_MEDIATYPECHANGE_12_T& r) {
  // This record supplies no kind, so the call equals one with the longer record and kind 0.
  return MediaTypeChange(t, chassis, slot, port, MediaChange{r.med, r.cap, r.manu, r.extra, 0});
}

// The entry and configuration records of every set: the map, the mode or flag byte and the
// length come from the family's set.
std::uint32_t AddEntry(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                       const void* record);
// Pass the record by reference. A pointer to any object type converts to const void* and would
// select the untyped overload, losing the check that the argument is an entry record at all.
inline std::uint32_t AddEntry(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                              const Wq_TXENTRY_T& r) {
  return AddEntry(t, chassis, slot, port, static_cast<const void*>(&r));
}
inline std::uint32_t AddEntry(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                              const Wq_TXENTRY_1610_T& r) {
  return AddEntry(t, chassis, slot, port, static_cast<const void*>(&r));
}
// The record must be at least as large as the reach of the map in the row's set, since neither a
// type nor a size comes with the pointer.
std::uint32_t TxConfig(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                       const void* record);
inline std::uint32_t TxConfig(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                              const Wq_TXCONFIG_T& r) {
  return TxConfig(t, chassis, slot, port, static_cast<const void*>(&r));
}
inline std::uint32_t TxConfig(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                              const Wq_TXCONFIG_59_T& r) {
  return TxConfig(t, chassis, slot, port, static_cast<const void*>(&r));
}
inline std::uint32_t TxConfig(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                              const Wq_TXCONFIG_57_T& r) {
  return TxConfig(t, chassis, slot, port, static_cast<const void*>(&r));
}
// Shares the untyped path with the Wq records, so the row passed as t has to be one whose set maps
// this record.
inline std::uint32_t TxConfig(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                              const Fy_TXCONFIG_T& r) {
  return TxConfig(t, chassis, slot, port, static_cast<const void*>(&r));
}
std::uint32_t ModifyEntry(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                          const Wq_MODIFYENTRY_T& record);
// The row's startTxNoRequery is the permission for this command: kWq5227 forbids re-queries, so a
// lost acknowledgement ends in 0, while the other rows in wq_traits.h let the module be asked.
// With a transport that tracks readiness, cmd_done stays 0 until an acknowledgement comes.
std::uint32_t StartTxPkt(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                         const Wq_STARTTX_T& record);
std::uint32_t SetRxXTrailer(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                            const Wq_RXXTRAILER_T& record);

// ---- EEPROM image and downloads -----------------------------------------------------------

std::uint32_t EepromRead(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);
// For rows with eepromStartAfterHeader the test on `start` follows BuildFamilyHeader, so a call
// refused for a start of 128 has already used up a sequence number.
std::uint32_t EepromWrite(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                          std::uint8_t start, std::uint8_t count);
// The port is not looked at.
std::uint32_t EepromSetData(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                            std::uint8_t index, std::uint16_t value);
// Needs no address, but can leave a trace: where the row sets showDataForbidsRequery, the family's
// no_requery becomes 1 and stays so until a later command sets its own permission.
std::uint32_t EepromShowData(const WqTraits& t);
// Takes the same record type as DownloadFpga, so the compiler cannot tell the two images apart;
// the function called is what decides.
std::uint32_t DownloadFirmware(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                               const Wq_DOWNLOAD_T& record);
std::uint32_t DownloadFpga(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                           const Wq_DOWNLOAD_T& record);

}  // namespace qo::api::wq
