// What the device under test delivers: forwarding by MAC and by address, capacity, buffer
// and loss, and what the receiving port counts.
#include "device_model.h"

namespace qoemu::test {
namespace {

// The frame a stream sends.
enum class Frame {
  // The three layer 2 kinds share TTL 64 and a right checksum, so the destination MAC alone
  // decides what becomes of them.
  kToPortMac,       // layer 2, to the receiver's MAC
  kToUnknownMac,
  kBroadcast,
  kIpv4Ttl2,        // to the device's MAC, routed by the receiver's IPv4 address
  kIpv4Ttl1,
  kIpv4BadChecksum,
  kIpv4UnknownAddress,
  kIpv6Hop2,        // to the device's MAC, routed by the receiver's IPv6 address
  kIpv6Hop1,
  kIpv6Hop0,
};

// The case table fills this by position, so a field inserted in the middle would shift the values
// of the cases without a compile error wherever the types convert.
struct Stream {
  PortAddress from;
  PortAddress to;
  std::uint64_t frames = 1000;
  std::uint32_t gap_bits = 96;  // 100 % of the line rate
  Frame frame = Frame::kToPortMac;
  std::uint16_t tag_offset = 0;  // the tag is the receiver's base + this
  std::uint64_t counted = 0;     // frames the receiver counts for the stream
  // A separate marker is needed because 0 is a real expectation: TagOutsideTheBlock wants 1000
  // frames on the port and 0 in the stream counter.
  std::uint64_t in_stream_counter = UINT64_MAX;  // UINT64_MAX: as counted
};

struct DeliveryCase {
  const char* name;
  double capacity = 100;
  std::int64_t buffer = 0;
  double loss = 0;
  bool drop_all = false;
  std::vector<Stream> streams;
};

// Receivers get this as the first tag of their block, so a stream with tag_offset 1 is sent with
// tag 2.
constexpr std::uint32_t kBase = 1;
// len 60 with a gap of 544 bits: 100 x 84 / (72 + 68) = 60 % of the line rate.
constexpr std::uint32_t kSixtyPercent = 544;

// The layer 2 kinds ignore `device`; the routed kinds are addressed to it and leave the choice of
// the port to the IP destination. The caller must pass the MAC of the settings it applied, or the
// routed frames would go to an address the device does not own.
Bytes HeaderOf(const Stream& s, const MacAddress& device) {
  const MacAddress unknown{0x02, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  const MacAddress broadcast{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const MacAddress from = MacOf(s.from);
  switch (s.frame) {
    case Frame::kToPortMac:
      return Ipv4UdpHeader(MacOf(s.to), from, Ipv4Of(s.from), Ipv4Of(s.to), 64, 60);
    case Frame::kToUnknownMac:
      return Ipv4UdpHeader(unknown, from, Ipv4Of(s.from), Ipv4Of(s.to), 64, 60);
    case Frame::kBroadcast:
      return Ipv4UdpHeader(broadcast, from, Ipv4Of(s.from), Ipv4Of(s.to), 64, 60);
    case Frame::kIpv4Ttl2:
      return Ipv4UdpHeader(device, from, Ipv4Of(s.from), Ipv4Of(s.to), 2, 60);
    case Frame::kIpv4Ttl1:
      return Ipv4UdpHeader(device, from, Ipv4Of(s.from), Ipv4Of(s.to), 1, 60);
    case Frame::kIpv4BadChecksum:
      // The last argument makes the helper store the right checksum plus 1. TTL stays at 64, so
      // the checksum is the only thing wrong with the frame.
      return Ipv4UdpHeader(device, from, Ipv4Of(s.from), Ipv4Of(s.to), 64, 60, false);
    case Frame::kIpv4UnknownAddress:
      return Ipv4UdpHeader(device, from, Ipv4Of(s.from), {10, 9, 9, 9}, 64, 60);
    case Frame::kIpv6Hop2:
      return Ipv6Header(device, from, Ipv6Of(s.from), Ipv6Of(s.to), 2);
    case Frame::kIpv6Hop1:
      return Ipv6Header(device, from, Ipv6Of(s.from), Ipv6Of(s.to), 1);
    case Frame::kIpv6Hop0:
      break;
  }
  // Reached for kIpv6Hop0. An enumerator added without a case would also end here and be sent as
  // an IPv6 frame with hop limit 0.
  return Ipv6Header(device, from, Ipv6Of(s.from), Ipv6Of(s.to), 0);
}

// The fixture's SetUp builds a new chassis model for each case, so counters, learned addresses and
// device settings do not carry over from one case to the next.
class Delivery : public DeviceModelTest, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(Delivery, ReceiversCountWhatTheDevicePasses) {
  const DeliveryCase& c = GetParam();
  DeviceSettings settings;
  settings.capacity_percent = c.capacity;
  settings.buffer_frames = c.buffer;
  settings.loss_percent = c.loss;
  settings.drop_all = c.drop_all;
  Apply(settings);
  // Summed per receiver, because streams may share one: TwoStreamsOverloadOnePort expects 833 +
  // 833 = 1666 frames on kC, while the stream counters are checked one by one.
  std::map<PortAddress, std::uint64_t> expected;
  std::vector<PortAddress> senders;
  for (const Stream& s : c.streams) {
    // The receiver makes its MAC, IPv4 and IPv6 addresses known before any traffic. Without this
    // the device would have no port to forward to, and the cases that expect delivery would look
    // like UnknownMacIsLost.
    Teach(s.to);
    SetStreamBase(s.to, kBase);
    EntrySpec entry;
    entry.gap_bits = s.gap_bits;
    entry.tag = static_cast<std::uint16_t>(kBase + s.tag_offset);
    // The header's size tells the kinds apart below: Ethernet and IPv6 make 14 + 40 = 54 bytes,
    // Ethernet, IPv4 and UDP make 14 + 20 + 8 = 42.
    entry.header = HeaderOf(s, settings.mac);
    // IPv6 frames carry 46 bytes after their header.
    entry.length = static_cast<std::uint16_t>(entry.header.size() == 54 ? 100 : 60);
    Send(TxEntryPacket(s.from, entry));
    // `false` only prepares the port. The transmissions begin together at the global start, so
    // that streams to one port overlap and their loads add up.
    Send(StartTxPacket(s.from, s.frames, false));
    senders.push_back(s.from);
    expected[s.to] += s.counted;
  }
  Send(GlobalStartPacket(senders));
  // Ample time: 1000 frames at 1G and full rate take 1000 x 672 ns, less than a millisecond.
  clock_.Advance(10000);

  for (const Stream& s : c.streams) {
    SCOPED_TRACE(::testing::Message() << "stream to " << int(s.to.slot) << "/" << int(s.to.port));
    // The sender counts its whole stream even where the device drops it; loss shows up at the
    // receiver only.
    EXPECT_EQ(Port(s.from).counters.tx_frames, s.frames);
    const auto& streams = Port(s.to).rx_streams;
    // Looked up with find, since a stream of which nothing arrived may have no entry; a missing
    // entry counts as 0.
    const auto it = streams.find(static_cast<std::uint16_t>(kBase + s.tag_offset));
    const std::uint64_t inCounter = it == streams.end() ? 0 : it->second;
    EXPECT_EQ(inCounter, s.in_stream_counter == UINT64_MAX ? s.counted : s.in_stream_counter);
  }
  for (const auto& [port, frames] : expected) EXPECT_EQ(Port(port).counters.rx_frames, frames);
  // One end report per stream holds because no case uses the same sender twice.
  EXPECT_EQ(clock_.Reports(qo::wire::msg::kTxEndReport).size(), c.streams.size());
}

// How the less obvious counts arise: at 50 % capacity a full-rate stream of 1000 keeps 500, and 1
// % loss then takes 5 of those, leaving 495. The buffer is measured against the whole stream, not
// the excess: 1000 saves every frame, 999 saves none. Of 999 frames, 10 % is 99.9, of which 99 are
// lost and 900 arrive. A gap of 768 bits is 96 bytes, so the load is 84 / (72 + 96) = 50 %. Offset
// 64 gives tag 65.
INSTANTIATE_TEST_SUITE_P(
    Cases, Delivery,
    ::testing::Values(
        DeliveryCase{"WithinCapacity", 100, 0, 0, false, {Stream{kA, kB, 1000, 96, Frame::kToPortMac, 0, 1000}}},
        DeliveryCase{"HalfCapacity", 50, 0, 0, false, {Stream{kA, kB, 1000, 96, Frame::kToPortMac, 0, 500}}},
        DeliveryCase{"BufferHoldsTheStream", 50, 1000, 0, false, {Stream{kA, kB, 1000, 96, Frame::kToPortMac, 0, 1000}}},
        DeliveryCase{"BufferOneFrameShort", 50, 999, 0, false, {Stream{kA, kB, 1000, 96, Frame::kToPortMac, 0, 500}}},
        DeliveryCase{"LossOfWhatCapacityLets", 50, 0, 1, false, {Stream{kA, kB, 1000, 96, Frame::kToPortMac, 0, 495}}},
        DeliveryCase{"LossAlone", 100, 0, 10, false, {Stream{kA, kB, 999, 96, Frame::kToPortMac, 0, 900}}},
        DeliveryCase{"HalfLoadWithinHalfCapacity", 50, 0, 0, false,
                     {Stream{kA, kB, 1000, 768, Frame::kToPortMac, 0, 1000}}},
        // 60 % + 60 % into one port: each delivers floor(N x 100 / 120).
        DeliveryCase{"TwoStreamsOverloadOnePort", 100, 0, 0, false,
                     {Stream{kA, kC, 1000, kSixtyPercent, Frame::kToPortMac, 0, 833},
                      Stream{kB, kC, 1000, kSixtyPercent, Frame::kToPortMac, 1, 833}}},
        // The same two streams to different ports are each within capacity.
        DeliveryCase{"TwoStreamsToTwoPorts", 100, 0, 0, false,
                     {Stream{kA, kC, 1000, kSixtyPercent, Frame::kToPortMac, 0, 1000},
                      Stream{kB, kKd467, 1000, kSixtyPercent, Frame::kToPortMac, 1, 1000}}},
        // 100 % of 10G is 1000 % of 1G.
        DeliveryCase{"TenGigIntoOneGig", 100, 0, 0, false, {Stream{kTenGig, kA, 1000, 96, Frame::kToPortMac, 0, 100}}},
        DeliveryCase{"DropAll", 100, 0, 0, true, {Stream{kA, kB, 1000, 96, Frame::kToPortMac, 0, 0}}},
        DeliveryCase{"UnknownMacIsLost", 100, 0, 0, false, {Stream{kA, kB, 1000, 96, Frame::kToUnknownMac, 0, 0}}},
        DeliveryCase{"BroadcastIsLost", 100, 0, 0, false, {Stream{kA, kB, 1000, 96, Frame::kBroadcast, 0, 0}}},
        DeliveryCase{"RoutedByIpv4", 100, 0, 0, false, {Stream{kA, kB, 1000, 96, Frame::kIpv4Ttl2, 0, 1000}}},
        DeliveryCase{"Ttl1IsLost", 100, 0, 0, false, {Stream{kA, kB, 1000, 96, Frame::kIpv4Ttl1, 0, 0}}},
        DeliveryCase{"WrongChecksumIsLost", 100, 0, 0, false, {Stream{kA, kB, 1000, 96, Frame::kIpv4BadChecksum, 0, 0}}},
        DeliveryCase{"UnknownAddressIsLost", 100, 0, 0, false,
                     {Stream{kA, kB, 1000, 96, Frame::kIpv4UnknownAddress, 0, 0}}},
        DeliveryCase{"RoutedByIpv6", 100, 0, 0, false, {Stream{kA, kB, 1000, 96, Frame::kIpv6Hop2, 0, 1000}}},
        DeliveryCase{"HopLimit1IsLost", 100, 0, 0, false, {Stream{kA, kB, 1000, 96, Frame::kIpv6Hop1, 0, 0}}},
        DeliveryCase{"HopLimit0IsLost", 100, 0, 0, false, {Stream{kA, kB, 1000, 96, Frame::kIpv6Hop0, 0, 0}}},
        // Received and counted by the port, but not by a stream counter of its block.
        DeliveryCase{"TagOutsideTheBlock", 100, 0, 0, false,
                     {Stream{kA, kB, 1000, 96, Frame::kToPortMac, 64, 1000, 0}}},
        // A cable passes everything, whatever the device does.
        DeliveryCase{"CableIgnoresTheDevice", 0, 0, 50, true,
                     {Stream{kCabled, kCabledPeer, 1000, 96, Frame::kToUnknownMac, 0, 1000}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Load is the frame's line time at the smallest gap over its time at the actual gap: (length + 24)
// / (length + 12 + gap / 8). For 1514 bytes the last gap is 3 x 1538 + 12 = 4626 bytes, giving
// 1538 / 6152 = 25 %.
TEST(OfferedLoad, FollowsFrameLengthAndGap) {
  struct Case {
    std::uint16_t length;
    std::uint32_t gap_bits;
    double percent;
  };
  for (const Case& c : {Case{60, 96, 100}, Case{60, 768, 50}, Case{60, 544, 60}, Case{1514, 96, 100},
                        Case{1514, 1538 * 8 * 3 + 96, 25}}) {
    EXPECT_NEAR(OfferedLoadPercent(c.length, c.gap_bits), c.percent, 1e-9) << c.length << "/" << c.gap_bits;
  }
}

// A ring of entries shares the count evenly; each entry reaches its own receiver.
TEST_F(DeviceModelTest, RingSpreadsTheCountOverItsEntries) {
  for (const PortAddress to : {kB, kC, kKd467}) {
    Teach(to);
    SetStreamBase(to, kBase);
  }
  const PortAddress receivers[] = {kB, kC, kKd467};
  for (std::uint16_t i = 0; i < 3; ++i) {
    EntrySpec e;
    e.index = i;
    // The last entry points back to index 0, which closes the ring: 0, 1, 2, 0.
    e.next = static_cast<std::uint16_t>(i == 2 ? 0 : i + 1);
    e.tag = static_cast<std::uint16_t>(kBase + i);
    // The normal gap plus two idle frame times of 84 bytes: each frame fills 84 of 252 bytes.
    e.gap_bits = 96 + 2 * 84 * 8;  // a third of the line rate each
    e.header = Ipv4UdpHeader(MacOf(receivers[i]), MacOf(kA), Ipv4Of(kA), Ipv4Of(receivers[i]), 64, 60);
    Send(TxEntryPacket(kA, e));
  }
  Send(StartTxPacket(kA, 1000, true));
  clock_.Advance(10000);
  // 1000 = 3 x 333 + 1, and the odd frame falls to the entry the ring starts with.
  EXPECT_EQ(Port(kB).rx_streams[kBase], 334u);
  EXPECT_EQ(Port(kC).rx_streams[kBase + 1], 333u);
  EXPECT_EQ(Port(kKd467).rx_streams[kBase + 2], 333u);
  EXPECT_EQ(Port(kA).counters.tx_frames, 1000u);
}

// Counters of every frame kind and size a receiver sees.
TEST_F(DeviceModelTest, ReceiverCountsFramesByKindAndSize) {
  struct Case {
    std::uint16_t length;  // without the check sequence
    bool vlan;
    std::size_t size_class;  // 6: undersize, 7: oversize
  };
  // Classes go by length with the 4-byte check sequence: 123 + 4 = 127 is the last of class 1 and
  // 124 + 4 = 128 the first of class 2. A tagged frame may reach 1518 + 4 = 1522 and still be
  // class 5; 1523 is oversize and 56 + 4 = 60 undersize.
  const Case cases[] = {{60, false, 0}, {64, false, 1}, {123, true, 1}, {124, false, 2}, {1514, false, 5},
                        {1518, true, 5}, {1519, false, 7}, {56, false, 6}};
  Teach(kB);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // All cases use the same receiver, so its counters must restart at zero for the exact counts
    // below to hold.
    Command(qo::wire::cmd::kClearCounterStatistics, kB);
    EntrySpec e;
    e.length = c.length;
    e.header = Ipv4UdpHeader(MacOf(kB), MacOf(kA), Ipv4Of(kA), Ipv4Of(kB), 64, c.length);
    // Offset 12 lies behind the two MAC addresses: the tag (type 0x8100, VLAN 100) goes before the
    // EtherType. The frame must still count as IPv4.
    if (c.vlan) e.header.insert(e.header.begin() + 12, {0x81, 0x00, 0x00, 0x64});
    Send(TxEntryPacket(kA, e));
    Send(StartTxPacket(kA, 10, true));
    clock_.Advance(1000);
    const PortCounters& counters = Port(kB).counters;
    EXPECT_EQ(counters.rx_frames, 10u);
    EXPECT_EQ(counters.rx_bytes, 10u * (c.length + 4));
    EXPECT_EQ(counters.rx_ipv4, 10u);
    EXPECT_EQ(counters.rx_vlan, c.vlan ? 10u : 0u);
    // Checks the other classes for zero too; for undersize and oversize frames all six must stay
    // empty.
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(counters.rx_by_size[k], k == c.size_class ? 10u : 0u) << k;
    EXPECT_EQ(counters.rx_undersize, c.size_class == 6 ? 10u : 0u);
    EXPECT_EQ(counters.rx_oversize, c.size_class == 7 ? 10u : 0u);
  }
}

// Ports that start together learn from each other's first frames: a two-way layer 2 test
// without a learning step still passes.
TEST_F(DeviceModelTest, PortsStartingTogetherLearnEachOthersAddresses) {
  // Teach is left out on purpose here: the source MACs of the frames are all the device can learn
  // from.
  for (const auto& [from, to] : {std::pair{kA, kB}, std::pair{kB, kA}}) {
    EntrySpec e;
    e.header = Ipv4UdpHeader(MacOf(to), MacOf(from), Ipv4Of(from), Ipv4Of(to), 64, 60);
    Send(TxEntryPacket(from, e));
    Send(StartTxPacket(from, 100, false));
  }
  // Both ports are in one start packet, so neither transmits ahead of the other. All 100 frames
  // are expected each way, including the first.
  Send(GlobalStartPacket({kA, kB}));
  clock_.Advance(1000);
  EXPECT_EQ(Port(kA).counters.rx_frames, 100u);
  EXPECT_EQ(Port(kB).counters.rx_frames, 100u);
}

}  // namespace
}  // namespace qoemu::test
