#pragma once
// The skeleton every operation of the generic module command set runs: abort test, header
// with the lock check, payload, send with three tries. An operation is a fill function or a
// layout over its by-value record.
#include <cstdint>
#include <optional>
#include <span>

#include "core_state.h"
#include "module_command.h"
#include "packet_encoder.h"
#include "qo/wire/protocol.h"
#include "sends_and_waits.h"

namespace qo::api {

// `fill` writes the payload and returns the length to send, or nothing to refuse the
// command (the sequence number is spent by then).
template <typename Fill>
std::uint32_t RunModuleCommand(std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                               std::uint8_t slot, std::uint8_t port, Fill fill) {
  if (IsAborted()) return 0;
  ModuleCommandBuffer buffer;
  const int index = BuildModuleHeader(buffer, command, subcommand, chassis, slot, port);
  if (index < 0) return 0;
  const std::optional<std::uint32_t> length = fill(buffer.data(), Core().ports[static_cast<std::size_t>(index)]);
  if (!length) return 0;
  return SendModuleCommand(buffer, *length, index, qo::wire::ReplyId(command)) ? 1 : 0;
}

template <typename Record>
std::uint32_t RunRecordCommand(std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                               std::uint8_t slot, std::uint8_t port, const Record& record,
                               std::span<const FieldCopy> layout, std::uint32_t length) {
  return RunModuleCommand(command, subcommand, chassis, slot, port,
                          [&](std::uint8_t* packet, const PortRecord&) -> std::optional<std::uint32_t> {
                            EncodeFields(&record, layout, packet);
                            return length;
                          });
}

}  // namespace qo::api

// Defines the export of one row of a record table: (operation, record type, command,
// sub-command, length, layout).
#define QO_DEFINE_KD_RECORD_COMMAND(name, type, command, subcommand, length, layout)                    \
  extern "C" QOAPI_EXPORT uint32_t Qo_KdModule_##name(uint16_t chassis, uint8_t slot, uint8_t port,     \
                                                      type record) {                                     \
    return qo::api::RunRecordCommand(command, subcommand, chassis, slot, port, record, layout, length); \
  }
