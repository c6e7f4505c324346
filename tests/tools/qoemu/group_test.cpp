// Groups: keys per client and commands acknowledged by every member port.
#include "emulator_fixture.h"
#include "qo/wire/group_setup.h"
#include "qo/wire/module_commands.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

Packet GroupSetup(std::vector<std::uint8_t> slot2Ports, std::uint8_t key) {
  Packet p = ModuleCommand(wire::kGroupSetupCommand, 0, wire::kSystemChassis, wire::kSystemSlot, wire::kSystemPort);
  wire::PortSelection selection;
  selection.chassis = kChassis;
  for (auto port : slot2Ports) selection.mask.Select(2, port);
  wire::EncodePortSelection(selection, p.data());
  p[wire::kGroupSetupKeyOffset] = key;
  return p;
}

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
    if (wire::GetU16BE(p->data()) == wire::ReplyId(cmd::kLinkStatus) && (*p)[22] == 3) break;
    if (wire::GetU16BE(p->data()) == ackId) ports.push_back((*p)[23]);
  }
  return ports;
}

using GroupTest = EmulatorTest;

TEST_F(GroupTest, SetupAcknowledgesEverySelectedPortAndKeepsKeysPerClient) {
  auto client = NewClient();
  auto other = NewClient();
  ASSERT_TRUE(client->SendCommand(GroupSetup({1, 2, 3}, 5)));
  EXPECT_EQ(AckedPorts(*client, wire::ReplyId(wire::kGroupSetupCommand)), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(emulator_->GroupKey(client->ClientId(), kPortB), 5);
  EXPECT_EQ(emulator_->GroupKey(other->ClientId(), kPortB), 0);
}

TEST_F(GroupTest, GroupCommandIsAcknowledgedByEveryMemberTheClientHolds) {
  auto client = NewClient();
  Lock(*client, {1, 3});
  ASSERT_TRUE(client->SendCommand(GroupSetup({1, 2, 3}, 7)));
  AckedPorts(*client, wire::ReplyId(wire::kGroupSetupCommand));
  ASSERT_TRUE(client->SendCommand(GroupCommand(cmd::kClearCounterStatistics, 7)));
  EXPECT_EQ(AckedPorts(*client, wire::ReplyId(cmd::kClearCounterStatistics)), (std::vector<std::uint8_t>{1, 3}));
  // Board status needs no reservation: every member answers.
  ASSERT_TRUE(client->SendCommand(GroupCommand(cmd::kBoardStatus, 7)));
  EXPECT_EQ(AckedPorts(*client, wire::ReplyId(cmd::kBoardStatus)), (std::vector<std::uint8_t>{1, 2, 3}));
  // A key nobody has gets no answer.
  ASSERT_TRUE(client->SendCommand(GroupCommand(cmd::kClearCounterStatistics, 9)));
  EXPECT_TRUE(AckedPorts(*client, wire::ReplyId(cmd::kClearCounterStatistics)).empty());
}

}  // namespace
}  // namespace qoemu::test
