// The recorder: every packet received, with its connection, client, time and bytes.
#include "emulator_fixture.h"
#include "qo/platform/clock.h"
#include "qo/wire/module_commands.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

using RecorderTest = EmulatorTest;

TEST_F(RecorderTest, RecordsConnectionClientTimeAndBytes) {
  // Taken before connecting, so it is a lower bound for the time of the first hello.
  const std::uint64_t before = qo::platform::MonotonicMs();
  auto client = NewClient();
  const auto keepalive = wire::BuildKeepalive();
  ASSERT_TRUE(client->receive.Send(keepalive.data(), keepalive.size()));
  ASSERT_TRUE(client->receive.Send(keepalive.data(), keepalive.size()));
  // Finalized here and sent raw because the bytes are compared later; SendCommand would finalize a
  // copy and leave this one different.
  Packet request = ModuleCommand(cmd::kLinkStatus, 0, kChassis, 2, 1, 60, 77);
  wire::FinalizeForSend(request.data(), 60);
  ASSERT_TRUE(client->command.Send(request));
  // The two connections have no order between them, so each is waited for separately before the
  // packets are counted.
  ASSERT_TRUE(emulator_->recorder().WaitFor(WithCommand(cmd::kLinkStatus), 1, kWaitMs));
  ASSERT_TRUE(emulator_->recorder().WaitFor([](const RecordedPacket& p) { return p.IsKeepalive(); }, 2, kWaitMs));

  const auto packets = emulator_->recorder().Packets();
  ASSERT_EQ(packets.size(), 5u);  // two hellos, two keepalives, the request
  // The first two positions are certain, since RawClient opens the receive connection only after
  // the command connection's table has come. The other three may interleave, so they are not
  // checked by index.
  EXPECT_EQ(packets[0].channel, Channel::kCommand);
  EXPECT_EQ(packets[0].Command(), wire::msg::kClientHello);
  EXPECT_EQ(packets[1].channel, Channel::kReceive);
  std::uint64_t last = before;
  for (const auto& p : packets) {
    EXPECT_EQ(p.client_id, client->ClientId());
    // Equal times pass: several packets can fall in the same millisecond.
    EXPECT_GE(p.time_ms, last);
    last = p.time_ms;
  }
  const auto requests = emulator_->recorder().Matching(WithCommand(cmd::kLinkStatus));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].bytes, request);
  EXPECT_EQ(emulator_->recorder().KeepaliveCount(), 2u);
  // One hello and two keepalives.
  EXPECT_EQ(emulator_->recorder().Count(OnChannel(Channel::kReceive)), 3u);

  emulator_->recorder().Clear();
  EXPECT_TRUE(emulator_->recorder().Packets().empty());
  // After Clear the earlier request no longer counts, so even a single match times out. 1 ms is
  // enough, as nothing more is sent.
  EXPECT_FALSE(emulator_->recorder().WaitFor(WithCommand(cmd::kLinkStatus), 1, 1));
}

// Uses a bare connection because RawClient would say hello first.
TEST_F(RecorderTest, PacketsBeforeTheHelloAreRecordedButNotServed) {
  RawConnection command;
  ASSERT_TRUE(command.Connect(emulator_->CommandPort()));
  Packet request = ModuleCommand(cmd::kLinkStatus, 0, kChassis, 2, 1);
  wire::FinalizeForSend(request.data(), 60);
  ASSERT_TRUE(command.Send(request));
  const auto hello = wire::BuildHello(command.LocalPort());
  ASSERT_TRUE(command.Send(hello.data(), hello.size()));
  // The table is the first thing that comes: the request before the hello got nothing.
  const auto first = command.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(wire::GetU16BE(first->data()), wire::msg::kQueryAck);
  // No recorder wait is needed: the table answers the hello, which was sent after the request on
  // the same connection.
  const auto packets = emulator_->recorder().Packets();
  ASSERT_EQ(packets.size(), 2u);
  // A packet from before the hello has client id 0; the hello itself is recorded with the id it
  // was given.
  EXPECT_EQ(packets[0].client_id, 0);
  EXPECT_NE(packets[1].client_id, 0);
}

}  // namespace
}  // namespace qoemu::test
