// Receive capture, raw sends and port configuration of the emulated ports, and the DHCP server
// behind the device with its faults, spoken to over the wire.
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "emulator_fixture.h"
#include "qo/ports/dhcp.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/module_reports.h"
#include "tshark.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;
namespace rep = qo::wire::report;
namespace ports = qo::ports;

using Bytes = std::vector<std::uint8_t>;

// Every command and raw send of the fixture goes to this port, and NextCaptured checks that each
// report names it.
constexpr PortAddress kClientPort = kPortC;  // on the device
// Doubles as the client hardware address in both requests, so a reply is matched by comparing its
// chaddr with this value.
const qo::model::MacAddr kSmac{{0x06, 0xD4, 0xB1, 0x01, 0x02, 0x03}};
constexpr std::uint32_t kXid = 0x0BADCAFE;

qo::model::IPv4Addr Ip(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) { return {{a, b, c, d}}; }

// Frames go out on the command connection and answers come back on the receive connection. RawSend
// wraps a built DHCP frame in a module command, and the server's answer appears as a
// captured-packet report that NextCaptured unpacks and NextReply parses. Capture therefore has to
// be on before a reply can be read.
class DhcpCaptureTest : public EmulatorTest {
 protected:
  // The server is enabled before the client connects and takes the port, so it already runs when a
  // test sends its first Discover.
  void SetUp() override {
    EmulatorTest::SetUp();
    DhcpServerSettings server;
    server.enabled = true;
    emulator_->SetDhcpServer(server);
    client_ = NewClient();
    Lock(*client_, {kClientPort.port});
  }

  // Sends one command to the client port and returns after its acknowledgement, so a following
  // Snapshot or send comes after the device has taken it. The optional fill writes the fields
  // behind the header before the packet leaves. It returns void because the ASSERT macros need
  // that.
  void Command(std::uint16_t command, std::uint16_t subcmd, std::size_t length = wire::kMinSendSize,
               const std::function<void(Packet&)>& fill = {}) {
    Packet p = ModuleCommand(command, subcmd, kChassis, kClientPort.slot, kClientPort.port, length);
    if (fill) fill(p);
    ASSERT_TRUE(client_->SendCommand(p));
    ASSERT_TRUE(client_->command.WaitForCommand(wire::ReplyId(command))) << "no acknowledgement of " << command;
  }
  void CaptureOn() { Command(cmd::kStartRxCapture, 0, 186); }
  void CaptureOff() { Command(cmd::kStopRxCapture, 0); }
  void RawSend(std::span<const std::uint8_t> frame) {
    // The packet is always 1542 bytes, 28 ahead of the frame and room for 1514, so the frame's
    // real size has to travel in the field at 24. A frame must not exceed 1514 bytes, as the copy
    // does not check it.
    Command(cmd::kNicMode, cmd::kNicModeSend, 28 + 1514, [&](Packet& p) {
      wire::PutU16BE(p.data() + 24, static_cast<std::uint16_t>(frame.size()));
      std::copy(frame.begin(), frame.end(), p.begin() + 28);
    });
  }
  // The frame of the next captured-packet report, when one comes.
  std::optional<Bytes> NextCaptured(std::uint32_t timeoutMs = kWaitMs) {
    // No report within the timeout gives nullopt and no test failure, which lets the same helper
    // check for silence with kQuietMs.
    const auto report = client_->receive.WaitForCommand(rep::kCapturedPacketReport, timeoutMs);
    if (!report) return std::nullopt;
    EXPECT_EQ(report->at(22), kClientPort.slot);
    EXPECT_EQ(report->at(23), kClientPort.port);
    std::uint16_t length = 0;
    // This length is read in host byte order, unlike the big-endian fields written with PutU16BE.
    std::memcpy(&length, report->data() + 24, sizeof length);
    EXPECT_LE(40u + length, report->size());
    // EXPECT_LE does not stop the function, so the length is also cut to what the report holds:
    // with a 100-byte report and a length of 80, 60 bytes are returned.
    return Bytes(report->begin() + 40, report->begin() + 40 + std::min<std::size_t>(length, report->size() - 40));
  }
  // Gives nullopt both when no frame came and when the parser refused it. Tests that must tell the
  // two apart call NextCaptured themselves.
  std::optional<ports::DhcpReply> NextReply(std::uint32_t timeoutMs = kWaitMs) {
    const auto frame = NextCaptured(timeoutMs);
    if (!frame) return std::nullopt;
    return ports::ParseDhcpReply(*frame, ports::kBootpOffsetInFrame);
  }
  void Discover() { RawSend(ports::BuildDhcpDiscover(kSmac, kXid)); }
  void Request(const qo::model::IPv4Addr& address, const qo::model::IPv4Addr& server) {
    RawSend(ports::BuildDhcpRequest(kSmac, kXid, address, server));
  }

  std::unique_ptr<RawClient> client_;
};

TEST_F(DhcpCaptureTest, CaptureOnAndOffAndPortConfigurationAreAcknowledgedAndKept) {
  PortSnapshot s;
  CaptureOn();
  ASSERT_TRUE(emulator_->Snapshot(kClientPort, &s));
  EXPECT_TRUE(s.capturing);
  CaptureOff();
  ASSERT_TRUE(emulator_->Snapshot(kClientPort, &s));
  EXPECT_FALSE(s.capturing);

  const auto portConfig = [&](std::uint16_t mdix) {
    Command(cmd::kPortConfig, 0, 97, [&](Packet& p) {
      // Everything from byte 24 on is set to 0xFF, the value that leaves a setting alone, so the
      // packet changes just the mode written next.
      std::fill(p.begin() + 24, p.end(), 0xFF);
      wire::PutU16BE(p.data() + cmd::kPortConfigMdix, mdix);
    });
    // EXPECT rather than ASSERT, since the lambda returns a value.
    EXPECT_TRUE(emulator_->Snapshot(kClientPort, &s));
    return s.mdix;
  };
  EXPECT_EQ(portConfig(2), 2);
  EXPECT_EQ(portConfig(0xFFFF), 2) << "all 0xFF keeps the mode";
  // Zero is a real mode and must replace the 2, unlike 0xFFFF.
  EXPECT_EQ(portConfig(0), 0);
}

TEST_F(DhcpCaptureTest, DiscoverOfferRequestAckWhileCapturingAndNothingAfter) {
  CaptureOn();
  Discover();
  const auto offer = NextReply();
  ASSERT_TRUE(offer.has_value());
  EXPECT_EQ(offer->kind, ports::DhcpMessageKind::Offer);
  EXPECT_EQ(offer->xid, kXid);
  EXPECT_EQ(offer->chaddr, kSmac);
  EXPECT_EQ(offer->address, Ip(192, 168, 9, 20));
  EXPECT_EQ(offer->server, Ip(192, 168, 9, 1));
  // The request repeats the address and server taken from the offer, as a DHCP client does when it
  // accepts one.
  Request(offer->address, offer->server);
  const auto ack = NextReply();
  ASSERT_TRUE(ack.has_value());
  EXPECT_EQ(ack->kind, ports::DhcpMessageKind::Ack);
  EXPECT_EQ(ack->address, Ip(192, 168, 9, 20));
  EXPECT_EQ(ack->router, Ip(192, 168, 9, 254));
  EXPECT_EQ(ack->mask, Ip(255, 255, 255, 0));
  EXPECT_EQ(ack->leaseSeconds, 3600u);

  CaptureOff();
  // The Discover is still acknowledged as a command, so only the missing report tells that capture
  // is off.
  Discover();
  EXPECT_FALSE(NextCaptured(kQuietMs).has_value()) << "a port that does not capture reports nothing";
}

// Capture stays on throughout, and each block clears its switch at the end so that the next one
// meets a server with a single fault.
TEST_F(DhcpCaptureTest, SwitchesSpoilTheAnswers) {
  CaptureOn();
  {
    SCOPED_TRACE("silent");
    emulator_->SetDhcpSwitch(kClientPort, DhcpSwitch::kSilent, true);
    Discover();
    EXPECT_FALSE(NextCaptured(kQuietMs).has_value());
    emulator_->SetDhcpSwitch(kClientPort, DhcpSwitch::kSilent, false);
  }
  {
    SCOPED_TRACE("OFFER only");
    emulator_->SetDhcpSwitch(kClientPort, DhcpSwitch::kOfferOnly, true);
    Discover();
    ASSERT_EQ(NextReply()->kind, ports::DhcpMessageKind::Offer);
    // The address and server are those of the normal offer, so the silence that follows comes from
    // the switch and not from a wrong request.
    Request(Ip(192, 168, 9, 20), Ip(192, 168, 9, 1));
    EXPECT_FALSE(NextCaptured(kQuietMs).has_value());
    emulator_->SetDhcpSwitch(kClientPort, DhcpSwitch::kOfferOnly, false);
  }
  {
    SCOPED_TRACE("NAK");
    emulator_->SetDhcpSwitch(kClientPort, DhcpSwitch::kNak, true);
    Request(Ip(192, 168, 9, 20), Ip(192, 168, 9, 1));
    EXPECT_EQ(NextReply()->kind, ports::DhcpMessageKind::Nak);
    emulator_->SetDhcpSwitch(kClientPort, DhcpSwitch::kNak, false);
  }
  {
    SCOPED_TRACE("second server");
    emulator_->SetDhcpSwitch(kClientPort, DhcpSwitch::kSecondServer, true);
    Discover();
    // One Discover brings two offers in separate reports, first from the usual server and then
    // from the second.
    EXPECT_EQ(NextReply()->server, Ip(192, 168, 9, 1));
    EXPECT_EQ(NextReply()->server, Ip(192, 168, 9, 2));
    emulator_->SetDhcpSwitch(kClientPort, DhcpSwitch::kSecondServer, false);
  }
  {
    SCOPED_TRACE("wrong xid and client");
    emulator_->SetDhcpSwitch(kClientPort, DhcpSwitch::kWrongXid, true);
    Discover();
    EXPECT_NE(NextReply()->xid, kXid);
    emulator_->SetDhcpSwitch(kClientPort, DhcpSwitch::kWrongXid, false);
    emulator_->SetDhcpSwitch(kClientPort, DhcpSwitch::kWrongChaddr, true);
    Discover();
    EXPECT_NE(NextReply()->chaddr, kSmac);
    emulator_->SetDhcpSwitch(kClientPort, DhcpSwitch::kWrongChaddr, false);
  }
  {
    SCOPED_TRACE("UDP length past the capture");
    emulator_->SetDhcpSwitch(kClientPort, DhcpSwitch::kUdpPastCapture, true);
    Discover();
    // The frame itself must arrive, so it is read with NextCaptured and parsed here, where the
    // reason for the refusal can be compared.
    const auto frame = NextCaptured();
    ASSERT_TRUE(frame.has_value());
    std::string why;
    EXPECT_FALSE(ports::ParseDhcpReply(*frame, ports::kBootpOffsetInFrame, &why).has_value());
    EXPECT_EQ(why, "UDP length past the capture");
  }
}

TEST_F(DhcpCaptureTest, CaptureToolReadsTheExchange) {
  const std::string tshark = FindTshark();
  if (tshark.empty()) GTEST_SKIP() << "tshark is not installed";
  // mkdtemp replaces the X characters in place, so this must be a writable array and not a pointer
  // to a literal.
  char dir[] = "/tmp/qoemu_dhcp_XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/dhcp.pcap";
  // Set before the first send so that the file holds the client's frames as well as the server's.
  ASSERT_TRUE(emulator_->SetCaptureFile(file));
  CaptureOn();
  Discover();
  const auto offer = NextReply();
  ASSERT_TRUE(offer.has_value());
  Request(offer->address, offer->server);
  // Waiting for the last answer makes sure that all four messages have passed before the file is
  // read.
  ASSERT_TRUE(NextReply().has_value());
  emulator_->SetCaptureFile("");
  const auto lines = Tshark(tshark, file,
                            "-o ip.check_checksum:TRUE -T fields -e dhcp.option.dhcp -e _ws.malformed "
                            "-e _ws.expert.severity -e ip.checksum.status");
  ::unlink(file.c_str());
  ::rmdir(dir);
  // Must stop the test on a mismatch, because the loop below indexes the four entries of kinds by
  // line.
  ASSERT_EQ(lines.size(), 4u);
  const char* kinds[] = {"1", "2", "3", "5"};  // Discover, Offer, Request, ACK
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const auto fields = TsharkFields(lines[i], 4);
    EXPECT_EQ(fields[0], kinds[i]);
    EXPECT_TRUE(fields[1].empty());
    EXPECT_TRUE(NoExpertError(fields[2]));
    // Status 1 is tshark's value for a good checksum. It needs the check_checksum preference given
    // above, without which the checksum would stay unverified.
    EXPECT_EQ(fields[3], "1");
  }
}

}  // namespace
}  // namespace qoemu::test
