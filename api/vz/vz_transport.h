#pragma once
// The transport of every Vz module family: the family's header builder, the one send and
// wait (armed before the packet leaves, one 4-second wait, no retry) and the course every
// operation follows. No API mutex and no error entries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "family_header.h"

namespace qo::api::vz {

enum class SubcommandForm : std::uint8_t {
  kNone,  // the header's sub-command stays 0
  k16,    // the operation's sub-command, 16 bits
  k8,     // an 8-bit sub-command that every operation leaves 0
};

struct VzHeader {
  FamilyHeaderRules rules;
  SubcommandForm form = SubcommandForm::kNone;
};

// End markers, written in host (little-endian) order.
inline constexpr std::uint16_t kMarkFFEE = 0xEEFF;
inline constexpr std::uint16_t kMarkFFFF = 0xFFFF;

// The commands the traffic families send on ports this client has not locked.
bool ExemptLinkAndBoardStatus(std::uint16_t command);
// Every command: the header checks only that the port is in the table.
bool ExemptEveryCommand(std::uint16_t command);

// Builds the header into the zeroed buffer and returns the port index, or -1 with no
// sequence number spent.
int BuildCommandHeader(std::span<std::uint8_t> buffer, const VzHeader& header, std::uint16_t command,
                       std::uint16_t subcommand, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);
// The abort test, then the header: the port index, or -1 with nothing built.
int StartCommand(std::span<std::uint8_t> buffer, const VzHeader& header, std::uint16_t command,
                 std::uint16_t subcommand, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);

// From here on a reply with this id is kept for the wait, even one that comes before it.
void ArmForReply(int index, std::uint16_t replyId);
// True when the armed reply came within the wait; false on time-out (disarmed) or abort.
bool WaitCommandResponse(int index);
// Arms, sends (padded to 60 bytes) and waits; false at once when the send fails.
bool SendCommandAndWait(std::uint8_t* packet, std::uint32_t length, int index, std::uint16_t replyId);

// The port's end-of-transmission flag and event: cleared before a start, so that only this
// run's end report answers; the event signalled again where a family does so on failure.
void ClearTxEnd(int index);
void SignalTxEndEvent(int index);
// An abortable sleep that pumps on the owner thread.
void Pause(std::uint32_t ms);

void PutMarker(std::uint8_t* packet, std::size_t offset, std::uint16_t marker);
// Overwrites the header's sub-command (big-endian) after the builder ran.
void SetSubcommand(std::uint8_t* packet, std::uint16_t subcommand);

inline constexpr std::size_t kShortestPacket = 60;  // shorter packets go out padded to it
inline constexpr std::uint16_t ReplyTo(std::uint16_t command) { return static_cast<std::uint16_t>(0x8000 | command); }

// A packet buffer of the call, never shorter than 60 bytes.
template <std::size_t Size>
using Packet = std::array<std::uint8_t, (Size < kShortestPacket ? kShortestPacket : Size)>;

enum class Outcome : std::uint8_t {
  kNotSent,          // aborted, refused by the header, or the payload was refused
  kNotAcknowledged,  // send failure or no reply within the wait
  kAcknowledged,
};

// The course of every operation: abort test, header, payload, send and wait. `fill` writes
// the payload and returns the length to send, or nothing to refuse once the header is built.
template <std::size_t Size, typename Fill>
Outcome RunCommand(const VzHeader& header, std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                   std::uint8_t slot, std::uint8_t port, Fill&& fill) {
  Packet<Size> packet;
  const int index = StartCommand(packet, header, command, subcommand, chassis, slot, port);
  if (index < 0) return Outcome::kNotSent;
  const std::optional<std::uint32_t> length = fill(packet.data());
  if (!length || *length > packet.size()) return Outcome::kNotSent;
  const bool acknowledged = SendCommandAndWait(packet.data(), *length, index, ReplyTo(command));
  return acknowledged ? Outcome::kAcknowledged : Outcome::kNotAcknowledged;
}

}  // namespace qo::api::vz
