// Transmissions: arming, the chassis-wide start, ends of transmission and counters.
#include "emulator_fixture.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/module_reports.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;
namespace rep = qo::wire::report;

// Builds a start record of 46 bytes. With atOnce the port begins to send by itself; without it the
// port is just armed and waits for a GlobalStart() that has its bit in the mask.
Packet Arm(PortAddress port, std::uint64_t frames, bool atOnce) {
  Packet p = ModuleCommand(cmd::kStartTx, 0, port.chassis, port.slot, port.port, 46);
  wire::PutU64BE(p.data() + cmd::kStartTxPacketCount, frames);
  wire::PutU16BE(p.data() + cmd::kStartTxFlag, atOnce ? 1 : 0);
  return p;
}

Packet GlobalStart(std::uint32_t mask) {
  // Addressed to the controller, not to a sending port. The ports meant are named by the mask
  // alone.
  Packet p = ModuleCommand(cmd::kGlobal, cmd::kGlobalStartTx, kChassis, kController.slot, kController.port, 32);
  wire::PutU32BE(p.data() + cmd::kGlobalMaskOffset, mask);
  return p;
}

// The mask has 32 bits, so the bit number must be below 32 for the shift to be defined. Masks of
// several ports are joined with |.
std::uint32_t MaskBit(PortAddress port) { return 1u << cmd::GlobalMaskBit(port.slot, port.port); }

class TransmissionTest : public EmulatorTest {
 protected:
  void SetUp() override {
    // The base class goes first, because NewClient() needs the running emulator. The locks then
    // cover ports 2/1 to 2/3, which are kPortA to kPortC.
    EmulatorTest::SetUp();
    client_ = NewClient();
    Lock(*client_, {1, 2, 3});
  }

  // The report names its port by chassis in bytes 20 and 21, big-endian, slot in byte 22 and port
  // in byte 23.
  PortAddress TxEndPort(const Packet& p) { return PortAddress{wire::GetU16BE(p.data() + 20), p[22], p[23]}; }

  std::unique_ptr<RawClient> client_;
};

TEST_F(TransmissionTest, GlobalStartOnTwoArmedPortsGivesTwoEnds) {
  ASSERT_TRUE(client_->SendCommand(Arm(kPortA, 1000, false)));
  ASSERT_TRUE(client_->SendCommand(Arm(kPortB, 500, false)));
  // Both acknowledgements are awaited before the global start, so that both ports are surely armed
  // when it comes.
  ASSERT_TRUE(client_->command.WaitForCommand(wire::ReplyId(cmd::kStartTx)));
  ASSERT_TRUE(client_->command.WaitForCommand(wire::ReplyId(cmd::kStartTx)));
  // Port C is in the mask but not armed: it does not start.
  ASSERT_TRUE(client_->SendCommand(GlobalStart(MaskBit(kPortA) | MaskBit(kPortB) | MaskBit(kPortC))));
  const auto ack = client_->command.WaitForCommand(wire::ReplyId(cmd::kGlobal));
  ASSERT_TRUE(ack);
  EXPECT_EQ((*ack)[22], kController.slot);
  std::vector<PortAddress> ended;
  for (int i = 0; i < 2; ++i) {
    const auto end = client_->receive.WaitForCommand(wire::msg::kTxEndReport);
    ASSERT_TRUE(end);
    ended.push_back(TxEndPort(*end));
  }
  // The two ends may arrive in either order, so they are sorted before the comparison.
  std::sort(ended.begin(), ended.end());
  EXPECT_EQ(ended, (std::vector<PortAddress>{kPortA, kPortB}));
  PortSnapshot a, b;
  ASSERT_TRUE(emulator_->Snapshot(kPortA, &a));
  ASSERT_TRUE(emulator_->Snapshot(kPortB, &b));
  // Ports A and B are connected to each other, so what one sends the other receives: A sends 1000
  // and gets 500, B the reverse.
  EXPECT_EQ(a.counters.tx_frames, 1000u);
  EXPECT_EQ(a.counters.rx_frames, 500u);
  EXPECT_EQ(b.counters.tx_frames, 500u);
  EXPECT_EQ(b.counters.rx_frames, 1000u);
  EXPECT_FALSE(a.transmitting);
}

TEST_F(TransmissionTest, StartAtOnceEndsAndCountersReportIt) {
  ASSERT_TRUE(client_->SendCommand(Arm(kPortA, 250, true)));
  // The end report is awaited before the counters are read, so that the transmission is complete
  // and the numbers are final.
  ASSERT_TRUE(client_->receive.WaitForCommand(wire::msg::kTxEndReport));
  // Asks port 2/2, the receiving side, which is why the sent frames are 0 and the received ones
  // 250.
  ASSERT_TRUE(client_->SendCommand(ModuleCommand(cmd::kReadCounterStatistics, 0, kChassis, 2, 2)));
  const auto report = client_->receive.WaitForCommand(wire::msg::kCounterReport);
  ASSERT_TRUE(report);
  ASSERT_EQ(report->size(), rep::kCounterReportSize);
  const std::uint8_t* record = report->data() + rep::kCounterRecordOffset;
  EXPECT_EQ(wire::GetU64BE(record + rep::kRxFrames), 250u);
  EXPECT_EQ(wire::GetU64BE(record + rep::kTxFrames), 0u);
  // Bytes are counted with the 4-byte checksum: 250 frames of 60 + 4 give 16000.
  EXPECT_EQ(wire::GetU64BE(record + rep::kRxBytes), 250u * 64);
  EXPECT_EQ(wire::GetU64BE(record + rep::kRxSizeClass64), 250u);  // 60 + 4 bytes: the 64-byte class

  // The clear and the read are sent back to back, so the test relies on commands of one connection
  // being carried out in order.
  ASSERT_TRUE(client_->SendCommand(ModuleCommand(cmd::kClearCounterStatistics, 0, kChassis, 2, 2)));
  ASSERT_TRUE(client_->SendCommand(ModuleCommand(cmd::kReadCounterStatistics, 0, kChassis, 2, 2)));
  const auto cleared = client_->receive.WaitForCommand(wire::msg::kCounterReport);
  ASSERT_TRUE(cleared);
  EXPECT_EQ(wire::GetU64BE(cleared->data() + rep::kCounterRecordOffset + rep::kRxFrames), 0u);
}

TEST_F(TransmissionTest, StopEndsALongTransmissionEarly) {
  // A billion frames would take minutes even scaled.
  ASSERT_TRUE(client_->SendCommand(Arm(kPortA, 1000000000ull, true)));
  // Without waiting for the acknowledgement the snapshot could be taken before the start has been
  // handled.
  ASSERT_TRUE(client_->command.WaitForCommand(wire::ReplyId(cmd::kStartTx)));
  PortSnapshot snap;
  ASSERT_TRUE(emulator_->Snapshot(kPortA, &snap));
  EXPECT_TRUE(snap.transmitting);
  ASSERT_TRUE(client_->SendCommand(ModuleCommand(cmd::kStopTx, 0, kChassis, 2, 1)));
  // A stopped transmission reports its end just like one that ran to its last frame, so a client
  // can wait for the same message in both cases.
  ASSERT_TRUE(client_->receive.WaitForCommand(wire::msg::kTxEndReport));
  ASSERT_TRUE(emulator_->Snapshot(kPortA, &snap));
  EXPECT_FALSE(snap.transmitting);
  // Fewer frames than asked for shows that the stop cut the transmission short.
  EXPECT_LT(snap.counters.tx_frames, 1000000000ull);
}

TEST_F(TransmissionTest, StreamCountersCountTaggedFramesBySender) {
  // Receiver index 1 counts tags 65 .. 128; the sender is index 0, so its frames carry 65.
  Packet entry = ModuleCommand(cmd::kFillTxPacket, cmd::kFillTxAddEntry, kChassis, 2, 1, 162);
  wire::PutU16BE(entry.data() + cmd::kTxEntryFrameLength, 124);
  // The tag is 64 times the receiver's index, plus the sender's index, plus 1: 64 * 1 + 0 + 1 =
  // 65.
  wire::PutU16BE(entry.data() + cmd::kTxEntryStreamTag, 65);
  ASSERT_TRUE(client_->SendCommand(entry));
  Packet setup = ModuleCommand(cmd::kSetStreamCounter, 0, kChassis, 2, 2, 680);
  // With the base equal to the tag, the sender's frames fall into entry 0, the one read below.
  // Both this and the entry must be in place before the port is armed with an immediate start.
  wire::PutU32BE(setup.data() + cmd::kStreamCounterBase, 65);
  ASSERT_TRUE(client_->SendCommand(setup));
  ASSERT_TRUE(client_->SendCommand(Arm(kPortA, 1234, true)));
  ASSERT_TRUE(client_->receive.WaitForCommand(wire::msg::kTxEndReport));

  ASSERT_TRUE(client_->SendCommand(ModuleCommand(cmd::kReadStreamCounter, 0, kChassis, 2, 2)));
  const auto report = client_->receive.WaitForCommand(wire::msg::kStreamCounterReport);
  ASSERT_TRUE(report);
  ASSERT_EQ(report->size(), 74u);
  const std::uint8_t* e = report->data() + rep::kStreamEntriesOffset;
  EXPECT_EQ(e[0], rep::kStreamEntryUsed);
  // The entry names the sender by its index, which is 0 for port 2/1.
  EXPECT_EQ(e[rep::kStreamEntrySource], 0);
  // The count has 48 bits: the upper 16 in bytes 2 and 3, the lower 32 in bytes 4 to 7. For 1234
  // the upper part is 0.
  const std::uint64_t count = (std::uint64_t{wire::GetU16BE(e + 2)} << 32) | wire::GetU32BE(e + 4);
  EXPECT_EQ(count, 1234u);
  // The device's 10 us and the Kd487's own 0.2 us at 1G, in 40 ns units.
  EXPECT_EQ(wire::GetU32BE(e + rep::kStreamEntryLatency), 255u);

  ASSERT_TRUE(client_->SendCommand(ModuleCommand(cmd::kClearStreamCounter, 0, kChassis, 2, 2)));
  ASSERT_TRUE(client_->SendCommand(ModuleCommand(cmd::kReadStreamCounter, 0, kChassis, 2, 2)));
  const auto cleared = client_->receive.WaitForCommand(wire::msg::kStreamCounterReport);
  ASSERT_TRUE(cleared);
  // After a clear the entry is no longer marked as used, so its first byte is 0 instead of
  // kStreamEntryUsed.
  EXPECT_EQ((*cleared)[rep::kStreamEntriesOffset], 0);
}

TEST_F(TransmissionTest, ImixTableIsAcknowledgedWithoutArmingOrStarting) {
  ASSERT_TRUE(client_->SendCommand(Arm(kPortA, 1000, false)));
  // This takes the first kStartTx reply off the connection. The table's acknowledgement has the
  // same reply id and could otherwise be mixed up with it.
  ASSERT_TRUE(client_->command.WaitForCommand(wire::ReplyId(cmd::kStartTx)));
  // Table bytes where a start record has its count and its start flag.
  Packet imix = ModuleCommand(cmd::kStartTx, cmd::kStartTxImix, kChassis, 2, 1, 542);
  // If the table were read as a start record, the port would now be armed with 77 frames and
  // sending. The 1000 checked at the end show that it was not.
  wire::PutU64BE(imix.data() + cmd::kStartTxPacketCount, 77);
  wire::PutU16BE(imix.data() + cmd::kStartTxFlag, 1);
  ASSERT_TRUE(client_->SendCommand(imix));
  const auto ack = client_->command.WaitForCommand(wire::ReplyId(cmd::kStartTx));
  ASSERT_TRUE(ack);
  // The reply id is the same for both kinds of request, so the subcommand is what tells this
  // acknowledgement from that of a start.
  EXPECT_EQ(wire::GetU16BE(ack->data() + wire::offset::kSubcmd), cmd::kStartTxImix);
  PortSnapshot snap;
  ASSERT_TRUE(emulator_->Snapshot(kPortA, &snap));
  EXPECT_EQ(snap.armed_frames, 1000u);
  EXPECT_FALSE(snap.transmitting);
}

}  // namespace
}  // namespace qoemu::test

namespace qoemu::test {
namespace {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;
namespace rep = qo::wire::report;

constexpr PortAddress kPortD{kChassis, 2, 4};

// Ports 2/3 and 2/4 have no cable: they reach each other through the device under test.
class DeviceThroughTheServer : public EmulatorTest {
 protected:
  void SetUp() override {
    EmulatorTest::SetUp();
    client_ = NewClient();
    // Locks 2/3 and 2/4, the sending and the receiving port of these tests.
    Lock(*client_, {3, 4});
  }

  // Port 2/4 answers for 10.0.0.4 with MAC 02:00:00:00:00:04.
  void SetUpAddressResolution() {
    Packet arp = ModuleCommand(cmd::kAutoArpReply, 0, kChassis, 2, 4, 1426);
    wire::PutU16BE(arp.data() + 30, 1);
    // The 18 bytes begin with the six of the MAC and end with the four of the IP address. They go
    // to bytes 32 to 49 of the command.
    const std::uint8_t entry[] = {0x02, 0, 0, 0, 0, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 10, 0, 0, 4};
    std::copy(std::begin(entry), std::end(entry), arp.begin() + 32);
    ASSERT_TRUE(client_->SendCommand(arp));
    // Waiting for the acknowledgement makes sure that the entry is in force before a test sends
    // frames or pings.
    ASSERT_TRUE(client_->command.WaitForCommand(wire::ReplyId(cmd::kAutoArpReply)));
  }

  std::unique_ptr<RawClient> client_;
};

TEST_F(DeviceThroughTheServer, ForwardsToTheLearnedPortAndAnswersPings) {
  SetUpAddressResolution();
  // The 14 extra bytes hold the Ethernet header, which is placed right behind the 162-byte entry.
  Packet entry = ModuleCommand(cmd::kFillTxPacket, cmd::kFillTxAddEntry, kChassis, 2, 3, 162 + 14);
  wire::PutU16BE(entry.data() + cmd::kTxEntryFrameLength, 60);
  wire::PutU32BE(entry.data() + 32, 96);
  wire::PutU16BE(entry.data() + cmd::kTxEntryStreamTag, 3);
  wire::PutU16BE(entry.data() + 98, 14);
  // Destination MAC, source MAC and EtherType, 6 + 6 + 2 bytes. The destination is the MAC that
  // SetUpAddressResolution() gave to port 2/4, so the device has one port to forward to.
  const std::uint8_t header[] = {0x02, 0, 0, 0, 0, 0x04, 0x02, 0, 0, 0, 0, 0x03, 0x88, 0xB5};
  std::copy(std::begin(header), std::end(header), entry.begin() + 162);
  ASSERT_TRUE(client_->SendCommand(entry));
  Packet setup = ModuleCommand(cmd::kSetStreamCounter, 0, kChassis, 2, 4, 680);
  // Counting starts at tag 1, so the tag 3 of these frames lies within the receiver's range.
  wire::PutU32BE(setup.data() + cmd::kStreamCounterBase, 1);
  ASSERT_TRUE(client_->SendCommand(setup));
  ASSERT_TRUE(client_->SendCommand(Arm(kPortC, 500, true)));
  ASSERT_TRUE(client_->receive.WaitForCommand(wire::msg::kTxEndReport));
  PortSnapshot d;
  ASSERT_TRUE(emulator_->Snapshot(kPortD, &d));
  // The full 500 must arrive: with its default settings the device loses nothing.
  EXPECT_EQ(d.counters.rx_frames, 500u);
  // The whole map is compared, so a frame counted under another tag would fail the test as well.
  EXPECT_EQ(d.stream_frames, (std::map<std::uint16_t, std::uint64_t>{{3, 500}}));

  Packet ping = ModuleCommand(cmd::kPing, 0, kChassis, 2, 3, 64);
  const std::uint8_t addresses[] = {10, 0, 0, 4, 10, 0, 0, 3};
  std::copy(std::begin(addresses), std::end(addresses), ping.begin() + 24);
  ASSERT_TRUE(client_->SendCommand(ping));
  const auto reply = client_->receive.WaitForCommand(rep::kPingReport);
  ASSERT_TRUE(reply);
  // The reply is reported for port 3, the one that sent the ping, not for the one that answered.
  EXPECT_EQ((*reply)[23], 3);
  EXPECT_EQ(Packet(reply->begin() + 38, reply->begin() + 44), (Packet{0x06, 0xD4, 0xB1, 0xFF, 0x00, 0x01}));
}

TEST_F(DeviceThroughTheServer, SettingsChangeWhileServingAndBadOnesAreRefused) {
  DeviceSettings settings = emulator_->DeviceConfig();
  EXPECT_EQ(settings.capacity_percent, 100);
  // Just this value is out of range, so the refusal and its text can come from nothing else.
  settings.capacity_percent = 150;
  std::string error;
  EXPECT_FALSE(emulator_->SetDevice(settings, &error));
  EXPECT_EQ(error, "capacity must be from 0 to 100 (%)");
  // A refused change must leave the settings in force as they were, not take over a part of them.
  EXPECT_EQ(emulator_->DeviceConfig().capacity_percent, 100);

  // The same object still holds the refused 150, so it has to be overwritten before the settings
  // are accepted.
  settings.capacity_percent = 50;
  settings.no_ping_reply = true;
  settings.link_down = {kPortD};
  ASSERT_TRUE(emulator_->SetDevice(settings, &error)) << error;
  EXPECT_EQ(emulator_->DeviceConfig().link_down, std::vector<PortAddress>{kPortD});
  // The link is asked for over the wire, so the test shows that the change reaches a client
  // already connected.
  ASSERT_TRUE(client_->SendCommand(ModuleCommand(cmd::kLinkStatus, 0, kChassis, 2, 4)));
  const auto down = client_->receive.WaitForCommand(wire::msg::kLinkStatusServer);
  ASSERT_TRUE(down);
  EXPECT_EQ((*down)[rep::kLinkCodeOffset], 255);

  // These switches each change one item of the same settings that SetDevice() replaces as a whole,
  // so DeviceConfig() shows their effect.
  emulator_->SetLinkDown(kPortD, false);
  emulator_->SetNoTxEnd(kPortC, true);
  emulator_->SetMediaNever(kPortC, true);
  const DeviceSettings now = emulator_->DeviceConfig();
  EXPECT_TRUE(now.link_down.empty());
  EXPECT_EQ(now.no_tx_end, std::vector<PortAddress>{kPortC});
  EXPECT_EQ(now.media_never, std::vector<PortAddress>{kPortC});
  ASSERT_TRUE(client_->SendCommand(ModuleCommand(cmd::kLinkStatus, 0, kChassis, 2, 4)));
  const auto up = client_->receive.WaitForCommand(wire::msg::kLinkStatusServer);
  ASSERT_TRUE(up);
  // The code goes from 255 to 11 once the link is no longer held down.
  EXPECT_EQ((*up)[rep::kLinkCodeOffset], 11);
}

}  // namespace
}  // namespace qoemu::test

namespace qoemu::test {
namespace {

TEST(DeviceAtStart, RefusedSettingsKeepTheEmulatorFromServing) {
  ChassisConfig config = TestChassis();
  // Just above the limit's range of 0 to 100, and set before Start(), which is where the settings
  // are checked.
  config.device.loss_percent = 120;
  Emulator emulator(config);
  std::string error;
  EXPECT_FALSE(emulator.Start(&error));
  // Start() puts "device: " before its message, while the refusal by SetDevice() in the test above
  // has no such prefix.
  EXPECT_EQ(error, "device: loss must be from 0 to 100 (%)");
  // An emulator that never began to serve does not count as terminated, so the two states stay
  // apart.
  EXPECT_FALSE(emulator.Terminated());
}

}  // namespace
}  // namespace qoemu::test
