// Reports of the device under test, byte for byte: stream counters, port counters, ping
// replies and the acknowledgements of address-resolution set-ups.
#include "device_model.h"
#include "latency_offsets.h"
#include "qo/wire/module_reports.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

// Header of a report from chassis 1: id, card type, length, slot and port; the rest zero.
Bytes ReportHeader(std::uint16_t id, std::uint8_t cardType, std::uint16_t length, std::uint8_t slot, std::uint8_t port) {
  // Bytes 0-1 hold the id, 9 the card type, 12-13 the length, 21-23 chassis, slot and port. The
  // length covers the whole report with these 24 bytes: two stream entries give 24 + 2 x 50 = 124.
  return Bytes{static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id), 0, 0, 0, 0, 0, 0, 0, cardType, 0, 0,
               static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), 0, 0, 0, 0, 0, 0, 0, 1, slot,
               port};
}

class ReportBytes : public DeviceModelTest {
 protected:
  // `frames` frames of 64 bytes from `from` to `to`, tag `tag`, alone on the device.
  void Transmit(PortAddress from, PortAddress to, std::uint16_t tag, std::uint64_t frames) {
    // Index and next both stay 0, so the entry forms a ring of one.
    EntrySpec e;
    e.tag = tag;
    e.header = Ipv4UdpHeader(MacOf(to), MacOf(from), Ipv4Of(from), Ipv4Of(to), 64, 60);
    Send(TxEntryPacket(from, e));
    Send(StartTxPacket(from, frames, true));
    // A count such as 2^40 + 5 would need over eight days at 672 ns a frame, yet the model
    // completes it within this hour. The clock is simulated, so the wait costs no real time.
    clock_.Advance(3600000 + 1);  // the longest transmission there is
    // Port() brings the traffic up to the clock before the check. Streams sent by successive calls
    // therefore do not overlap and cannot overload the receiver together.
    ASSERT_FALSE(Port(from).transmitting);
  }
};

// Lat 5 us on a Kd467 at 1G: 5 + 0.32 us = 133 units of 40 ns.
TEST_F(ReportBytes, TwoStreams) {
  DeviceSettings s;
  s.latency_us = 5;
  Apply(s);
  Teach(kKd467);
  // The block starts at 129, so tags 129 and 130 become stream numbers 0 and 1 in the report.
  SetStreamBase(kKd467, 129);
  Transmit(kA, kKd467, 129, 1000);
  // A count above 32 bits, to show that the report carries the upper bytes as well.
  Transmit(kB, kKd467, 130, (std::uint64_t{1} << 40) + 5);
  clock_.sent.clear();
  Command(cmd::kReadStreamCounter, kKd467);
  const auto reports = clock_.Reports(wire::msg::kStreamCounterReport);
  ASSERT_EQ(reports.size(), 1u);
  Bytes expected = ReportHeader(0x1500, 53, 124, 3, 1);
  // Byte 1 is the stream number and bytes 2-7 the count, high byte first: 03 E8 is 1000, and 01 00
  // 00 00 00 05 is 2^40 + 5.
  const Bytes first{0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0xE8};
  const Bytes second{0x20, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x05};
  for (const Bytes& entry : {first, second}) {
    Bytes e(50, 0);
    std::copy(entry.begin(), entry.end(), e.begin());
    // The latency is a 32-bit value at offset 24 of the entry; 133 = 0x85 fits in its lowest byte.
    e[24 + 3] = 0x85;
    expected.insert(expected.end(), e.begin(), e.end());
  }
  EXPECT_EQ(reports[0], expected);
}

// -1 marks a combination without a known correction. The port matters as well as the card: type 54
// at speed 2 gives 0.32 on port 3 but 0.2 on port 1.
TEST(LatencyOffsets, ByCardTypePortSideAndSpeed) {
  struct Case {
    std::uint8_t card_type;
    std::uint8_t port;
    std::uint8_t speed;
    bool fibre;
    double us;
  };
  const Case cases[] = {
      {54, 3, 2, false, 0.32}, {54, 1, 2, false, 0.2},  {54, 4, 3, false, -1},  {147, 1, 3, false, 0.84},
      {147, 1, 4, false, 7.28}, {53, 1, 3, false, -1},  {53, 1, 0, false, 2.24}, {55, 1, 2, true, 0.2},
      {55, 1, 1, false, 0.44}, {68, 2, 0, false, 3.12}, {68, 2, 1, false, 0.32}, {88, 1, 3, false, 0.36},
      {60, 1, 2, false, -1}};
  for (const Case& c : cases) {
    // Compared exactly, so the function has to return the same double as the literal; a value
    // computed with a rounding error would fail.
    EXPECT_EQ(LatencyOffsetUs(c.card_type, c.port, c.speed, c.fibre), c.us)
        << int(c.card_type) << " port " << int(c.port) << " speed " << int(c.speed);
  }
}

// A receiver without a known correction reports the device's latency alone.
TEST_F(ReportBytes, UnknownOffsetAddsNothing) {
  Teach(kKd467);
  SetStreamBase(kKd467, 1);
  // Port() returns a reference to the model's own state, so this changes the port itself. It is
  // done before the traffic that is to be measured.
  Port(kKd467).link_code = 12;  // a Kd467 at 10G has no correction
  Transmit(kA, kKd467, 1, 10);
  Command(cmd::kReadStreamCounter, kKd467);
  const auto reports = clock_.Reports(wire::msg::kStreamCounterReport);
  ASSERT_EQ(reports.size(), 1u);
  // The first entry starts at 24 and its latency 24 bytes later. No settings are applied here, so
  // the 10 us are the device's default: 10 / 0.04 = 250.
  EXPECT_EQ(wire::GetU32BE(reports[0].data() + 24 + 24), 250u);  // 10 us
}

// A report takes at most 29 entries, which makes 24 + 29 x 50 = 1474 = 0x05C2 bytes; the thirtieth
// goes into a second report of 74 = 0x4A bytes.
TEST_F(ReportBytes, ThirtyStreamsGoOutAsTwentyNineAndOne) {
  Teach(kB);
  SetStreamBase(kB, 65);
  for (std::uint16_t i = 0; i < 30; ++i) {
    EntrySpec e;
    e.index = i;
    e.next = static_cast<std::uint16_t>(i == 29 ? 0 : i + 1);
    e.tag = static_cast<std::uint16_t>(65 + i);
    e.header = Ipv4UdpHeader(MacOf(kB), MacOf(kA), Ipv4Of(kA), Ipv4Of(kB), 64, 60);
    Send(TxEntryPacket(kA, e));
  }
  // 60 frames over a ring of 30 entries give each stream 2, the count checked at the end of every
  // entry.
  Send(StartTxPacket(kA, 60, true));
  clock_.Advance(1000);
  clock_.sent.clear();
  Command(cmd::kReadStreamCounter, kB);
  const auto reports = clock_.Reports(wire::msg::kStreamCounterReport);
  ASSERT_EQ(reports.size(), 2u);
  // The sizes are asserted, not just expected, because the loop below reads the entries through
  // raw pointers.
  ASSERT_EQ(reports[0].size(), 24u + 29 * 50);
  ASSERT_EQ(reports[1].size(), 24u + 50 + 0);  // 74 bytes: above the 60-byte minimum
  EXPECT_EQ(Bytes(reports[0].begin() + 12, reports[0].begin() + 14), (Bytes{0x05, 0xC2}));
  EXPECT_EQ(Bytes(reports[1].begin() + 12, reports[1].begin() + 14), (Bytes{0x00, 0x4A}));
  for (std::size_t i = 0; i < 30; ++i) {
    // Stream 28 is the last in the first report; stream 29 gives 29 / 29 = 1 and 29 % 29 = 0, the
    // first entry of the second. Stream numbers run on across the reports.
    const Packet& report = reports[i / 29];
    const std::uint8_t* e = report.data() + 24 + 50 * (i % 29);
    EXPECT_EQ(Bytes(e, e + 8), (Bytes{0x20, static_cast<std::uint8_t>(i), 0, 0, 0, 0, 0, 2})) << i;
  }
}

// The bare header of 24 bytes is padded with zeros to 60, and the length field gives the padded
// size.
TEST_F(ReportBytes, PortWithoutStreamsAnswersWithAnEmptyReport) {
  Command(cmd::kReadStreamCounter, kB);
  const auto reports = clock_.Reports(wire::msg::kStreamCounterReport);
  ASSERT_EQ(reports.size(), 1u);
  Bytes expected = ReportHeader(0x1500, 54, 60, 2, 2);
  expected.resize(60, 0);
  EXPECT_EQ(reports[0], expected);
}

// 1000 frames of 64 bytes (60 without the check sequence), IPv4: the receiver's and the
// sender's counter reports.
TEST_F(ReportBytes, CountersOfAThousandFramesOf64Bytes) {
  Teach(kB);
  Transmit(kA, kB, 0, 1000);
  clock_.sent.clear();
  // The receiver is read first and the sender second; the checks below rely on the reports coming
  // in that order.
  Send(ModuleCommand(cmd::kReadCounterStatistics, 0, 1, 2, 2, 27));
  Send(ModuleCommand(cmd::kReadCounterStatistics, 0, 1, 2, 1, 27));
  const auto reports = clock_.Reports(wire::msg::kCounterReport);
  ASSERT_EQ(reports.size(), 2u);

  Bytes received = ReportHeader(0x0100, 54, 1460, 2, 2);
  // Whole records are compared, so every counter not set below must be zero: the receiver shows no
  // transmitted frames and the sender no received ones.
  received.resize(1460, 0);
  // Record offsets from 24: IPv4 frames 40, good frames 88, 64-byte class 112, received
  // frames 232 (all 1000 = 03 E8), received bytes 424 (64000 = FA 00).
  for (std::size_t offset : {40, 88, 112, 232}) {
    // Counters are 8 bytes wide with the high byte first, so a value below 65536 sits in bytes 6
    // and 7.
    received[24 + offset + 6] = 0x03;
    received[24 + offset + 7] = 0xE8;
  }
  received[24 + 424 + 6] = 0xFA;
  EXPECT_EQ(reports[0], received);

  Bytes sent = ReportHeader(0x0100, 54, 1460, 2, 1);
  sent.resize(1460, 0);
  sent[24 + 900 + 6] = 0x03;  // transmitted frames
  sent[24 + 900 + 7] = 0xE8;
  sent[24 + 940 + 6] = 0xFA;  // transmitted bytes
  EXPECT_EQ(reports[1], sent);
}

// kA (192.168.1.1, 2001:db8::1:1) pings kB's address through the device, which answers
// from its MAC 06:D4:B1:FF:00:01.
class PingReplies : public DeviceModelTest {
 protected:
  // The base SetUp has to come first, as it creates the model that receives the packet. The
  // addresses of entry 0 are overwritten before sending: IPv4 at 14 and IPv6 at 22 of the entry,
  // which starts at 32. The MAC stays kB's own.
  void SetUp() override {
    DeviceModelTest::SetUp();
    Packet arp = AutoArpPacket(kB, 0, {kB});
    const std::uint8_t v4[] = {192, 168, 2, 1};
    const std::uint8_t v6[] = {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1};
    std::copy(std::begin(v4), std::end(v4), arp.begin() + 32 + 14);
    std::copy(std::begin(v6), std::end(v6), arp.begin() + 32 + 22);
    Send(arp);
  }

  // The target starts at 24 in both layouts, which lets tests redirect a ping by overwriting it
  // there. The pinger's own address follows at 28 for IPv4 and 40 for IPv6, its MAC at 56 or 92.
  Packet Ping(bool ipv6, PortAddress from = kA) {
    Packet p = ModuleCommand(cmd::kPing, ipv6 ? 3 : 0, from.chassis, from.slot, from.port, ipv6 ? 100 : 64);
    const auto mac = MacOf(from);
    if (ipv6) {
      const std::uint8_t target[] = {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1};
      const std::uint8_t own[] = {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1};
      std::copy(std::begin(target), std::end(target), p.begin() + 24);
      std::copy(std::begin(own), std::end(own), p.begin() + 40);
      wire::PutU16BE(p.data() + 74, 3);
      wire::PutU32BE(p.data() + 76, 76);
      wire::PutU16BE(p.data() + 90, 64);
      std::copy(mac.begin(), mac.end(), p.begin() + 92);
    } else {
      const std::uint8_t addresses[] = {192, 168, 2, 1, 192, 168, 1, 1, 192, 168, 1, 254};
      std::copy(std::begin(addresses), std::end(addresses), p.begin() + 24);
      wire::PutU16BE(p.data() + 38, 3);
      wire::PutU32BE(p.data() + 40, 60);
      wire::PutU16BE(p.data() + 54, 24);
      std::copy(mac.begin(), mac.end(), p.begin() + 56);
    }
    return p;
  }

  // The 32 bytes 0 to 31 sum to 0xF100 as 16-bit words; with a reply type of 0 the ICMP checksum
  // is the complement, 0x0EFF.
  static Bytes EchoData() {
    Bytes data;
    for (std::uint8_t i = 0; i < 32; ++i) data.push_back(i);
    return data;
  }
};

TEST_F(PingReplies, Ipv4) {
  Send(Ping(false));
  // The command is acknowledged in its own right, separately from the report with the answer.
  EXPECT_EQ(clock_.Replies(0x8014).size(), 1u);
  const auto reports = clock_.Reports(0x0700);
  ASSERT_EQ(reports.size(), 1u);
  // 24 header bytes, 8 of status, 14 of Ethernet and the 60-byte IPv4 packet: 106.
  Bytes expected = ReportHeader(0x0700, 54, 106, 2, 1);
  const Bytes rest{
      0x00, 0x00, 0, 0, 0, 0, 0, 0,                                             // status 0
      0x02, 0x00, 0x00, 0x00, 0x02, 0x01, 0x06, 0xD4, 0xB1, 0xFF, 0x00, 0x01,  // to the port, from the device
      0x08, 0x00,                                                               // IPv4
      0x45, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x40, 0x01, 0xF6, 0x6E,  // 60 bytes, TTL 64, ICMP
      192, 168, 2, 1, 192, 168, 1, 1,                                           // from the target, to the port
      0x00, 0x00, 0x0E, 0xFF, 0x00, 0x00, 0x00, 0x00};                          // echo reply
  expected.insert(expected.end(), rest.begin(), rest.end());
  const Bytes data = EchoData();
  expected.insert(expected.end(), data.begin(), data.end());
  EXPECT_EQ(reports[0], expected);
}

TEST_F(PingReplies, Ipv6) {
  Send(Ping(true));
  const auto reports = clock_.Reports(0x0700);
  ASSERT_EQ(reports.size(), 1u);
  // 24 + 8 + 14 + 40 + 40 = 126. The ICMPv6 checksum also covers the addresses, the length and the
  // next header value, so it differs from the IPv4 one by more than the type.
  Bytes expected = ReportHeader(0x0700, 54, 126, 2, 1);
  const Bytes rest{
      0x00, 0x00, 0, 0, 0, 0, 0, 0,
      0x02, 0x00, 0x00, 0x00, 0x02, 0x01, 0x06, 0xD4, 0xB1, 0xFF, 0x00, 0x01,
      0x86, 0xDD,
      0x60, 0x00, 0x00, 0x00, 0x00, 0x28, 0x3A, 0x40,                                // 40 bytes, ICMPv6, hop limit 64
      0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1,                     // from the target
      0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1,                     // to the port
      0x81, 0x00, 0x32, 0x25, 0x00, 0x00, 0x00, 0x00};                               // echo reply
  expected.insert(expected.end(), rest.begin(), rest.end());
  const Bytes data = EchoData();
  expected.insert(expected.end(), data.begin(), data.end());
  EXPECT_EQ(reports[0], expected);
}

// Each case turns on one reason for silence, so a failure points to that reason.
struct SilentPing {
  const char* name;
  bool drop_all;
  bool no_ping_reply;
  PortAddress link_down;  // chassis 0: none
  bool unknown_target;
};

class UnansweredPing : public PingReplies, public ::testing::WithParamInterface<SilentPing> {};

TEST_P(UnansweredPing, IsAcknowledgedWithoutAReport) {
  const SilentPing& c = GetParam();
  DeviceSettings s;
  s.drop_all = c.drop_all;
  s.no_ping_reply = c.no_ping_reply;
  if (c.link_down.chassis != 0) s.link_down = {c.link_down};
  Apply(s);
  Packet ping = Ping(false);
  if (c.unknown_target) ping[27] = 9;
  Send(ping);
  // The acknowledgement shows that the command was accepted, so the missing report means an
  // unanswered ping. The clock need not move: the Ipv4 test finds its report right after sending.
  EXPECT_EQ(clock_.Replies(0x8014).size(), 1u);
  EXPECT_TRUE(clock_.Reports(0x0700).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnansweredPing,
                         ::testing::Values(SilentPing{"DropAll", true, false, {}, false},
                                           SilentPing{"NoPingReply", false, true, {}, false},
                                           SilentPing{"TargetLinkDown", false, false, kB, false},
                                           SilentPing{"PingerLinkDown", false, false, kA, false},
                                           SilentPing{"UnknownTarget", false, false, {}, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Through a cable the peer answers for its own address, from its own MAC.
TEST_F(PingReplies, CabledPeerAnswersForItself) {
  // The peer announces its own addresses first; the fixture has set up kB only.
  Send(AutoArpPacket(kCabledPeer, 0, {kCabledPeer}));
  Packet ping = Ping(false, kCabled);
  const auto target = Ipv4Of(kCabledPeer);
  std::copy(target.begin(), target.end(), ping.begin() + 24);
  Send(ping);
  const auto reports = clock_.Reports(0x0700);
  ASSERT_EQ(reports.size(), 1u);
  const auto peerMac = MacOf(kCabledPeer);
  // Offset 38 is the source MAC of the reply (24 + 8 + 6) and 58 its source address (24 + 8 + 14 +
  // 12).
  EXPECT_EQ(Bytes(reports[0].begin() + 38, reports[0].begin() + 44), Bytes(peerMac.begin(), peerMac.end()));
  EXPECT_EQ(Bytes(reports[0].begin() + 58, reports[0].begin() + 62), Bytes(target.begin(), target.end()));
}

// 25 entries go out as two packets of one sequence number; each is acknowledged, and the
// entry of the second packet answers too.
TEST_F(DeviceModelTest, EveryAddressResolutionPacketIsAcknowledged) {
  // 24 entries of 58 bytes fill one packet: 32 + 24 x 58 = 1424 of its 1426 bytes.
  std::vector<PortAddress> owners(24, kA);
  Send(AutoArpPacket(kB, 0, owners, 7));
  // The first index, 24, continues the list. kB's address appears in this packet alone, so the
  // ping below is answered only if the entry was taken in.
  Send(AutoArpPacket(kB, 24, {kB}, 7));
  const auto acks = clock_.Replies(0x8021);
  ASSERT_EQ(acks.size(), 2u);
  for (const auto& ack : acks) {
    EXPECT_EQ(wire::GetU32BE(ack.data() + 4), 7u);
    EXPECT_EQ(ack[22], 2);
    EXPECT_EQ(ack[23], 2);
  }
  // Only the target is filled in; the pinger is slot 2, port 1, which is kA.
  Packet ping = ModuleCommand(cmd::kPing, 0, 1, 2, 1, 64);
  const auto target = Ipv4Of(kB);
  std::copy(target.begin(), target.end(), ping.begin() + 24);
  Send(ping);
  EXPECT_EQ(clock_.Reports(0x0700).size(), 1u);
}

}  // namespace
}  // namespace qoemu::test
