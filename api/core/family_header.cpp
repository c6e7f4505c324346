/*
 * Decides whether a command may go to a port and, if so, writes its header. BuildFamilyHeader runs
 * CheckFamilyPort first and touches neither the buffer nor the family's re-query record until the
 * port has passed the lookup, the card-type test and the lock test, in that order. The index
 * returned refers to the core's port table.
 */
#include "family_header.h"

#include "api_log.h"
#include "core_state.h"
#include "packet_encoder.h"
#include "qo/wire/protocol.h"
#include "requery.h"

namespace qo::api {

FamilyHeader CheckFamilyPort(const FamilyHeaderRules& rules, std::uint16_t command, std::uint16_t chassis,
                             std::uint8_t slot, std::uint8_t port) {
  const int index = Core().ports.FindPortIndex(chassis, slot, port);
  if (index < 0) return {-1, HeaderRefusal::kNoPort};
  const PortRecord& r = Core().ports[static_cast<std::size_t>(index)];
  if (rules.cardCheck == CardTypeCheck::kEqual && r.card_type != rules.cardType) {
    if (rules.errorEntries) ApiLog::Instance().AppendDebugErr(rules.cardType, command, kCardTypeError);
    return {-1, HeaderRefusal::kCardType};
  }
  // The exemption is asked per command, so one family can send some commands on unlocked ports and
  // still refuse others.
  const bool exempt = rules.lockExempt != nullptr && rules.lockExempt(command);
  if (!exempt && r.lock_state != kLockedByMe) {
    if (rules.errorEntries) ApiLog::Instance().AppendDebugErr(rules.cardType, command, kNoLockError);
    return {-1, HeaderRefusal::kNotLocked};
  }
  return {index, HeaderRefusal::kNone};
}

FamilyHeader BuildFamilyHeader(std::span<std::uint8_t> buffer, const FamilyHeaderRules& rules, std::uint16_t command,
                               std::uint16_t subcommand, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  const FamilyHeader h = CheckFamilyPort(rules, command, chassis, slot, port);
  if (!h) return h;
  const std::uint16_t cardType = rules.headerCard == HeaderCardType::kPort
                                     ? Core().ports[static_cast<std::size_t>(h.index)].card_type.load()
                                     : rules.cardType;
  RequeryRecord* requery = rules.requery != nullptr ? &rules.requery() : nullptr;
  // This has to run before WriteCommandHeader takes a number: if the next one is 8, the re-query
  // asks about 7.
  if (requery != nullptr && subcommand == qo::wire::kRequerySubcmd) requery->seq = Core().sequence.Peek() - 1;
  WriteCommandHeader(buffer, command, subcommand, cardType, chassis, slot, port);
  // Clearing the answer here keeps an earlier reply from passing for the reply to this command.
  if (requery != nullptr) {
    requery->chassis = chassis;
    requery->slot = slot;
    requery->port = port;
    requery->last_cmd = command;
    requery->requery_answer = 0;
  }
  return h;
}

}  // namespace qo::api
