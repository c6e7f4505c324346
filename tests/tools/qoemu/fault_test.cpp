// Each fault switch does what it says.
#include "emulator_fixture.h"
#include "qo/wire/module_commands.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

// The client holds ports 1 and 2 of slot 2, while port 3 stays free for the end mark. Tests add a
// fault rule, send commands with chosen sequence numbers, and recognise the acknowledgements by
// the number that comes back in them.
class FaultTest : public EmulatorTest {
 protected:
  void SetUp() override {
    EmulatorTest::SetUp();
    client_ = NewClient();
    Lock(*client_, {1, 2});
  }

  bool Send(std::uint16_t command, PortAddress port, std::uint32_t seq = 0) {
    return client_->SendCommand(ModuleCommand(command, 0, port.chassis, port.slot, port.port, 60, seq));
  }

  // Sends link status to port C and returns every acknowledgement before its own.
  std::vector<Packet> AcksBeforeMark() {
    // 999 marks the end, so no test may use it for a command of its own. The mark goes to a port
    // that the rules for port A do not match, and so is neither dropped nor doubled by them.
    EXPECT_TRUE(Send(cmd::kLinkStatus, kPortC, 999));
    std::vector<Packet> acks;
    for (;;) {
      auto p = client_->command.Next();
      // Without a mark the loop ends when no packet comes, and returns what was gathered so far.
      if (!p) break;
      if (wire::GetU32BE(p->data() + wire::offset::kSeq) == 999) break;
      acks.push_back(std::move(*p));
    }
    return acks;
  }

  std::unique_ptr<RawClient> client_;
};

TEST_F(FaultTest, DropFirstAcknowledgementsOfOneCommandAndPort) {
  // The rule covers two acknowledgements of port A: those of sequences 1 and 2 are lost, and 3
  // gets through. Sequence 4 goes to port B, which the rule does not name.
  emulator_->AddFault(FaultRule{cmd::kPortConfig, kPortA, FaultAction::kDropAcks, 2, 0});
  for (std::uint32_t seq = 1; seq <= 3; ++seq) ASSERT_TRUE(Send(cmd::kPortConfig, kPortA, seq));
  ASSERT_TRUE(Send(cmd::kPortConfig, kPortB, 4));  // another port: not dropped
  const auto acks = AcksBeforeMark();
  ASSERT_EQ(acks.size(), 2u);
  EXPECT_EQ(wire::GetU32BE(acks[0].data() + 4), 3u);
  EXPECT_EQ(wire::GetU32BE(acks[1].data() + 4), 4u);
  // The command itself was recorded all three times.
  EXPECT_EQ(emulator_->recorder().Count(WithCommand(cmd::kPortConfig)), 4u);
}

TEST_F(FaultTest, DelayedAcknowledgementComesAfterLaterOnes) {
  // With no port given the rule matches the command on any port. It holds back one
  // acknowledgement, so that of sequence 2 overtakes that of sequence 1.
  emulator_->AddFault(FaultRule{cmd::kPortConfig, std::nullopt, FaultAction::kDelayAcks, 1, 100});
  ASSERT_TRUE(Send(cmd::kPortConfig, kPortA, 1));
  ASSERT_TRUE(Send(cmd::kLinkStatus, kPortA, 2));
  const auto first = client_->command.Next();
  const auto second = client_->command.Next();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(wire::GetU32BE(first->data() + 4), 2u);
  EXPECT_EQ(wire::GetU32BE(second->data() + 4), 1u);
}

TEST_F(FaultTest, DuplicateSendsEveryAcknowledgementTwice) {
  // With no command given the rule matches whatever is sent to port A.
  emulator_->AddFault(FaultRule{std::nullopt, kPortA, FaultAction::kDuplicateAcks, 1, 0});
  ASSERT_TRUE(Send(cmd::kPortConfig, kPortA, 1));
  const auto acks = AcksBeforeMark();
  ASSERT_EQ(acks.size(), 2u);
  EXPECT_EQ(acks[0], acks[1]);
}

TEST_F(FaultTest, NeverAnswerSuppressesReplyAndReports) {
  // The command is swallowed whole: neither the acknowledgement nor the report it would otherwise
  // cause may reach the client.
  emulator_->AddFault(FaultRule{cmd::kEepromRead, std::nullopt, FaultAction::kNeverAnswer, 1, 0});
  ASSERT_TRUE(Send(cmd::kEepromRead, kPortA, 1));
  EXPECT_TRUE(AcksBeforeMark().empty());
  // The mark's own link report is the first report.
  const auto report = client_->receive.Next();
  ASSERT_TRUE(report);
  // Had the EEPROM read produced a report, it would have come ahead of the one for the link status
  // sent later.
  EXPECT_EQ(wire::GetU16BE(report->data()), wire::msg::kLinkStatusServer);
}

TEST_F(FaultTest, CloseConnectionDropsTheClient) {
  emulator_->AddFault(FaultRule{cmd::kStopTx, std::nullopt, FaultAction::kCloseConnection, 1, 0});
  ASSERT_TRUE(Send(cmd::kStopTx, kPortA));
  // One faulty command takes down both connections of the client, not just the one it arrived on.
  EXPECT_TRUE(client_->command.WaitClosed());
  EXPECT_TRUE(client_->receive.WaitClosed());
}

TEST_F(FaultTest, MalformedLengthsReachTheClientAsTheyAre) {
  for (const std::uint16_t length : {std::uint16_t{0}, std::uint16_t{17409}}) {
    ASSERT_TRUE(emulator_->InjectRaw(client_->ClientId(), Channel::kReceive, MalformedPacket(0x0300, length)));
    // Read as raw bytes, because framing relies on the very length field that is wrong here. All
    // 60 bytes must arrive whatever that field says.
    const Packet chunk = client_->receive.ReadChunk();
    ASSERT_EQ(chunk.size(), 60u);
    EXPECT_EQ(wire::GetU16BE(chunk.data() + wire::offset::kLength), length);
  }
  // 999 is no connected client's id, so there is nobody to send to and the call reports failure.
  EXPECT_FALSE(emulator_->InjectRaw(999, Channel::kReceive, MalformedPacket(0x0300, 0)));
}

TEST_F(FaultTest, ChunkingSplitsTheStreamIntoSmallWrites) {
  // A 60-byte acknowledgement goes out as eight pieces of 7 bytes and a last one of 4.
  emulator_->SetStreamShaping(Channel::kCommand, StreamShaping{7, 0});
  ASSERT_TRUE(Send(cmd::kPortConfig, kPortA, 1));
  // Chunks 7 bytes apart in time; the reader may still catch several in one read, but
  // never the whole packet at once.
  std::size_t total = 0;
  int reads = 0;
  while (total < 60) {
    const Packet chunk = client_->command.ReadChunk();
    ASSERT_FALSE(chunk.empty());
    // A read may join several pieces, such as 14 bytes, but has to end on a piece boundary. Only
    // the read that completes the 60 bytes may have another size.
    EXPECT_EQ(chunk.size() % 7 == 0 || total + chunk.size() == 60, true);
    total += chunk.size();
    ++reads;
  }
  EXPECT_EQ(total, 60u);
  EXPECT_GE(reads, 2);
  // The client's own framing puts the packet together again.
  emulator_->SetStreamShaping(Channel::kCommand, StreamShaping{});
  ASSERT_TRUE(Send(cmd::kPortConfig, kPortA, 2));
  const auto ack = client_->command.Next();
  ASSERT_TRUE(ack);
  EXPECT_EQ(wire::GetU32BE(ack->data() + 4), 2u);
}

TEST_F(FaultTest, CoalescingPutsPacketsIntoOneWrite) {
  // Three acknowledgements are held until they can leave in one write, 3 * 60 = 180 bytes.
  emulator_->SetStreamShaping(Channel::kCommand, StreamShaping{0, 3});
  for (std::uint32_t seq = 1; seq <= 3; ++seq) ASSERT_TRUE(Send(cmd::kPortConfig, kPortA, seq));
  Packet stream;
  while (stream.size() < 180) {
    const Packet chunk = client_->command.ReadChunk();
    ASSERT_FALSE(chunk.empty());
    stream.insert(stream.end(), chunk.begin(), chunk.end());
    // A read that leaves the stream short is counted as a failure, yet the loop goes on collecting
    // so that the check below has all its bytes.
    if (stream.size() < 180) ADD_FAILURE() << "the three acknowledgements came in separate writes";
  }
  // The third packet starts at byte 120 and has its sequence number 4 bytes in.
  EXPECT_EQ(wire::GetU32BE(stream.data() + 120 + 4), 3u);
}

TEST_F(FaultTest, ClearFaultsRestoresNormalAnswers) {
  // This rule matches every command on every port, so if it outlived ClearFaults the
  // acknowledgement expected below would be missing.
  emulator_->AddFault(FaultRule{std::nullopt, std::nullopt, FaultAction::kNeverAnswer, 1, 0});
  emulator_->ClearFaults();
  ASSERT_TRUE(Send(cmd::kPortConfig, kPortA, 1));
  EXPECT_EQ(AcksBeforeMark().size(), 1u);
}

}  // namespace
}  // namespace qoemu::test
