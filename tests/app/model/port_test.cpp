/*
 * Covers the port model: default port records, link mode codes, card type properties, free port
 * counting, port pairs with their latency samples, and benchmark defaults. Most tests are tables
 * that feed a card type or code to one helper and compare the fields it sets or the value it
 * returns. Several helpers give different answers for the same card type depending on port number
 * or link status, so rows for card types 54 and 55 recur. The copy tests matter because records
 * hold strings and lists that must not be shared between copies.
 */
#include <gtest/gtest.h>

#include "qo/model/benchmark_config.h"
#include "qo/model/card_types.h"
#include "qo/model/link_modes.h"
#include "qo/model/port_helpers.h"
#include "qo/model/port_relation.h"

namespace qo::model {
namespace {

TEST(NewPortRecord, DefaultsByCardTypeAndPort) {
  struct Case {
    PortTableEntry entry;
    std::int16_t rate;
    std::uint8_t mediaKind;
    std::uint8_t autoNegotiation;
  };
  // Card type 54 mixes media on one card: ports 1 and 2 are copper, 3 and 4 are fiber. The row for
  // port 4 is also the one with a nonzero port status, so it shows that status reaching
  // PortLocked.
  const Case cases[] = {
      {{1, 12, 3, 53, 0}, kSpeed1G, kMedia1GCopper, 1},   {{1, 2, 1, 66, 0}, kSpeed100M, kMedia100MFiber, 0},
      {{1, 2, 1, 67, 0}, kSpeed100M, kMedia100MPof, 0},   {{1, 2, 1, 68, 0}, kSpeed100M, kMedia100MCopper, 1},
      {{1, 2, 1, 52, 0}, kSpeed1G, kMedia1GFiber, 1},     {{1, 2, 1, 54, 0}, kSpeed1G, kMedia1GCopper, 1},
      {{1, 2, 2, 54, 0}, kSpeed1G, kMedia1GCopper, 1},    {{1, 2, 3, 54, 0}, kSpeed1G, kMedia1GFiber, 1},
      {{1, 2, 4, 54, 1}, kSpeed1G, kMedia1GFiber, 1},     {{1, 2, 1, 55, 0}, kSpeed1G, kMedia1G497, 1},
      {{1, 2, 1, 84, 0}, kSpeed10G, kMedia10G, 1},        {{1, 2, 1, 89, 0}, kSpeed10G, kMedia10G, 1},
      {{1, 2, 1, 148, 0}, kSpeed10G, kMedia10G, 1},       {{1, 2, 1, 103, 0}, kSpeed10G, kMedia10G, 1},
  };
  for (const Case& c : cases) {
    const std::optional<PortInfo_T> port = NewPortRecord(c.entry, kLayer3IPv4);
    // The assertion ends the test on an empty result, before the optional is dereferenced below.
    ASSERT_TRUE(port) << c.entry.cardType;
    EXPECT_EQ(port->Rate, c.rate) << c.entry.cardType;
    EXPECT_EQ(port->MediaKind, c.mediaKind) << c.entry.cardType << " port " << int(c.entry.port);
    EXPECT_EQ(port->autonegotiation, c.autoNegotiation) << c.entry.cardType;
    EXPECT_EQ(port->PortLocked, c.entry.portStatus);
  }
}

TEST(NewPortRecord, AddressesAndFixedValues) {
  const std::optional<PortInfo_T> port = NewPortRecord({1, 12, 3, 53, 0}, kLayer3IPv6);
  ASSERT_TRUE(port);
  // The last three bytes come from the first three entry fields: 1, 12 and 3 become 01, 0C and 03.
  EXPECT_EQ(port->SMAC.ToString(1), "06-D4-B1-01-0C-03");
  EXPECT_EQ(port->Addr_IPv4.ToString(), "192.168.12.3");
  // The IPv4 address is embedded in the low 32 bits: 192.168 is C0A8 and 12.3 is 0C03, printed
  // without its leading zero.
  EXPECT_EQ(port->Addr_IPv6.ToString(2), "FE80::C0A8:C03");
  EXPECT_EQ(port->Gateway_IPv4.ToString(), "192.168.1.254");
  EXPECT_EQ(port->MASK_v4.ToString(), "255.255.255.0");
  EXPECT_EQ(port->Gateway_IPv6.ToString(2), "FE80::C0A8:1FE");
  // A prefix length, not an address. 120 of 128 bits leaves 8 host bits, the same as the IPv4 mask
  // 255.255.255.0.
  EXPECT_EQ(port->MASK_v6, 120);
  EXPECT_EQ(port->Protocol, kLayer3IPv6);
  EXPECT_EQ(port->Duplex, 1);
  EXPECT_EQ(port->MDI_X, 1);
  EXPECT_EQ(port->ElongatedCtrl, 1);
  EXPECT_EQ(port->master, 1);
  EXPECT_EQ(port->TTL, 128);
  EXPECT_EQ(port->TypeLen[0], 0xFF);
  EXPECT_EQ(port->TypeLen[1], 0xFF);
  // 0xAA, 0xAA and 3 together are the LLC header that announces a SNAP header in IEEE 802.2.
  EXPECT_EQ(port->LLC_DSAP, 0xAA);
  EXPECT_EQ(port->LLC_SSAP, 0xAA);
  EXPECT_EQ(port->LLC_Control, 3);
  EXPECT_EQ(port->TxEnd, 1);
  EXPECT_EQ(port->UDP_Port, 0);
  EXPECT_EQ(port->SelectedForTest, 0);

  // The first entry field is wider than a byte, and only its low byte goes into the MAC address:
  // 0x0102 contributes 02. The IPv6 address does not depend on it.
  const std::optional<PortInfo_T> wide = NewPortRecord({0x0102, 5, 3, 53, 0}, kLayer2);
  EXPECT_EQ(wide->SMAC.ToString(), "06D4B1020503");
  EXPECT_EQ(wide->Addr_IPv6.ToString(2), "FE80::C0A8:503");
}

TEST(NewPortRecord, UnlistedAndNonTestCardTypesGiveNoRecord) {
  // Having a display name is not enough to get a record. Types 48, 87 and 95 are named in the
  // display name test, and 87 even has minimum versions, yet they yield nothing here.
  for (std::uint16_t cardType : {0, 47, 48, 87, 95, 96, 149, 0xFFFF}) {
    EXPECT_FALSE(NewPortRecord({1, 2, 1, cardType, 0}, kLayer2)) << cardType;
  }
}

TEST(LinkMode, CodesSetSpeedDuplexAndNegotiation) {
  struct Case {
    int code;
    std::int16_t rate, duplex;
    std::uint8_t autoNegotiation;
    const char* name;
  };
  // Codes 4 and 7 repeat the speed and duplex of 0 and 3 with negotiation switched on. From 12
  // upward the rows are full duplex and come in pairs, the even code forced and the odd one
  // negotiated.
  const Case cases[] = {
      {0, kSpeed10M, 0, 0, "ForceM10H"},    {1, kSpeed10M, 1, 0, "ForceM10F"},     {3, kSpeed100M, 1, 0, "ForceM100F"},
      {4, kSpeed10M, 0, 1, "NwayM10H"},     {7, kSpeed100M, 1, 1, "NwayM100F"},    {8, kSpeed1G, 0, 0, "ForceM1GH"},
      {11, kSpeed1G, 1, 1, "NwayM1GF"},     {12, kSpeed10G, 1, 0, "ForceM10GF"},   {13, kSpeed10G, 1, 1, "NwayM10GF"},
      {14, kSpeed2500M, 1, 0, "ForceM2P5GF"}, {15, kSpeed2500M, 1, 1, "NwayM2P5GF"}, {16, kSpeed5G, 1, 0, "ForceM5GF"},
      {17, kSpeed5G, 1, 1, "NwayM5GF"},
  };
  for (const Case& c : cases) {
    PortInfo_T port;
    // The link starts out marked as down, so the check below proves that applying a speed code
    // clears the mark.
    port.LinkDown = 1;
    ASSERT_TRUE(ApplyLinkMode(port, c.code));
    EXPECT_EQ(port.Rate, c.rate) << c.code;
    EXPECT_EQ(port.Duplex, c.duplex) << c.code;
    EXPECT_EQ(port.autonegotiation, c.autoNegotiation) << c.code;
    EXPECT_EQ(port.LinkMode, c.code);
    EXPECT_EQ(port.LinkDown, 0);
    // Compares the characters. A plain equality check on two C strings would compare their
    // addresses.
    EXPECT_STREQ(GetLinkModeName(static_cast<std::uint8_t>(c.code)), c.name);
  }
}

TEST(LinkMode, DownAndUnknownCodes) {
  PortInfo_T port;
  port.Rate = kSpeed1G;
  port.Duplex = 1;
  // Code 255 succeeds and takes the link down: the rate changes to kSpeedNoLink while the duplex
  // setting is kept.
  EXPECT_TRUE(ApplyLinkMode(port, 255));
  EXPECT_EQ(port.Rate, kSpeedNoLink);
  EXPECT_EQ(port.LinkDown, 1);
  EXPECT_EQ(port.Duplex, 1);
  // An unknown code returns false but is not without effect: it is still stored in LinkMode, while
  // the rate stays as the previous call left it.
  EXPECT_FALSE(ApplyLinkMode(port, 18));
  EXPECT_EQ(port.Rate, kSpeedNoLink);
  EXPECT_EQ(port.LinkMode, 18);
  EXPECT_STREQ(GetLinkModeName(255), "LinkDown");
  EXPECT_STREQ(GetLinkModeName(18), "Unknown");
  EXPECT_STREQ(GetLinkModeName(254), "Unknown");
}

TEST(CardTypes, DisplayNames) {
  // The numbering has gaps. 56 lies between two known types and 149 just after the last one, and
  // both must fall back to the text for unknown devices.
  const std::pair<std::uint16_t, const char*> cases[] = {
      {48, "Vz-5S6G"},     {49, "Vz-5S73"},     {50, "Vz-5S6GL"},    {51, "Vz-5S73L"},    {52, "Vz-Kd427"},
      {53, "Vz-Kd467"},    {54, "Vz-Kd487"},    {55, "Vz-Kd497"},    {57, "Vz-Kd487L"},   {58, "Vz-Kd427L"},
      {59, "Vz-Kd467L"},   {66, "Vz-Kd227"},    {67, "Vz-Kd247"},    {68, "Vz-Kd267"},    {84, "Vz-Kd667-5"},
      {87, "Vz-Kd647"},    {88, "Vz-Kd667"},    {89, "Vz-Kd617"},    {95, "Vz-9S9GS"},    {100, "Vz-Kd667-5L"},
      {101, "Vz-Kd647L"},  {102, "Vz-Kd667L"},  {103, "Vz-Kd617L"},  {147, "Vz-Kd665"},   {148, "Vz-Kd665-5"},
      {0, "Unknown device"}, {47, "Unknown device"}, {56, "Unknown device"}, {149, "Unknown device"},
  };
  for (auto [cardType, name] : cases) EXPECT_STREQ(GetModuleDisplayName(cardType), name) << cardType;
}

TEST(CardTypes, FiberFlagFromLinkStatus) {
  struct Case {
    std::uint16_t cardType;
    std::uint8_t port, status, fiber;
  };
  // Type 54 is decided by port number, with 3 and 4 being fiber. Type 55 is decided by the status
  // byte: 0x80 means fiber, but the same value with bit 0 set, 0x81, does not. An unknown type
  // such as 999 counts as not fiber.
  const Case cases[] = {
      {52, 1, 0, 1}, {66, 1, 0, 1}, {67, 1, 0, 1}, {84, 1, 0, 1}, {88, 1, 0, 1}, {89, 1, 0, 1},
      {53, 1, 0, 0}, {68, 1, 0, 0}, {87, 1, 0, 0}, {147, 1, 0, 0}, {148, 1, 0, 0}, {999, 1, 0, 0},
      {54, 2, 0, 0}, {54, 3, 0, 1}, {54, 4, 0, 1}, {55, 1, 0x80, 1}, {55, 1, 0x81, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FiberFlagFromLinkStatus(c.cardType, c.port, c.status), c.fiber) << c.cardType << "/" << int(c.port);
  }
}

TEST(CountFreePorts, CountsUnlockedPortsByKind) {
  std::vector<PortInfo_T> ports;
  // Fills in only the three fields that matter for counting and leaves the rest of the record at
  // its defaults.
  auto add = [&](std::uint16_t cardType, std::uint8_t port, std::uint8_t locked) {
    PortInfo_T p;
    p.Cardtype = cardType;
    p.Port_ID = port;
    p.PortLocked = locked;
    ports.push_back(p);
  };
  for (std::uint8_t port = 1; port <= 4; ++port) add(54, port, 0);
  add(54, 5, 0);   // counts as free only
  add(53, 1, 1);   // locked
  add(53, 2, 0);
  add(52, 1, 0);
  add(68, 1, 0);
  add(66, 1, 0);
  add(67, 1, 0);
  add(89, 1, 0);
  add(84, 1, 0);
  add(88, 1, 0);
  add(55, 1, 0);
  add(147, 1, 0);
  // A lock value of 2 also takes the port out of the count, so the test for a free port is against
  // zero and not against 1.
  add(148, 1, 2);
  add(57, 1, 0);   // 10G without a count class
  const FreePortCountArray counts = CountFreePorts(ports);
  // The first slot is the total: 18 ports were added and 2 are locked, which leaves 16. The other
  // nine add up to 14, because port 5 of type 54 and the type 57 port are free but belong to no
  // class.
  const FreePortCountArray expected = {16, 3, 3, 1, 1, 1, 1, 2, 1, 1};
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(CountFreePorts({}), FreePortCountArray{});
}

TEST(PortInfo, CopiesAreIndependent) {
  PortInfo_T a;
  a.Alias = "left";
  // One copy is made by construction and the other by assignment, so both paths are shown to own
  // their text when the source and the first copy are changed afterwards.
  PortInfo_T b = a;
  PortInfo_T c;
  c = a;
  EXPECT_EQ(b.Alias, "left");
  b.Alias = "right";
  a.Alias += "!";
  EXPECT_EQ(c.Alias, "left");
  EXPECT_EQ(b.Alias, "right");
}

// Reads the samples back in list order so that they can be compared as a whole. Takes the list by
// non-const reference.
std::vector<double> Samples(CDoubleList& list) {
  std::vector<double> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(*list.GetNode(i));
  return out;
}

TEST(PortRelation, NewPairIsZero) {
  PortRelation_T pair;
  EXPECT_EQ(pair.S_latencyy.Count(), 0);
  EXPECT_EQ(pair.D_latency.Count(), 0);
  EXPECT_EQ(pair.S_MAC, MacAddr{});
  EXPECT_EQ(pair.D_IPv6, IPv6Addr{});
  EXPECT_EQ(pair.Group_ID, 0);
}

TEST(PortRelation, CopyHoldsItsOwnSamples) {
  PortRelation_T pair;
  pair.Group_ID = 3;
  for (double s : {1.0, 2.0, 3.0}) pair.S_latencyy.AddTail(s);
  PortRelation_T copy(pair);
  EXPECT_EQ(Samples(copy.S_latencyy), (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_EQ(copy.D_latency.Count(), 0);
  EXPECT_EQ(copy.Group_ID, 3);
  // Growing the copy must leave the original at three samples. If the two shared nodes, the
  // original would change too.
  copy.S_latencyy.AddTail(4.0);
  EXPECT_EQ(pair.S_latencyy.Count(), 3);
}

TEST(PortRelation, AssignmentReplacesSamplesAndSelfAssignmentKeepsThem) {
  PortRelation_T two, five;
  // The target starts out longer than the source, so samples left over from the old five would
  // show up after the assignment.
  for (double s : {1.0, 2.0}) two.D_latency.AddTail(s);
  for (double s : {5.0, 6.0, 7.0, 8.0, 9.0}) five.D_latency.AddTail(s);
  five = two;
  EXPECT_EQ(Samples(five.D_latency), (std::vector<double>{1.0, 2.0}));

  PortRelation_T& alias = two;
  // Both sides are the same object. An assignment that emptied its target before reading the
  // source would lose the samples.
  two = alias;
  EXPECT_EQ(Samples(two.D_latency), (std::vector<double>{1.0, 2.0}));
}

TEST(BenchmarkConfig, Defaults) {
  const std::array<TestConfig, kBenchmarkCount> configs = DefaultTestConfigs();
  for (const TestConfig& c : configs) {
    // Since each configuration equals the first one, the field checks below need to look only at
    // that one.
    EXPECT_EQ(c, configs[0]);
  }
  const TestConfig& c = configs[0];
  EXPECT_EQ(c.Duration, 3);
  EXPECT_EQ(c.Trail_Number, 1);
  EXPECT_EQ(c.Rate_Init, 50.0);
  EXPECT_EQ(c.Rate_Min, 10.0);
  EXPECT_EQ(c.Rate_Max, 100.0);
  EXPECT_EQ(c.Rate_Resolution, 1.0);
  EXPECT_EQ(c.Value_Accept, 0u);
  EXPECT_EQ(c.FrameSize_Start, 64);
  EXPECT_EQ(c.FrameSize_Step, 64);
  EXPECT_EQ(c.FrameSize_Stop, 128);
  EXPECT_EQ(c.Learn_Mode, kLearnOnce);
  EXPECT_EQ(c.Learn_Retry, 1);
  EXPECT_EQ(c.DTAL, 1.0);
  EXPECT_EQ(c.DTAT, 1.0);
  EXPECT_EQ(c.Select_Custom + c.Select_Random + c.Select_Bidirect + c.Select_Router + c.Select_Nexthop, 0);
  EXPECT_EQ(c.Payload, 0);
}

TEST(BenchmarkConfig, DefaultCustomListsFollowTheProtocol) {
  const std::vector<std::uint16_t> sizes = {64, 128, 256, 512, 1024, 1280, 1518};
  for (int protocol : {kLayer2, kLayer3IPv4, kLayer3IPv6}) {
    const std::vector<CustomThroughputEntry> throughput = DefaultCustomThroughputList(protocol);
    const std::vector<CustomLoadEntry> load = DefaultCustomLoadList(protocol);
    ASSERT_EQ(throughput.size(), 7u);
    ASSERT_EQ(load.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
      // The condition covers both tests before the question mark, so only the first size under
      // IPv6 changes, from 64 to 80. The remaining six are the same for the three protocols.
      const std::uint16_t size = i == 0 && protocol == kLayer3IPv6 ? 80 : sizes[i];
      EXPECT_EQ(throughput[i].Frame_Size, size);
      EXPECT_EQ(load[i].Frame_Size, size);
    }
  }
  // Index 1 is the 128-byte row, whose size does not depend on the protocol. Its initial rate is
  // 100, unlike the 50 in the general test configuration.
  const CustomThroughputEntry t = DefaultCustomThroughputList(kLayer2)[1];
  EXPECT_EQ(t.Initial_Rate, 100.0);
  EXPECT_EQ(t.Min_Rate, 10.0);
  EXPECT_EQ(t.Max_Rate, 100.0);
  EXPECT_EQ(t.Resolution_Rate, 1.0);
  EXPECT_EQ(t.AcceptLoss_Rate, 0u);
  const CustomLoadEntry l = DefaultCustomLoadList(kLayer2)[1];
  EXPECT_EQ(l.Initial_Rate, 100.0);
  EXPECT_EQ(l.Step_Rate, 10.0);
  EXPECT_EQ(l.Max_Rate, 100.0);
}

TEST(BenchmarkConfig, ClearingRouterClearsNextHop) {
  TestConfig c;
  c.SetSelectRouter(1);
  c.Select_Nexthop = 1;
  // Setting the router flag again while it is already on must leave the next hop selection alone.
  // Only clearing the flag resets it.
  c.SetSelectRouter(1);
  EXPECT_EQ(c.Select_Nexthop, 1);
  c.SetSelectRouter(0);
  EXPECT_EQ(c.Select_Router, 0);
  EXPECT_EQ(c.Select_Nexthop, 0);
}

}  // namespace
}  // namespace qo::model
