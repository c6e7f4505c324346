/*
 * Sends one packet to a whole group of ports and waits until the ports taking part have
 * acknowledged it. Membership is not kept as a list: it is found by scanning the port table for
 * present records with the key. A command first tests the group and writes its header, then arms
 * the acknowledgement events of the chosen ports and sends while holding the API mutex. Group
 * setup shares the arming and the retry loop, but writes the key into the port records itself.
 */
#include "group_framing.h"

#include <vector>

#include "core_state.h"
#include "packet_encoder.h"
#include "qo/wire/group_setup.h"
#include "qoapi.h"
#include "timing.h"

namespace qo::api {

namespace wire = qo::wire;

namespace {

// The presence test keeps a port out of the group even if its record still carries the key.
bool IsMember(const PortRecord& r, std::uint8_t key) { return r.present != 0 && r.group_key == key; }

bool TakesPart(const PortRecord& r, std::uint8_t key, GroupMembers members) {
  return IsMember(r, key) && (members == GroupMembers::kEvery || r.lock_state == kLockedByMe);
}

// With three present members of which two are held, kHeldMember and kAnyMember pass and
// kEveryMemberHeld fails. An empty group fails all three rules; the last one tests present > 0
// because 0 == 0 would otherwise pass.
bool PassesRule(std::uint8_t key, GroupHeaderRule rule) {
  std::size_t present = 0, held = 0;
  for (std::size_t i = 0; i < PortTable::kCapacity; ++i) {
    const PortRecord& r = Core().ports[i];
    if (!IsMember(r, key)) continue;
    ++present;
    if (r.lock_state == kLockedByMe) ++held;
  }
  switch (rule) {
    case GroupHeaderRule::kHeldMember:
      return held > 0;
    case GroupHeaderRule::kAnyMember:
      return present > 0;
    case GroupHeaderRule::kEveryMemberHeld:
      return present > 0 && held == present;
  }
  return false;
}

struct ArmedPorts {
  std::vector<qo::platform::Event*> events;
  std::vector<QO_SYS_SIMPLE_TYPE_T> addresses;

  // The event is reset before the packet leaves, so an earlier acknowledgement cannot end the new
  // wait. The stored pointers lead into the port table.
  void Arm(PortRecord& r, std::uint16_t ackId) {
    r.ack_event.Reset();
    r.ackcmdid = ackId;
    events.push_back(&r.ack_event);
    addresses.push_back({r.chassis, r.slot, r.port});
  }
};

// The caller holds the API mutex.
bool SendWithTries(GroupBuffer& buffer, std::uint32_t length, const ArmedPorts& armed) {
  ClearAckFlags(armed.addresses);
  for (int attempt = 0; attempt < kGroupSendTries; ++attempt) {
    // A failed send uses up a try without waiting. The second try sends the same buffer again,
    // with no new header built.
    if (SendPacket(buffer.data(), length) && WaitPortEvents(armed.events, timing::kGroupAckWait.Ms(), true))
      return true;
  }
  return false;
}

}  // namespace

void WriteGroupHeader(GroupBuffer& buffer, std::uint16_t command, std::uint16_t subcommand, std::uint8_t key) {
  WriteCommandHeader(buffer, command, subcommand, 0, wire::kSystemChassis, wire::kSystemSlot, wire::kSystemPort);
  buffer[wire::offset::kGroupKey] = key;
}

bool BuildGroupHeader(GroupBuffer& buffer, std::uint16_t command, std::uint16_t subcommand, std::uint8_t key,
                      GroupHeaderRule rule) {
  if (key == wire::kInvalidGroupKey || !PassesRule(key, rule)) return false;
  WriteGroupHeader(buffer, command, subcommand, key);
  return true;
}

bool SendGroupAndWait(GroupBuffer& buffer, std::uint32_t length, std::uint8_t key, std::uint16_t ackId,
                      GroupMembers members) {
  ApiLock lock;
  ArmedPorts armed;
  for (std::size_t i = 0; i < PortTable::kCapacity; ++i) {
    PortRecord& r = Core().ports[i];
    // The ports are chosen from the table as it is now, not as it was when the header rule was
    // tested.
    if (TakesPart(r, key, members)) armed.Arm(r, ackId);
  }
  return SendWithTries(buffer, length, armed);
}

void ResetGroupTxEndEvents(std::uint8_t key) {
  for (std::size_t i = 0; i < PortTable::kCapacity; ++i) {
    PortRecord& r = Core().ports[i];
    if (TakesPart(r, key, GroupMembers::kHeld)) r.txend_event.Reset();
  }
}

bool SetupGroup(std::uint32_t chassis, const wire::SlotPortMask& mask, std::uint8_t key) {
  ApiLock lock;
  // A selection that names no port could never be acknowledged.
  if (mask.Empty()) return false;
  const auto chassisNumber = static_cast<std::uint16_t>(chassis);
  std::vector<int> indexes;
  bool missing = false;
  mask.ForEach([&](std::uint8_t slot, std::uint8_t port) {
    const int index = Core().ports.FindPortIndex(chassisNumber, slot, port);
    // The negative index is stored too, but the function returns before the list is used to reach
    // the table.
    if (index < 0) missing = true;
    indexes.push_back(index);
  });
  // Every port is checked before any takes the key: the server must know every key we keep.
  if (missing) return false;
  ArmedPorts armed;
  for (const int index : indexes) {
    PortRecord& r = Core().ports[static_cast<std::size_t>(index)];
    r.group_key = key;
    armed.Arm(r, wire::ReplyId(wire::kGroupSetupCommand));
  }
  GroupBuffer buffer;
  // The header's own key byte is written as 0; the new key travels in the payload at its separate
  // offset.
  WriteGroupHeader(buffer, wire::kGroupSetupCommand, 0, 0);
  wire::EncodePortSelection(wire::PortSelection{chassis, mask}, buffer.data());
  buffer[wire::kGroupSetupKeyOffset] = key;
  return SendWithTries(buffer, wire::kGroupSetupLength, armed);
}

}  // namespace qo::api

extern "C" {

QOAPI_EXPORT uint32_t Qo_SetupGroup(uint32_t chassis, uint32_t word0, uint32_t word1, uint32_t word2, uint32_t word3,
                                    uint8_t key) {
  qo::wire::SlotPortMask mask;
  mask.words = {word0, word1, word2, word3};
  return qo::api::SetupGroup(chassis, mask, key) ? 1 : 0;
}

QOAPI_EXPORT uint32_t Qo_CheckTxEnd(uint8_t key, uint32_t seconds) {
  return qo::api::WaitGroupTxEnd(key, qo::api::SecondsToMs(seconds)) ? 1 : 0;
}

}
