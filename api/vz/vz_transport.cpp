/*
 * Takes a command from its header to its reply. StartCommand yields the index of the port's record
 * in Core().ports, and the arming, waiting and end-of-transmission functions work on that shared
 * record. They do not check the index again, so a caller must stop at -1 before passing it on.
 */
#include "vz_transport.h"

#include "core_state.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/protocol.h"
#include "sends_and_waits.h"
#include "timing.h"

namespace qo::api::vz {

namespace cmd = qo::wire::cmd;

bool ExemptLinkAndBoardStatus(std::uint16_t command) {
  return command == cmd::kLinkStatus || command == cmd::kBoardStatus;
}

bool ExemptEveryCommand(std::uint16_t) { return true; }

int BuildCommandHeader(std::span<std::uint8_t> buffer, const VzHeader& header, std::uint16_t command,
                       std::uint16_t subcommand, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  // Only k16 passes the argument on; for kNone and k8 it is dropped and the builder gets 0.
  const std::uint16_t written = header.form == SubcommandForm::k16 ? subcommand : 0;
  return BuildFamilyHeader(buffer, header.rules, command, written, chassis, slot, port).index;
}

int StartCommand(std::span<std::uint8_t> buffer, const VzHeader& header, std::uint16_t command,
                 std::uint16_t subcommand, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  if (IsAborted()) return -1;
  return BuildCommandHeader(buffer, header, command, subcommand, chassis, slot, port);
}

void ArmForReply(int index, std::uint16_t replyId) {
  PortRecord& r = Core().ports[static_cast<std::size_t>(index)];
  r.ackcmdid = replyId;
  // An event left set by an earlier reply could end the next wait at once.
  r.ack_event.Reset();
}

bool WaitCommandResponse(int index) {
  return WaitPortAckResult(index, timing::kVzAckWait.Ms()) == AckWait::kAcknowledged;
}

bool SendCommandAndWait(std::uint8_t* packet, std::uint32_t length, int index, std::uint16_t replyId) {
  ArmForReply(index, replyId);
  if (!SendPacket(packet, length)) return false;
  return WaitCommandResponse(index);
}

void ClearTxEnd(int index) {
  PortRecord& r = Core().ports[static_cast<std::size_t>(index)];
  r.txend = 0;
  r.txend_event.Reset();
}

// Sets the event alone; the txend flag that ClearTxEnd zeroes keeps its value.
void SignalTxEndEvent(int index) { Core().ports[static_cast<std::size_t>(index)].txend_event.Set(); }

void Pause(std::uint32_t ms) { SleepUnlessAborted(ms); }

// The header repeats these protocol values, so a change on one side only stops the build.
// ReplyTo(0x03) is 0x8003.
static_assert(kMarkFFEE == qo::wire::kEndMarker && kShortestPacket == qo::wire::kMinSendSize &&
              ReplyTo(0x03) == qo::wire::ReplyId(0x03));

void PutMarker(std::uint8_t* packet, std::size_t offset, std::uint16_t marker) {
  // Low byte first, so kMarkFFEE (0xEEFF) goes out as FF EE.
  qo::wire::PutU16LE(packet + offset, marker);
}

void SetSubcommand(std::uint8_t* packet, std::uint16_t subcommand) {
  // Has to follow the header builder and ignores the family's SubcommandForm, so it also writes
  // where the form is kNone or k8.
  qo::wire::PutU16BE(packet + qo::wire::offset::kSubcmd, subcommand);
}

}  // namespace qo::api::vz
