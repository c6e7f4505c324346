// The generic module command set: the commands without a payload or with scalar arguments,
// and the records the main program sends. Every operation is a row or a layout; the few
// conversions are in kd_module_encoding.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "core_state.h"
#include "kd_module_encoding.h"
#include "kd_module_run.h"
#include "module_command.h"
#include "packet_encoder.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/module_reports.h"
#include "qo/wire/protocol.h"
#include "qoapi.h"
#include "sends_and_waits.h"

namespace qo::api {

namespace wire = qo::wire;

namespace {

// Commands without arguments: the shared ones and those of this set alone (operation,
// command, sub-command, length, mark offset or -1).
#define QO_SIMPLE_MODULE_COMMANDS(X)               \
  QO_MODULE_PLAIN_COMMANDS(X)                           \
  X(StopRxCaptureLatest, 0x09, 2, 30, 28)          \
  X(DBGRead2, 0x16, 2, 28, -1)                     \
  X(STM32_EEPROM_Read, 0xE0, 1, 26, 24)            \
  X(IGMP_Stop, 0x95, 2, 26, 24)                    \
  X(UDP_Stop, 0x96, 2, 26, 24)                     \
  X(DHCP_Stop, 0x97, 6, 26, 24)

// Sends a command whose payload is at most a row of 32-bit words and a mark. The length and the
// mark offset come from the command's row and are not derived from the words, so a row with more
// arguments needs both adjusted.
std::uint32_t RunSimpleCommand(std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                               std::uint8_t slot, std::uint8_t port, std::uint32_t length, int mark,
                               std::initializer_list<std::uint32_t> words = {}) {
  return RunModuleCommand(command, subcommand, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            std::size_t at = wire::kHeaderSize;
                            for (std::uint32_t w : words) {
                              // The words follow the header without gaps: the first lies at the
                              // header size, the second 4 bytes later, the third 8 bytes later.
                              wire::PutU32BE(packet + at, w);
                              at += 4;
                            }
                            // A negative offset means the command has no mark. The test must
                            // precede the cast, which would turn -1 into a huge offset.
                            if (mark >= 0) PutMark(packet, static_cast<std::size_t>(mark));
                            return length;
                          });
}

// Packet offset 24 is left out because the media code there is computed by the caller. The last
// word ends at 33, which gives the length of 34.
constexpr FieldCopy kMediaChangeLayout[] = {Be16(6, 26), Be16(8, 28), Mark(30), Be16(10, 32)};
// The copy starts at record offset 4, so the first four bytes are not part of the payload. The
// bytes at 56 and from 75 to 94 have no source and are sent as 0xFF; the mark at 95 closes the
// packet of 97 bytes.
constexpr FieldCopy kPortConfigLayout[] = {Raw(4, 24, 8),   Be16(12, 32, 10),     Be32(32, 52),
                                           Fill(0xFF, 56, 2), Be16(36, 58, 8),    Raw(52, 74, 1),
                                           Fill(0xFF, 75, 20), Mark(95)};

// Records copied by their layout alone: (operation, record, command, sub-command, length, layout).
#define QO_MAIN_ROAD_RECORD_COMMANDS(X)                                                          \
  X(PortConfig, KdModule_PORTCONFIG_T, wire::cmd::kPortConfig, 0, 97, kPortConfigLayout)         \
  X(StartTxPkt, KdModule_STARTTX_T, wire::cmd::kStartTx, 0, 46, kStartTxLayout)                  \
  X(StartRxCapture, KdModule_RXCAPTURE_T, 0x08, 0, 186, kRxCaptureLayout)                        \
  X(Ping, KdModule_PING_T, 0x14, 0, 64, kPingLayout)                                             \
  X(Pingv6, KdModule_PINGV6_T, 0x14, 3, 100, kPingv6Layout)                                      \
  X(SetStreamCounter, KdModule_STREAMCOUNTER_T, wire::cmd::kSetStreamCounter, 0, 680, kStreamCounterLayout)

constexpr std::size_t kMaxNicFrame = 1514;
// 24 entries of 58 bytes from offset 32 end at 32 + 1392 = 1424, where the mark goes. A higher
// count would run into the mark and past the packet length.
constexpr std::size_t kArpEntriesPerPacket = 24;
constexpr std::size_t kMaxArpEntries = 64;
constexpr std::size_t kArpPacketLength = 1426;
constexpr std::uint16_t kAutoArpCommand = 0x21;
constexpr std::uint16_t kNicModeCommand = 0x28;
constexpr std::uint16_t kNicModeSend = 2;

}  // namespace

// A row added to the list above gets its function here. That suits records which a layout can copy
// as they are; one that needs a computed value has to be written out by hand, like the media
// change below.
QO_MAIN_ROAD_RECORD_COMMANDS(QO_DEFINE_KD_RECORD_COMMAND)

}  // namespace qo::api

using qo::api::FieldCopy;
using qo::api::PortRecord;
using qo::api::RunModuleCommand;
namespace wire = qo::wire;

extern "C" {

// Builds one exported function per row of the table. The row's name becomes the end of the
// function name, so renaming a row changes the exported interface.
#define QO_DEFINE_SIMPLE_COMMAND(name, command, subcommand, length, mark)                      \
  QOAPI_EXPORT uint32_t Qo_KdModule_##name(uint16_t chassis, uint8_t slot, uint8_t port) {    \
    return qo::api::RunSimpleCommand(command, subcommand, chassis, slot, port, length, mark); \
  }
QO_SIMPLE_MODULE_COMMANDS(QO_DEFINE_SIMPLE_COMMAND)
#undef QO_DEFINE_SIMPLE_COMMAND

#define QO_EXPAND(...) __VA_ARGS__
#define QO_DEFINE_WORD_COMMAND(name, command, subcommand, length, mark, params, args)                           \
  QOAPI_EXPORT uint32_t Qo_KdModule_##name(uint16_t chassis, uint8_t slot, uint8_t port, QO_EXPAND params) { \
    return qo::api::RunSimpleCommand(command, subcommand, chassis, slot, port, length, mark, {QO_EXPAND args}); \
  }
QO_MODULE_WORD_COMMANDS(QO_DEFINE_WORD_COMMAND)
#undef QO_DEFINE_WORD_COMMAND
#undef QO_EXPAND

QOAPI_EXPORT uint32_t Qo_KdModule_MediaTypeChange(uint16_t chassis, uint8_t slot, uint8_t port,
                                                  KdModule_MEDIACHANGE_T record) {
  return RunModuleCommand(wire::cmd::kMediaChange, 0, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord& r) -> std::optional<std::uint32_t> {
                            // Only codes whose top four bits are clear are adjusted.
                            const bool asIs = qo::api::TakesMediaCodeAsIs(r.card_type) || (record.med & 0xF000) != 0;
                            // The adjusted code is worked out in both cases but sent only if the
                            // code is not taken as it is. A code such as 0x1003 has a top bit set
                            // and therefore goes out unchanged, whatever the kind or card type.
                            const std::uint16_t code = qo::api::MediaCodeOfKind(record.med, record.kind);
                            wire::PutU16BE(packet + 24, asIs ? record.med : code);
                            // The layout begins at packet offset 26, so it does not overwrite the
                            // media code just written at 24.
                            qo::api::EncodeFields(&record, qo::api::kMediaChangeLayout, packet);
                            return 34;
                          });
}

QOAPI_EXPORT uint32_t Qo_KdModule_MediaType(uint16_t chassis, uint8_t slot, uint8_t port, uint16_t media,
                                            uint8_t kind) {
  return RunModuleCommand(wire::cmd::kMediaChange, 0, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord& r) -> std::optional<std::uint32_t> {
                            // In this form the card type alone decides; the top four bits of the
                            // code are not tested as they are in the record form.
                            const bool asIs = qo::api::TakesMediaCodeAsIs(r.card_type);
                            wire::PutU16BE(packet + 24, asIs ? media : qo::api::MediaCodeOfKind(media, kind));
                            // Takes the place of the word that the record form copies from its
                            // record to the same offset.
                            wire::PutU16BE(packet + 26, 0xFFFF);
                            qo::api::PutMark(packet, 30);
                            return 34;
                          });
}

QOAPI_EXPORT uint32_t Qo_KdModule_FillTxPkt_AddEntry(uint16_t chassis, uint8_t slot, uint8_t port,
                                                     KdModule_TXENTRY_T record) {
  return RunModuleCommand(wire::cmd::kFillTxPacket, wire::cmd::kFillTxAddEntry, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            // The encoder both writes the payload and supplies the length, so this
                            // command has no fixed size here.
                            return qo::api::EncodeTxEntry(record, packet);
                          });
}

QOAPI_EXPORT uint32_t Qo_KdModule_FillTxPkt_TxConfig(uint16_t chassis, uint8_t slot, uint8_t port,
                                                     KdModule_TXCONFIG_T record) {
  return RunModuleCommand(wire::cmd::kFillTxPacket, wire::cmd::kFillTxConfig, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            // The mode is translated before it is sent, and the layout reads it
                            // from the record. A copy therefore carries the translated value, and
                            // the encoding has to come after the assignment.
                            KdModule_TXCONFIG_T sent = record;
                            sent.mode = qo::api::TxConfigMode(record.mode);
                            qo::api::EncodeFields(&sent, qo::api::kTxConfigLayout, packet);
                            return 114;
                          });
}

QOAPI_EXPORT uint32_t Qo_KdModule_StartCounterStatistics(uint16_t chassis, uint8_t slot, uint8_t port,
                                                         uint16_t interval, uint8_t mode) {
  return RunModuleCommand(wire::cmd::kStartCounterStatistics, 0, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            // Modes 0, 1 and 2 are accepted. An empty result refuses the call, so
                            // a higher mode is not sent to the port.
                            if (mode > 2) return std::nullopt;
                            // An interval of 0 is sent as 1; other values go out as given, widened
                            // to 32 bits.
                            wire::PutU32BE(packet + 24, interval == 0 ? 1u : interval);
                            qo::api::PutMark(packet, 28);
                            // The mode is the last byte of the packet, behind the mark, which is
                            // why the length is 31.
                            packet[30] = mode;
                            return 31;
                          });
}

QOAPI_EXPORT uint32_t Qo_KdModule_ReadCounterStatistics(uint16_t chassis, uint8_t slot, uint8_t port, uint8_t selector) {
  return RunModuleCommand(wire::cmd::kReadCounterStatistics, 0, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            qo::api::PutMark(packet, 24);
                            // The selector is not range-checked here, unlike the mode of the start
                            // command, and goes out as given.
                            packet[26] = selector;
                            return 27;
                          });
}

// Sends up to 64 entries in packets of at most 24, waiting for the reply to one packet before
// building the next. The loop needs several sends for one call, so the steps that RunModuleCommand
// would bundle are written out here.
QOAPI_EXPORT uint32_t Qo_KdModule_StartAutoARPReply(uint16_t chassis, uint8_t slot, uint8_t port,
                                                    KdModule_AUTOARP_T record) {
  namespace api = qo::api;
  if (api::IsAborted()) return 0;
  api::ModuleCommandBuffer buffer;
  // The header is built once and stays in the buffer for the whole loop; the code below rewrites
  // just the bytes behind it.
  const int index = api::BuildModuleHeader(buffer, api::kAutoArpCommand, 0, chassis, slot, port);
  if (index < 0) return 0;
  // A count above 64 is cut to 64. With a count of 0 the loop does not run, and the call returns 1
  // without sending anything.
  const std::size_t count = std::min<std::size_t>(record.count, api::kMaxArpEntries);
  for (std::size_t first = 0; first < count; first += api::kArpEntriesPerPacket) {
    // For 64 entries the packets start at 0, 24 and 48 and carry 24, 24 and 16 entries.
    const std::size_t n = std::min(api::kArpEntriesPerPacket, count - first);
    std::uint8_t* packet = buffer.data();
    // Clears what the previous packet left behind. Without it, a last packet of 16 entries would
    // still contain entries 16 to 23 of the packet before.
    std::memset(packet + wire::kHeaderSize, 0, api::kArpPacketLength - wire::kHeaderSize);
    std::memcpy(packet + 24, record.options, sizeof record.options);
    // Tells the receiver where this packet's entries belong: with first_index 100 the packets
    // carry 100, 124 and 148. The sum is cut to 16 bits.
    wire::PutU16BE(packet + 28, static_cast<std::uint16_t>(record.first_index + first));
    wire::PutU16BE(packet + 30, static_cast<std::uint16_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
      // An entry is 56 bytes copied as they are and one word made big-endian. Entry 1, for
      // example, starts at 32 + 58 = 90 and has its word at 146.
      const FieldCopy entry[] = {api::Raw(0, static_cast<std::uint16_t>(32 + 58 * i), 56),
                                 api::Be16(56, static_cast<std::uint16_t>(32 + 58 * i + 56))};
      api::EncodeFields(&record.entries[first + i], entry, packet);
    }
    api::PutMark(packet, 1424);
    // The first failure ends the call with 0. Packets acknowledged before it are not taken back,
    // so the port may then hold part of the table.
    if (!api::SendModuleCommand(buffer, api::kArpPacketLength, index, wire::ReplyId(api::kAutoArpCommand))) return 0;
  }
  return 1;
}

QOAPI_EXPORT uint32_t Qo_KdModule_NICModeSend(uint16_t chassis, uint8_t slot, uint8_t port, KdModule_NICSEND_T record) {
  return RunModuleCommand(qo::api::kNicModeCommand, qo::api::kNicModeSend, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            // A longer frame is shortened to 1514 bytes without an error, and the
                            // shortened length is what the packet announces.
                            const std::uint16_t length =
                                std::min<std::uint16_t>(record.frame_len, qo::api::kMaxNicFrame);
                            wire::PutU16BE(packet + 24, length);
                            // Copies the whole frame array whatever the length. The returned
                            // length decides how much is sent: a frame of 60 bytes gives a packet
                            // of 60 + 28 = 88.
                            std::memcpy(packet + 28, record.frame, sizeof record.frame);
                            return static_cast<std::uint32_t>(length + 28);
                          });
}

QOAPI_EXPORT uint32_t Qo_KdModule_StartStreamCounter(uint16_t chassis, uint8_t slot, uint8_t port, uint32_t value) {
  return RunModuleCommand(wire::cmd::kStartStreamCounter, 0, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            // The field is 32 bits wide, but only the low 16 bits of the value are
                            // passed on: 0x12345 is sent as 0x2345.
                            wire::PutU32BE(packet + 24, value & 0xFFFFu);
                            qo::api::PutMark(packet, 28);
                            return 30;
                          });
}

QOAPI_EXPORT uint32_t Qo_KdModule_93C56_Read(uint16_t chassis, uint8_t slot, uint8_t port) {
  return RunModuleCommand(wire::cmd::kEepromRead, 0, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord& r) -> std::optional<std::uint32_t> {
                            // The request depends on the EEPROM size, which follows from the card
                            // type in the port record. The encoder writes the payload and returns
                            // the length.
                            return qo::api::PutEepromReadRequest(packet, wire::report::HasLargeEeprom(r.card_type));
                          });
}

}
