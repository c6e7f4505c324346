/*
 * Sends a built packet, waits for the port's reply and, if it stays away, may ask the module twice
 * about the command. The family's RequeryRecord supplies the address and command for that, so it
 * must still describe the packet just sent.
 */
#include "wq_transport.h"

#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"

namespace qo::api::wq {

namespace wire = qo::wire;

namespace {

bool SendArmed(std::uint8_t* packet, std::uint32_t length, int index, std::uint16_t replyId) {
  PortRecord& r = Core().ports[static_cast<std::size_t>(index)];
  // The id and the reset have to precede the send: a fast reply could otherwise be missed, or its
  // signal wiped by a late reset.
  r.ackcmdid = replyId;
  r.ack_event.Reset();
  return SendPacket(packet, length);
}

}  // namespace

std::uint32_t WqSendCommand(const WqTraits& t, std::uint8_t* packet, std::uint32_t length, int index,
                            std::uint16_t replyId) {
  PortRecord& r = Core().ports[static_cast<std::size_t>(index)];
  if (t.transport->tracksReady && replyId == wire::ReplyId(wire::cmd::kStartTx)) r.cmd_done = 0;
  if (!SendArmed(packet, length, index, replyId)) return 0;
  if (WaitPortAck(index, t.transport->ackWait->Ms())) {
    if (t.transport->tracksReady) r.cmd_done = 1;
    return 1;
  }
  RequeryRecord& state = RequeryOf(t);
  if (state.no_requery != 0) return 0;
  // Each re-query stores the same address and command again.
  const auto again = [&] { return RequeryLastCommand(t, state.chassis, state.slot, state.port, state.last_cmd); };
  if (again() != 0) return 1;
  if (again() == 0) return 0;
  // Kept from the design: one more wait after a confirmed second re-query; it decides nothing.
  WaitPortAck(index, t.transport->ackWait->Ms());
  return 1;
}

std::uint32_t RequeryLastCommand(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                 std::uint16_t command) {
  RequeryRecord& state = RequeryOf(t);
  // Closes the permission for the family. WqSendCommand has tested it by then, so its second
  // attempt still runs.
  state.no_requery = 1;
  if (IsAborted()) return 0;
  std::array<std::uint8_t, wire::kMinSendSize> packet;
  const FamilyHeader h = BuildFamilyHeader(packet, t.header, command, wire::kRequerySubcmd, chassis, slot, port);
  if (!h) return 0;
  wire::PutU32BE(packet.data() + wire::kHeaderSize, state.seq);
  // Waits for the reply id of the original command, not one of its own.
  if (!SendArmed(packet.data(), wire::kMinSendSize, h.index, wire::ReplyId(command))) return 0;
  if (!WaitPortAck(h.index, t.transport->requeryAckWait->Ms())) return 0;
  SleepUnlessAborted(timing::kWqRequeryAnswerPause.Ms());
  return state.requery_answer != 0 ? 1 : 0;
}

}  // namespace qo::api::wq
