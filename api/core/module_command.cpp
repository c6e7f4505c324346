/*
 * Frames a module command and sends it until it is acknowledged, the tries run out or the abort is
 * set. A caller first builds the header, which finds the port, checks its lock and yields the
 * port's index, then writes its payload into the same buffer and passes both to SendModuleCommand.
 * The send and the wait for the reply meet in the port's record: the expected reply id and the
 * event are set up there before the packet goes out.
 */
#include "module_command.h"

#include <algorithm>
#include <cstdio>

#include "api_log.h"
#include "core_state.h"
#include "packet_encoder.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/protocol.h"
#include "sends_and_waits.h"
#include "timing.h"

namespace qo::api {

namespace wire = qo::wire;

namespace {

// Only commands that read go to ports held by others or by nobody.
constexpr std::uint16_t kLockExemptCommands[] = {wire::cmd::kLinkStatus, wire::cmd::kBoardStatus,
                                                 wire::cmd::kEepromRead};

// Trace lines read their fields back from the packet.
enum class TraceLine { kSend, kResend, kSendFailed, kAcknowledged, kFailed };

// The fields come from the encoded header, so a line shows what is in the buffer. `number` is used
// by the send, resend and send-failed lines and ignored by the other two; snprintf cuts a line
// that would not fit.
std::string Trace(TraceLine kind, const std::uint8_t* packet, int number) {
  const wire::PacketHeader h = wire::DecodeHeader(packet);
  const unsigned c = h.chassis, sl = h.slot, p = h.port, cmd = h.cmd, sub = h.subcmd;
  char line[160];
  switch (kind) {
    case TraceLine::kSend:
      std::snprintf(line, sizeof line, "(%u,%u,%u) Tx cmd=0x%04X seq=%u resend_times=%d", c, sl, p, cmd, h.seq, number);
      break;
    case TraceLine::kResend:
      std::snprintf(line, sizeof line, "(%u,%u,%u) RESEND   cmd=0x%04X subcmd=0x%04X seq=%u resend_times=%d", c, sl, p,
                    cmd, sub, h.seq, number);
      break;
    case TraceLine::kSendFailed:
      std::snprintf(line, sizeof line, "(%u,%u,%u) Qo_SYS_TxPkt FAIL!,cmd=0x%04X subcmd=0x%04X seq=%u times=%d", c, sl,
                    p, cmd, sub, h.seq, number);
      break;
    case TraceLine::kAcknowledged:
      std::snprintf(line, sizeof line, "(%u,%u,%u) Cmd OK cmd=0x%04X subcmd=0x%04X seq=%u", c, sl, p, cmd, sub, h.seq);
      break;
    case TraceLine::kFailed:
      std::snprintf(line, sizeof line, "(%u,%u,%u) Cmd FAIL cmd=0x%04X subcmd=0x%04X seq=%u", c, sl, p, cmd, sub, h.seq);
      break;
  }
  return line;
}

void WriteHeader(ModuleCommandBuffer& buffer, std::uint16_t command, std::uint16_t subcommand, const PortRecord& r,
                 std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  WriteCommandHeader(buffer, command, subcommand, r.card_type, chassis, slot, port);
}

// Both checks come before WriteHeader, since that is where the sequence number is taken: a refused
// command leaves no gap in the numbering and does not touch the buffer.
int BuildCheckedHeader(ModuleCommandBuffer& buffer, std::uint16_t command, std::uint16_t subcommand,
                       std::uint16_t chassis, std::uint8_t slot, std::uint8_t port, bool reportMissingPort) {
  const int index = Core().ports.FindPortIndex(chassis, slot, port);
  if (index < 0) {
    // Without a record there is no card type to report, so the entry carries 0.
    if (reportMissingPort) ApiLog::Instance().AppendDebugErr(0, command, kCardTypeError);
    return -1;
  }
  const PortRecord& r = Core().ports[static_cast<std::size_t>(index)];
  if (!IsLockExempt(command) && r.lock_state != kLockedByMe) {
    ApiLog::Instance().AppendDebugErr(r.card_type, command, kNoLockError);
    return -1;
  }
  WriteHeader(buffer, command, subcommand, r, chassis, slot, port);
  return index;
}

}  // namespace

bool IsLockExempt(std::uint16_t command) {
  return std::find(std::begin(kLockExemptCommands), std::end(kLockExemptCommands), command) !=
         std::end(kLockExemptCommands);
}

int BuildModuleHeader(ModuleCommandBuffer& buffer, std::uint16_t command, std::uint16_t subcommand,
                      std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  return BuildCheckedHeader(buffer, command, subcommand, chassis, slot, port, true);
}

int BuildDownloadHeader(ModuleCommandBuffer& buffer, std::uint16_t command, std::uint16_t subcommand,
                        std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  return BuildCheckedHeader(buffer, command, subcommand, chassis, slot, port, false);
}

bool SendModuleCommand(ModuleCommandBuffer& buffer, std::uint32_t length, int index, std::uint16_t replyId) {
  // Held through all tries and their waits, so a second command sent through here starts only
  // after this one has finished.
  ApiLock lock;
  ApiLog& log = ApiLog::Instance();
  PortRecord& r = Core().ports[static_cast<std::size_t>(index)];
  // Taking the reply flag off gives back the command's own id. A failed send is logged under that
  // id, a missing acknowledgement under the reply id.
  const std::uint16_t command = static_cast<std::uint16_t>(replyId & ~wire::kReplyFlag);
  // The length is known only once the payload is written, so it goes into the finished header
  // here. All tries send this one buffer, and no new sequence number is taken between them.
  wire::PutU16BE(buffer.data() + wire::offset::kLength, static_cast<std::uint16_t>(length));
  r.ackcmdid = replyId;
  r.cmd_sent = 1;
  // A transmit start clears both marks before its first send, so values left from an earlier run
  // are not read as the end of this one.
  if (replyId == wire::ReplyId(wire::cmd::kStartTx)) {
    r.cmd_done = 0;
    r.txend = 0;
  }
  // Reset before the first send: done afterwards, it could wipe out a reply that had already
  // arrived.
  r.ack_event.Reset();
  bool acknowledged = false;
  for (int attempt = 0; attempt < kModuleSendTries && !acknowledged && !IsAborted(); ++attempt) {
    r.ackcmdid = replyId;
    if (attempt > 0 && log.TxLogOn()) log.AppendTxLog(Trace(TraceLine::kResend, buffer.data(), attempt));
    if (log.ApiLogOn()) log.AppendApiLog(Trace(TraceLine::kSend, buffer.data(), attempt));
    if (!SendPacket(buffer.data(), length)) {
      log.AppendDebugErr(r.card_type, command, kSendPacketError);
      if (log.TxLogOn()) log.AppendTxLog(Trace(TraceLine::kSendFailed, buffer.data(), attempt + 1));
      // A failed send uses up a try and goes to the next one without waiting, as no reply can be
      // expected.
      continue;
    }
    switch (WaitPortAckResult(index, timing::kModuleAckWait.Ms())) {
      case AckWait::kAcknowledged:
        acknowledged = true;
        if (log.TxLogOn()) log.AppendTxLog(Trace(TraceLine::kAcknowledged, buffer.data(), 0));
        break;
      case AckWait::kTimedOut:
        log.AppendDebugErr(r.card_type, replyId, kNoAckError);
        break;
      // An aborted wait adds no error entry; the loop condition looks at the abort again before
      // another try.
      case AckWait::kAborted:
        break;
    }
  }
  if (!acknowledged && log.TxLogOn()) log.AppendTxLog(Trace(TraceLine::kFailed, buffer.data(), 0));
  // Set on failure as well, so it says that the tries are over, not that the command succeeded.
  // The return value tells the two apart.
  r.cmd_done = 1;
  return acknowledged;
}

}  // namespace qo::api
