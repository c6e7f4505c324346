/*
 * Builds one command packet for a module port, sends it and waits for the port's acknowledgement.
 * The KdCommand constructor writes the header by the family's rules and keeps the port index; the
 * caller checks Ready(), fills the payload and calls Send. Send picks one of two paths by the
 * row's frame: a single try without the lock, or up to three under it. Sender and wait meet in the
 * port's record in Core(), which must be armed with the expected reply id before the packet
 * leaves.
 */
#include "kd_frame.h"

#include <algorithm>
#include <iterator>

#include "api_log.h"
#include "core_state.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/protocol.h"
#include "sends_and_waits.h"
#include "timing.h"

namespace qo::api::kd {

namespace wire = qo::wire;

namespace {

constexpr int kTries = 3;
constexpr std::uint16_t kLockExemptCommands[] = {wire::cmd::kLinkStatus, wire::cmd::kBoardStatus,
                                                 wire::cmd::kEepromRead};

// kDownload drops both the card type comparison and the exempt list, so under that rule even a
// link status command needs the reservation. Error entries follow the row's frame, not the rule.
FamilyHeaderRules RulesOf(const KdTraits& row, PortRule rule) {
  FamilyHeaderRules rules;
  rules.cardCheck = rule == PortRule::kFamily ? CardTypeCheck::kEqual : CardTypeCheck::kNone;
  rules.cardType = row.cardType;
  rules.headerCard = HeaderCardType::kFamily;
  rules.lockExempt = rule == PortRule::kFamily ? &IsLockExempt : nullptr;
  rules.errorEntries = row.frame == KdFrame::kThreeTries;
  return rules;
}

bool IsStartTx(std::uint16_t reply) { return reply == wire::ReplyId(wire::cmd::kStartTx); }

// Arms the port for the reply; a start of transmission also forgets an earlier end.
void Arm(PortRecord& r, std::uint16_t reply) {
  // Arming comes before the send because the reply may arrive before the wait begins; a reset
  // after the send could wipe out that acknowledgement.
  r.ackcmdid = reply;
  r.ack_event.Reset();
  if (IsStartTx(reply)) {
    r.txend = 0;
    r.txend_event.Reset();
  }
}

bool SendOnce(std::uint8_t* packet, std::uint32_t length, int index, std::uint16_t reply) {
  Arm(Core().ports[static_cast<std::size_t>(index)], reply);
  if (!SendPacket(packet, length)) return false;
  return WaitPortAck(index, timing::kKdAckWait.Ms());
}

bool SendWithTries(const KdTraits& row, std::uint8_t* packet, std::uint32_t length, int index, std::uint16_t command,
                   std::uint16_t reply) {
  ApiLock lock;
  ApiLog& log = ApiLog::Instance();
  PortRecord& r = Core().ports[static_cast<std::size_t>(index)];
  r.cmd_sent = 1;
  // Only a start of transmission clears cmd_done up front; other commands leave the earlier value
  // standing until the end of the call.
  if (IsStartTx(reply)) r.cmd_done = 0;
  Arm(r, reply);
  bool acknowledged = false;
  // A port that stays silent costs three full acknowledgement waits, all with the API lock held.
  // An abort ends the loop before the next try.
  for (int attempt = 0; attempt < kTries && !acknowledged && !IsAborted(); ++attempt) {
    r.ackcmdid = reply;
    if (!SendPacket(packet, length)) {
      log.AppendDebugErr(row.cardType, command, kSendPacketError);
      // A failed send uses up a try and skips the wait, since no reply can be expected.
      continue;
    }
    switch (WaitPortAckResult(index, timing::kKdAckWait.Ms())) {
      case AckWait::kAcknowledged:
        acknowledged = true;
        break;
      case AckWait::kTimedOut:
        // A timeout is logged under the reply id, a failed send under the command id, so the two
        // entries for one command carry different numbers.
        log.AppendDebugErr(row.cardType, reply, kNoAckError);
        break;
      case AckWait::kAborted:
        break;
    }
  }
  // Set after failure and abort too: it means the call has finished, not that the port
  // acknowledged.
  r.cmd_done = 1;
  return acknowledged;
}

}  // namespace

bool IsLockExempt(std::uint16_t command) {
  return std::find(std::begin(kLockExemptCommands), std::end(kLockExemptCommands), command) !=
         std::end(kLockExemptCommands);
}

KdCommand::KdCommand(const KdTraits& row, std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                     std::uint8_t slot, std::uint8_t port, PortRule rule)
    : row_(row), command_(command) {
  // index_ keeps its initial -1 here, which is what makes Ready() false.
  if (IsAborted()) return;
  index_ = BuildFamilyHeader(buffer_, RulesOf(row, rule), command, subcommand, chassis, slot, port).index;
}

std::uint32_t KdCommand::Send(std::uint32_t length) {
  if (!Ready()) return 0;
  // AwaitOn changes only which port record is armed and watched; the packet bytes stay as built.
  const int index = awaitIndex_ >= 0 ? awaitIndex_ : index_;
  const std::uint16_t reply = wire::ReplyId(command_);
  const bool acknowledged = row_.frame == KdFrame::kOneTry
                                ? SendOnce(buffer_.data(), length, index, reply)
                                : SendWithTries(row_, buffer_.data(), length, index, command_, reply);
  return acknowledged ? 1 : 0;
}

std::uint32_t SendBare(const KdTraits& row, std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                       std::uint8_t slot, std::uint8_t port, std::uint32_t length, int mark) {
  return SendNumber(row, command, subcommand, chassis, slot, port, 0, 0, length, mark);
}

std::uint32_t SendNumber(const KdTraits& row, std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                         std::uint8_t slot, std::uint8_t port, std::uint32_t value, std::size_t width,
                         std::uint32_t length, int mark) {
  KdCommand k(row, command, subcommand, chassis, slot, port);
  if (!k.Ready()) return 0;
  std::uint8_t* p = k.Packet();
  // A width of 0 matches neither branch, which is how SendBare sends no number. With width 2 only
  // the low half goes out: 0x12345678 is sent as 56 78.
  if (width == 4) wire::PutU32BE(p + 24, value);
  if (width == 2) wire::PutU16BE(p + 24, static_cast<std::uint16_t>(value));
  if (mark >= 0) PutMark(p, static_cast<std::size_t>(mark));
  return k.Send(length);
}

std::uint32_t SendRecord(const KdTraits& row, std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                         std::uint8_t slot, std::uint8_t port, const void* record, std::span<const FieldCopy> layout,
                         std::uint32_t length) {
  KdCommand k(row, command, subcommand, chassis, slot, port);
  if (!k.Ready()) return 0;
  EncodeFields(record, layout, k.Packet());
  return k.Send(length);
}

}  // namespace qo::api::kd
