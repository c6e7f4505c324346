// Groups: keys per client and commands acknowledged by every member port.
#include "emulator_fixture.h"
#include "qo/wire/group_commands.h"
#include "qo/wire/group_setup.h"
#include "qo/wire/module_commands.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

// Addressed to the system rather than to a port. The members are named by the selection mask, here
// always in slot 2, and the key byte is what later group commands refer to.
Packet GroupSetup(std::vector<std::uint8_t> slot2Ports, std::uint8_t key) {
  Packet p = ModuleCommand(wire::kGroupSetupCommand, 0, wire::kSystemChassis, wire::kSystemSlot, wire::kSystemPort);
  wire::PortSelection selection;
  selection.chassis = kChassis;
  for (auto port : slot2Ports) selection.mask.Select(2, port);
  wire::EncodePortSelection(selection, p.data());
  p[wire::kGroupSetupKeyOffset] = key;
  return p;
}

// Carries no member list: the key alone decides which ports the command reaches.
Packet GroupCommand(std::uint16_t command, std::uint8_t key) {
  Packet p = ModuleCommand(command, 0, wire::kSystemChassis, wire::kSystemSlot, wire::kSystemPort);
  p[wire::offset::kGroupKey] = key;
  return p;
}

// The ports of the acknowledgements that arrive before the reply to a later request.
std::vector<std::uint8_t> AckedPorts(RawClient& client, std::uint16_t ackId) {
  // Link status of a port outside every group acts as the end mark on the same connection.
  EXPECT_TRUE(client.SendCommand(ModuleCommand(cmd::kLinkStatus, 0, kChassis, 3, 2)));
  std::vector<std::uint8_t> ports;
  for (;;) {
    const auto p = client.command.Next();
    if (!p) break;
    // The slot is checked too, so that only the mark sent to slot 3 ends the loop and not a link
    // status reply from a group member in slot 2.
    if (wire::GetU16BE(p->data()) == wire::ReplyId(cmd::kLinkStatus) && (*p)[22] == 3) break;
    // Acknowledgements of other commands are read and discarded. Ports are kept in order of
    // arrival and with repeats, so a duplicated acknowledgement appears twice.
    if (wire::GetU16BE(p->data()) == ackId) ports.push_back((*p)[23]);
  }
  return ports;
}

using GroupTest = EmulatorTest;

TEST_F(GroupTest, SetupAcknowledgesEverySelectedPortAndKeepsKeysPerClient) {
  auto client = NewClient();
  auto other = NewClient();
  // No port has been locked at this point, and still all three are acknowledged: joining a group
  // does not need a reservation.
  ASSERT_TRUE(client->SendCommand(GroupSetup({1, 2, 3}, 5)));
  EXPECT_EQ(AckedPorts(*client, wire::ReplyId(wire::kGroupSetupCommand)), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(emulator_->GroupKey(client->ClientId(), kPortB), 5);
  // The second client never set a key and must see 0 on the same port, since a key belongs to the
  // client that set it.
  EXPECT_EQ(emulator_->GroupKey(other->ClientId(), kPortB), 0);
}

TEST_F(GroupTest, GroupCommandIsAcknowledgedByEveryMemberTheClientHolds) {
  auto client = NewClient();
  // Port 2 joins the group below but is left unheld, which makes the two kinds of command tell
  // apart: clearing counters skips it, board status does not.
  Lock(*client, {1, 3});
  ASSERT_TRUE(client->SendCommand(GroupSetup({1, 2, 3}, 7)));
  // Called only to read the setup's acknowledgements and the mark off the connection, so that the
  // next call starts with the replies to its own command. The list is not needed.
  AckedPorts(*client, wire::ReplyId(wire::kGroupSetupCommand));
  ASSERT_TRUE(client->SendCommand(GroupCommand(cmd::kClearCounterStatistics, 7)));
  EXPECT_EQ(AckedPorts(*client, wire::ReplyId(cmd::kClearCounterStatistics)), (std::vector<std::uint8_t>{1, 3}));
  // Board status needs no reservation: every member answers.
  ASSERT_TRUE(client->SendCommand(GroupCommand(cmd::kBoardStatus, 7)));
  EXPECT_EQ(AckedPorts(*client, wire::ReplyId(cmd::kBoardStatus)), (std::vector<std::uint8_t>{1, 2, 3}));
  // A key nobody has gets no answer.
  ASSERT_TRUE(client->SendCommand(GroupCommand(cmd::kClearCounterStatistics, 9)));
  // The end mark still gets its reply, so the empty list means that no member answered and not
  // that the connection failed.
  EXPECT_TRUE(AckedPorts(*client, wire::ReplyId(cmd::kClearCounterStatistics)).empty());
}


// ---- Group-key command set ---------------------------------------------------------------------

TEST_F(GroupTest, AcknowledgementsAreRecordedPerMemberAsTheyGoOut) {
  auto client = NewClient();
  Lock(*client, {1, 2});
  ASSERT_TRUE(client->SendCommand(GroupSetup({1, 2, 3}, 4)));
  AckedPorts(*client, wire::ReplyId(wire::kGroupSetupCommand));
  // The two rules make sending differ from receiving the command: port 2 handles it but its
  // acknowledgement is lost, and port 3 sends its own twice. The recorder must show what really
  // went out.
  FaultRule drop;
  drop.command = cmd::kDownloadFirmware;
  drop.port = kPortB;
  drop.action = FaultAction::kDropAcks;
  emulator_->AddFault(drop);
  FaultRule twice;
  twice.command = cmd::kDownloadFirmware;
  twice.port = kPortC;
  twice.action = FaultAction::kDuplicateAcks;
  emulator_->AddFault(twice);
  // Firmware downloads reach every member, held or not.
  ASSERT_TRUE(client->SendCommand(GroupCommand(cmd::kDownloadFirmware, 4)));
  // Reading up to the mark also waits until the members' acknowledgements have been sent, so the
  // recorder is complete when it is looked at.
  AckedPorts(*client, wire::ReplyId(cmd::kDownloadFirmware));
  std::vector<std::uint8_t> recorded;
  // Filtered by the reply's id, not the command's, because the recorded packets are the
  // acknowledgements.
  for (const auto& a : emulator_->recorder().Acknowledgements(WithCommand(wire::ReplyId(cmd::kDownloadFirmware)))) {
    EXPECT_EQ(a.client_id, client->ClientId());
    EXPECT_EQ(a.channel, Channel::kCommand);
    recorded.push_back(a.bytes[wire::offset::kPort]);
  }
  EXPECT_EQ(recorded, (std::vector<std::uint8_t>{1, 3, 3}));  // port 2's was dropped
  // Clear must drop the recorded acknowledgements too, so the same query comes back empty.
  emulator_->recorder().Clear();
  EXPECT_TRUE(emulator_->recorder().Acknowledgements(WithCommand(wire::ReplyId(cmd::kDownloadFirmware))).empty());
}

// Both start forms have to be acknowledged like any other start, but must leave the port idle with
// no frames armed.
TEST_F(GroupTest, SequenceAndMultiPortStartsArmNothing) {
  auto client = NewClient();
  Lock(*client, {1});
  ASSERT_TRUE(client->SendCommand(GroupSetup({1}, 4)));
  AckedPorts(*client, wire::ReplyId(wire::kGroupSetupCommand));
  for (std::uint16_t sub : {wire::group::kStartTxSequence, wire::group::kStartTxMass}) {
    SCOPED_TRACE(sub);
    // The group command is built first and its subcommand then replaced, so the key stays in place
    // and the start still reaches the member.
    Packet start = GroupCommand(cmd::kStartTx, 4);
    wire::PutU16BE(start.data() + wire::offset::kSubcmd, sub);
    // resize fills only the bytes it adds. The flag is written afterwards, so it is 1 even if its
    // offset lies in the added part.
    start.resize(1460, 0xFF);  // tables where a frame count would be, and the start flag 0xFFFF
    wire::PutU16BE(start.data() + cmd::kStartTxFlag, 1);
    ASSERT_TRUE(client->SendCommand(start));
    EXPECT_EQ(AckedPorts(*client, wire::ReplyId(cmd::kStartTx)), (std::vector<std::uint8_t>{1}));
    PortSnapshot snapshot;
    ASSERT_TRUE(emulator_->Snapshot(kPortA, &snapshot));
    // Taking the 0xFF bytes for a frame count would leave a large number here.
    EXPECT_EQ(snapshot.armed_frames, 0u);
    EXPECT_FALSE(snapshot.transmitting);
  }
}

}  // namespace
}  // namespace qoemu::test
