// Golden bytes of the records the engine sends, written by hand from the record tables:
// descriptor fields little-endian (host order), frame headers big-endian.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/module_records.h"
#include "engine/test_frames.h"
#include "qo/model/benchmark_config.h"
#include "qo/model/ip_helpers.h"

namespace qo::engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

template <class Record>
Bytes BytesOf(const Record& record) {
  // Views the record as raw memory, so padding and fields that no test names are compared too.
  // Multi-byte fields appear in host order, which the expected bytes take to be little-endian.
  const auto* p = reinterpret_cast<const std::uint8_t*>(&record);
  return Bytes(p, p + sizeof record);
}

Bytes Repeat(std::size_t count, std::uint8_t value) { return Bytes(count, value); }

// Concatenates the parts in order, which lets each expected record be written field by field.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A whole transmit entry: descriptor, headers, zeros up to template byte 1513, 0xFF after.
Bytes TxEntry(const Bytes& descriptor, const Bytes& headers) {
  // Catches a TestDescriptor argument of the wrong width, which would shift every later byte. It
  // is an EXPECT because the ASSERT macros need a function returning void.
  EXPECT_EQ(descriptor.size(), 108u);
  // The template area is 2048 bytes: headers and zeros fill the first 1514, and the remaining 534
  // are 0xFF. With the descriptor an entry is 108 + 2048 = 2156 bytes.
  return Join({descriptor, headers, Repeat(1514 - headers.size(), 0x00), Repeat(2048 - 1514, 0xFF)});
}

// The descriptor of a test frame: entry, gap (bit times), length, next entry, stream id,
// header length, length mode and parameter; burst count 1, payload "Random" (14).
Bytes TestDescriptor(Bytes entry, Bytes gap, Bytes length, Bytes next, Bytes stream, Bytes header, Bytes mode) {
  // The first four bytes are chassis 1 (two bytes), slot 2 and port 1. The gap is given twice
  // because the record holds it in both value8 and gap. Widths must add up to 108: entry and gap
  // take four bytes each, the other arguments two each.
  return Join({{0x01, 0x00, 0x02, 0x01},
               entry,
               gap,
               gap,
               {0x01, 0x00, 0x00, 0x00},
               Repeat(4, 0xFF),
               {0x00, 0x00, 0x0E, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00},
               length,
               next,
               {0x00, 0x00},
               stream,
               {0x00, 0x00},
               Repeat(30, 0xFF),
               header,
               mode,
               Repeat(2 + 24, 0xFF)});
}

// Holds a sending port, a receiving port and the pair between them, which a test alters before it
// builds a record. Expected bytes are spelled out by hand rather than computed with the engine's
// own helpers, so an error in a helper cannot hide itself.
class RecordTest : public ::testing::Test {
 protected:
  RecordTest() {
    tx.Chassis_ID = 1;
    tx.Board_ID = 2;
    tx.Port_ID = 1;
    tx.Rate = 2;
    tx.SMAC.bytes = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    tx.TTL = 0x80;
    tx.Addr_IPv4.bytes = {192, 168, 2, 1};
    tx.Gateway_IPv4.bytes = {192, 168, 2, 254};
    tx.MASK_v4.bytes = {255, 255, 255, 0};
    tx.Addr_IPv6.groups = {0x2001, 0x0DB8, 0, 0, 0, 0, 2, 1};
    tx.Gateway_IPv6.groups = {0x2001, 0x0DB8, 0, 0, 0, 0, 2, 0xFE};
    tx.MASK_v6 = 64;
    tx.UDP_Port = 0x1F90;
    tx.TypeLen = {0xFF, 0xFF};
    // Copying tx keeps chassis, port number, rate, TTL, masks and gateways equal; the lines below
    // change just what tells the two ends apart.
    rx = tx;
    rx.Board_ID = 3;
    rx.SMAC.bytes = {0x00, 0x11, 0x22, 0x33, 0x44, 0x66};
    rx.Addr_IPv4.bytes = {192, 168, 3, 1};
    rx.Addr_IPv6.groups = {0x2001, 0x0DB8, 0, 0, 0, 0, 3, 1};
    rx.UDP_Port = 0x1F91;
    pair.S_MAC = tx.SMAC;
    // Differs from rx.SMAC on purpose of the check: a frame built with the receiver's own MAC
    // instead of the pair's would not match kMacs.
    pair.D_MAC.bytes = {0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};  // the device, learnt by ping
    pair.S_IPv4 = tx.Addr_IPv4;
    pair.D_IPv4 = rx.Addr_IPv4;
    pair.S_IPv6 = tx.Addr_IPv6;
    pair.D_IPv6 = rx.Addr_IPv6;
    pair.Infoid = {0, 1};
  }

  // Describes one stream from port index 0 to port index 1, as pair 0 of 1, one-to-one, with
  // payload pattern 0 at 100 percent load. Tests change tx or pair first and call this afterwards,
  // so the inputs show the change.
  TxEntryInputs Inputs(std::uint8_t protocol, std::int16_t frameSize, bool udp = true) {
    return TxEntryInputs{tx, 0, rx, 1, pair, 0, 1, model::kOneToOne, 0, protocol, 1, udp, 0, frameSize, 100.0};
  }

  // Nothing is cleared before the build, unlike in the learning frame tests, so the full
  // comparison also covers the bytes that BuildTxEntry fills with 0x00 or 0xFF.
  Bytes Entry(const TxEntryInputs& in) {
    KdModule_TXENTRY_T record;
    BuildTxEntry(in, record);
    return BytesOf(record);
  }

  PortInfo_T tx;
  PortInfo_T rx;
  PortRelation_T pair;
  // Destination first, as on the wire: the pair's D_MAC, then the sender's SMAC.
  const Bytes kMacs = {0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
  // 0x60 is 96 bit times, the standard Ethernet gap between frames, expected here at full load.
  const Bytes kGap96 = {0x60, 0x00, 0x00, 0x00};
  const Bytes kEntry0 = {0x00, 0x00, 0x00, 0x00};
  const Bytes kNext0 = {0x00, 0x00};
  // 0x41 is 65 = 1 * 64 + 0 + 1, for receiver index 1 and sender index 0. The reverse stream swaps
  // the indexes and gets 0 * 64 + 1 + 1 = 2.
  const Bytes kStream65 = {0x41, 0x00};
  // Length mode 0 with parameter 0xFF goes with a fixed frame size; the mixed size uses 0x03, 0x02
  // instead.
  const Bytes kGivenSize = {0x00, 0xFF};
};

TEST_F(RecordTest, Ipv4UdpFrameOf64BytesWithoutAndWithVlan) {
  // The lengths nest: 64 less the 4-byte frame check sequence is 60 (0x3C), less 14 for Ethernet
  // is 46 (0x2E) for IPv4, less 20 is 26 (0x1A) for UDP. The headers take 14 + 20 + 8 = 42 bytes
  // (0x2A). The UDP checksum stays zero, which IPv4 permits.
  const Bytes plain = TxEntry(TestDescriptor(kEntry0, kGap96, {0x3C, 0x00}, kNext0, kStream65, {0x2A, 0x00}, kGivenSize),
                              Join({kMacs,
                                    {0x08, 0x00},
                                    {0x45, 0x00, 0x00, 0x2E, 0x00, 0x00, 0x00, 0x00, 0x80, 0x11, 0xB4, 0x6C,
                                     0xC0, 0xA8, 0x02, 0x01, 0xC0, 0xA8, 0x03, 0x01},
                                    {0x1F, 0x90, 0x1F, 0x91, 0x00, 0x1A, 0x00, 0x00}}));
  EXPECT_EQ(Entry(Inputs(model::kLayer3IPv4, 64)), plain);

  tx.Enable_VLAN = 1;
  tx.vlanpriority = 5;
  tx.Vlan_ID = 100;
  // The tag adds 4 header bytes (0x2E) while the frame stays 64 bytes, so the IPv4 and UDP lengths
  // each drop by 4. A total length smaller by 4 raises the header checksum by 4, from 0xB46C to
  // 0xB470. Priority 5 and VLAN 100 pack into 5 * 0x2000 + 0x64 = 0xA064.
  const Bytes tagged = TxEntry(TestDescriptor(kEntry0, kGap96, {0x3C, 0x00}, kNext0, kStream65, {0x2E, 0x00}, kGivenSize),
                               Join({kMacs,
                                     {0x81, 0x00, 0xA0, 0x64, 0x08, 0x00},
                                     {0x45, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x00, 0x80, 0x11, 0xB4, 0x70,
                                      0xC0, 0xA8, 0x02, 0x01, 0xC0, 0xA8, 0x03, 0x01},
                                     {0x1F, 0x90, 0x1F, 0x91, 0x00, 0x16, 0x00, 0x00}}));
  EXPECT_EQ(Entry(Inputs(model::kLayer3IPv4, 64)), tagged);
}

TEST_F(RecordTest, Ipv4WithoutUdpMarksNoProtocol) {
  // The headers end after IPv4, at 14 + 20 = 34 bytes (0x22). The protocol byte goes from 0x11 to
  // 0xFF, 0xEE more, so the checksum falls by 0xEE to 0xB37E.
  const Bytes expected = TxEntry(TestDescriptor(kEntry0, kGap96, {0x3C, 0x00}, kNext0, kStream65, {0x22, 0x00}, kGivenSize),
                                 Join({kMacs,
                                       {0x08, 0x00},
                                       {0x45, 0x00, 0x00, 0x2E, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0xB3, 0x7E,
                                        0xC0, 0xA8, 0x02, 0x01, 0xC0, 0xA8, 0x03, 0x01}}));
  EXPECT_EQ(Entry(Inputs(model::kLayer3IPv4, 64, false)), expected);
}

TEST_F(RecordTest, Ipv6FrameOf128BytesCarriesItsPayloadLengthAndHopLimit) {
  // The length is 128 - 4 = 124 (0x7C) and the headers take 14 + 40 = 54 (0x36), leaving a payload
  // of 70 (0x46). Next header 0x3B means nothing follows, so no UDP header appears even though
  // Inputs asks for UDP by default. The hop limit 0x80 is the port's TTL.
  const Bytes expected =
      TxEntry(TestDescriptor(kEntry0, kGap96, {0x7C, 0x00}, kNext0, kStream65, {0x36, 0x00}, kGivenSize),
              Join({kMacs,
                    {0x86, 0xDD},
                    {0x60, 0x00, 0x00, 0x00, 0x00, 0x46, 0x3B, 0x80},
                    {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0x00, 0x01},
                    {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x03, 0x00, 0x01}}));
  EXPECT_EQ(Entry(Inputs(model::kLayer3IPv6, 128)), expected);
}

TEST_F(RecordTest, Ipv6ReverseStreamAndUnmatchedAddress) {
  // The destination port sending back: its own address first, the pair's source second.
  TxEntryInputs back{rx, 1, tx, 0, pair, 0, 1, model::kOneToOne, 0, model::kLayer3IPv6, 1, false, 0, 128, 100.0};
  KdModule_TXENTRY_T record;
  BuildTxEntry(back, record);
  // Going back, the frame is addressed to the pair's S_MAC and sent from rx's own SMAC; the learnt
  // D_MAC plays no part.
  const Bytes macs = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x00, 0x11, 0x22, 0x33, 0x44, 0x66};
  EXPECT_EQ(Bytes(record.header, record.header + 12), macs);
  // The destination address of an untagged frame starts at 14 + 8 + 16 = 38: the Ethernet header,
  // the IPv6 fields ahead of the addresses, and the source address.
  EXPECT_EQ(Bytes(record.header + 38, record.header + 54),
            Bytes({0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0x00, 0x01}));
  EXPECT_EQ(record.stream_tag, 0 * 64 + 1 + 1);

  // A transmitter whose address is neither end leaves the destination address all ones.
  pair.S_IPv6.groups[7] = 9;
  BuildTxEntry(Inputs(model::kLayer3IPv6, 128), record);
  EXPECT_EQ(Bytes(record.header + 38, record.header + 54), Repeat(16, 0xFF));
}

TEST_F(RecordTest, Layer2FrameCarriesTheStoredTypeBytes) {
  // Just the 14-byte Ethernet header (0x0E) is written. Its last two bytes are copied from TypeLen
  // in stored order, as the second value, 0x88 0xB5, confirms.
  const Bytes expected = TxEntry(TestDescriptor(kEntry0, kGap96, {0x3C, 0x00}, kNext0, kStream65, {0x0E, 0x00}, kGivenSize),
                                 Join({kMacs, {0xFF, 0xFF}}));
  EXPECT_EQ(Entry(Inputs(model::kLayer2, 64)), expected);
  tx.TypeLen = {0x88, 0xB5};
  KdModule_TXENTRY_T record;
  BuildTxEntry(Inputs(model::kLayer2, 64), record);
  EXPECT_EQ(record.header[12], 0x88);
  EXPECT_EQ(record.header[13], 0xB5);
}

TEST_F(RecordTest, FrameSizeZeroIsTheMixedLengthWithTheIpv4LengthFromZero) {
  // The mixed length is 0x0313 = 787, and the UDP length follows from it: 787 - 14 - 20 = 753
  // (0x02F1). The IPv4 total length is instead taken from frame size 0, and 0 - 4 - 14 = -18 wraps
  // to 0xFFEE in 16 bits. The checksum covers that wrapped value.
  const Bytes expected =
      TxEntry(TestDescriptor(kEntry0, kGap96, {0x13, 0x03}, kNext0, kStream65, {0x2A, 0x00}, {0x03, 0x02}),
              Join({kMacs,
                    {0x08, 0x00},
                    {0x45, 0x00, 0xFF, 0xEE, 0x00, 0x00, 0x00, 0x00, 0x80, 0x11, 0xB4, 0xAB, 0xC0, 0xA8, 0x02, 0x01,
                     0xC0, 0xA8, 0x03, 0x01},
                    {0x1F, 0x90, 0x1F, 0x91, 0x02, 0xF1, 0x00, 0x00}}));
  EXPECT_EQ(Entry(Inputs(model::kLayer3IPv4, 0)), expected);
  // IPv6 counts the mixed size as 799: length 795, payload length 799 - 4 - 14 - 40 = 741
  // (737 behind a tag), never a length from 0.
  struct Ipv6Case {
    bool vlan;
    std::uint16_t headerLength;
    std::uint8_t payloadHigh;
    std::uint8_t payloadLow;
  };
  for (const Ipv6Case c : {Ipv6Case{false, 54, 0x02, 0xE5}, Ipv6Case{true, 58, 0x02, 0xE1}}) {
    SCOPED_TRACE(c.vlan);
    tx.Enable_VLAN = c.vlan ? 1 : 0;
    KdModule_TXENTRY_T record;
    BuildTxEntry(Inputs(model::kLayer3IPv6, 0), record);
    EXPECT_EQ(record.len, 795);
    // Stops the test on a mismatch, because the offset below is derived from this length.
    ASSERT_EQ(record.hearder_len, c.headerLength);
    // The IPv6 header is the last 40 bytes of the headers, so it starts at 14, or at 18 behind a
    // tag. Its payload length is at offsets 4 and 5, high byte first.
    const std::size_t ipv6 = c.headerLength - 40u;
    EXPECT_EQ(record.header[ipv6 + 4], c.payloadHigh);
    EXPECT_EQ(record.header[ipv6 + 5], c.payloadLow);
  }
}

TEST_F(RecordTest, GapFollowsTheLoadAndPayloadPatternsMapToTheirCodes) {
  struct Case {
    double load;
    std::uint32_t gapBits;
  };
  // A 64-byte frame with its 8-byte preamble lasts 576 bit times, 672 with the 96-bit gap. At 50
  // percent the cycle doubles to 1344, leaving a gap of 768; at 70 percent it is 960, leaving 384.
  // A load above 100 gets the full-load gap and never a shorter one.
  for (const Case c : {Case{50, 768}, Case{70, 384}, Case{100, 96}, Case{150, 96}}) {
    TxEntryInputs in = Inputs(model::kLayer2, 64);
    in.load = c.load;
    KdModule_TXENTRY_T record;
    BuildTxEntry(in, record);
    EXPECT_EQ(record.value8, c.gapBits) << c.load;
    EXPECT_EQ(record.gap, c.gapBits) << c.load;
  }
  // Indexed by payload pattern: pattern 0 gives 14, the code in TestDescriptor, and pattern 6
  // gives 0xFFFF.
  const std::uint16_t codes[] = {14, 2, 6, 8, 15, 0, 0xFFFF};
  for (int pattern = 0; pattern < 7; ++pattern) {
    TxEntryInputs in = Inputs(model::kLayer2, 64);
    in.payload = pattern;
    KdModule_TXENTRY_T record;
    BuildTxEntry(in, record);
    EXPECT_EQ(record.payload_ctrl, codes[pattern]) << pattern;
  }
}

TEST_F(RecordTest, MeshedEntriesChainPerSource) {
  // Four ports: each source holds three entries, 0 -> 1 -> 2 -> 0.
  struct Case {
    int pair;
    std::uint32_t entry;
    std::uint16_t next;
  };
  // With four ports the entry is the pair index modulo 3, and the next entry is one further,
  // modulo 3. Pair 3 is the second source's first and so starts again at entry 0; pair 11 is entry
  // 2 and links back to 0. This relies on pairs being grouped by source.
  for (const Case c : {Case{0, 0, 1}, Case{1, 1, 2}, Case{2, 2, 0}, Case{3, 0, 1}, Case{11, 2, 0}}) {
    TxEntryInputs in = Inputs(model::kLayer2, 64);
    in.topology = model::kFullyMeshed;
    in.meshPortCount = 4;
    in.pairIndex = c.pair;
    in.pairCount = 12;
    KdModule_TXENTRY_T record;
    BuildTxEntry(in, record);
    EXPECT_EQ(record.entry, c.entry) << c.pair;
    EXPECT_EQ(record.next_entry, c.next) << c.pair;
  }
}

TEST_F(RecordTest, TransmitConfiguration) {
  tx.ElongatedCtrl = 7;
  const Bytes head = {0x01, 0x00, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0x00};
  // The record is 60 bytes. ElongatedCtrl is the byte at offset 26, and with a fixed frame size
  // everything after it stays 0xFF.
  const Bytes given = Join({head, Repeat(12, 0xFF), {0x07}, Repeat(33, 0xFF)});
  KdModule_TXCONFIG_T record;
  BuildTxConfig(tx, 64, model::kLayer3IPv4, record);
  EXPECT_EQ(BytesOf(record), given);

  // Frame size 0 fills in the words from offset 44: 0x003C = 60 and 0x05EA = 1514, then zeros. The
  // same record is reused, so the build must overwrite what the fixed size left there.
  const Bytes mixed = Join({head, Repeat(12, 0xFF), {0x07}, Repeat(17, 0xFF), {0x3C, 0x00, 0xEA, 0x05}, Repeat(12, 0)});
  BuildTxConfig(tx, 0, model::kLayer3IPv4, record);
  EXPECT_EQ(BytesOf(record), mixed);
  BuildTxConfig(tx, 0, model::kLayer3IPv6, record);
  // For IPv6 the first of those words is 76 instead of 60.
  EXPECT_EQ(record.words44[0], 76);
}

TEST_F(RecordTest, Layer2LearningFrame) {
  // The gap here is 0x00017700 = 96000 bit times, 1000 times the test frames' gap. Length and
  // header length are both 60, so the whole frame is taken from the template.
  const Bytes descriptor = Join({{0x01, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00},
                                 {0x00, 0x77, 0x01, 0x00, 0x00, 0x77, 0x01, 0x00},
                                 {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},
                                 {0x00, 0x00, 0x0E, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00},
                                 {0x3C, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x00},
                                 Repeat(32, 0x00),
                                 {0x3C, 0x00, 0x00, 0xFF, 0xFF, 0xFF},
                                 Repeat(24, 0xFF)});
  // Sent to the broadcast address from the port's own MAC, with the stored type bytes behind it.
  const Bytes frame = Join({Repeat(6, 0xFF), {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, {0xFF, 0xFF}});
  KdModule_TXENTRY_T record;
  // Clearing first gives the bytes after the headers a known value; they are expected to be zero
  // here, where a test frame has 0xFF from byte 1514 on.
  std::memset(&record, 0, sizeof record);
  BuildLearningFrame(tx, model::kLayer2, record);
  EXPECT_EQ(BytesOf(record), Join({descriptor, frame, Repeat(2048 - frame.size(), 0)}));
}

TEST_F(RecordTest, Layer3LearningFramesWithVlan) {
  tx.Enable_VLAN = 1;
  tx.vlanpriority = 5;
  tx.Vlan_ID = 100;
  const Bytes ethernet = Join({Repeat(6, 0xFF), {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x81, 0x00, 0xA0, 0x64}});
  KdModule_TXENTRY_T record;
  std::memset(&record, 0, sizeof record);
  BuildLearningFrame(tx, model::kLayer3IPv4, record);
  const Bytes ipv4 = Join({ethernet,
                           {0x08, 0x00, 0x45, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x80, 0x01, 0xB4, 0x71},
                           {0xC0, 0xA8, 0x02, 0x01, 0xC0, 0xA8, 0x02, 0xFE},
                           {0x08, 0x00, 0x00, 0x00, 0x00, 0x00}});
  EXPECT_EQ(Bytes(record.header, record.header + 60), Join({ipv4, Repeat(60 - ipv4.size(), 0)}));

  std::memset(&record, 0, sizeof record);
  BuildLearningFrame(tx, model::kLayer3IPv6, record);
  // The IPv6 counterpart also goes to the gateway but has no message behind its header: next
  // header 0x3B, payload length 46 (0x2E).
  const Bytes ipv6 = Join({ethernet,
                           {0x86, 0xDD, 0x60, 0x00, 0x00, 0x00, 0x00, 0x2E, 0x3B, 0x80},
                           {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0x00, 0x01},
                           {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0x00, 0xFE}});
  EXPECT_EQ(Bytes(record.header, record.header + ipv6.size()), ipv6);
}

TEST_F(RecordTest, PingRecords) {
  KdModule_PING_T ping;
  BuildPingRecord(tx, rx, 3, ping);
  // Addresses run target, own, gateway, in network order, while the numbers after them are
  // little-endian. The argument 3 comes back as 0x03, then 60 and twice 1000 (0x03E8). 0x18 is the
  // prefix length 24 of the mask 255.255.255.0.
  EXPECT_EQ(BytesOf(ping), Join({{0x01, 0x00, 0x02, 0x01},
                                 {0xC0, 0xA8, 0x03, 0x01, 0xC0, 0xA8, 0x02, 0x01, 0xC0, 0xA8, 0x02, 0xFE},
                                 {0x00, 0x00, 0x03, 0x00, 0x3C, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00},
                                 {0xE8, 0x03, 0x00, 0x00, 0x00, 0x00, 0x18, 0x00},
                                 {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0xFF, 0xFF}}));

  KdModule_PINGV6_T ping6;
  BuildPingV6Record(tx, rx, 2, ping6);
  // Same layout with 16-byte addresses; the size becomes 76 (0x4C) and the prefix length 64 (0x40)
  // is MASK_v6 itself.
  EXPECT_EQ(BytesOf(ping6), Join({{0x01, 0x00, 0x02, 0x01},
                                  {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x03, 0x00, 0x01},
                                  {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0x00, 0x01},
                                  {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0x00, 0xFE},
                                  {0x00, 0x00, 0x02, 0x00, 0x4C, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00},
                                  {0xE8, 0x03, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00},
                                  {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0xFF, 0xFF}}));
}

TEST_F(RecordTest, AutoArpRecord) {
  tx.MASK_v6 = 120;
  const Bytes v6 = {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0x00, 0x01};
  const Bytes gw6 = {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0x00, 0xFE};
  // Builds the expected record from the three parts that differ between the cases. A 12-byte head
  // is followed by one 58-byte entry (6 + 4 + 4 + 8 + 16 + 16 + 2 + 2), and the 63 further entries
  // are all 0xFF. Both address families are present whichever protocol is asked for.
  const auto expected = [&](Bytes tag, std::uint8_t prefix, Bytes flags) {
    return Join({{0x01, 0x00, 0x02, 0x01, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00},
                 {0x00, 0x11, 0x22, 0x33, 0x44, 0x55},
                 tag,
                 Repeat(4, 0xFF),
                 {0xC0, 0xA8, 0x02, 0x01, 0xC0, 0xA8, 0x02, 0xFE},
                 v6,
                 gw6,
                 {prefix, 120},
                 flags,
                 Repeat(63 * 58, 0xFF)});
  };
  KdModule_AUTOARP_T record;
  BuildAutoArpRecord(tx, model::kLayer3IPv4, record);
  // Without VLAN the four tag bytes are 0xFF.
  EXPECT_EQ(BytesOf(record), expected(Repeat(4, 0xFF), 24, {0x01, 0x88}));

  tx.Enable_VLAN = 1;
  tx.vlanpriority = 5;
  tx.Vlan_ID = 100;
  tx.MASK_v4.bytes = {255, 255, 255, 255};
  BuildAutoArpRecord(tx, model::kLayer3IPv6, record);
  // The tag now holds 0x8100 and 0xA064, and the all-ones mask gives prefix 32. Both flag bytes
  // differ from the first case, in which neither VLAN nor IPv6 was set.
  EXPECT_EQ(BytesOf(record), expected({0x81, 0x00, 0xA0, 0x64}, 32, {0x81, 0x80}));
}

TEST_F(RecordTest, StreamCounterAndStartRecords) {
  KdModule_STREAMCOUNTER_T counter;
  BuildStreamCounterRecord({1, 2, 1}, StreamCounterBase(2), counter);
  // StreamCounterBase(2) is expected to be 0x81 = 129 = 2 * 64 + 1, which fits the stream tags,
  // where the receiver index counts in steps of 64 and tags start at 1.
  EXPECT_EQ(BytesOf(counter), Join({{0x01, 0x00, 0x02, 0x01, 0x81, 0x00, 0x00, 0x00},
                                    Repeat(4 + 64, 0x00),
                                    Repeat(9, 0xFF),
                                    Repeat(567, 0x00),
                                    {0x0E},
                                    Repeat(7, 0x00)}));
  KdModule_STARTTX_T start;
  // The 64-bit value needs more than 32 bits, so the 0x01 in its fifth byte shows that the upper
  // half is kept. It is stored low byte first, and the final argument 0 fills the last eight
  // bytes.
  BuildStartTxRecord({1, 2, 1}, 2, 0x0000000105526F44ull, 0, start);
  EXPECT_EQ(BytesOf(start), Bytes({0x01, 0x00, 0x02, 0x01, 0x00, 0x00, 0x02, 0x00, 0x44, 0x6F, 0x52, 0x05, 0x01, 0x00,
                                   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST(Ipv4Helpers, HeaderChecksumAndPrefixLength) {
  // The same header as the untagged 64-byte UDP frame, but with 0x1234 in the checksum field.
  std::uint8_t header[] = {0x45, 0x00, 0x00, 0x2E, 0x00, 0x00, 0x00, 0x00, 0x80, 0x11,
                           0x12, 0x34, 0xC0, 0xA8, 0x02, 0x01, 0xC0, 0xA8, 0x03, 0x01};
  EXPECT_EQ(model::CalcIPv4HeaderChecksum(header), 0xB46C);  // an old checksum is ignored
  // The function clears the checksum field in the caller's buffer and returns the result without
  // storing it, so a caller has to write it into bytes 10 and 11 itself.
  EXPECT_EQ(header[10], 0);
  EXPECT_EQ(header[11], 0);
  struct Case {
    model::IPv4Addr mask;
    std::uint8_t prefix;
  };
  for (const Case& c : {Case{{{255, 255, 255, 0}}, 24}, Case{{{255, 255, 255, 255}}, 32}, Case{{{0, 0, 0, 0}}, 0},
                        Case{{{255, 255, 240, 0}}, 20}, Case{{{255, 0, 255, 0}}, 8}, Case{{{128, 0, 0, 0}}, 1}}) {
    EXPECT_EQ(model::GetMaskPrefixLength(c.mask), c.prefix) << c.mask.ToString();
  }
}

}  // namespace
}  // namespace qo::engine
