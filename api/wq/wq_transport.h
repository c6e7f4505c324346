#pragma once
// The Wq transport: the steps every sending operation runs (permission, abort test, header,
// payload, send), the send with its acknowledgement wait, and the re-queries that follow a
// lost acknowledgement where the family's permission allows them. No API mutex: one command
// may be outstanding per family and per port, and the caller keeps to that.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core_state.h"
#include "family_header.h"
#include "qo/wire/protocol.h"
#include "sends_and_waits.h"
#include "wq_traits.h"

namespace qo::api::wq {

// Every operation builds its packet in one buffer of the protocol's largest Wq packet.
inline constexpr std::size_t kPacketBufferSize = 15208;
using PacketBuffer = std::array<std::uint8_t, kPacketBufferSize>;

inline RequeryRecord& RequeryOf(const WqTraits& t) { return t.header.requery(); }

// Sends the built packet and waits for the reply id on the port. After a lost
// acknowledgement, when the family allows it, asks the module about the command (a second
// time if the first re-query fails, then waits once more): 1 when the acknowledgement came
// or a re-query confirmed the command, else 0.
std::uint32_t WqSendCommand(const WqTraits& t, std::uint8_t* packet, std::uint32_t length, int index,
                            std::uint16_t replyId);
// One re-query of the family's last command: 1 when acknowledged and answered non-zero.
std::uint32_t RequeryLastCommand(const WqTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                 std::uint16_t command);

// `fill` writes the payload and returns the length to send, or 0 to refuse the arguments
// (the sequence number is spent by then).
template <typename Fill>
std::uint32_t RunCommand(const WqTraits& t, std::uint8_t noRequery, std::uint16_t command, std::uint16_t subcommand,
                         std::uint16_t chassis, std::uint8_t slot, std::uint8_t port, Fill fill) {
  RequeryOf(t).no_requery = noRequery;
  if (IsAborted()) return 0;
  PacketBuffer packet;
  const FamilyHeader h = BuildFamilyHeader(packet, t.header, command, subcommand, chassis, slot, port);
  if (!h) return 0;
  const std::uint32_t length = fill(packet.data(), Core().ports[static_cast<std::size_t>(h.index)]);
  if (length == 0) return 0;
  return WqSendCommand(t, packet.data(), length, h.index, qo::wire::ReplyId(command));
}

}  // namespace qo::api::wq
