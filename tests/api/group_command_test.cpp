// Group commands against a loopback peer that acknowledges a group command from every
// member. Expected bytes are written out from the packet layouts by hand; the tables under
// test never produce them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "api_log.h"
#include "message_log.h"
#include "command_peer.h"
#include "core_state.h"
#include "expected_packet.h"
#include "peer_test.h"
#include "qo/platform/timing.h"
#include "qo/wire/group_setup.h"
#include "qoapi.h"

namespace qo::api {
namespace {

namespace wire = qo::wire;

using qo::test::ByteOf;
using qo::test::Bytes;
using qo::test::Copied;
using qo::test::Expected;
using qo::test::Hi;
using qo::test::Lo;
using qo::test::Patterned;
using qo::test::Swapped;

// The keys tell the three kinds of group apart: every member held, some held, none held. SetUp
// gives out 5 and 9; key 6 exists only in the test that sets it up, because a port carries one key
// at a time and joining group 6 takes it out of its earlier group.
constexpr std::uint8_t kKey = 5;       // ports (1, 2, 1) and (1, 2, 2), both held
constexpr std::uint8_t kMixedKey = 6;  // (1, 2, 1) held and (1, 2, 3) held by another client
constexpr std::uint8_t kForeignKey = 9;  // (1, 2, 3) only

// A group packet: card type 0, the key at byte 19, the system address.
Expected GroupPacket(std::uint16_t cmd, std::uint16_t sub, std::uint32_t length, std::uint32_t seq,
                     std::uint8_t key = kKey) {
  // The key and the two bytes behind it are written over whatever the constructor left there, so
  // key 5 gives 05 FF FF at bytes 19 to 21. Pass key 0 for the group set-up and the connect
  // refresh, whose headers name no group.
  Expected e(cmd, sub, 0, length, seq, 0xFF, 0xFF);
  e.At(19, {key, 0xFF, 0xFF});
  return e;
}

// The terminator is not part of the result; a test that expects one on the wire writes it
// separately.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Answers as a server would: the selected ports answer a group set-up; a group command is
// answered by the members held by the client (every member for link status, board status
// and firmware downloads). The keys are those the library gave.
std::vector<qo::test::PortEntry> Members(const Bytes& packet) {
  // The peer is given the raw packet, so the answer is worked out from what was really sent, not
  // from what the test meant to send.
  const wire::PacketHeader h = wire::DecodeHeader(packet.data());
  std::vector<qo::test::PortEntry> ports;
  // A set-up is answered from the selection inside the packet, not from the keys in the table, so
  // ports of other clients answer as well. This is how port (1, 2, 3) can join the foreign group.
  if (h.cmd == wire::kGroupSetupCommand) {
    const wire::PortSelection selection = wire::DecodePortSelection(packet.data());
    selection.mask.ForEach([&](std::uint8_t slot, std::uint8_t port) {
      // Chassis, slot and port come from the mask; the last two fields, card type and lock state,
      // are sent as 0 here, while the table scan below fills them from the port record.
      ports.push_back({static_cast<std::uint16_t>(selection.chassis), slot, port, 0, 0});
    });
    return ports;
  }
  // The three commands are link status 0x0F, board status 0x10 and firmware download 0x0E. The
  // FPGA download 0x24 is not among them, so only held members answer it.
  const bool everyMember = h.cmd == 0x0F || h.cmd == 0x10 || h.cmd == 0x0E;
  for (std::size_t i = 0; i < PortTable::kCapacity; ++i) {
    const PortRecord& r = Core().ports[i];
    // Key 0 matches the ports that no set-up has touched. A connect refresh therefore finds (1, 3,
    // 1) and (1, 3, 2), and the lock check below drops (1, 3, 2), whose lock state is 0.
    if (r.present == 0 || r.group_key != h.group_key) continue;
    if (!everyMember && r.lock_state != kLockedByMe) continue;
    ports.push_back({r.chassis, r.slot, r.port, static_cast<std::uint8_t>(r.card_type.load()), r.lock_state});
  }
  return ports;
}

// Each test starts from a peer with five known ports and two groups already set up. The tests
// build the expected bytes first, then run the call through ExpectSent or ExpectRefused, and read
// or change port records through Core(), the same state the library works on.
class GroupCommandTest : public qo::test::PeerTest {
 protected:
  // The order matters: the time scale and the library come first, then the peer with its ports,
  // then the responder, and last the set-ups, which need all of them. The set-ups take sequence
  // numbers, so tests ask NextSeq() and do not count from a fixed value.
  void SetUp() override {
    // Acknowledgement waits of 400 ms: room for a loaded machine.
    qo::platform::SetTimeScale(0.1);
    Qo_SYS_Init(nullptr, 0);
    // Each entry is chassis, slot, port, card type and lock state. State 2 is held by this client,
    // 1 is held by another client and 0 is held by nobody. The two ports of slot 3 stay without a
    // group and serve as the controls.
    peer_ = std::make_unique<qo::test::CommandPeer>(std::initializer_list<qo::test::PortEntry>{
        {1, 2, 1, 54, 2}, {1, 2, 2, 54, 2}, {1, 2, 3, 54, 1}, {1, 3, 1, 53, 2}, {1, 3, 2, 53, 0}});
    // Must be installed before the two set-ups below, because their acknowledgements are made by
    // Members.
    peer_->SetGroupResponder(Members);
    // The mask counts eight ports to a slot starting at slot 2: bits 0 and 1 are slot 2 ports 1
    // and 2, bit 2 is port 3, and bit 127, the top bit of the fourth word, is slot 17 port 8.
    ASSERT_EQ(Qo_SetupGroup(1, 0x00000003, 0, 0, 0, kKey), 1u);
    ASSERT_EQ(Qo_SetupGroup(1, 0x00000004, 0, 0, 0, kForeignKey), 1u);
  }
  void TearDown() override { peer_.reset(); }
  // Peeking does not take the number, so repeated calls give the same value until a header is
  // built. Tests rely on this when they fill an expected packet before making the call.
  std::uint32_t NextSeq() const { return Core().sequence.Peek(); }
  PortRecord& Port(std::uint8_t slot, std::uint8_t port) {
    // Precondition: the port is one of the five in chassis 1. The result of the lookup is cast and
    // used as an index with no check for a port that was not found.
    return Core().ports[static_cast<std::size_t>(Core().ports.FindPortIndex(1, slot, port))];
  }
  // Sends that no acknowledgement waits for may still be on their way to the peer.
  void WaitForPackets(std::size_t count) {
    // The wait gives up silently after five seconds. Callers compare the count themselves
    // afterwards, so a missing packet shows up there as a failed expectation.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (peer_->Count() < count && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Runs the call, expecting 0 and nothing sent.
  void ExpectRefused(const std::function<std::uint32_t()>& call) {
    // The count includes what SetUp and earlier calls of the same test sent, so only the
    // difference across this call says anything.
    const std::size_t before = peer_->Count();
    EXPECT_EQ(call(), 0u);
    EXPECT_EQ(peer_->Count(), before);
  }
};

// ---- Framing ---------------------------------------------------------------------------------

TEST_F(GroupCommandTest, SetupPacketCarriesChassisMaskAndKeyBehindAKeylessHeader) {
  // Taken before the refused call, so that the same number can be demanded of the first set-up
  // that goes through.
  const std::uint32_t seq = NextSeq();
  // Slot 2 ports 1 and 2 again, and slot 17 port 8 (bit 31 of word 3), which is not in the table.
  ExpectRefused([] { return Qo_SetupGroup(1, 0x00000003, 0, 0, 0x80000000, 7); });
  EXPECT_EQ(Port(2, 1).group_key, kKey) << "no key changes when a port is missing";
  EXPECT_EQ(NextSeq(), seq);

  // The header carries key 0; the new key travels in the payload at byte 44. The length is 24 for
  // the header, 4 for the chassis, 16 for the four mask words and 1 for the key, which makes 45.
  auto e = GroupPacket(0x0017, 0, 45, seq, 0);
  e.At(24, {0, 0, 0, 1}).At(28, {0, 0, 0, 0x03}).At(44, {7});
  ExpectSent([] { return Qo_SetupGroup(1, 0x00000003, 0, 0, 0, 7); }, {e.bytes});
  // A set-up moves ports between groups: both go from key 5 to key 7, and group 5 is empty from
  // here on.
  EXPECT_EQ(Port(2, 1).group_key, 7);
  EXPECT_EQ(Port(2, 2).group_key, 7);
  EXPECT_EQ(Port(3, 1).group_key, 0) << "ports not selected keep their key";
  ExpectRefused([] { return Qo_SetupGroup(1, 0, 0, 0, 0, 7); });  // selects nothing
}

TEST_F(GroupCommandTest, HeadersRefuseKeyFFAndGroupsWithoutAHeldMember) {
  const std::uint32_t seq = NextSeq();
  ExpectRefused([] { return Qo_StopTxPkt(0xFF); });
  ExpectRefused([] { return Qo_StopTxPkt(kForeignKey); });   // its one port is another client's
  ExpectRefused([] { return Qo_StopTxPkt(42); });            // nobody has the key
  // Three refusals have gone by and the number is still the one read at the top, so the key and
  // its members are checked before a number is taken.
  EXPECT_EQ(NextSeq(), seq) << "a refused header takes no sequence number";
  // Link and board status need a member only, and wait for it whoever holds it.
  auto link = GroupPacket(0x0F, 0, 26, seq, kForeignKey);
  // The two bytes of the mark are the whole payload, which is why the length is 26 where the board
  // status below, with no mark, has 24.
  link.Mark(24);
  // The one port of this group belongs to another client. The call succeeds because Members lets
  // every port of the group answer command 0x0F, and 0x10 on the next line.
  ExpectSent([] { return Qo_LinkStatus(kForeignKey); }, {link.bytes});
  ExpectSent([] { return Qo_KdBoardStatus(kForeignKey); }, {GroupPacket(0x10, 0, 24, seq + 1, kForeignKey).bytes});
  ExpectRefused([] { return Qo_BoardStatus(42); });
}

TEST_F(GroupCommandTest, AbortStopsEveryGroupCommandBeforeItIsSent) {
  Qo_SYS_StopProcess();
  ExpectRefused([] { return Qo_ClearCounterStatistics(kKey); });
  ExpectRefused([] { return Qo_PortConfig(kKey, GROUP_PORTCONFIG_T{}); });
  // The stop leaves an event set and a flag raised in Core(), which is not owned by this fixture.
  // Both are put back by hand so that the stop does not outlast the test.
  Core().abortEvent.Reset();
  Core().stopFlag = false;
}

// With both members of group 5 held, end flags of 1 and 0 give 0, and 1 and 1 give 1. The third
// port of the slot has no say, since it is in another group.
TEST_F(GroupCommandTest, CheckTxEndWaitsForTheHeldMembersOnly) {
  EXPECT_EQ(Qo_CheckTxEnd(kKey, 0), 0u);
  EXPECT_EQ(Qo_CheckTxEnd(kForeignKey, 1), 1u) << "no held member: ended at the first scan";
  Port(2, 1).txend = 1;
  Port(2, 2).txend = 0;
  EXPECT_EQ(Qo_CheckTxEnd(kKey, 1), 0u);
  Port(2, 2).txend = 1;
  EXPECT_EQ(Qo_CheckTxEnd(kKey, 1), 1u);
}

TEST_F(GroupCommandTest, TransmitStartsResetTheHeldMembersEndEvents) {
  // The event of (1, 3, 1) is set too, as a control: it is held but outside the group, so it must
  // still be set after the start.
  for (auto* r : {&Port(2, 1), &Port(2, 2), &Port(3, 1)}) r->txend_event.Set();
  Port(2, 1).txend = 1;
  ASSERT_EQ(Qo_StartTxPkt(kKey, 0), 1u);
  EXPECT_FALSE(Port(2, 1).txend_event.IsSet());
  EXPECT_FALSE(Port(2, 2).txend_event.IsSet());
  EXPECT_TRUE(Port(3, 1).txend_event.IsSet()) << "not a member";
  EXPECT_EQ(Port(2, 1).txend, 1) << "the flags stay";
  // The first start has cleared this event, so it is set again; otherwise the check after the
  // second kind of start would pass without that start doing anything.
  Port(2, 1).txend_event.Set();
  ASSERT_EQ(Qo_KdStartTxPkt(kKey, GROUP_STARTTX_T{}), 1u);
  EXPECT_FALSE(Port(2, 1).txend_event.IsSet());
}

// ---- The command set ------------------------------------------------------------------------------

enum class Payload { kNothing, kMark, kEepromMask };

// A plain function pointer is enough here because each call in the table takes the key and nothing
// else. Calls with arguments go through ArgumentCase.
struct NamedCase {
  const char* name;
  std::uint32_t (*call)(std::uint8_t);
  std::uint16_t cmd, sub;
  std::uint32_t length;
  Payload payload;
};

TEST_F(GroupCommandTest, EveryCommandWithoutArgumentsUnderEachOfItsNames) {
  // Names that share a command number must give identical packets, such as the three that stop a
  // capture with 0x09. Where the number is the same but the effect differs, the sub-command tells
  // them apart: clearing stream counters is 0x2F with 0 for all and 1 to 4 for the single kinds.
  const NamedCase cases[] = {
      {"StopTxPkt", Qo_StopTxPkt, 0x05, 0, 26, Payload::kMark},
      {"KdStopTxPkt", Qo_KdStopTxPkt, 0x05, 0, 26, Payload::kMark},
      {"PauseTxPkt", Qo_PauseTxPkt, 0x06, 0, 26, Payload::kMark},
      {"KdPauseTxPkt", Qo_KdPauseTxPkt, 0x06, 0, 26, Payload::kMark},
      {"ResumeTxPkt", Qo_ResumeTxPkt, 0x07, 0, 26, Payload::kMark},
      {"KdResumeTxPkt", Qo_KdResumeTxPkt, 0x07, 0, 26, Payload::kMark},
      {"StopRxCapture", Qo_StopRxCapture, 0x09, 0, 26, Payload::kMark},
      {"KdStopRxCapture", Qo_KdStopRxCapture, 0x09, 0, 26, Payload::kMark},
      {"KdStopCapture", Qo_KdStopCapture, 0x09, 0, 26, Payload::kMark},
      {"StopCounterStatistics", Qo_StopCounterStatistics, 0x0B, 0, 26, Payload::kMark},
      {"KdStopCounterStatistics", Qo_KdStopCounterStatistics, 0x0B, 0, 26, Payload::kMark},
      {"ReadCounterStatistics", Qo_ReadCounterStatistics, 0x0C, 0, 26, Payload::kMark},
      {"KdReadCounterStatistics", Qo_KdReadCounterStatistics, 0x0C, 0, 26, Payload::kMark},
      {"ClearCounterStatistics", Qo_ClearCounterStatistics, 0x0D, 0, 26, Payload::kMark},
      {"KdClearCounterStatistics", Qo_KdClearCounterStatistics, 0x0D, 0, 26, Payload::kMark},
      {"LinkStatus", Qo_LinkStatus, 0x0F, 0, 26, Payload::kMark},
      {"KdLinkStatus", Qo_KdLinkStatus, 0x0F, 0, 26, Payload::kMark},
      {"StopTriggerCounter", Qo_StopTriggerCounter, 0x1D, 0, 26, Payload::kMark},
      {"StopAutoARPReply", Qo_StopAutoARPReply, 0x22, 0, 26, Payload::kMark},
      {"KdStopAutoARPReply", Qo_KdStopAutoARPReply, 0x22, 0, 26, Payload::kMark},
      {"KdStopStreamCounter", Qo_KdStopStreamCounter, 0x2D, 0, 26, Payload::kMark},
      {"KdReadStreamCounter", Qo_KdReadStreamCounter, 0x2E, 0, 26, Payload::kMark},
      {"KdClearAllStreamCounter", Qo_KdClearAllStreamCounter, 0x2F, 0, 26, Payload::kMark},
      {"KdClearTxStreamCounter", Qo_KdClearTxStreamCounter, 0x2F, 1, 26, Payload::kMark},
      {"KdClearRx0StreamCounter", Qo_KdClearRx0StreamCounter, 0x2F, 2, 26, Payload::kMark},
      {"KdClearRx1StreamCounter", Qo_KdClearRx1StreamCounter, 0x2F, 3, 26, Payload::kMark},
      {"KdClearLatencyStreamCounter", Qo_KdClearLatencyStreamCounter, 0x2F, 4, 26, Payload::kMark},
      {"GetRxXTrailer", Qo_GetRxXTrailer, 0x1B, 0, 24, Payload::kMark},
      {"BoardStatus", Qo_BoardStatus, 0x10, 0, 24, Payload::kNothing},
      {"KdBoardStatus", Qo_KdBoardStatus, 0x10, 0, 24, Payload::kNothing},
      {"MPTStopLearning", Qo_MPTStopLearning, 0x32, 0, 24, Payload::kNothing},
      {"MPTStartTest", Qo_MPTStartTest, 0x33, 0, 24, Payload::kNothing},
      {"MPTStopTest", Qo_MPTStopTest, 0x34, 0, 24, Payload::kNothing},
      {"FillTxPkt", Qo_FillTxPkt, 0x03, 0, 124, Payload::kNothing},
      {"Ping", Qo_Ping, 0x14, 0, 124, Payload::kNothing},
      {"StartAutoARPReply", Qo_StartAutoARPReply, 0x21, 0, 124, Payload::kNothing},
      {"Ping_Send", Qo_Ping_Send, 0x14, 1, 126, Payload::kMark},
      {"Pingv6_Send", Qo_Pingv6_Send, 0x14, 4, 126, Payload::kMark},
      {"Kd93C56_Read", Qo_Kd93C56_Read, 0xE0, 0, 42, Payload::kEepromMask},
  };
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The sequence number is read afresh in each round, since the call of the round before has
    // used one up.
    auto e = GroupPacket(c.cmd, c.sub, c.length, NextSeq());
    // The mark stands at byte 24 whatever the declared length is. For Ping_Send that is the start
    // of a 126 byte packet, and GetRxXTrailer declares only 24, so there the mark lies just past
    // the declared length, within the 60 bytes a packet has at least.
    if (c.payload == Payload::kMark) e.Mark(24);
    // Sixteen mask bytes fill 24 to 39 and the mark takes 40 and 41, which gives the length of 42.
    if (c.payload == Payload::kEepromMask) e.Fill(24, 16, 0xFF).Mark(40);
    ExpectSent([&] { return c.call(kKey); }, {e.bytes});
  }
}

TEST_F(GroupCommandTest, ConnectRefreshAddressesTheUngroupedPorts) {
  ExpectSent([] { return Qo_ConnectRefresh(); }, {GroupPacket(0x01, 0, 20, NextSeq(), 0).bytes});
  // The field holds the acknowledged command with the top bit set: command 0x01 is recorded as
  // 0x8001. Port (1, 2, 1) has key 5, was not addressed and so must not show this value.
  EXPECT_EQ(Port(3, 1).ackcmdid, 0x8001) << "the held port of key 0 took part";
  EXPECT_NE(Port(2, 1).ackcmdid, 0x8001);
}

// The call is a std::function because the rows bind their own arguments and one of them captures a
// local variable, which a plain function pointer cannot do.
struct ArgumentCase {
  const char* name;
  std::function<std::uint32_t()> call;
  std::uint16_t cmd, sub;
  std::uint32_t length;
  std::size_t at;
  Bytes payload;
};

TEST_F(GroupCommandTest, SmallArgumentsAndTheirConversions) {
  // The DBGRead row captures this by reference, so it has to live as long as the table. Its bytes
  // go out as they lie in memory, 4, 3, 2, 1 on a little-endian host, while DBGWrite sends its
  // values high byte first.
  const std::uint32_t debugValue = 0x01020304;
  // The rows pair an argument with its converted form. A media code counts by its low four bits,
  // so 0x25 is sent as 5 with port mask 3. SetRxXTrailer turns 65536 into 2, 65537 into 3 and 5
  // into 1, but leaves 0 alone. A counter interval of 0 becomes 1, and only the low half of
  // 0x12345678 is sent as the stream counter argument.
  const ArgumentCase cases[] = {
      {"MediaType code 0x25 is code 5", [] { return Qo_MediaType(kKey, 0x25, 0x1234); }, 0x02, 0, 30, 24,
       {0x00, 0x05, 0x00, 0x03, 0xFF, 0xEE}},
      {"MediaType 8", [] { return Qo_MediaType(kKey, 8, 0); }, 0x02, 0, 30, 24, {0x00, 0x08, 0x00, 0x2F, 0xFF, 0xEE}},
      {"MediaType 13", [] { return Qo_MediaType(kKey, 13, 0); }, 0x02, 0, 30, 24, {0x00, 0x0D, 0x00, 0x6F, 0xFF, 0xEE}},
      {"MediaType 7", [] { return Qo_MediaType(kKey, 7, 0); }, 0x02, 0, 30, 24, {0x00, 0x07, 0x00, 0x0F, 0xFF, 0xEE}},
      {"KdMediaType 0x7FFF kind 1 is cut to 16 bits", [] { return Qo_KdMediaType(kKey, 0x7FFF, 1); }, 0x02, 0, 30, 24,
       {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xEE}},
      {"KdMediaType kind 2", [] { return Qo_KdMediaType(kKey, 0x12, 2); }, 0x02, 0, 30, 24,
       {0x90, 0x12, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xEE}},
      {"KdMediaType kind 7", [] { return Qo_KdMediaType(kKey, 0x12, 7); }, 0x02, 0, 30, 24,
       {0x40, 0x12, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xEE}},
      {"Vorn mask 0x3F", [] { return Qo_Vorn_MediaType(kKey, 0x1234, 0x3F); }, 0x02, 0, 30, 24,
       {0x12, 0x34, 0x00, 0x2F, 0xFF, 0xEE}},
      {"Vorn mask 0x1F", [] { return Qo_Vorn_MediaType(kKey, 1, 0x1F); }, 0x02, 0, 30, 24, {0, 1, 0x00, 0x2F, 0xFF, 0xEE}},
      {"Vorn mask 0x7F", [] { return Qo_Vorn_MediaType(kKey, 1, 0x7F); }, 0x02, 0, 30, 24, {0, 1, 0x00, 0x6F, 0xFF, 0xEE}},
      {"Vorn mask 0x0F", [] { return Qo_Vorn_MediaType(kKey, 1, 0x0F); }, 0x02, 0, 30, 24, {0, 1, 0x00, 0x0F, 0xFF, 0xEE}},
      {"StartTxPkt mode 1 is 2", [] { return Qo_StartTxPkt(kKey, 1); }, 0x04, 0, 30, 24, {0, 0, 0, 2, 0xFF, 0xEE}},
      {"StartTxPkt mode 0", [] { return Qo_StartTxPkt(kKey, 0); }, 0x04, 0, 30, 24, {0, 0, 0, 0, 0xFF, 0xEE}},
      {"StartTxPkt mode 3", [] { return Qo_StartTxPkt(kKey, 3); }, 0x04, 0, 30, 24, {0, 0, 0, 3, 0xFF, 0xEE}},
      {"KdStopRxCaptureNext", [] { return Qo_KdStopRxCaptureNext(kKey, 0x01020304); }, 0x09, 1, 30, 24,
       {1, 2, 3, 4, 0xFF, 0xEE}},
      {"StartCounterStatistics interval 0 is 1", [] { return Qo_StartCounterStatistics(kKey, 0); }, 0x0A, 0, 31, 24,
       {0, 0, 0, 1, 0xFF, 0xEE, 0}},
      {"StartCounterStatistics 0x0102", [] { return Qo_StartCounterStatistics(kKey, 0x0102); }, 0x0A, 0, 31, 24,
       {0, 0, 1, 2, 0xFF, 0xEE, 0}},
      {"KdStartCounterStatistics", [] { return Qo_KdStartCounterStatistics(kKey, 0); }, 0x0A, 0, 31, 24,
       {0, 0, 0, 1, 0xFF, 0xEE, 1}},
      {"ReadPhy", [] { return Qo_ReadPhy(kKey, 0x0A0B); }, 0x12, 0, 28, 24, {0, 0, 0x0A, 0x0B}},
      {"DBGWrite", [] { return Qo_DBGWrite(kKey, 0x01020304, 0x05060708); }, 0x15, 0, 32, 24, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"DBGRead in host order", [&] { return Qo_DBGRead(kKey, &debugValue); }, 0x16, 0, 28, 24, {4, 3, 2, 1}},
      {"SetTimeStamp", [] { return Qo_SetTimeStamp(kKey, 0xA1B2C3D4); }, 0x19, 0, 28, 24, {0xA1, 0xB2, 0xC3, 0xD4}},
      {"SetRxXTrailer 65536", [] { return Qo_SetRxXTrailer(kKey, 65536, 0x0102); }, 0x1A, 0, 28, 24, {0, 2, 1, 2}},
      {"SetRxXTrailer 65537", [] { return Qo_SetRxXTrailer(kKey, 65537, 0x0102); }, 0x1A, 0, 28, 24, {0, 3, 1, 2}},
      {"SetRxXTrailer 0", [] { return Qo_SetRxXTrailer(kKey, 0, 0x0102); }, 0x1A, 0, 28, 24, {0, 0, 1, 2}},
      {"SetRxXTrailer 5", [] { return Qo_SetRxXTrailer(kKey, 5, 0); }, 0x1A, 0, 28, 24, {0, 1, 0, 0}},
      {"KdSetRxXTrailer in host order", [] { return Qo_KdSetRxXTrailer(kKey, 0x0102, 0x03040506, 0x0708090A); },
       0x1A, 0, 38, 24, {0x02, 0x01, 0xFF, 0xFF, 0x06, 0x05, 0x04, 0x03, 0x0A, 0x09, 0x08, 0x07, 0xFF, 0xEE}},
      {"SetLoopBack low byte first", [] { return Qo_SetLoopBack(kKey, 0x0102); }, 0x1F, 0, 28, 24,
       {0x02, 0x01, 0xFF, 0xEE}},
      {"PauseControl 0x0100 is 1", [] { return Qo_PauseControl(kKey, 0x0100); }, 0x23, 0, 25, 24, {1}},
      {"PauseControl 0", [] { return Qo_PauseControl(kKey, 0); }, 0x23, 0, 25, 24, {0}},
      {"KdStartStreamCounter low 16 bits", [] { return Qo_KdStartStreamCounter(kKey, 0x12345678); }, 0x2C, 0, 31, 24,
       {0, 0, 0x56, 0x78, 0xFF, 0xEE}},
      {"KdLLDP_Send", [] { return Qo_KdLLDP_Send(kKey, 0x01020304, 0x05060708); }, 0x94, 1, 34, 24,
       {1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0xEE}},
  };
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = GroupPacket(c.cmd, c.sub, c.length, NextSeq());
    // Only the bytes named in the row are set, and the rest of the packet has to match as well.
    // KdStartStreamCounter, for instance, declares 31 bytes while its row names just the first six
    // of the payload.
    e.At(c.at, c.payload);
    ExpectSent(c.call, {e.bytes});
  }
}

TEST_F(GroupCommandTest, MediaCodes14And15AreRefusedAfterTheHeaderTookItsNumber) {
  // The third code is 14 again, with a higher bit set: 0x1E cut to its low four bits is 0x0E.
  for (std::uint16_t code : {14, 15, 0x1E}) {
    SCOPED_TRACE(code);
    const std::uint32_t seq = NextSeq();
    ExpectRefused([&] { return Qo_MediaType(kKey, code, 0); });
    // The refused call used up seq, so the next packet carries seq + 1. This differs from a
    // refusal in the header, which leaves the sequence as it was.
    auto e = GroupPacket(0x02, 0, 30, seq + 1);
    e.At(24, {0x00, 0x00, 0x00, 0x01, 0xFF, 0xEE});
    ExpectSent([] { return Qo_MediaType(kKey, 0, 0); }, {e.bytes});
  }
}

TEST_F(GroupCommandTest, NullPointerAndWritePhyPause) {
  ExpectRefused([] { return Qo_DBGRead(kKey, nullptr); });
  auto e = GroupPacket(0x11, 0, 30, NextSeq());
  // The payload starts at 26, not 24. Bytes 24 and 25 are left as they are, and 26 plus the two
  // 16-bit values gives the length of 30.
  e.At(26, {0x01, 0x02, 0x03, 0x04});
  const auto start = std::chrono::steady_clock::now();
  ExpectSent([] { return Qo_WritePhy(kKey, 0x0102, 0x0304); }, {e.bytes});
  // Under the scale of 0.1 set in SetUp the pause of 4000 ms comes to 400 ms. Only a lower bound
  // is checked, so a slow machine cannot fail the test.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(qo::platform::ScaledMs(4000)));
}

// ---- Records ----------------------------------------------------------------------------------

TEST_F(GroupCommandTest, RecordsOfThePortCommandsWithoutTheirAddress) {
  auto tx = Patterned<GROUP_TXCONFIG_T>();  // mode byte 143: sent as 0xFF
  auto txe = GroupPacket(0x03, 2, 114, NextSeq());
  // Up to wire byte 79 a record byte n lands at 24 + n. Swapped turns each number round: record
  // bytes 24 to 27 hold AB B2 B9 C0 by the pattern and are expected as C0 B9 B2 AB.
  txe.At(24, Copied(tx, 0, 20))
      .At(44, {0xFF})
      .At(45, Copied(tx, 21, 3))
      .At(48, Swapped(tx, 24, 4, 4))
      .At(64, Swapped(tx, 40, 2, 8))
      .Fill(80, 32, 0xFF)
      .Mark(112);
  ExpectSent([&] { return Qo_KdFillTxPkt_TxConfig(kKey, tx); }, {txe.bytes});
  tx.mode = 1;
  // The expected packet is used again with a new sequence number and one changed byte. A mode of 1
  // goes out as it is, where the patterned 143 became 0xFF.
  txe.Seq(NextSeq()).At(44, {1});
  ExpectSent([&] { return Qo_KdFillTxPkt_TxConfig(kKey, tx); }, {txe.bytes});

  auto start = Patterned<GROUP_STARTTX_T>();
  auto se = GroupPacket(0x04, 0, 46, NextSeq());
  // The patterned 16-bit value at record offset 16 is 0x7A73 and is sent unchanged as 7A 73. The
  // second round below sets it to 1, which is the value that gets converted.
  se.At(24, Swapped(start, 0, 2, 2))
      .At(28, Swapped(start, 4, 8))
      .At(36, Swapped(start, 12, 4))
      .At(40, Swapped(start, 16, 2))
      .At(42, Swapped(start, 18, 2))
      .Mark(44);
  ExpectSent([&] { return Qo_KdStartTxPkt(kKey, start); }, {se.bytes});
  start.value16 = 1;  // sent as 2
  se.Seq(NextSeq()).At(40, {0x00, 0x02});
  ExpectSent([&] { return Qo_KdStartTxPkt(kKey, start); }, {se.bytes});

  const auto sc = Patterned<GROUP_STREAMCOUNTER_T>();
  auto sce = GroupPacket(0x2B, 0, 680, NextSeq());
  // The record bytes between 136 and 647 are patterned, yet the matching wire bytes 160 to 671 are
  // not set in the expected packet, so the call must not copy that stretch across.
  sce.At(24, Swapped(sc, 0, 4, 2))
      .At(32, Copied(sc, 8, 64))
      .At(96, Copied(sc, 72, 64))
      .At(672, Copied(sc, 648, 4))
      .At(676, {ByteOf(sc, 652)})
      .Mark(678);
  ExpectSent([&] { return Qo_KdSetStreamCounter(kKey, sc); }, {sce.bytes});
}

TEST_F(GroupCommandTest, RecordsOfTheGroupCommandsOwnLayouts) {
  const auto pc = Patterned<GROUP_PORTCONFIG_T>();
  auto pce = GroupPacket(0x93, 0, 96, NextSeq());
  // Record bytes 32 and 33 do not travel: their place on the wire, 56 and 57, holds FF FF. Byte 50
  // is the last one taken from the record, and filler runs from 75 up to the mark at 94.
  pce.At(24, Copied(pc, 0, 8))
      .At(32, Swapped(pc, 8, 2, 10))
      .At(52, Swapped(pc, 28, 4))
      .At(56, {0xFF, 0xFF})
      .At(58, Swapped(pc, 34, 2, 8))
      .At(74, {ByteOf(pc, 50)})
      .Fill(75, 19, 0xFF)
      .Mark(94);
  ExpectSent([&] { return Qo_PortConfig(kKey, pc); }, {pce.bytes});

  const auto lldp = Patterned<GROUP_LLDPCONFIG_T>();
  auto le = GroupPacket(0x94, 0, 170, NextSeq());
  // The 8 record bytes from 36 to 43 are replaced by filler at 60 to 67; the 100 bytes behind them
  // are copied as they stand and end right at the mark.
  le.At(24, Swapped(lldp, 0, 2, 6)).At(36, Copied(lldp, 12, 24)).Fill(60, 8, 0xFF).At(68, Copied(lldp, 44, 100)).Mark(168);
  ExpectSent([&] { return Qo_KdLLDP_Config(kKey, lldp); }, {le.bytes});

  const auto trig = Patterned<GROUP_TRIGGERCOUNTER_T>();
  auto te = GroupPacket(0x1C, 0, 78, NextSeq());
  te.At(24, Swapped(trig, 0, 4, 4));
  // The record holds four 6-byte pairs, and the wire splits them into two columns: the 4-byte
  // parts together from 40, the 2-byte parts from 56. For i = 1, record bytes 22 to 25 go to 44
  // and bytes 26 and 27 go to 58.
  for (std::size_t i = 0; i < 4; ++i)
    te.At(40 + 4 * i, Copied(trig, 16 + 6 * i, 4)).At(56 + 2 * i, Copied(trig, 20 + 6 * i, 2));
  te.At(64, Swapped(trig, 40, 2, 4)).At(72, Swapped(trig, 48, 4)).Mark(76);
  ExpectSent([&] { return Qo_StartTriggerCounter(kKey, trig); }, {te.bytes});

  const auto cap = Patterned<GROUP_CAPTURE_T>();
  // Both records below begin with the same 88 bytes, which land at wire bytes 24 to 111. The
  // lambda is generic because the two records are unrelated types that merely share these offsets.
  auto filter = [](Expected& e, const auto& r) {
    e.At(24, Copied(r, 0, 24))
        .At(48, Swapped(r, 24, 2, 4))
        .At(56, Swapped(r, 32, 4, 2))
        .At(64, Copied(r, 40, 16))
        .At(80, Swapped(r, 56, 2, 4))
        .At(88, Swapped(r, 64, 4, 6));
  };
  auto ce = GroupPacket(0x08, 0, 252, NextSeq());
  filter(ce, cap);
  // The mark stands directly behind the last field, at 136, although the declared length is 252.
  // The remaining bytes are not set here.
  ce.At(112, Swapped(cap, 88, 4, 4)).At(128, Swapped(cap, 104, 2, 4)).Mark(136);
  ExpectSent([&] { return Qo_KdStartCapture(kKey, cap); }, {ce.bytes});

  const auto rx = Patterned<GROUP_RXCONFIG_T>();
  auto re = GroupPacket(0x50, 0, 114, NextSeq());
  filter(re, rx);
  re.Mark(112);
  ExpectSent([&] { return Qo_KdRxConfiguration_SetSDFR(kKey, rx); }, {re.bytes});
  // Command 0x50 with the top bit set: the held member has acknowledged this last command and not
  // just an earlier one.
  EXPECT_EQ(Port(2, 1).ackcmdid, 0x8050);
}

// ---- Downloads and the mass port configuration --------------------------------------------------

GROUP_DOWNLOAD_T DownloadText(const std::string& s) {
  GROUP_DOWNLOAD_T t;
  // Filling with 'x' first means that anything copied from beyond the terminator would appear in
  // the packet and break the comparison.
  std::memset(t.text, 'x', sizeof t.text);
  // The extra byte is the terminator. The caller has to keep the text shorter than the array, as
  // no length is checked here.
  std::memcpy(t.text, s.c_str(), s.size() + 1);
  return t;
}

TEST_F(GroupCommandTest, DownloadsCarryTheTextWithItsTerminator) {
  // The declared length is 28 plus the number of characters, so 34 for "fw.bin". The mark has a
  // fixed place at byte 124, which so short a packet does not reach, and therefore none is
  // expected.
  auto fw = GroupPacket(0x0E, 0, 28 + 6, NextSeq());
  fw.At(24, Text("fw.bin")).At(30, {0});
  ExpectSent([] { return Qo_KdDownloadFW(kKey, DownloadText("fw.bin")); }, {fw.bytes});
  // 98 characters: the declared length reaches the mark at 124.
  const std::string longName(98, 'f');
  auto fpga = GroupPacket(0x24, 0, 28 + 98, NextSeq());
  fpga.At(24, Text(longName)).Mark(124);  // the terminator at 122, 123 zero
  ExpectSent([&] { return Qo_KdDownloadFPGA(kKey, DownloadText(longName)); }, {fpga.bytes});
}

TEST_F(GroupCommandTest, DownloadsNeedEveryMemberHeldAndATerminatedText) {
  // Mask 5 selects ports 1 and 3 of slot 2 and moves them to the new group. From here on group 5
  // consists of port 2 alone and no port has key 9 any more.
  ASSERT_EQ(Qo_SetupGroup(1, 0x00000005, 0, 0, 0, kMixedKey), 1u);  // (1,2,1) mine, (1,2,3) another's
  const std::uint32_t seq = NextSeq();
  ExpectRefused([] { return Qo_KdDownloadFW(kMixedKey, DownloadText("fw.bin")); });
  ExpectRefused([] { return Qo_KdDownloadFPGA(kMixedKey, DownloadText("fpga.bin")); });
  ExpectRefused([] { return Qo_KdDownloadFW(kForeignKey, DownloadText("fw.bin")); });
  GROUP_DOWNLOAD_T unterminated;
  std::memset(unterminated.text, 'a', sizeof unterminated.text);
  // Group 5 still has port 2, which is held, so the members give no reason to refuse; the text
  // without a terminator is what stops this call.
  ExpectRefused([&] { return Qo_KdDownloadFW(kKey, unterminated); });
  // None of the four refusals took a sequence number, so both the members and the text are checked
  // ahead of that.
  EXPECT_EQ(NextSeq(), seq);
}

TEST_F(GroupCommandTest, MassPortConfigurationPacksEveryEntry) {
  // The braces zero the record, so entries that are not touched below must come out as ten zero
  // bytes each.
  GROUP_MASSPORTCONFIG_T r{};
  GROUP_MASSPORT_ENTRY_T& all = r.entries[0];
  all.byte0 = 0x42;
  // Packed fields are set one by one, never through references.
  for (std::size_t i = 0; i < 8; ++i) all.flags1[i] = 1;
  all.flag17 = all.flag21 = 1;
  all.field19 = all.field25 = 3;
  for (std::size_t i = 0; i < 3; ++i) all.flags27[i] = 1;
  all.code23 = 8;  // code 2
  all.value33 = 0x1234;
  all.value35 = 0x5678;
  all.value37 = 0x0A0B0C0D;
  r.entries[1].code23 = 3;  // no code: 0
  // Only the low bits of each field count.
  r.entries[2].flags1[0] = 0xFFFE;
  r.entries[2].field19 = 0xFFFD;
  r.entries[2].code23 = 0xFFFC;  // code 7
  r.entries[127].code23 = 0x8000;  // code 8

  // Two bytes of mark and 128 entries of 10 bytes behind the 24-byte header make 1306.
  auto e = GroupPacket(0x93, 1, 1306, NextSeq());
  // Of value33 and value35 only the high bytes go out, 0x12 and 0x56, while value37 is sent whole.
  // In the third byte, 0xF2, the low four bits are the code 2 that stands for 8, and the flags and
  // field19 fill the upper four.
  e.Mark(24).At(26, {0x42, 0xFF, 0xF2, 0xF8, 0x12, 0x56, 0x0A, 0x0B, 0x0C, 0x0D});
  // Entry 2 starts at 26 + 2 * 10. Of 0xFFFD the low two bits are 1, which gives the 0x20, and
  // code 7 makes it 0x27; 0xFFFE has its lowest bit clear, so the flags byte stays 0.
  e.At(46, {0, 0, 0x27, 0, 0, 0, 0, 0, 0, 0});
  e.At(26 + 10 * 127, {0, 0, 0x08, 0, 0, 0, 0, 0, 0, 0});
  ExpectSent([&] { return Qo_KdMassPortConfig(kKey, r); }, {e.bytes});
}

// ---- Whole tables ---------------------------------------------------------------------------------

// The descriptor as the port command sends it, header mode 3 with parameter 18 (code 14).
void ExpectDescriptor(Expected& e, const GROUP_TXDESCRIPTOR_T& d) {
  // The descriptor takes bytes 24 to 161, mark included, and the entry slots start at 162. The
  // constant at 100 is the header code, which is only right while the caller sets mode 3 and a
  // parameter that is held to 8.
  e.At(24, Swapped(d, 0, 4, 5))
      .At(44, Swapped(d, 20, 2, 27))
      .At(98, Swapped(d, 74, 2))
      .At(100, {0x00, 0x0E})
      .At(102, Swapped(d, 78, 2))
      .Fill(104, 16, 0xFF)
      .At(120, Swapped(d, 96, 2, 4))
      .Fill(128, 32, 0xFF)
      .Mark(160);
}

void ExpectEntrySlot(Expected& e, std::size_t slot, const GROUP_TXENTRY_T& entry, std::uint8_t index) {
  // Sixteen slots of 82 bytes from 162 end at 1474, the packet length. The slot is the place in
  // the packet and the index is the number of the entry in the table; as the index is inserted as
  // the second byte, record byte n from 1 on lands at s + n + 1.
  const std::size_t s = 162 + 82 * slot;
  e.At(s, {ByteOf(entry, 0), index})
      .At(s + 2, Copied(entry, 1, 12))
      .At(s + 14, Swapped(entry, 13, 2))
      .At(s + 16, Swapped(entry, 15, 4))
      .At(s + 20, Swapped(entry, 19, 4))
      .At(s + 24, Copied(entry, 23, 20))
      .At(s + 44, Swapped(entry, 43, 2, 2))
      .At(s + 48, Swapped(entry, 47, 4, 4))
      .At(s + 64, Swapped(entry, 63, 2, 4))
      .At(s + 72, Copied(entry, 71, 7))
      .Fill(s + 79, 3, 0xFF);
}

GROUP_TXENTRYFILL_T EntryTable(std::uint64_t mask) {
  // The pattern has to come first, since it overwrites the whole record. Neighbouring pattern
  // bytes differ, so no 4-byte value in it is zero, and the special treatment of zero words stays
  // out of the tests that do not ask for it.
  auto r = Patterned<GROUP_TXENTRYFILL_T>();
  r.entry_mask = mask;
  r.descriptor.header_mode = 3;
  r.descriptor.header_param = 18;
  return r;
}

TEST_F(GroupCommandTest, TransmitTableFillTakesTheLowestEntriesFirst) {
  const auto r = EntryTable((1ULL << 0) | (1ULL << 1) | (1ULL << 2) | (1ULL << 63));
  auto e = GroupPacket(0x03, 16, 1474, NextSeq());
  ExpectDescriptor(e, r.descriptor);
  const std::uint8_t used[] = {0, 1, 2, 63};
  // Chosen entries are packed without gaps: entry 63 sits in slot 3 and only its index byte still
  // tells that it is number 63.
  for (std::size_t slot = 0; slot < 4; ++slot) ExpectEntrySlot(e, slot, r.entries[used[slot]], used[slot]);
  // The twelve slots left over are filled with 0xFF, so the packet keeps its full length however
  // few entries are chosen.
  e.Fill(162 + 82 * 4, 82 * 12, 0xFF);
  ExpectSent([&] { return Qo_KdFillTxPkt_AddEntry(kKey, r); }, {e.bytes});
}

TEST_F(GroupCommandTest, TransmitTableFillOfAllEntriesSendsFourPacketsWithPauses) {
  const auto r = EntryTable(~0ULL);
  std::vector<Bytes> expected;
  for (std::uint32_t p = 0; p < 4; ++p) {
    // Nothing is sent while the expected packets are being built, so NextSeq() stays put and
    // adding p gives the four numbers in a row.
    auto e = GroupPacket(0x03, 16, 1474, NextSeq() + p);
    ExpectDescriptor(e, r.descriptor);
    for (std::size_t slot = 0; slot < 16; ++slot) {
      // Packet 2, slot 3 holds entry 16 * 2 + 3 = 35.
      const auto index = static_cast<std::uint8_t>(16 * p + slot);
      ExpectEntrySlot(e, slot, r.entries[index], index);
    }
    expected.push_back(e.bytes);
  }
  const auto start = std::chrono::steady_clock::now();
  ExpectSent([&] { return Qo_KdFillTxPkt_AddEntry(kKey, r); }, expected);
  // Four pauses are demanded for four packets, so there is one after the last packet too. At the
  // scale of 0.1 each is 10 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4 * qo::platform::ScaledMs(100)));
}

TEST_F(GroupCommandTest, TransmitTableFillMarksZeroWordsAndSendsEmptyMasks) {
  auto r = EntryTable(1ULL << 5);
  r.entries[5].value15 = 0;
  r.entries[5].value19 = 0;
  ASSERT_EQ(Qo_KdFillTxPkt_AddEntry(kKey, r), 1u);
  const Bytes sent = peer_->Packets().back();
  // Record offsets 15 and 19 land at slot bytes 16 and 20 because of the inserted index byte. A
  // 4-byte zero there is sent as FF FF 00 00 instead.
  EXPECT_EQ(Bytes(sent.begin() + 162 + 16, sent.begin() + 162 + 24), (Bytes{0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}));
  EXPECT_EQ(sent[162 + 1], 5);

  r.entry_mask = 0;
  auto e = GroupPacket(0x03, 16, 1474, NextSeq());
  ExpectDescriptor(e, r.descriptor);
  // An empty mask still sends one packet, with the descriptor in place and all sixteen slots
  // filled with 0xFF.
  e.Fill(162, 82 * 16, 0xFF);
  ExpectSent([&] { return Qo_KdFillTxPkt_AddEntry(kKey, r); }, {e.bytes});
  // A member that does not answer ends the fill after its packet.
  peer_->SetAcknowledge([](const Bytes&) { return false; });
  // The count is taken after the acknowledgements are switched off and before the call, so the
  // difference covers the failed fill alone.
  const std::size_t before = peer_->Count();
  r.entry_mask = ~0ULL;
  EXPECT_EQ(Qo_KdFillTxPkt_AddEntry(kKey, r), 0u);
  WaitForPackets(before + 2);
  EXPECT_EQ(peer_->Count() - before, 2u) << "two tries of the first packet, nothing after";
}

TEST_F(GroupCommandTest, SlotImagesGoOutAsTheyStand) {
  auto r = Patterned<GROUP_TXSLOTFILL_T>();
  r.descriptor.header_mode = 3;
  r.descriptor.header_param = 18;
  r.images[3].value16 = 0;  // zeros stay zeros
  auto e = GroupPacket(0x03, 16, 1474, NextSeq());
  ExpectDescriptor(e, r.descriptor);
  for (std::size_t slot = 0; slot < 16; ++slot) {
    const GROUP_TXSLOT_T& img = r.images[slot];
    const std::size_t s = 162 + 82 * slot;
    // An image already has the layout of a slot, so offsets are equal on both sides and its second
    // byte is sent as given. In the entry table that byte is the index worked out by the library.
    e.At(s, Copied(img, 0, 14))
        .At(s + 14, Swapped(img, 14, 2))
        .At(s + 16, Swapped(img, 16, 4, 2))
        .At(s + 24, Copied(img, 24, 20))
        .At(s + 44, Swapped(img, 44, 2, 2))
        .At(s + 48, Swapped(img, 48, 4, 4))
        .At(s + 64, Swapped(img, 64, 2, 4))
        .At(s + 72, Copied(img, 72, 7))
        .Fill(s + 79, 3, 0xFF);
  }
  // Makes sure that the expected packet itself holds a zero at this place; otherwise the
  // comparison below would say nothing about zeros being kept.
  EXPECT_EQ(e.bytes[162 + 82 * 3 + 16], 0);
  ExpectSent([&] { return Qo_KdFillTxPkt_AddEntry2(kKey, r); }, {e.bytes});
}

TEST_F(GroupCommandTest, MassTransmitEntriesPackFlagsAndHeaderModes) {
  auto r = Patterned<GROUP_MASSTXENTRIES_T>();
  // One row holds the inputs of an entry together with its two packed bytes. In the first row the
  // fields 2, 1, 0, 3, 0, 1 are the bits 10 1 0 11 0 1, which is 0xAD. The header code 11 and the
  // flags 1010 make 0xBA. For mode 3 the code is 6 plus the parameter, which is held to 8.
  struct Bits {
    std::uint16_t f36, f38, f40, f42, f44, f46;
    std::uint8_t mode;
    std::uint16_t parameter;
    std::uint16_t flags[4];
    std::uint8_t out36, out37;
  };
  const Bits bits[] = {
      {2, 1, 0, 3, 0, 1, 3, 5, {1, 0, 1, 0}, 0xAD, 0xBA},           // mode 3, parameter 5: 11
      {0xFFFE, 0xFFFE, 0, 0, 0, 0, 4, 0, {0, 0, 0, 1}, 0x80, 0x31},  // only the low bits count; mode 4: 3
      {0, 0, 1, 0, 1, 0, 255, 0, {0, 1, 0, 0}, 0x12, 0x04},          // mode 255: 0
      {0, 0, 0, 0, 0, 0, 7, 0, {0, 0, 0, 0}, 0x00, 0x70},            // any other mode: itself
      {0, 0, 0, 0, 0, 0, 3, 0x0100, {0, 0, 0, 0}, 0x00, 0xE0},       // parameter held to 8: 14
  };
  for (std::size_t k = 0; k < std::size(bits); ++k) {
    GROUP_MASSTXENTRY_T& en = r.entries[k];
    const Bits& b = bits[k];
    en.field36 = b.f36;
    en.flag38 = b.f38;
    en.flag40 = b.f40;
    en.field42 = b.f42;
    en.flag44 = b.f44;
    en.flag46 = b.f46;
    en.header_mode = b.mode;
    en.header_param = b.parameter;
    for (std::size_t i = 0; i < 4; ++i) en.flags51[i] = b.flags[i];
  }
  auto e = GroupPacket(0x03, 17, 1454, NextSeq());
  e.Mark(24);
  for (std::size_t k = 0; k < 14; ++k) {
    const GROUP_MASSTXENTRY_T& en = r.entries[k];
    // Fourteen entries of 102 bytes from 26 end at 1454. The 64 bytes at place 38 come from record
    // offset 59, behind the separate flag fields that shrink to two bytes.
    const std::size_t o = 26 + 102 * k;
    e.At(o, Swapped(en, 0, 2, 7)).At(o + 14, Swapped(en, 14, 4, 4)).At(o + 30, Swapped(en, 30, 2, 3));
    e.At(o + 38, Copied(en, 59, 64));
    if (k < std::size(bits)) e.At(o + 36, {bits[k].out36, bits[k].out37});
  }
  const std::size_t before = peer_->Count();
  // ExpectSent is not used, because the expected packet can only be completed once the real one
  // has arrived.
  EXPECT_EQ(Qo_KdMassFillTxPkt_AddEntry(kKey, r), 1u);
  const Bytes sent = peer_->Packets().at(before);
  // Bytes 36 and 37 of the patterned entries beyond the table are packed from patterned fields;
  // compare everything else, and those of the table.
  for (std::size_t k = std::size(bits); k < 14; ++k) {
    const std::size_t o = 26 + 102 * k + 36;
    // These two bytes are taken over from the received packet, so they always compare equal. Only
    // the five entries of the table test the packing.
    e.At(o, {sent[o], sent[o + 1]});
  }
  EXPECT_EQ(sent, e.bytes);
}

TEST_F(GroupCommandTest, MassTransmitConfigurationPacksItsFields) {
  GROUP_MASSTXCONFIG_T r{};
  // Field 21 is the odd one out: 5 gives 0x18, two bits, where the value 1 in the next entry adds
  // a single bit to its byte 4.
  r.entries[0].fields[21] = 5;  // above 1: both bits
  GROUP_MASSTXCONFIG_ENTRY_T& en = r.entries[1];
  en.fields[0] = 0x42;
  en.fields[1] = 1;
  en.fields[5] = 0x1F;
  en.fields[6] = 0x0A;
  en.fields[10] = 1;
  en.fields[15] = 2;
  en.fields[17] = 1;
  en.fields[18] = 1;
  en.fields[21] = 1;
  en.fields[22] = 1;
  en.fields[25] = 3;
  en.fields[26] = 1;
  en.fields[23] = en.fields[24] = en.fields[27] = en.fields[28] = en.fields[29] = 0xFF;  // not sent
  for (std::uint16_t i = 0; i < 4; ++i) en.words30[i] = static_cast<std::uint16_t>(0x0100 + i);
  for (std::uint16_t i = 0; i < 8; ++i) en.words38[i] = static_cast<std::uint16_t>(0x0200 + i);
  auto e = GroupPacket(0x03, 18, 986, NextSeq());
  e.Mark(24).At(26, {0, 0, 0, 0, 0x18, 0});
  // Entry 1 starts at 26 + 30. Its first six bytes are packed: 0x8F comes from fields 1 and 5,
  // with 0x1F cut to its low four bits, and 0xA1 from fields 6 and 10. The twelve words follow
  // high byte first and fill the entry to 30 bytes.
  e.At(56, {0x42, 0x8F, 0xA1, 0x09, 0x8C, 0x38, 1, 0, 1, 1, 1, 2, 1, 3, 2, 0, 2, 1, 2, 2, 2, 3, 2, 4, 2, 5, 2, 6, 2, 7});
  ExpectSent([&] { return Qo_KdMassFillTxPkt_TxConfig(kKey, r); }, {e.bytes});
}

TEST_F(GroupCommandTest, MultiPortFillWritesItsOwnHeaderForAnyKey) {
  struct RateCase {
    std::uint16_t rate, sent;
  };
  // Rates 1 and 4 are sent as 2 and 16. The values 0 and 5 lie on either side of that range and
  // are both sent as 1.
  for (const RateCase c : {RateCase{1, 2}, RateCase{4, 16}, RateCase{5, 1}, RateCase{0, 1}}) {
    SCOPED_TRACE(c.rate);
    auto r = Patterned<GROUP_MFILLTX_T>();
    r.rate = c.rate;
    auto e = GroupPacket(0x30, 0, 1276, NextSeq());
    // Record bytes 28 and 29 are the rate and go out converted at 52. Record bytes 46 and 47 are
    // patterned but have no counterpart set at 70 and 71.
    e.At(24, Copied(r, 0, 4))
        .At(28, Swapped(r, 4, 4, 2))
        .At(36, Swapped(r, 12, 2, 6))
        .At(48, Copied(r, 24, 4))
        .At(52, {Hi(c.sent), Lo(c.sent)})
        .At(54, Copied(r, 30, 2))
        .At(56, Swapped(r, 32, 4, 2))
        .At(64, Swapped(r, 40, 2, 3))
        .At(72, Copied(r, 48, 1204));
    ExpectSent([&] { return Qo_MFillTxPkt(kKey, r); }, {e.bytes});
  }
  // Key 0xFF builds and sends; nobody takes part, so both tries fail.
  const std::size_t before = peer_->Count();
  // The other commands refuse key 0xFF while building the header and send nothing. This one does
  // send, and returns 0 only because no acknowledgement can come.
  EXPECT_EQ(Qo_MFillTxPkt(0xFF, GROUP_MFILLTX_T{}), 0u);
  WaitForPackets(before + 2);
  const auto packets = peer_->Packets();
  ASSERT_EQ(packets.size() - before, 2u);
  // Shows that the key was written to the header as given, in the last try as well.
  EXPECT_EQ(packets.back()[19], 0xFF);
}

TEST_F(GroupCommandTest, SequenceItemsAreEncodedByTheirKind) {
  auto r = Patterned<GROUP_SEQUENCE_T>();
  // The two rows cover the known kinds 0, 1 and 2, the empty kind 3, and the values 4 and 255,
  // which are treated like 3. They replace the patterned kinds and are not expected anywhere in
  // the packet.
  const std::uint8_t kinds[2][16] = {{0, 1, 2, 3, 0, 1, 2, 255, 0, 0, 0, 0, 0, 0, 0, 4},
                                     {3, 2, 1, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}};
  for (std::size_t t = 0; t < 2; ++t) std::copy(std::begin(kinds[t]), std::end(kinds[t]), r.tables[t].kinds);
  auto e = GroupPacket(0x04, 2, 1326, NextSeq());
  e.At(24, Swapped(r, 0, 2, 2)).At(28, Swapped(r, 4, 8)).Mark(1320).Fill(1322, 4, 0xFF);
  // A table is 2 header bytes and 16 items of 40 bytes, 642 in all, so the second one starts at 36
  // + 642 = 678 and ends at 1320, where the mark stands.
  const std::size_t headers[] = {36, 678};
  for (std::size_t t = 0; t < 2; ++t) {
    const GROUP_SEQUENCE_TABLE_T& table = r.tables[t];
    e.At(headers[t], {Hi(table.header), Lo(table.header)});
    for (std::size_t i = 0; i < 16; ++i) {
      const auto& item = table.items[i];
      const std::size_t o = headers[t] + 2 + 40 * i;
      switch (table.kinds[i]) {
        case 0:
          e.At(o, Swapped(item, 0, 4, 2)).At(o + 8, Swapped(item, 8, 8)).At(o + 16, Swapped(item, 16, 4));
          // This kind uses only the first half of the 40 bytes; the patterned second half of the
          // item must not get through.
          e.Fill(o + 20, 20, 0xFF);
          break;
        case 1:
          // The same 20-byte layout twice over. The last number of the first half and the first
          // two of the second are neighbours of equal width, so one Swapped call covers all three.
          e.At(o, Swapped(item, 0, 4, 2)).At(o + 8, Swapped(item, 8, 8)).At(o + 16, Swapped(item, 16, 4, 3));
          e.At(o + 28, Swapped(item, 28, 8)).At(o + 36, Swapped(item, 36, 4));
          break;
        case 2:
          // Two halves of 20 bytes with a layout of their own, in which single bytes are copied
          // and the numbers between them turned round.
          for (std::size_t h : {std::size_t{0}, std::size_t{20}}) {
            e.At(o + h, Copied(item, h, 2)).At(o + h + 2, Swapped(item, h + 2, 2)).At(o + h + 4, Swapped(item, h + 4, 4));
            e.At(o + h + 8, Swapped(item, h + 8, 2)).At(o + h + 10, Copied(item, h + 10, 2));
            e.At(o + h + 12, Swapped(item, h + 12, 2)).At(o + h + 14, Swapped(item, h + 14, 4));
            e.At(o + h + 18, Swapped(item, h + 18, 2));
          }
          break;
        default:
          // The item still holds its pattern, so this also shows that its contents are dropped and
          // the place is kept at 40 bytes.
          e.Fill(o, 40, 0xFF);
      }
    }
  }
  ExpectSent([&] { return Qo_KdSequenceStartTx(kKey, r); }, {e.bytes});
}

TEST_F(GroupCommandTest, MassStartAndMassCapture) {
  const auto st = Patterned<GROUP_MASSSTARTTX_T>();
  auto se = GroupPacket(0x04, 16, 1452, NextSeq());
  se.At(24, Swapped(st, 0, 2, 2)).At(28, Swapped(st, 4, 4, 3)).At(40, Swapped(st, 16, 2)).Mark(42);
  for (std::size_t k = 0; k < 64; ++k) {
    const auto& en = st.entries[k];
    // 64 entries of 22 bytes from 44 end at 1452. Twenty bytes come from the record and the last
    // two are filler.
    const std::size_t o = 44 + 22 * k;
    se.At(o, Copied(en, 0, 2)).At(o + 2, Swapped(en, 2, 2, 2)).At(o + 6, Swapped(en, 6, 4, 3));
    se.At(o + 18, Swapped(en, 18, 2)).Fill(o + 20, 2, 0xFF);
  }
  ExpectSent([&] { return Qo_KdMassStartTxPkt(kKey, st); }, {se.bytes});

  auto cap = Patterned<GROUP_MASSCAPTURE_T>();
  for (auto& en : cap.entries) {
    en.field19 = 0xFA;  // low four bits: A
    en.flag21 = 1;
    en.flag23 = 2;      // bit 0 clear
  }
  auto ce = GroupPacket(0x08, 1, 1420, NextSeq());
  // The entries start at 27, behind three filler bytes, and end at 27 + 64 * 20 = 1307, so 113
  // bytes of filler remain up to 1420.
  ce.Fill(24, 3, 0xFF).Fill(27 + 64 * 20, 1420 - 27 - 64 * 20, 0xFF);
  for (std::size_t k = 0; k < 64; ++k) {
    const auto& en = cap.entries[k];
    const std::size_t o = 27 + 20 * k;
    // The first record byte of an entry is not sent, so numbers start at record offset 1. In 0xA8
    // the A is the low half of 0xFA, the 8 is flag21, and flag23 adds nothing since the lowest bit
    // of 2 is clear.
    ce.At(o, Swapped(en, 1, 4, 4)).At(o + 16, Swapped(en, 17, 2)).At(o + 18, {0xA8, 0xFF});
  }
  ExpectSent([&] { return Qo_KdMassStartCapture(kKey, cap); }, {ce.bytes});
}

// ---- The authorization payload file -----------------------------------------------------------

// Runs in a directory of its own, where the test writes "authorize.txt".
class AuthorizeFileTest : public GroupCommandTest {
 protected:
  // The library looks for the file by its bare name, so the test changes the working directory of
  // the whole process. The old directory has to be read before the change, or TearDown could not
  // go back.
  void SetUp() override {
    GroupCommandTest::SetUp();
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/qo_authorize_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ASSERT_NE(::getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    // The file goes first and the process leaves the directory before it is removed, since rmdir
    // only takes an empty directory. For a test that wrote no file this call fails without harm.
    std::remove("authorize.txt");
    EXPECT_EQ(::chdir(previous_), 0);
    ::rmdir(dir_.c_str());
    GroupCommandTest::TearDown();
  }
  void Write(const std::string& text) {
    // Binary mode keeps carriage returns as the test wrote them, and opening for writing cuts off
    // the earlier contents, so one test can write several files in turn.
    std::FILE* f = std::fopen("authorize.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  std::string dir_;
  char previous_[4096] = {};
  qo::test::MessageLog messages_;
};

TEST_F(AuthorizeFileTest, DigitPairsOfEveryLineBecomeThePayload) {
  // Mixed case; an odd line ends with a one-digit byte; a pair that starts with another
  // character is 0; a carriage return before the newline is not a character of the line.
  Write("0a1B\r\nF\nabc\nzz\n\n9g\n");
  // The lines give 2, 1, 2, 1, 0 and 1 bytes, which is 7. The empty line adds nothing, and pairs
  // never reach across a line end, or F and a would have joined.
  auto e = GroupPacket(0x31, 0, 24 + 7, NextSeq());
  e.At(24, {0x0A, 0x1B, 0x0F, 0xAB, 0x0C, 0x00, 0x09});  // "9g" reads as 9
  ExpectSent([] { return Qo_MPTStartLearning(kKey); }, {e.bytes});
  EXPECT_TRUE(messages_.lines.empty());
}

TEST_F(AuthorizeFileTest, MissingOrOversizedFilesSendNothing) {
  ExpectRefused([] { return Qo_MPTStartLearning(kKey); });
  // A missing file is reported as a message to the user, while an oversized one is recorded in the
  // debug error log checked further down.
  EXPECT_EQ(messages_.lines, (std::vector<std::string>{"Error|Error opening file authorize.txt"}));

  // 1514 bytes fit exactly; one more is refused where it is met.
  Write(std::string(1000, 'a') + "\n" + std::string(2028, 'b') + "\n");
  auto e = GroupPacket(0x31, 0, 24 + 1514, NextSeq());
  // 1000 characters are 500 bytes of 0xAA and 2028 are 1014 bytes of 0xBB, together the 1514
  // allowed.
  e.Fill(24, 500, 0xAA).Fill(524, 1014, 0xBB);
  ExpectSent([] { return Qo_MPTStartLearning(kKey); }, {e.bytes});

  // Two more characters make one byte more, 1515 in all. The limit is passed in the second line,
  // which is the line the log entry names.
  Write(std::string(1000, 'a') + "\n" + std::string(2030, 'b') + "\n");
  // The log is a single shared instance and may already hold entries, so the test looks for
  // exactly one more and not for a total of one.
  const std::size_t errors = ApiLog::Instance().DebugErrEntries().size();
  ExpectRefused([] { return Qo_MPTStartLearning(kKey); });
  const auto entries = ApiLog::Instance().DebugErrEntries();
  ASSERT_EQ(entries.size(), errors + 1);
  EXPECT_EQ(entries.back().cardType, 0);
  EXPECT_EQ(entries.back().commandId, 0x31);
  EXPECT_EQ(entries.back().text, "File refused: authorize.txt, line 2: more than 1514 payload bytes");
}

}  // namespace
}  // namespace qo::api
