// Module and controller commands: acknowledgements and the reports that follow them.
#include "emulator_fixture.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/module_reports.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;
namespace rep = qo::wire::report;

using ModuleCommandTest = EmulatorTest;

// Builds a minimum-size command with a zero payload. The sequence number comes before the
// subcommand here, while ModuleCommand takes the subcommand second and the sequence number last.
Packet To(std::uint16_t command, PortAddress port, std::uint32_t seq = 0, std::uint16_t subcmd = 0) {
  return ModuleCommand(command, subcmd, port.chassis, port.slot, port.port, wire::kMinSendSize, seq);
}

// The port is locked first because kPortConfig gets no reply on a port the client does not hold.
// Sequence number 41 differs from the default 0, so the check on it shows that the reply echoes
// the request.
TEST_F(ModuleCommandTest, AcknowledgesFromThePortsOwnAddress) {
  auto client = NewClient();
  Lock(*client, {1});
  ASSERT_TRUE(client->SendCommand(To(cmd::kPortConfig, kPortA, 41)));
  const auto ack = client->command.Next();
  ASSERT_TRUE(ack);
  ASSERT_EQ(ack->size(), 60u);
  const wire::PacketHeader h = wire::DecodeHeader(ack->data());
  // A literal instead of ReplyId, so the expected value does not come from the helper that the
  // other tests use.
  EXPECT_EQ(h.cmd, 0x8093);
  EXPECT_EQ(h.client_id, client->ClientId());
  EXPECT_EQ(h.seq, 41u);
  EXPECT_EQ(h.card_type, kKd487);
  EXPECT_EQ(h.length, 60);
  EXPECT_EQ(h.chassis, kChassis);
  EXPECT_EQ(h.slot, 2);
  EXPECT_EQ(h.port, 1);
}

// Absence is shown by order, without waiting for silence: two commands go out on one connection,
// and the first reply must belong to the second. Swapping the sends would prove nothing.
TEST_F(ModuleCommandTest, PortNotHeldGetsNoAcknowledgementButStatusCommandsDo) {
  auto client = NewClient();
  ASSERT_TRUE(client->SendCommand(To(cmd::kPortConfig, kPortA)));
  ASSERT_TRUE(client->SendCommand(To(cmd::kLinkStatus, kPortA)));
  const auto ack = client->command.Next();
  ASSERT_TRUE(ack);
  EXPECT_EQ(wire::GetU16BE(ack->data()), wire::ReplyId(cmd::kLinkStatus));
  const auto link = client->receive.WaitForCommand(wire::msg::kLinkStatusServer);
  ASSERT_TRUE(link);
  EXPECT_EQ((*link)[rep::kLinkCodeOffset], 11);  // 1G, full duplex, auto-negotiated
  // Byte 23 of the header is the port and byte 22 the slot, here and in the other raw index
  // checks.
  EXPECT_EQ((*link)[23], 1);
}

// Both requests carry the same command, so the reply's id cannot tell them apart; the slot byte
// does. A reply to the first request would show 9 there.
TEST_F(ModuleCommandTest, UnknownPortGetsNothing) {
  auto client = NewClient();
  ASSERT_TRUE(client->SendCommand(To(cmd::kLinkStatus, PortAddress{kChassis, 9, 1})));
  ASSERT_TRUE(client->SendCommand(To(cmd::kLinkStatus, kPortB)));
  const auto ack = client->command.Next();
  ASSERT_TRUE(ack);
  EXPECT_EQ((*ack)[22], 2);  // the first reply is the second request's
}

// One card per case. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores, as GoogleTest demands.
struct EepromCase {
  const char* name;
  PortAddress port;
  std::size_t image_size;
};

// Uses WithParamInterface because EmulatorTest already brings in testing::Test; TestWithParam
// would add a second copy of that base.
class EepromTest : public EmulatorTest, public ::testing::WithParamInterface<EepromCase> {};

TEST_P(EepromTest, ReportCarriesTheImageOfTheCardTypesSize) {
  const auto& c = GetParam();
  std::vector<std::uint8_t> image(c.image_size);
  // Neighbouring bytes differ (1, 8, 15, ...), so an image shifted by a byte or two cannot compare
  // equal. The pattern wraps at 256: i = 37 gives 260, stored as 4.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 1);
  emulator_->SetEeprom(c.port, image);
  auto client = NewClient();
  ASSERT_TRUE(client->SendCommand(To(cmd::kEepromRead, c.port)));
  // The acknowledgement comes on the command connection and the data on the receive connection, so
  // each is awaited on its own socket and their relative order does not matter.
  EXPECT_TRUE(client->command.WaitForCommand(wire::ReplyId(cmd::kEepromRead)));
  const auto report = client->receive.WaitForCommand(wire::msg::kEepromReadReport);
  ASSERT_TRUE(report);
  // Must stay an ASSERT: the copy below starts at kEepromImageOffset and would run outside a
  // shorter packet.
  ASSERT_EQ(report->size(), rep::kEepromImageOffset + c.image_size);
  EXPECT_EQ(wire::GetU16BE(report->data() + wire::offset::kLength), report->size());
  EXPECT_EQ(Packet(report->begin() + rep::kEepromImageOffset, report->end()), image);
  EXPECT_EQ((*report)[22], c.port.slot);
}

// The lambda turns each case's name into the test suffix, so a failure reads as Kd667 and not as
// an index. The 1024-byte case is the one whose size differs from the others.
INSTANTIATE_TEST_SUITE_P(CardTypes, EepromTest,
                         ::testing::Values(EepromCase{"Kd487", kPortA, 256}, EepromCase{"Kd667", kTenGig, 1024},
                                           EepromCase{"Controller", kController, 256}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// No SetEeprom call here, so the report holds the image the emulator makes up itself.
TEST_F(ModuleCommandTest, DefaultImageCarriesSerialDateAndMac) {
  auto client = NewClient();
  ASSERT_TRUE(client->SendCommand(To(cmd::kEepromRead, kController)));
  const auto report = client->receive.WaitForCommand(wire::msg::kEepromReadReport);
  ASSERT_TRUE(report);
  // Offsets count from the start of the image, not of the packet. The explicit length keeps zero
  // bytes in the string, where a plain C string would end at the first one.
  const auto text = [&](std::size_t at, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(report->data()) + rep::kEepromImageOffset + at, n);
  };
  // The serial has nine characters; the tenth byte compared is the zero after it.
  EXPECT_EQ(text(76, 10), "QOEMU-1-1" + std::string(1, '\0'));
  EXPECT_EQ(text(96, 12), "202601010000");
  // This address ends in 0, while the version report of the same controller, checked in the next
  // test, ends in 1.
  EXPECT_EQ(Packet(report->begin() + rep::kEepromImageOffset + 128, report->begin() + rep::kEepromImageOffset + 134),
            (Packet{0x06, 0xD4, 0xB1, 1, 1, 0}));
}

TEST_F(ModuleCommandTest, BoardStatusSendsTheVersionReport) {
  auto client = NewClient();
  ASSERT_TRUE(client->SendCommand(To(cmd::kBoardStatus, kController)));
  EXPECT_TRUE(client->command.WaitForCommand(wire::ReplyId(cmd::kBoardStatus)));
  const auto report = client->receive.WaitForCommand(rep::kVersionReport);
  ASSERT_TRUE(report);
  // Guards the fixed-offset reads below, which reach up to the end of the MAC address.
  ASSERT_EQ(report->size(), 84u);
  // Versions every module model of the program accepts.
  EXPECT_EQ(wire::GetU16BE(report->data() + rep::kFirmwareMinor), 7);
  EXPECT_EQ(wire::GetU16BE(report->data() + rep::kFpgaMajor), 4);
  EXPECT_EQ(wire::GetU16BE(report->data() + rep::kPromBuild), 42);
  EXPECT_EQ((*report)[22], 1);
  // After the fixed first three bytes come the low byte of the chassis number, the slot and the
  // port, as the golden bytes of the version report show.
  const Packet mac(report->begin() + rep::kMacAddress, report->begin() + rep::kMacAddress + 6);
  EXPECT_EQ(mac, (Packet{0x06, 0xD4, 0xB1, 0x01, 0x01, 0x01}));
}

TEST_F(ModuleCommandTest, MediaChangeReportsTheNewLink) {
  auto client = NewClient();
  Lock(*client, {1});
  Packet media = To(cmd::kMediaChange, kPortA);
  // The word sent is 0x4003, but the link report at the end carries just the code 3.
  wire::PutU16BE(media.data() + cmd::kMediaCodeOffset, 0x4000 | 3);  // 100M full
  ASSERT_TRUE(client->SendCommand(media));
  EXPECT_TRUE(client->command.WaitForCommand(wire::ReplyId(cmd::kMediaChange)));
  // The link goes down at once and comes up with the new media after the media delay.
  const auto down = client->receive.WaitForCommand(wire::msg::kLinkStatusServer);
  // Both waits look for the same id, so they must stay in this order: the first takes the
  // link-down report, the second the one with the new media. The lock reports left over from Lock
  // are skipped on the way.
  ASSERT_TRUE(down);
  // 255 is the link code of a port without a link.
  EXPECT_EQ((*down)[rep::kLinkCodeOffset], 255);
  const auto link = client->receive.WaitForCommand(wire::msg::kLinkStatusServer);
  ASSERT_TRUE(link);
  EXPECT_EQ((*link)[rep::kLinkCodeOffset], 3);
}

// No command with sequence number 11 was sent on this connection; the answer is "done" all the
// same.
TEST_F(ModuleCommandTest, RequeryAnswersDoneWithoutRepeatingTheCommand) {
  auto client = NewClient();
  Lock(*client, {1});
  // 12 is the requery's own sequence number; the one it asks about goes into the payload.
  Packet requery = To(cmd::kStartTx, kPortA, 12, wire::kRequerySubcmd);
  wire::PutU32BE(requery.data() + 24, 11);  // the earlier command's sequence number
  // A packet count of 5 makes a mistake visible: if the requery were carried out as a real start,
  // the port would have frames armed.
  wire::PutU64BE(requery.data() + cmd::kStartTxPacketCount, 5);
  ASSERT_TRUE(client->SendCommand(requery));
  const auto answer = client->command.WaitForCommand(wire::ReplyId(cmd::kStartTx));
  ASSERT_TRUE(answer);
  EXPECT_EQ(wire::GetU32BE(answer->data() + 24), 1u);
  PortSnapshot snap;
  // Taken after the answer has come, so the emulator has already dealt with the requery by the
  // time the port is looked at.
  ASSERT_TRUE(emulator_->Snapshot(kPortA, &snap));
  EXPECT_EQ(snap.armed_frames, 0u);
}

// There is no Lock call, unlike in the port configuration test, and the file named does not exist,
// so the acknowledgement can depend on neither.
TEST_F(ModuleCommandTest, DownloadsAreAcknowledgedWithoutReservation) {
  auto client = NewClient();
  Packet download = To(cmd::kDownloadFirmware, kPortA);
  const std::string path = "/nonexistent/firmware.bin";
  // The payload starts right after the 24-byte header. The path's 25 characters fill bytes 24 to
  // 48, and the zeros already in the packet end it.
  std::copy(path.begin(), path.end(), download.begin() + 24);
  ASSERT_TRUE(client->SendCommand(download));
  EXPECT_TRUE(client->command.WaitForCommand(wire::ReplyId(cmd::kDownloadFirmware)));
  ASSERT_TRUE(client->SendCommand(To(cmd::kDownloadFirmware, kController)));
  const auto ack = client->command.WaitForCommand(wire::ReplyId(cmd::kDownloadFirmware));
  ASSERT_TRUE(ack);
  // The wait above consumed the first acknowledgement, so this one must carry the controller's
  // slot.
  EXPECT_EQ((*ack)[22], kController.slot);
}

// Uses its own emulator because the chassis needs a controller of type 48 in slot 18 and a module
// in slot 4. The client is declared after the emulator, so its sockets close before the emulator
// is destroyed.
TEST(ControllerAtSlot18, AnswersFpgaPartDownloadsForItsModules) {
  Emulator emulator(MakeChassis(2, 48, {{4, kKd487, 2}}));
  ASSERT_TRUE(emulator.Start());
  RawClient client;
  ASSERT_TRUE(client.Connect(emulator.CommandPort(), emulator.ReceivePort()));
  EXPECT_EQ(client.Table()[0], (wire::PortTableEntry{2, 18, 1, 48, 0}));
  // Addressed to the module in slot 4, port 1, yet the acknowledgement checked below bears the
  // controller's slot 18 and its card type 48 at byte 8.
  ASSERT_TRUE(client.SendCommand(ModuleCommand(cmd::kDownloadFpga, 1, 2, 4, 1)));
  const auto ack = client.command.WaitForCommand(wire::ReplyId(cmd::kDownloadFpga));
  ASSERT_TRUE(ack);
  EXPECT_EQ((*ack)[22], 18);
  EXPECT_EQ((*ack)[23], 1);
  EXPECT_EQ(wire::GetU16BE(ack->data() + 8), 48);
}

}  // namespace
}  // namespace qoemu::test
