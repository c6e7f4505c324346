// The capture file: every frame a client gives the emulator to send and every frame it
// hands back, as a pcap file that a capture tool reads without complaint.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "emulator_fixture.h"
#include "tshark.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/module_reports.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;
namespace rep = qo::wire::report;

using Bytes = std::vector<std::uint8_t>;

constexpr PortAddress kSender{kChassis, 2, 3};    // on the device
constexpr PortAddress kReceiver{kChassis, 2, 4};  // on the device, 10.0.0.4 and 2001:db8::4
const Bytes kSenderMac{0x02, 0, 0, 0, 0, 0x03};
const Bytes kReceiverMac{0x02, 0, 0, 0, 0, 0x04};
const Bytes kDeviceMac{0x06, 0xD4, 0xB1, 0xFF, 0x00, 0x01};
const Bytes kReceiverIpv6{0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04};
const Bytes kSenderIpv6{0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Template headers as the program's frame builder makes them, checksums worked out by hand.
Bytes Ipv4UdpTemplate(bool vlan) {
  // 64-byte frames: IPv4 total length 46 (42 with a tag), UDP length 26 (22).
  const Bytes ip = vlan ? Bytes{0x45, 0, 0x00, 0x2A, 0, 0, 0, 0, 64, 17, 0x66, 0xBD, 10, 0, 0, 3, 10, 0, 0, 4}
                        : Bytes{0x45, 0, 0x00, 0x2E, 0, 0, 0, 0, 64, 17, 0x66, 0xB9, 10, 0, 0, 3, 10, 0, 0, 4};
  const Bytes udp{0x13, 0x88, 0x13, 0x89, 0x00, static_cast<std::uint8_t>(vlan ? 22 : 26), 0, 0};
  const Bytes tag = vlan ? Bytes{0x81, 0x00, 0xA0, 0x64} : Bytes{};
  return Concat({kReceiverMac, kSenderMac, tag, {0x08, 0x00}, ip, udp});
}

Bytes Ipv6Template() {
  return Concat({kDeviceMac, kSenderMac, {0x86, 0xDD, 0x60, 0, 0, 0, 0x00, 0x2E, 0x3B, 64}, kSenderIpv6, kReceiverIpv6});
}

Packet Entry(std::uint32_t index, std::uint16_t next, std::uint16_t length, const Bytes& header, std::uint16_t payload) {
  Packet p = ModuleCommand(cmd::kFillTxPacket, cmd::kFillTxAddEntry, kChassis, kSender.slot, kSender.port,
                           162 + header.size());
  wire::PutU32BE(p.data() + 24, index);
  wire::PutU32BE(p.data() + 32, 96);
  wire::PutU16BE(p.data() + 46, payload);
  wire::PutU16BE(p.data() + 58, length);
  wire::PutU16BE(p.data() + 60, next);
  wire::PutU16BE(p.data() + 98, static_cast<std::uint16_t>(header.size()));
  std::copy(header.begin(), header.end(), p.begin() + 162);
  return p;
}

class CaptureTest : public EmulatorTest {
 protected:
  void SetUp() override {
    EmulatorTest::SetUp();
    char dir[] = "/tmp/qoemu_capture_XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    dir_ = dir;
    file_ = dir_ + "/run.pcap";
  }
  void TearDown() override {
    emulator_->SetCaptureFile("");
    ::unlink(file_.c_str());
    ::rmdir(dir_.c_str());
  }

  // A transmission of three entries (IPv4 and UDP, the same with a VLAN tag, IPv6 routed by
  // the device), an IPv4 and an IPv6 ping answered, and a raw send: six frames.
  void Run() {
    auto client = NewClient();
    Lock(*client, {1, 3, 4});
    Packet arp = ModuleCommand(cmd::kAutoArpReply, 0, kChassis, kReceiver.slot, kReceiver.port, 1426);
    wire::PutU16BE(arp.data() + 30, 1);
    const Bytes entry = Concat({kReceiverMac, Bytes(8, 0xFF), {10, 0, 0, 4}, {10, 0, 0, 254}, kReceiverIpv6});
    std::copy(entry.begin(), entry.end(), arp.begin() + 32);
    ASSERT_TRUE(client->SendCommand(arp));
    ASSERT_TRUE(client->SendCommand(Entry(0, 1, 60, Ipv4UdpTemplate(false), 2)));
    ASSERT_TRUE(client->SendCommand(Entry(1, 2, 60, Ipv4UdpTemplate(true), 14)));
    ASSERT_TRUE(client->SendCommand(Entry(2, 0, 100, Ipv6Template(), 6)));
    Packet start = ModuleCommand(cmd::kStartTx, 0, kChassis, kSender.slot, kSender.port, 46);
    wire::PutU64BE(start.data() + cmd::kStartTxPacketCount, 3000);
    wire::PutU16BE(start.data() + cmd::kStartTxFlag, 1);
    ASSERT_TRUE(client->SendCommand(start));
    ASSERT_TRUE(client->receive.WaitForCommand(wire::msg::kTxEndReport));

    Packet ping = ModuleCommand(cmd::kPing, cmd::kPingIpv4, kChassis, kSender.slot, kSender.port, 64);
    const Bytes addresses{10, 0, 0, 4, 10, 0, 0, 3};
    std::copy(addresses.begin(), addresses.end(), ping.begin() + 24);
    std::copy(kSenderMac.begin(), kSenderMac.end(), ping.begin() + 56);
    ASSERT_TRUE(client->SendCommand(ping));
    Packet ping6 = ModuleCommand(cmd::kPing, cmd::kPingIpv6, kChassis, kSender.slot, kSender.port, 100);
    std::copy(kReceiverIpv6.begin(), kReceiverIpv6.end(), ping6.begin() + 24);
    std::copy(kSenderIpv6.begin(), kSenderIpv6.end(), ping6.begin() + 40);
    std::copy(kSenderMac.begin(), kSenderMac.end(), ping6.begin() + 92);
    ASSERT_TRUE(client->SendCommand(ping6));
    ASSERT_TRUE(client->receive.WaitForCommand(rep::kPingReport));
    ASSERT_TRUE(client->receive.WaitForCommand(rep::kPingReport));

    // A raw send of port 2/1: a broadcast of 60 bytes of a local experimental type.
    Packet nic = ModuleCommand(cmd::kNicMode, cmd::kNicModeSend, kChassis, 2, 1, 28 + 60);
    wire::PutU16BE(nic.data() + 24, 60);
    const Bytes frame = Concat({Bytes(6, 0xFF), kSenderMac, {0x88, 0xB5}});
    std::copy(frame.begin(), frame.end(), nic.begin() + 28);
    ASSERT_TRUE(client->SendCommand(nic));
    ASSERT_TRUE(client->command.WaitForCommand(wire::ReplyId(cmd::kNicMode)));
  }

  Bytes FileBytes() const {
    std::ifstream in(file_, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string dir_;
  std::string file_;
};

TEST_F(CaptureTest, FileHoldsAClassicHeaderAndOneRecordPerFrame) {
  std::string error;
  ASSERT_TRUE(emulator_->SetCaptureFile(file_, &error)) << error;
  Run();
  const Bytes bytes = FileBytes();
  // Magic (microseconds, little-endian), version 2.4, zone 0, accuracy 0, snap length
  // 65535, link type 1 (Ethernet).
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 24),
            (Bytes{0xD4, 0xC3, 0xB2, 0xA1, 2, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1, 0, 0, 0}));
  // Records in order: the three entries' frames, two replies, the raw send.
  const std::size_t lengths[] = {60, 60, 100, 74, 94, 60};
  std::size_t at = 24;
  for (std::size_t length : lengths) {
    ASSERT_LE(at + 16, bytes.size());
    EXPECT_EQ(wire::GetU32LE(bytes.data() + at + 8), length);
    EXPECT_EQ(wire::GetU32LE(bytes.data() + at + 12), length);
    at += 16 + length;
  }
  EXPECT_EQ(at, bytes.size());
  // The first frame as it went out: its template, then the increasing payload.
  const Bytes first(bytes.begin() + 24 + 16, bytes.begin() + 24 + 16 + 60);
  const Bytes header = Ipv4UdpTemplate(false);
  EXPECT_EQ(Bytes(first.begin(), first.begin() + 42), header);
  EXPECT_EQ(Bytes(first.begin() + 42, first.end()),
            (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
}

TEST_F(CaptureTest, CaptureToolReadsEveryFrameWithoutComplaint) {
  const std::string tshark = FindTshark();
  if (tshark.empty()) GTEST_SKIP() << "tshark is not installed";
  ASSERT_TRUE(emulator_->SetCaptureFile(file_));
  Run();
  // Per frame: protocols, malformed, expert severities, then the IPv4, ICMP and ICMPv6
  // checksum states (1: good).
  const auto lines = Tshark(tshark, file_,
                            "-o ip.check_checksum:TRUE -T fields -e frame.protocols -e _ws.malformed "
                            "-e _ws.expert.severity -e ip.checksum.status -e icmp.checksum.status "
                            "-e icmpv6.checksum.status");
  ASSERT_EQ(lines.size(), 6u);
  struct Expected {
    const char* protocols;
    const char* ip_checksum;
    const char* icmp_checksum;
    const char* icmpv6_checksum;
  };
  const Expected expected[] = {{"ip:udp", "1", "", ""},   {"vlan:ethertype:ip:udp", "1", "", ""},
                               {"ipv6", "", "", ""},       {"ip:icmp", "1", "1", ""},
                               {"ipv6:icmpv6", "", "", "1"}, {"eth:ethertype", "", "", ""}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const std::vector<std::string> fields = TsharkFields(lines[i], 6);
    EXPECT_NE(fields[0].find(expected[i].protocols), std::string::npos);
    EXPECT_TRUE(fields[1].empty());  // not malformed
    EXPECT_TRUE(NoExpertError(fields[2]));
    EXPECT_EQ(fields[3], expected[i].ip_checksum);
    EXPECT_EQ(fields[4], expected[i].icmp_checksum);
    EXPECT_EQ(fields[5], expected[i].icmpv6_checksum);
  }
}

TEST_F(CaptureTest, AFileThatCannotBeWrittenIsRefused) {
  std::string error;
  EXPECT_FALSE(emulator_->SetCaptureFile("/nonexistent/dir/run.pcap", &error));
  EXPECT_NE(error.find("/nonexistent/dir/run.pcap"), std::string::npos) << error;
}

}  // namespace
}  // namespace qoemu::test
