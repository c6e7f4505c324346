// The main road of the generic module command set: every operation is a layout table over
// its by-value record, plus the few conversions the packets need.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <optional>

#include "core_state.h"
#include "module_command.h"
#include "module_payloads.h"
#include "packet_encoder.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/protocol.h"
#include "qoapi.h"
#include "sends_and_waits.h"

namespace qo::api {

namespace wire = qo::wire;

namespace {

// Fills the payload and returns the length to send, or nothing to refuse the command.
template <typename Fill>
std::uint32_t RunModuleCommand(std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                               std::uint8_t slot, std::uint8_t port, Fill fill) {
  if (IsAborted()) return 0;
  ModuleCommandBuffer buffer;
  const int index = BuildModuleHeader(buffer, command, subcommand, chassis, slot, port);
  if (index < 0) return 0;
  const std::optional<std::uint32_t> length = fill(buffer.data(), Core().ports[static_cast<std::size_t>(index)]);
  if (!length) return 0;
  return SendModuleCommand(buffer, *length, index, wire::ReplyId(command)) ? 1 : 0;
}

template <typename Record, std::size_t N>
std::uint32_t RunRecordCommand(std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                               std::uint8_t slot, std::uint8_t port, const Record& record,
                               const FieldCopy (&layout)[N], std::uint32_t length) {
  return RunModuleCommand(command, subcommand, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            EncodeFields(&record, layout, packet);
                            return length;
                          });
}

// Commands without arguments: (operation, command, sub-command, length, mark offset or -1).
#define QO_SIMPLE_MODULE_COMMANDS(X)           \
  X(StopTxPkt, 0x05, 0, 24, 24)                \
  X(StopRxCapture, 0x09, 0, 26, 24)            \
  X(StopCounterStatistics, 0x0B, 0, 26, 24)    \
  X(ClearCounterStatistics, 0x0D, 0, 26, 24)   \
  X(LinkStatus, 0x0F, 0, 24, -1)               \
  X(BoardStatus, 0x10, 0, 24, -1)              \
  X(StopStreamCounter, 0x2D, 0, 26, 24)        \
  X(ReadStreamCounter, 0x2E, 0, 26, 24)        \
  X(ClearAllStreamCounter, 0x2F, 0, 26, 24)

std::uint32_t RunSimpleCommand(std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                               std::uint8_t slot, std::uint8_t port, std::uint32_t length, int mark) {
  return RunModuleCommand(command, subcommand, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            if (mark >= 0) PutMark(packet, static_cast<std::size_t>(mark));
                            return length;
                          });
}

constexpr FieldCopy kMediaChangeLayout[] = {Be16(6, 26), Be16(8, 28), Mark(30), Be16(10, 32)};
constexpr FieldCopy kPortConfigLayout[] = {Raw(4, 24, 8),   Be16(12, 32, 10),     Be32(32, 52),
                                           Fill(0xFF, 56, 2), Be16(36, 58, 8),    Raw(52, 74, 1),
                                           Fill(0xFF, 75, 20), Mark(95)};
constexpr FieldCopy kPingLayout[] = {Raw(4, 24, 12), Be16(16, 36, 2), Be32(20, 40, 3), Be16(32, 52, 2), Raw(36, 56, 6),
                                     Mark(62)};
constexpr FieldCopy kPingv6Layout[] = {Raw(4, 24, 48), Be16(52, 72, 2), Be32(56, 76, 3), Be16(68, 88, 2), Raw(72, 92, 6),
                                       Mark(98)};
constexpr FieldCopy kRxCaptureLayout[] = {Raw(4, 24, 48),    Be16(52, 72, 6),   Be32(64, 84, 2),
                                          Raw(72, 92, 32),   Be16(104, 124, 4), Be32(112, 132, 4),
                                          Be32(128, 148, 7), Be16(156, 176, 4), Mark(184)};
constexpr FieldCopy kAutoArpEntryLayout[] = {Raw(0, 0, 56), Be16(56, 56)};

// Card types whose media codes go out as they are.
constexpr std::uint16_t kPlainMediaCardTypes[] = {53, 59, 67, 68, 144};
// Card types with a 1 KB EEPROM image.
constexpr std::uint16_t kKilobyteEepromCardTypes[] = {84, 87, 88, 100, 101, 102, 146, 147, 148, 149, 150, 151, 201, 202};

template <std::size_t N>
bool Contains(const std::uint16_t (&list)[N], std::uint16_t value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

std::uint16_t AdjustMediaCode(std::uint16_t code, std::uint8_t kind, std::uint16_t cardType) {
  if (Contains(kPlainMediaCardTypes, cardType) || (code & 0xF000) != 0) return code;
  const std::uint16_t family = kind == 2 ? 0x9000 : kind == 1 ? 0x8000 : 0x4000;
  return static_cast<std::uint16_t>((code & 0x00FF) | family);
}

constexpr std::size_t kMaxTemplate = 2048;
constexpr std::size_t kMaxNicFrame = 1514;
constexpr std::size_t kArpEntriesPerPacket = 24;
constexpr std::size_t kMaxArpEntries = 64;
constexpr std::size_t kArpPacketLength = 1426;

}  // namespace

}  // namespace qo::api

using qo::api::AdjustMediaCode;
using qo::api::FieldCopy;
using qo::api::PortRecord;
using qo::api::RunModuleCommand;
using qo::api::RunRecordCommand;
namespace wire = qo::wire;

extern "C" {

#define QO_DEFINE_SIMPLE_COMMAND(name, command, subcommand, length, mark)                      \
  QOAPI_EXPORT uint32_t Qo_KdModule_##name(uint16_t chassis, uint8_t slot, uint8_t port) {    \
    return qo::api::RunSimpleCommand(command, subcommand, chassis, slot, port, length, mark); \
  }
QO_SIMPLE_MODULE_COMMANDS(QO_DEFINE_SIMPLE_COMMAND)
#undef QO_DEFINE_SIMPLE_COMMAND

QOAPI_EXPORT uint32_t Qo_KdModule_MediaTypeChange(uint16_t chassis, uint8_t slot, uint8_t port,
                                                  KdModule_MEDIACHANGE_T record) {
  return RunModuleCommand(wire::cmd::kMediaChange, 0, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord& r) -> std::optional<std::uint32_t> {
                            wire::PutU16BE(packet + 24, AdjustMediaCode(record.med, record.kind, r.card_type));
                            qo::api::EncodeFields(&record, qo::api::kMediaChangeLayout, packet);
                            return 34;
                          });
}

QOAPI_EXPORT uint32_t Qo_KdModule_PortConfig(uint16_t chassis, uint8_t slot, uint8_t port, KdModule_PORTCONFIG_T record) {
  return RunRecordCommand(wire::cmd::kPortConfig, 0, chassis, slot, port, record, qo::api::kPortConfigLayout, 97);
}

QOAPI_EXPORT uint32_t Qo_KdModule_FillTxPkt_AddEntry(uint16_t chassis, uint8_t slot, uint8_t port,
                                                     KdModule_TXENTRY_T record) {
  return RunModuleCommand(wire::cmd::kFillTxPacket, wire::cmd::kFillTxAddEntry, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            qo::api::EncodeTxEntryDescriptor(reinterpret_cast<const std::uint8_t*>(&record), packet);
                            const std::size_t sent = std::min<std::size_t>(record.hearder_len, qo::api::kMaxTemplate);
                            std::memcpy(packet + 162, record.header, sent);
                            return static_cast<std::uint32_t>(162 + sent);
                          });
}

QOAPI_EXPORT uint32_t Qo_KdModule_FillTxPkt_TxConfig(uint16_t chassis, uint8_t slot, uint8_t port,
                                                     KdModule_TXCONFIG_T record) {
  return RunModuleCommand(wire::cmd::kFillTxPacket, wire::cmd::kFillTxConfig, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            KdModule_TXCONFIG_T sent = record;
                            sent.mode = qo::api::TxConfigMode(record.mode);
                            qo::api::EncodeFields(&sent, qo::api::kTxConfigLayout, packet);
                            return 114;
                          });
}

QOAPI_EXPORT uint32_t Qo_KdModule_StartTxPkt(uint16_t chassis, uint8_t slot, uint8_t port, KdModule_STARTTX_T record) {
  return RunRecordCommand(wire::cmd::kStartTx, 0, chassis, slot, port, record, qo::api::kStartTxLayout, 46);
}

QOAPI_EXPORT uint32_t Qo_KdModule_StartRxCapture(uint16_t chassis, uint8_t slot, uint8_t port,
                                                 KdModule_RXCAPTURE_T record) {
  return RunRecordCommand(0x08, 0, chassis, slot, port, record, qo::api::kRxCaptureLayout, 186);
}

QOAPI_EXPORT uint32_t Qo_KdModule_StartCounterStatistics(uint16_t chassis, uint8_t slot, uint8_t port,
                                                         uint16_t interval, uint8_t mode) {
  return RunModuleCommand(wire::cmd::kStartCounterStatistics, 0, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            if (mode > 2) return std::nullopt;
                            wire::PutU32BE(packet + 24, interval == 0 ? 1u : interval);
                            qo::api::PutMark(packet, 28);
                            packet[30] = mode;
                            return 31;
                          });
}

QOAPI_EXPORT uint32_t Qo_KdModule_ReadCounterStatistics(uint16_t chassis, uint8_t slot, uint8_t port, uint8_t selector) {
  return RunModuleCommand(wire::cmd::kReadCounterStatistics, 0, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            qo::api::PutMark(packet, 24);
                            packet[26] = selector;
                            return 27;
                          });
}

QOAPI_EXPORT uint32_t Qo_KdModule_Ping(uint16_t chassis, uint8_t slot, uint8_t port, KdModule_PING_T record) {
  return RunRecordCommand(0x14, 0, chassis, slot, port, record, qo::api::kPingLayout, 64);
}

QOAPI_EXPORT uint32_t Qo_KdModule_Pingv6(uint16_t chassis, uint8_t slot, uint8_t port, KdModule_PINGV6_T record) {
  return RunRecordCommand(0x14, 3, chassis, slot, port, record, qo::api::kPingv6Layout, 100);
}

QOAPI_EXPORT uint32_t Qo_KdModule_StartAutoARPReply(uint16_t chassis, uint8_t slot, uint8_t port,
                                                    KdModule_AUTOARP_T record) {
  namespace api = qo::api;
  constexpr std::uint16_t kCommand = 0x21;
  if (api::IsAborted()) return 0;
  api::ModuleCommandBuffer buffer;
  const int index = api::BuildModuleHeader(buffer, kCommand, 0, chassis, slot, port);
  if (index < 0) return 0;
  const std::size_t count = std::min<std::size_t>(record.count, api::kMaxArpEntries);
  for (std::size_t first = 0; first < count; first += api::kArpEntriesPerPacket) {
    const std::size_t n = std::min(api::kArpEntriesPerPacket, count - first);
    std::uint8_t* packet = buffer.data();
    std::memset(packet + wire::kHeaderSize, 0, api::kArpPacketLength - wire::kHeaderSize);
    std::memcpy(packet + 24, record.options, sizeof record.options);
    wire::PutU16BE(packet + 28, static_cast<std::uint16_t>(record.first_index + first));
    wire::PutU16BE(packet + 30, static_cast<std::uint16_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
      const FieldCopy entry[] = {api::Raw(0, static_cast<std::uint16_t>(32 + 58 * i), 56),
                                 api::Be16(56, static_cast<std::uint16_t>(32 + 58 * i + 56))};
      api::EncodeFields(&record.entries[first + i], entry, packet);
    }
    api::PutMark(packet, 1424);
    if (!api::SendModuleCommand(buffer, api::kArpPacketLength, index, wire::ReplyId(kCommand))) return 0;
  }
  return 1;
}

QOAPI_EXPORT uint32_t Qo_KdModule_NICModeSend(uint16_t chassis, uint8_t slot, uint8_t port, KdModule_NICSEND_T record) {
  return RunModuleCommand(0x28, 2, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            const std::uint16_t length =
                                std::min<std::uint16_t>(record.frame_len, qo::api::kMaxNicFrame);
                            wire::PutU16BE(packet + 24, length);
                            std::memcpy(packet + 28, record.frame, sizeof record.frame);
                            return static_cast<std::uint32_t>(length + 28);
                          });
}

QOAPI_EXPORT uint32_t Qo_KdModule_SetStreamCounter(uint16_t chassis, uint8_t slot, uint8_t port,
                                                   KdModule_STREAMCOUNTER_T record) {
  return RunRecordCommand(0x2B, 0, chassis, slot, port, record, qo::api::kStreamCounterLayout, 680);
}

QOAPI_EXPORT uint32_t Qo_KdModule_StartStreamCounter(uint16_t chassis, uint8_t slot, uint8_t port, uint32_t value) {
  return RunModuleCommand(0x2C, 0, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            wire::PutU32BE(packet + 24, value & 0xFFFFu);
                            qo::api::PutMark(packet, 28);
                            return 30;
                          });
}

QOAPI_EXPORT uint32_t Qo_KdModule_93C56_Read(uint16_t chassis, uint8_t slot, uint8_t port) {
  return RunModuleCommand(wire::cmd::kEepromRead, 0, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord& r) -> std::optional<std::uint32_t> {
                            // An all-ones word mask: 512 words for the 1 KB images, 128 otherwise.
                            if (qo::api::Contains(qo::api::kKilobyteEepromCardTypes, r.card_type)) {
                              std::memset(packet + 24, 0xFF, 64);
                              qo::api::PutMark(packet, 280);
                              return 282;
                            }
                            std::memset(packet + 24, 0xFF, 16);
                            qo::api::PutMark(packet, 40);
                            return 42;
                          });
}

}
