#pragma once
// Faults the emulator can be told to commit, so that tests see how a client copes.
#include <cstdint>
#include <optional>
#include <string>

#include "qoemu/chassis.h"

namespace qoemu {

enum class Channel : std::uint8_t { kCommand, kReceive, kDiscovery };

enum class FaultAction : std::uint8_t {
  kDropAcks,         // the first `count` acknowledgements are not sent
  kDelayAcks,        // acknowledgements go out `delay_ms` late
  kDuplicateAcks,    // every acknowledgement is sent twice
  kNeverAnswer,      // the command is recorded and otherwise ignored: no reply, no report
  kCloseConnection,  // the client's command and receive connections are closed
};

// Matches module, controller and group commands by request id and addressed port;
// an empty field matches anything.
struct FaultRule {
  std::optional<std::uint16_t> command;
  std::optional<PortAddress> port;
  FaultAction action = FaultAction::kDropAcks;
  std::uint32_t count = 1;     // kDropAcks: how many
  std::uint32_t delay_ms = 0;  // kDelayAcks: real milliseconds
};

// The port reports that answer reservation requests go out `delay_ms` (real milliseconds)
// late, for the next `requests` requests; the ports change owner at once.
struct LockReportDelay {
  std::uint32_t delay_ms = 0;
  std::uint32_t requests = 0xFFFFFFFF;  // every request
};

enum class PortTableMode : std::uint8_t {
  kNormal,
  kWithhold,  // hellos get no answer
  kNoTable,   // hellos get the count 0xFFFF
};

enum class DiscoveryMode : std::uint8_t {
  kAnswer,
  kMute,
  kForeignAddress,  // answers come from another address than the one probed
};

// How the emulator writes its stream to every client on one channel.
struct StreamShaping {
  std::uint32_t chunk_bytes = 0;       // > 0: every write is at most this long, with a pause between
  std::uint32_t coalesce_packets = 0;  // > 1: packets go out together, this many in one write
};

}  // namespace qoemu
