// The generic module command set: the extended and modifying transmit entries, the IMIX
// start, NIC-mode set-up and multi-frame sending, the older address-resolution form, the
// ping lists and the register and PHY lists.
#include <array>
#include <cstddef>
#include <optional>

#include "core_state.h"
#include "kd_module_encoding.h"
#include "kd_module_run.h"
#include "packet_encoder.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/protocol.h"
#include "qoapi.h"

namespace qo::api {

namespace wire = qo::wire;

namespace {

// (operation, record, command, sub-command, length, layout).
#define QO_TRANSMIT_RECORD_COMMANDS(X)                                                       \
  X(StartIMIXTxPkt, KdModule_IMIX_T, wire::cmd::kStartTx, wire::cmd::kStartTxImix, 542, kImixLayout)\
  X(NICModeSet, KdModule_NICMODESET_T, 0x28, 1, 51, kNicModeSetLayout)                       \
  X(NICModifySend, KdModule_NICMODIFYSEND_T, 0x28, 3, 15208, kNicModifySendLayout)           \
  X(NICModePGSend, KdModule_NICPGSEND_T, 0x28, 4, 540, kNicPgSendLayout)                     \
  X(StartAutoARPReply_old, KdModule_AUTOARP_OLD_T, 0x21, 0, 108, kAutoArpOldLayout)          \
  X(MultiPing, KdModule_MULTIPING_T, 0x14, 6, 1326, kMultiPingLayout)                        \
  X(MultiPingv6, KdModule_MULTIPINGV6_T, 0x14, 7, 1390, kMultiPingv6Layout)                  \
  X(MultiPing_Send, KdModule_MULTIPINGCTRL_T, 0x14, 8, 282, kMultiPingControlLayout)         \
  X(MultiPing_Stop, KdModule_MULTIPINGCTRL_T, 0x14, 9, 282, kMultiPingControlLayout)         \
  X(MultiPingv6_Send, KdModule_MULTIPINGCTRL_T, 0x14, 10, 282, kMultiPingControlLayout)      \
  X(MultiPingv6_Stop, KdModule_MULTIPINGCTRL_T, 0x14, 11, 282, kMultiPingControlLayout)

// Lists: a count byte at s+4 and entries of `words` words from s+5, sent one after another
// from P+24 and closed by four 0xFF bytes: (operation, record, command, sub-command, word
// kind, words per entry).
#define QO_LIST_RECORD_COMMANDS(X)                                                      \
  X(MultiReadPhy, KdModule_MULTIPHYREAD_T, 0x12, 1, FieldKind::kBe16, 3)                \
  X(MultiDBGWrite, KdModule_MULTIDBGWRITE_T, 0x15, 1, FieldKind::kBe32, 2)              \
  X(MultiDBGRead, KdModule_MULTIDBGREAD_T, 0x16, 1, FieldKind::kBe32, 1)

// The entries start at an odd record offset, so their words are unaligned; this works because
// EncodeFields copies each word out with memcpy.
constexpr std::uint16_t kListEntriesOffset = 5;
constexpr std::uint16_t kListTerminatorBytes = 4;

// The list's rows: the entries the count lets through, then the terminator.
struct ListLayout {
  FieldCopy rows[2];
  std::uint32_t length;
};

// Works out where the entries end and puts the terminator there, so the packet's length follows
// the count. With two entries of three 16-bit words and a 24-byte header, words is 6, end is 24 +
// 12 = 36, the terminator fills 36 to 39 and the length is 40. The count byte has no row of its
// own and is not sent.
ListLayout LayoutOfList(std::uint8_t count, FieldKind kind, std::uint16_t wordsPerEntry) {
  // ListEntriesSent decides how many entries go out, not the raw count. When it gives 0, the first
  // row copies nothing and the packet is just the header and the terminator.
  const auto words = static_cast<std::uint16_t>(ListEntriesSent(count) * wordsPerEntry);
  const std::uint16_t wordBytes = kind == FieldKind::kBe16 ? 2 : 4;
  const auto end = static_cast<std::uint16_t>(wire::kHeaderSize + words * wordBytes);
  return {{{kListEntriesOffset, wire::kHeaderSize, kind, words}, Fill(0xFF, end, kListTerminatorBytes)},
          static_cast<std::uint32_t>(end + kListTerminatorBytes)};
}

template <typename Record>
std::uint32_t RunListCommand(std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                             std::uint8_t slot, std::uint8_t port, const Record& record, FieldKind kind,
                             std::uint16_t wordsPerEntry) {
  // The rows live in this local and the span passed on only points at them, which holds because
  // the command is encoded and sent before RunRecordCommand returns.
  const ListLayout list = LayoutOfList(record.count, kind, wordsPerEntry);
  return RunRecordCommand(command, subcommand, chassis, slot, port, record, list.rows, list.length);
}

}  // namespace

// Expanded inside qo::api so that the layout names and the wire alias in the table resolve; extern
// "C" keeps the namespace out of the exported names.
QO_TRANSMIT_RECORD_COMMANDS(QO_DEFINE_KD_RECORD_COMMAND)

#define QO_DEFINE_LIST_COMMAND(name, type, command, subcommand, kind, words)                            \
  extern "C" QOAPI_EXPORT uint32_t Qo_KdModule_##name(uint16_t chassis, uint8_t slot, uint8_t port,     \
                                                      type record) {                                     \
    return RunListCommand(command, subcommand, chassis, slot, port, record, kind, words);               \
  }
QO_LIST_RECORD_COMMANDS(QO_DEFINE_LIST_COMMAND)
#undef QO_DEFINE_LIST_COMMAND

}  // namespace qo::api

extern "C" {

// Takes the entry by pointer and gets the length from EncodeTxEntry, where the table's operations
// take a record by value and send a fixed length. The entry is read only after the header is
// built, so the caller must keep it valid and unchanged until the call returns.
QOAPI_EXPORT uint32_t Qo_KdModule_FillTxPkt_AddEntryEx(uint16_t chassis, uint8_t slot, uint8_t port,
                                                       const KdModule_TXENTRYEX_T* entry) {
  namespace api = qo::api;
  // Refused before the header is built, so a null entry uses no sequence number and leaves no
  // error entry.
  if (entry == nullptr) return 0;
  return api::RunModuleCommand(
      qo::wire::cmd::kFillTxPacket, qo::wire::cmd::kFillTxAddEntry, chassis, slot, port,
      [&](std::uint8_t* packet, const api::PortRecord&) -> std::optional<std::uint32_t> {
        return api::EncodeTxEntry(*entry, packet);
      });
}

// Encodes the layout's rows and then the one word they cannot express, because the header mode is
// worked out from two record fields together.
QOAPI_EXPORT uint32_t Qo_KdModule_FillTxPkt_ModifyEntry(uint16_t chassis, uint8_t slot, uint8_t port,
                                                        KdModule_MODIFYENTRY_T record) {
  namespace api = qo::api;
  return api::RunModuleCommand(
      qo::wire::cmd::kFillTxPacket, qo::wire::cmd::kFillTxModifyEntry, chassis, slot, port,
      [&](std::uint8_t* packet, const api::PortRecord&) -> std::optional<std::uint32_t> {
        api::EncodeFields(&record, api::kModifyEntryLayout, packet);
        // Written after the rows, so this value stands whatever they left at the offset.
        qo::wire::PutU16BE(packet + api::kModifyEntryModeOffset,
                           api::ModifyEntryHeaderMode(record.header_mode, record.header_param));
        return api::kModifyEntryLength;
      });
}

}
