// The load-module group tester: its own header builder and sender (one packet, then the
// members' acknowledgement flags), and the load modules' 0xBx packets.
#include <vector>

#include "core_state.h"
#include "group_framing.h"
#include "jc_operations.h"
#include "poe_forms.h"
#include "qo/wire/group_setup.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/protocol.h"
#include "sends_and_waits.h"
#include "timing.h"

namespace qo::api::poe::jc {

namespace wire = qo::wire;

namespace {

// Sends one load-module packet to a whole port group and succeeds when every held member has
// acknowledged it. The public operations choose a command, a sub-command and a payload writer and
// hand them to Run, which builds the header, lets the writer add the payload and passes the packet
// on to be sent and awaited. The shared state is the port table: it says who is a member, and its
// records are armed before the send.
constexpr std::uint16_t kConfigure = 0xB1;
constexpr std::uint16_t kTestStart = 0xB2;
constexpr std::size_t kLargeGroup = 33;  // from this many ports on, the longer wait

// The one membership test for both the header check and the wait, so the two apply the same rule:
// present, locked by this client, and in this group.
bool IsHeldMember(const PortRecord& r, U8 key) {
  return r.present != 0 && r.lock_state == kLockedByMe && r.group_key == key;
}

template <typename Fill>
U32 Run(std::uint16_t command, std::uint16_t subcommand, U8 key, Fill&& fill) {
  // The order matters: the header builder zeroes the buffer, so the payload must be written after
  // it. The writer returns the total packet length, not the payload's.
  if (IsAborted()) return 0;
  GroupBuffer buffer;
  if (BuildPoEGroupHeader(buffer, command, subcommand, key) == 0) return 0;
  const std::uint32_t length = fill(buffer.data());
  return SendPoEGroupAndWait(buffer.data(), length, key, wire::ReplyId(command));
}

U32 TestStart(std::uint16_t test, U8 key, U32 word) {
  return Run(kTestStart, test, key, [&](std::uint8_t* packet) { return PutTestWord(packet, word); });
}

}  // namespace

U32 BuildPoEGroupHeader(GroupBuffer& buffer, std::uint16_t command, std::uint16_t subcommand, U8 key) {
  if (key == wire::kInvalidGroupKey) return 0;
  bool anyMember = false;
  // The scan stops at the first held member, since one is enough to justify sending.
  for (std::size_t i = 0; i < PortTable::kCapacity && !anyMember; ++i) anyMember = IsHeldMember(Core().ports[i], key);
  if (!anyMember) return 0;
  buffer.fill(0);
  WriteGroupHeader(buffer, command, subcommand, key);
  return 1;
}

U32 SendPoEGroupAndWait(std::uint8_t* packet, std::uint32_t length, U8 key, std::uint16_t replyId) {
  std::vector<QO_SYS_SIMPLE_TYPE_T> members;
  for (std::size_t i = 0; i < PortTable::kCapacity; ++i) {
    PortRecord& r = Core().ports[i];
    if (!IsHeldMember(r, key)) continue;
    // Each record gets the expected reply id before the packet leaves, so that even a very quick
    // answer finds its port armed.
    r.ack_event.Reset();
    r.ackcmdid = replyId;
    members.push_back({r.chassis, r.slot, r.port});
  }
  // Must come before the send; cleared afterwards, the flag of a member that had already answered
  // would be lost and the poll would time out.
  ClearAckFlags(members);
  if (!SendPacket(packet, length)) return 0;
  // 32 members still get the ordinary wait, 33 the large-group one.
  const auto& wait = members.size() >= kLargeGroup ? timing::kJcLargeGroupAckWait : timing::kJcAckWait;
  return PollAckFlags(members, wait.Ms()) ? 1 : 0;
}

U32 SetConfiguration(U8 key, const VzPoE_CONFIGURATION_T& r) {
  return Run(kConfigure, kGeneralConfiguration, key, [&](std::uint8_t* p) { return PutConfiguration(p, r); });
}
U32 SetNormalSampleTestCfg(U8 key, const VzPoE_NORMALSAMPLETESTCFG_T& r) {
  return Run(kConfigure, kNormalSampleTest, key, [&](std::uint8_t* p) { return PutNormalSample(p, r); });
}
U32 SetConnectTestCfg(U8 key, const VzPoE_CONNECTTESTCFG_T& r) {
  // No PoeTraits row takes part in a group command, so default form rules stand in for the ones
  // the single-port version derives from its row.
  return Run(kConfigure, kConnectTest, key, [&](std::uint8_t* p) { return PutConnect(p, r, {}); });
}
U32 SetDisconnectTestCfg(U8 key, const VzPoE_DISCONNECTTESTCFG_T& r) {
  return Run(kConfigure, kDisconnectTest, key, [&](std::uint8_t* p) { return PutDisconnect(p, r); });
}
U32 SetOverLoadTestCfg(U8 key, const VzPoE_OVERLOADTESTCFG_T& r) {
  // Default form rules here too, as for the connect test.
  return Run(kConfigure, kOverLoadTest, key, [&](std::uint8_t* p) { return PutOverLoad(p, r, {}); });
}
U32 SetShortCircuitTestCfg(U8 key, const VzPoE_SHORTCIRCUITTESTCFG_T& r) {
  return Run(kConfigure, kShortCircuitTest, key, [&](std::uint8_t* p) { return PutShortCircuit(p, r); });
}
U32 SetDynamicLoadingTestCfg(U8 key, const VzPoE_DYNAMICLOADINGTESTCFG_T& r) {
  return Run(kConfigure, kDynamicLoadingTest, key, [&](std::uint8_t* p) { return PutDynamicLoading(p, r); });
}

U32 StartNormalSampleTest(U8 key, U32 word) { return TestStart(kNormalSampleTest, key, word); }
U32 StartConnectTest(U8 key, U32 word) { return TestStart(kConnectTest, key, word); }
U32 StartDisconnectTest(U8 key, U32 word) { return TestStart(kDisconnectTest, key, word); }
U32 StartOverLoadTest(U8 key, U32 word) { return TestStart(kOverLoadTest, key, word); }
U32 StartShortCircuitTest(U8 key, U32 word) { return TestStart(kShortCircuitTest, key, word); }
U32 StartDynamicLoadingTest(U8 key, U32 word) { return TestStart(kDynamicLoadingTest, key, word); }

U32 StartLoading(U8 key) {
  // Start and stop share the command and sub-command 0; the flag given to PutLoading is the
  // difference.
  return Run(kLoadingCommand, 0, key, [](std::uint8_t* p) { return PutLoading(p, true); });
}
U32 StopLoading(U8 key) {
  return Run(kLoadingCommand, 0, key, [](std::uint8_t* p) { return PutLoading(p, false); });
}
// Sub-command 0 and 30 bytes: the end marker at 24, zeros after it.
U32 GetCalibrateReport(U8 key) {
  // The 4 extra bytes need no writing, because BuildPoEGroupHeader has already zeroed the buffer:
  // 26 + 4 = 30.
  return Run(kCalibrateReportCommand, 0, key, [](std::uint8_t* p) { return PutMarkerOnly(p) + 4; });
}
U32 EEPROMRead(U8 key, const VzPoE_EEPROMREAD_T& r) {
  return Run(wire::cmd::kEepromRead, 0, key, [&](std::uint8_t* p) { return PutEepromRead(p, r); });
}
U32 EEPROMWrite(U8 key, const VzPoE_EEPROMWRITE_T& r) {
  return Run(wire::cmd::kEepromWrite, 0, key, [&](std::uint8_t* p) { return PutEepromWrite(p, r); });
}

}  // namespace qo::api::poe::jc
