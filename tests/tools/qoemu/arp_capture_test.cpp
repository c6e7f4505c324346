// The device's ARP answers to raw-sent requests of a capturing port, checked by the program's
// own reply parser and, where it is installed, by tshark in the capture file.
#include <stdlib.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "emulator_fixture.h"
#include "qo/ports/dut_mac_lookup.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/module_reports.h"
#include "tshark.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;
namespace rep = qo::wire::report;
namespace ports = qo::ports;

constexpr PortAddress kAsking = kPortC;  // on the device
const MacAddress kDeviceMac{0x02, 0x00, 0x5E, 0x10, 0x20, 0x30};
const std::array<std::uint8_t, 4> kDeviceIp{10, 1, 2, 254};

// Serves both directions: BuildArpRequest makes the frame from it, and ParseArpReply checks the
// captured answer against it.
ports::ArpQuery Query() {
  ports::ArpQuery q;
  q.chassis = kAsking.chassis;
  q.slot = kAsking.slot;
  q.port = kAsking.port;
  q.portMac = {0x06, 0xD4, 0xB1, 0x01, 0x02, 0x03};
  q.portIp = {10, 1, 2, 3};
  q.gateway = kDeviceIp;
  return q;
}

// Starts each test with a device that has a MAC and an IPv4 address, and with one client holding
// the asking port. Capturing is left to the tests, since answers are seen only through
// captured-packet reports.
class ArpCaptureTest : public EmulatorTest {
 protected:
  void SetUp() override {
    EmulatorTest::SetUp();
    DeviceSettings device;
    device.mac = kDeviceMac;
    device.ipv4 = kDeviceIp;
    std::string error;
    ASSERT_TRUE(emulator_->SetDevice(device, &error)) << error;
    client_ = NewClient();
    Lock(*client_, {kAsking.port});
  }

  // Waits for the acknowledgement, so the next step starts only after the emulator has taken this
  // command. The fill callback runs on the finished packet and may overwrite its payload.
  void Command(std::uint16_t command, std::uint16_t subcmd, std::size_t length = wire::kMinSendSize,
               const std::function<void(Packet&)>& fill = {}) {
    Packet p = ModuleCommand(command, subcmd, kChassis, kAsking.slot, kAsking.port, length);
    if (fill) fill(p);
    ASSERT_TRUE(client_->SendCommand(p));
    ASSERT_TRUE(client_->command.WaitForCommand(wire::ReplyId(command))) << "no acknowledgement of " << command;
  }
  void CaptureOn() { Command(cmd::kStartRxCapture, 0, 186); }
  void RawSend(std::span<const std::uint8_t> frame) {
    // The packet keeps its full size of 28 + 1514 bytes whatever the frame's length; the
    // big-endian count at offset 24 tells how much of it is frame. A frame must not exceed 1514
    // bytes, as the copy has no bound of its own.
    Command(cmd::kNicMode, cmd::kNicModeSend, 28 + 1514, [&](Packet& p) {
      wire::PutU16BE(p.data() + 24, static_cast<std::uint16_t>(frame.size()));
      std::copy(frame.begin(), frame.end(), p.begin() + 28);
    });
  }
  // The device's MAC as the program reads it from the next captured-packet report.
  std::optional<ports::MacAddress> NextAnswer(std::uint32_t timeoutMs = kWaitMs) {
    // Without a report in time the result is empty.
    const auto report = client_->receive.WaitForCommand(rep::kCapturedPacketReport, timeoutMs);
    if (!report) return std::nullopt;
    return ports::ParseArpReply(*report, Query());
  }

  std::unique_ptr<RawClient> client_;
};

TEST_F(ArpCaptureTest, TheDeviceAnswersOnlyRequestsForItsOwnAddress) {
  CaptureOn();
  RawSend(ports::BuildArpRequest(Query()));
  EXPECT_EQ(NextAnswer(), (ports::MacAddress{kDeviceMac}));

  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> change;
  };
  const Case silent[] = {
      {"another address", [](auto& f) { f[41] = 1; }},
      {"a reply", [](auto& f) { f[21] = 2; }},
      {"to another station", [](auto& f) { f[0] = 0x02; }},
      {"not IPv4", [](auto& f) { f[17] = 0xDD; }},
      {"not ARP", [](auto& f) { f[13] = 0x00; }},
      {"cut short", [](auto& f) { f.resize(40); }},
  };
  for (const Case& c : silent) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> frame = ports::BuildArpRequest(Query());
    c.change(frame);
    RawSend(frame);
    // Waits for the bare report and not through NextAnswer, so that even an answer the parser
    // would refuse fails the case.
    EXPECT_FALSE(client_->receive.WaitForCommand(rep::kCapturedPacketReport, kQuietMs).has_value());
  }

  // Unicast to the device is answered too.
  std::vector<std::uint8_t> unicast = ports::BuildArpRequest(Query());
  // Replaces only the destination MAC, the first six bytes; the ARP part still asks for the
  // device's address.
  std::copy(kDeviceMac.begin(), kDeviceMac.end(), unicast.begin());
  RawSend(unicast);
  EXPECT_EQ(NextAnswer(), (ports::MacAddress{kDeviceMac}));
}

TEST_F(ArpCaptureTest, ADeviceWithoutAddressOrDroppingAllOrAPortWithoutLinkIsSilent) {
  CaptureOn();
  // Tells whether any report arrives within the quiet time, whatever it holds.
  const auto askOnce = [&] {
    RawSend(ports::BuildArpRequest(Query()));
    return client_->receive.WaitForCommand(rep::kCapturedPacketReport, kQuietMs).has_value();
  };
  std::string error;
  // Starting from the current settings keeps the MAC, so each step below differs from the normal
  // device in one point.
  DeviceSettings device = emulator_->DeviceConfig();
  device.ipv4 = {};
  ASSERT_TRUE(emulator_->SetDevice(device, &error)) << error;
  EXPECT_FALSE(askOnce()) << "no address";
  device.ipv4 = kDeviceIp;
  device.drop_all = true;
  ASSERT_TRUE(emulator_->SetDevice(device, &error)) << error;
  EXPECT_FALSE(askOnce()) << "drops all";
  device.drop_all = false;
  ASSERT_TRUE(emulator_->SetDevice(device, &error)) << error;
  emulator_->SetLinkDown(kAsking, true);
  EXPECT_FALSE(askOnce()) << "link down";
  emulator_->SetLinkDown(kAsking, false);
  // Shows that the silence before came from the three conditions and not from a capture that had
  // stopped working.
  EXPECT_TRUE(askOnce()) << "back to normal";
}

TEST_F(ArpCaptureTest, CaptureToolReadsRequestAndReplyAsArp) {
  const std::string tshark = FindTshark();
  if (tshark.empty()) GTEST_SKIP() << "tshark is not installed";
  char dir[] = "/tmp/qoemu_arp_XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/arp.pcap";
  ASSERT_TRUE(emulator_->SetCaptureFile(file));
  CaptureOn();
  RawSend(ports::BuildArpRequest(Query()));
  // Waits for the answer, so that the exchange is over before the file is read.
  ASSERT_TRUE(NextAnswer().has_value());
  emulator_->SetCaptureFile("");
  const auto lines = Tshark(tshark, file,
                            "-T fields -e arp.opcode -e arp.src.hw_mac -e arp.src.proto_ipv4 -e arp.dst.hw_mac "
                            "-e arp.dst.proto_ipv4 -e _ws.malformed -e _ws.expert.severity");
  ::unlink(file.c_str());
  ::rmdir(dir);
  ASSERT_EQ(lines.size(), 2u);
  // The request leaves the target MAC at zero because it is what is being asked for; the reply
  // swaps the two sides and fills it in.
  const std::vector<std::vector<std::string>> expected = {
      {"1", "06:d4:b1:01:02:03", "10.1.2.3", "00:00:00:00:00:00", "10.1.2.254"},
      {"2", "02:00:5e:10:20:30", "10.1.2.254", "06:d4:b1:01:02:03", "10.1.2.3"},
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // Seven fields were requested: the first five are compared as text, the sixth must be empty,
    // and the last goes through the severity check.
    const auto fields = TsharkFields(lines[i], 7);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 5), expected[i]);
    EXPECT_TRUE(fields[5].empty());
    EXPECT_TRUE(NoExpertError(fields[6]));
  }
}

}  // namespace
}  // namespace qoemu::test
