#pragma once
// Port groups: the group key of every port record, the header of group commands, the two
// group senders and the common shape of a group operation.
#include <array>
#include <cstdint>
#include <optional>

#include "qo/wire/protocol.h"
#include "qo/wire/slot_port_mask.h"
#include "sends_and_waits.h"

namespace qo::api {

// Every group packet is built in one zeroed buffer of this size.
inline constexpr std::size_t kGroupBufferSize = 1538;
using GroupBuffer = std::array<std::uint8_t, kGroupBufferSize>;

inline constexpr int kGroupSendTries = 2;

// Which members a header needs before it is written.
enum class GroupHeaderRule : std::uint8_t {
  kHeldMember,       // at least one present member reserved by this client
  kAnyMember,        // at least one present member, whatever its reservation
  kEveryMemberHeld,  // at least one present member, and every present member reserved by this client
};

// Which members take part in the wait for acknowledgements.
enum class GroupMembers : std::uint8_t {
  kHeld,   // present members reserved by this client
  kEvery,  // every present member
};

// Writes the group header (card type 0, the key at byte 19, the system address) with the next
// sequence number into the zeroed buffer. False, with the buffer untouched and no sequence
// number used, for key 0xFF or a group that fails the rule.
bool BuildGroupHeader(GroupBuffer& buffer, std::uint16_t command, std::uint16_t subcommand, std::uint8_t key,
                      GroupHeaderRule rule);
// The header without any test.
void WriteGroupHeader(GroupBuffer& buffer, std::uint16_t command, std::uint16_t subcommand, std::uint8_t key);

// Arms the taking-part members with the acknowledgement id, then sends with up to two tries,
// each waiting until every member acknowledged (ending on the abort event). Holds the API
// mutex throughout. No member: both tries fail at once.
bool SendGroupAndWait(GroupBuffer& buffer, std::uint32_t length, std::uint8_t key, std::uint16_t ackId,
                      GroupMembers members);

// Resets the end-of-transmission event of every present member this client holds.
void ResetGroupTxEndEvents(std::uint8_t key);

// Gives the selected ports of one chassis the key and tells the server. Every selected port
// must be in the port table: otherwise no key changes and nothing is sent.
bool SetupGroup(std::uint32_t chassis, const qo::wire::SlotPortMask& mask, std::uint8_t key);

struct GroupFrame {
  std::uint16_t command;
  std::uint16_t subcommand;
  GroupHeaderRule rule;
  GroupMembers members;
};

// The shape of every group operation: abort test, header, payload, send and wait. `fill`
// writes the payload and returns the length to send, or nothing to refuse the call (the
// header has then taken its sequence number).
template <typename Fill>
std::uint32_t RunGroupCommand(const GroupFrame& frame, std::uint8_t key, Fill fill) {
  if (IsAborted()) return 0;
  GroupBuffer buffer;
  if (!BuildGroupHeader(buffer, frame.command, frame.subcommand, key, frame.rule)) return 0;
  const std::optional<std::uint32_t> length = fill(buffer.data());
  if (!length) return 0;
  return SendGroupAndWait(buffer, *length, key, qo::wire::ReplyId(frame.command), frame.members) ? 1 : 0;
}

}  // namespace qo::api
