// The protocol grid's entry rules and fills on a few port records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qo/ports/port_page_rules.h"
#include "qo/ports/protocol_entry.h"

namespace qo::ports {
namespace {

using model::PortInfo_T;

// Gives ports 1 to `count` of slot 2 on chassis 1. Index and port number differ by one: ports[4]
// is port 5, which the clash message below names as (1,2,5).
std::vector<PortInfo_T> Ports(int count) {
  std::vector<PortInfo_T> ports(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    PortInfo_T& p = ports[static_cast<std::size_t>(i)];
    p.Chassis_ID = 1;
    p.Board_ID = 2;
    p.Port_ID = static_cast<std::uint8_t>(i + 1);
    // The last byte is the port number, so no two ports start with the same MAC and a clash arises
    // just where a test types one. The cast keeps this true up to 255 ports.
    p.SMAC.bytes = {0x06, 0xD4, 0xB1, 0x01, 0x02, static_cast<std::uint8_t>(i + 1)};
  }
  return ports;
}

// FilterProtocolKey takes the key by reference and may rewrite it, so a case checks both the
// verdict and the character left behind.
TEST(ProtocolKeys, EachColumnTakesItsCharacters) {
  struct Case {
    int column;
    char key;
    bool accepted;
    char becomes;
  };
  // Upper-casing goes by column and does not wait for the verdict: in the MAC column 'g' is
  // refused and still comes back as 'G', while the VID column refuses 'a' and leaves it alone. The
  // VLAN column takes 'x' unchanged.
  const Case cases[] = {
      {kPColMac, 'a', true, 'A'},         {kPColMac, 'F', true, 'F'},         {kPColMac, 'g', false, 'G'},
      {kPColMac, 8, true, 8},             {kPColTypeLength, 'c', true, 'C'},  {kPColVid, '7', true, '7'},
      {kPColVid, 'a', false, 'a'},        {kPColVid, 8, true, 8},             {kPColUdp, '.', false, '.'},
      {kPColIPv4Mask, '.', true, '.'},    {kPColIPv4Address, ':', false, ':'}, {kPColIPv6Gateway, ':', true, ':'},
      {kPColIPv6Address, 'e', true, 'E'}, {kPColIPv6Address, '.', false, '.'}, {kPColVlan, 'x', true, 'x'},
      {kPColTtl, 22, true, 22},
  };
  for (const Case& c : cases) {
    // A copy, because the filter writes to its argument. The messages print the key as a number so
    // that control characters stay readable.
    char key = c.key;
    EXPECT_EQ(FilterProtocolKey(c.column, key), c.accepted) << c.column << " " << int(c.key);
    EXPECT_EQ(key, c.becomes) << c.column << " " << int(c.key);
  }
}

// A paste that fits is converted in place, 0a1b to 0A1B. One wrong character refuses the whole
// text, and the string must then be as it was, with no half-converted part. A backspace passes as
// a key in the MAC and VID columns, but inside text pasted into the UDP column it is refused.
TEST(ProtocolKeys, APasteIsTakenWholeOrNotAtAll) {
  std::string hex = "0a1b";
  EXPECT_TRUE(PasteFitsColumn(kPColMac, hex));
  EXPECT_EQ(hex, "0A1B");
  for (const auto& [column, text] : std::vector<std::pair<int, std::string>>{
           {kPColVid, "12G4"}, {kPColMac, "12G4"}, {kPColIPv4Address, "1.2.3.x"}, {kPColUdp, "1\b2"}}) {
    std::string pasted = text;
    EXPECT_FALSE(PasteFitsColumn(column, pasted)) << text;
    EXPECT_EQ(pasted, text);
  }
}

// Covers the three ends of a MAC entry: completed and stored, refused as all zero, and refused as
// a duplicate. All three end the edit or restore the cell through cellText, so the grid and the
// record keep showing the same MAC.
TEST(ProtocolEntry, MacEntriesAreCompletedCheckedAndStored) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  // Up to six digits replace the tail of 06D4B1010000: 12345 gives 06D4B1012345, and 0 gives
  // 06D4B1010000. Nine digits get zeros on the left to make twelve. Of fourteen digits the first
  // twelve are kept.
  const Case cases[] = {
      {"0101", "06D4B1010101"},         {"123456", "06D4B1123456"},       {"12345", "06D4B1012345"},
      {"0", "06D4B1010000"},            {"12345678901234", "123456789012"}, {"123456789", "000123456789"},
  };
  for (const Case& c : cases) {
    // Fresh records for each case, so a MAC stored by one case cannot be a duplicate in the next.
    auto ports = Ports(3);
    const EntryResult r = FinishPortRowEntry(kPColMac, c.typed, 0, ports);
    EXPECT_TRUE(r.endEdit);
    EXPECT_TRUE(r.message.empty()) << c.typed;
    EXPECT_EQ(ports[0].SMAC.ToString(0), c.stored) << c.typed;
    EXPECT_EQ(r.cellText.value_or(""), c.stored);
  }

  // Five ports, so that row 1 can be given the MAC of ports[4]. Both refusals must put the old MAC
  // back in the cell and leave the record as it was.
  auto ports = Ports(5);
  const std::string before = ports[1].SMAC.ToString(0);
  const EntryResult zero = FinishPortRowEntry(kPColMac, "000000000000", 1, ports);
  EXPECT_EQ(zero.message, "Invalid port MAC.");
  EXPECT_EQ(zero.cellText.value_or(""), before);
  const EntryResult same = FinishPortRowEntry(kPColMac, ports[4].SMAC.ToString(0), 1, ports);
  // The message keeps its %1 placeholder and the port comes separately as (chassis,slot,port), so
  // the caller has to join the two.
  EXPECT_EQ(same.message, "Same MAC with port %1.");
  EXPECT_EQ(same.messageArgument, "(1,2,5)");
  EXPECT_EQ(same.cellText.value_or(""), before);
  EXPECT_EQ(ports[1].SMAC.ToString(0), before);
  // The duplicate search must pass over the edited row, or pressing Enter on an unchanged MAC
  // would be refused.
  EXPECT_TRUE(FinishPortRowEntry(kPColMac, before, 1, ports).message.empty()) << "its own MAC is no clash";
}

// A number out of range does not end the edit: the nearest limit goes into the editor, nothing is
// stored, and the user has to confirm the corrected value. A number in range ends the edit with no
// editor text.
TEST(ProtocolEntry, NumbersAreCorrectedIntoRangeOrStored) {
  struct Case {
    int column;
    std::string typed;
    bool ends;
    std::string editorText;
  };
  // Numbers too long for 64 bits must still land on the upper limit instead of wrapping to a small
  // one. For the type/length column the number of digits counts too: 0FFFF has the value FFFF, yet
  // its five digits send it back as FFFF. An empty UDP entry ends the edit without a correction.
  const Case cases[] = {
      {kPColVid, "5000", false, "4095"},   {kPColVid, "100", true, ""},       {kPColTtl, "256", false, "255"},
      {kPColIPv6Mask, "200", false, "128"}, {kPColIPv6Mask, "300", false, "128"}, {kPColUdp, "70000", false, "65535"},
      {kPColUdp, "99999999999999999999999", false, "65535"}, {kPColUdp, "", true, ""},
      {kPColTypeLength, "12345", false, "FFFF"}, {kPColTypeLength, "0FFFF", false, "FFFF"},
      {kPColTypeLength, "FFFFFFFFFFFFFFFFFFFFFFFF", false, "FFFF"}, {kPColTypeLength, "800", true, ""},
  };
  for (const Case& c : cases) {
    auto ports = Ports(1);
    // The whole record is kept for comparison, so a write to a wrong field would show as well.
    const PortInfo_T before = ports[0];
    const EntryResult r = FinishPortRowEntry(c.column, c.typed, 0, ports);
    EXPECT_EQ(r.endEdit, c.ends) << c.column << " " << c.typed;
    EXPECT_EQ(r.editorText, c.editorText) << c.column << " " << c.typed;
    if (!c.ends) {
      EXPECT_TRUE(ports[0] == before) << "nothing stored: " << c.typed;
    }
  }
  // Type/length is kept as two bytes, high byte first: 800 is read as 0800 and stored as 08, 00.
  // 65535 is the largest UDP port that passes uncorrected.
  auto ports = Ports(1);
  FinishPortRowEntry(kPColVid, "100", 0, ports);
  FinishPortRowEntry(kPColTypeLength, "800", 0, ports);
  FinishPortRowEntry(kPColUdp, "65535", 0, ports);
  EXPECT_EQ(ports[0].Vlan_ID, 100);
  EXPECT_EQ(ports[0].TypeLen, (std::array<std::uint8_t, 2>{0x08, 0x00}));
  EXPECT_EQ(ports[0].UDP_Port, 65535);
}

// A bad address keeps the editor open with the typed text, unlike a bad MAC, which puts the old
// value back. The message names the column, and the record stays untouched.
TEST(ProtocolEntry, AddressEntries) {
  auto ports = Ports(1);
  const EntryResult bad = FinishPortRowEntry(kPColIPv4Address, "192.168.1.300", 0, ports);
  EXPECT_FALSE(bad.endEdit);
  EXPECT_EQ(bad.editorText, "192.168.1.300");
  EXPECT_EQ(bad.message, "Wrong format of Source IP");
  EXPECT_EQ(ports[0].Addr_IPv4, model::IPv4Addr{});
  // A group too long for any integer type has to count as over 255; if it wrapped, it could pass
  // as a small number.
  EXPECT_EQ(FinishPortRowEntry(kPColIPv4Gateway, "1.2.3.99999999999999999999", 0, ports).message,
            "Wrong format of Gateway IP");
  EXPECT_EQ(FinishPortRowEntry(kPColIPv4Mask, "256.0.0.0", 0, ports).message, "Wrong format of IP Mask");

  EXPECT_TRUE(FinishPortRowEntry(kPColIPv4Gateway, "10.0.0.254", 0, ports).endEdit);
  EXPECT_EQ(ports[0].Gateway_IPv4, (model::IPv4Addr{{10, 0, 0, 254}}));
  FinishPortRowEntry(kPColIPv4Mask, "255.255", 0, ports);  // missing dots: those groups 0, the rest last
  EXPECT_EQ(ports[0].MASK_v4, (model::IPv4Addr{{255, 0, 0, 255}}));

  // Each group is shown with four digits, so 101 reads 0101 in the cell, while the record holds
  // the number 0x0101.
  const EntryResult v6 = FinishPortRowEntry(kPColIPv6Address, "FE80:0:0:0:0:0:C0A8:101", 0, ports);
  EXPECT_EQ(v6.cellText.value_or(""), "FE80:0000:0000:0000:0000:0000:C0A8:0101");
  EXPECT_EQ(ports[0].Addr_IPv6.groups[7], 0x0101);
  // A group longer than four digits keeps its last four, so 12FE80 becomes FE80. With a single
  // colon the second part goes to the last group and those between are 0.
  const EntryResult cut = FinishPortRowEntry(kPColIPv6Gateway, "12FE80:1", 0, ports);
  EXPECT_EQ(cut.cellText.value_or(""), "FE80:0000:0000:0000:0000:0000:0000:0001");
}

// The all-ports row works in two steps: ParseAllPortsEntry checks the text once without touching a
// port, then ApplyAllPortsValue writes the result to one record at a time. An empty optional means
// there is nothing to apply.
TEST(ProtocolEntry, AllPortsRowValues) {
  const auto typeLength = ParseAllPortsEntry(kPColTypeLength, "800");
  ASSERT_TRUE(typeLength.has_value());
  auto ports = Ports(2);
  ApplyAllPortsValue(*typeLength, ports[1]);
  EXPECT_EQ(ports[1].TypeLen, (std::array<std::uint8_t, 2>{0x08, 0x00}));
  EXPECT_EQ(typeLength->cellText, "800");

  EXPECT_FALSE(ParseAllPortsEntry(kPColIPv4Gateway, "10.0.0.256").has_value());
  // Stricter than the entry in a port's own row, where missing groups become 0: here all four
  // groups must be present. The IPv6 cases likewise refuse the shortened :: form and a group of
  // five digits.
  EXPECT_FALSE(ParseAllPortsEntry(kPColIPv4Gateway, "10.0.0").has_value());
  EXPECT_FALSE(ParseAllPortsEntry(kPColIPv4Mask, "").has_value());
  // The cell text is rebuilt from the parsed groups, which turns 000 into 0 and, for IPv6 below,
  // pads and upper-cases each group. Type/length above keeps the text as typed.
  EXPECT_EQ(ParseAllPortsEntry(kPColIPv4Mask, "255.255.255.000")->cellText, "255.255.255.0");
  EXPECT_EQ(ParseAllPortsEntry(kPColIPv6Gateway, "fe80:0:0:0:0:0:c0a8:1fe")->cellText,
            "FE80:0000:0000:0000:0000:0000:C0A8:01FE");
  EXPECT_FALSE(ParseAllPortsEntry(kPColIPv6Gateway, "FE80::1").has_value());
  EXPECT_FALSE(ParseAllPortsEntry(kPColIPv6Gateway, "10000:0:0:0:0:0:0:1").has_value());
  // A prefix over 128 is cut to 128 at once here; the port's own row would keep its editor open
  // with the correction.
  EXPECT_EQ(ParseAllPortsEntry(kPColIPv6Mask, "300")->u16, 128);
  EXPECT_FALSE(ParseAllPortsEntry(kPColVid, "5").has_value());
}

// A fill is all or nothing: when the value for the last port is out of range, no record changes
// and no cell text is returned.
TEST(ProtocolFill, RangeOfTheLastPortDecides) {
  struct Case {
    const char* name;
    FillKind kind;
    bool increase;
    std::string start, step;
    int ports;
    int failures;
    std::string firstText, lastText;
  };
  const Case cases[] = {
      {"IPv4 .250 over 10", FillKind::IPv4, true, "192.168.1.250", "0.0.0.1", 10, 1, "", ""},
      {"IPv4 .1 over 10", FillKind::IPv4, true, "192.168.1.1", "0.0.0.1", 10, 0, "192.168.1.1", "192.168.1.10"},
      {"IPv4 first group past 255", FillKind::IPv4, true, "250.168.1.1", "1.0.0.1", 10, 1, "", ""},
      {"IPv4 two groups fail", FillKind::IPv4, true, "250.168.1.250", "1.0.0.1", 10, 2, "", ""},
      {"IPv4 decrease to 0", FillKind::IPv4, false, "10.0.0.9", "0.0.0.1", 10, 0, "10.0.0.9", "10.0.0.0"},
      {"IPv4 decrease below 0", FillKind::IPv4, false, "10.0.0.8", "0.0.0.1", 10, 1, "", ""},
      {"IPv4 huge step", FillKind::IPv4, true, "1.1.1.1", "0.0.0.99999999999999999999", 3, 1, "", ""},
      {"MAC up to FFFFFFFFFFFE", FillKind::Mac, true, "FFFFFFFFFFFC", "1", 3, 0, "FFFFFFFFFFFC", "FFFFFFFFFFFE"},
      {"MAC to FFFFFFFFFFFF", FillKind::Mac, true, "FFFFFFFFFFFD", "1", 3, 1, "", ""},
      {"MAC step wrapping 64 bits", FillKind::Mac, true, "1", "FFFFFFFFFFFFFFFF", 3, 1, "", ""},
      {"MAC decrease to 0", FillKind::Mac, false, "000000000002", "1", 3, 1, "", ""},
      {"MAC decrease to 1", FillKind::Mac, false, "06D4B1000003", "1", 3, 0, "06D4B1000003", "06D4B1000001"},
      {"IPv6 increase", FillKind::IPv6, true, "FE80:0000:0000:0000:0000:0000:C0A8:0101",
       "0000:0000:0000:0000:0000:0000:0000:0001", 3, 0, "FE80:0000:0000:0000:0000:0000:C0A8:0101",
       "FE80:0000:0000:0000:0000:0000:C0A8:0103"},
      {"IPv6 past FFFF", FillKind::IPv6, true, "FE80:0000:0000:0000:0000:0000:C0A8:FFFF",
       "0000:0000:0000:0000:0000:0000:0000:0001", 2, 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One port more than is filled; index 0 is never chosen and shows whether the fill strays to
    // other ports.
    auto ports = Ports(c.ports + 1);
    std::vector<int> chosen;
    for (int i = c.ports; i >= 1; --i) chosen.push_back(i);  // list order, not port order
    const auto before = ports;
    const FillResult r = FillAddresses(c.kind, c.increase, c.start, c.step, chosen, ports);
    EXPECT_EQ(r.failures, c.failures);
    if (c.failures != 0) {
      EXPECT_TRUE(ports == before);
      EXPECT_TRUE(r.cellTexts.empty());
      continue;
    }
    // Has to stop the test on a mismatch, since front() and back() must not be called on an empty
    // list.
    ASSERT_EQ(r.cellTexts.size(), chosen.size());
    EXPECT_EQ(r.cellTexts.front(), c.firstText);
    EXPECT_EQ(r.cellTexts.back(), c.lastText);
    EXPECT_TRUE(ports[0] == before[0]) << "a port not chosen is left alone";
  }
  // The first chosen index gets the start value, whatever its place in the port list: ports[2]
  // takes .1 and ports[1] takes .2.
  auto ports = Ports(3);
  FillAddresses(FillKind::IPv4, true, "192.168.1.1", "0.0.0.1", {2, 1}, ports);
  EXPECT_EQ(ports[2].Addr_IPv4.ToString(0), "192.168.1.1");
  EXPECT_EQ(ports[1].Addr_IPv4.ToString(0), "192.168.1.2");
}

// Fixes how each conversion treats odd text. In TextToU16 a stray letter counts as 0 but keeps its
// place, so 12a4 is 1204; -5 wraps to 65536 - 5 = 65531, and 0x12345 keeps its low 16 bits.
// HexTextToInt treats the G of 1G1 the same way. DecimalValue instead stops at the first letter.
// The 64-bit results stay at the type's limits, and PowInt gives 1 for a negative exponent.
TEST(ProtocolText, ConversionsSaturateAndWrapWhereTheyShould) {
  EXPECT_EQ(TextToU16("0x1F"), 31);
  EXPECT_EQ(TextToU16("-5"), 65531);
  EXPECT_EQ(TextToU16("12a4"), 1204);
  EXPECT_EQ(TextToU16("0x12345"), 0x2345);
  EXPECT_EQ(TextToU16(""), 0);
  EXPECT_EQ(HexTextToInt("0FFFF"), 0xFFFF);
  EXPECT_EQ(HexTextToInt("1G1"), 0x101);
  EXPECT_EQ(HexTextToInt("FFFFFFFFFFFFFFFFFFFFFFFF"), INT64_MAX);
  EXPECT_EQ(PowInt(16, 0), 1);
  EXPECT_EQ(PowInt(16, -3), 1);
  EXPECT_EQ(PowInt(16, 40), INT64_MAX);
  EXPECT_EQ(DecimalValue("99999999999999999999"), INT64_MAX);
  EXPECT_EQ(DecimalValue("-99999999999999999999"), INT64_MIN);
  EXPECT_EQ(DecimalValue("42abc"), 42);
  EXPECT_EQ(DecimalValue(""), 0);
}

TEST(TestProtocolSwitch, FrameSizesFollowTheProtocol) {
  std::array<model::TestConfig, model::kBenchmarkCount> configs{};
  configs[1].FrameSize_Stop = 64;                                   // 64..64
  configs[2].FrameSize_Start = 100, configs[2].FrameSize_Stop = 70;  // start already past 80
  configs[3].FrameSize_Start = 1000, configs[3].FrameSize_Stop = 1500;
  // A start below 80 is raised to 80, and the stop follows if it would fall below that: 64..64
  // becomes 80..80. With a start of 100 the stop of 70 stays, because the start needed no change.
  EXPECT_EQ(AdjustFrameSizesForProtocol(model::kLayer3IPv6, configs).FrameSizeMin, 80);
  const std::pair<int, int> ipv6[] = {{80, 128}, {80, 80}, {100, 70}, {1000, 1500}};
  for (std::size_t b = 0; b < configs.size(); ++b) {
    EXPECT_EQ(configs[b].FrameSize_Start, ipv6[b].first) << b;
    EXPECT_EQ(configs[b].FrameSize_Stop, ipv6[b].second) << b;
  }
  // Going back does not restore earlier sizes: the layer 2 pass begins with what IPv6 left,
  // 1000..1500 included, and must set each benchmark to 64..128.
  for (const std::uint8_t protocol : {model::kLayer2, model::kLayer3IPv4}) {
    const ProtocolFrameSizes sizes = AdjustFrameSizesForProtocol(protocol, configs);
    EXPECT_EQ(sizes.FrameSizeMin, 60);
    EXPECT_EQ(sizes.FrameSizeMax, 16100);
    for (const model::TestConfig& c : configs) {
      EXPECT_EQ(c.FrameSize_Start, 64);
      EXPECT_EQ(c.FrameSize_Stop, 128);
    }
  }
}

// The limits depend on each other: MWT runs from 1 to MCT - 1, MCT from MWT + 1 to 500, LoopCount
// from 1 to 30. Leaving an edit corrects that edit and not its partner: MWT 20 with MCT 12 becomes
// 11, and MCT 5 with MWT 8 becomes 9.
TEST(MediaWaitEdits, LeavingAndSpinningKeepTheLimits) {
  struct Case {
    int edit;
    MediaWaits typed;
    MediaWaits expected;
  };
  const Case cases[] = {
      {kEditMWT, {20, 12, 1}, {11, 12, 1}}, {kEditMWT, {0, 12, 1}, {1, 12, 1}},
      {kEditMCT, {8, 5, 1}, {8, 9, 1}},     {kEditMCT, {8, 900, 1}, {8, 500, 1}},
      {kEditLoopCount, {8, 12, 0}, {8, 12, 1}}, {kEditLoopCount, {8, 12, 99}, {8, 12, 30}},
  };
  for (const Case& c : cases) {
    MediaWaits w = c.typed;
    EXPECT_TRUE(ClampOnLeave(c.edit, w));
    EXPECT_EQ(w.MWT, c.expected.MWT);
    EXPECT_EQ(w.MCT, c.expected.MCT);
    EXPECT_EQ(w.LoopCount, c.expected.LoopCount);
  }
  // Starts one step below the MWT limit, so the first step up succeeds and the second is refused.
  // MCT then cannot go down either, as 11 would equal MWT.
  MediaWaits w{10, 12, 30};
  EXPECT_TRUE(SpinStep(kEditMWT, +1, w));
  EXPECT_FALSE(SpinStep(kEditMWT, +1, w)) << "MWT stops at MCT - 1";
  EXPECT_EQ(w.MWT, 11);
  EXPECT_FALSE(SpinStep(kEditMCT, -1, w));
  EXPECT_FALSE(SpinStep(kEditLoopCount, +1, w));
  w = {1, 500, 1};
  EXPECT_FALSE(SpinStep(kEditMWT, -1, w));
  EXPECT_FALSE(SpinStep(kEditMCT, +1, w));
  EXPECT_FALSE(SpinStep(kEditLoopCount, -1, w));
}

// Slot 3 and port 2 differ from each other and from chassis 1, so swapped numbers would show: the
// MAC ends in 01 03 02 and the IPv4 address in 3.2. The IPv6 address carries the same IPv4 address
// in its last two groups, C0A8:0302 being 192.168.3.2.
TEST(ProtocolDefaults, AddressesFollowSlotAndPort) {
  model::PortInfo_T p;
  p.Chassis_ID = 1;
  p.Board_ID = 3;
  p.Port_ID = 2;
  // Switched on beforehand so that the defaults are seen to switch DHCP and VLAN off.
  p.DHCP = 1;
  p.Enable_VLAN = 1;
  SetProtocolDefaults(p);
  EXPECT_EQ(p.SMAC.ToString(0), "06D4B1010302");
  EXPECT_EQ(p.Addr_IPv4.ToString(0), "192.168.3.2");
  EXPECT_EQ(IPv6GroupsText(p.Addr_IPv6), "FE80:0000:0000:0000:0000:0000:C0A8:0302");
  EXPECT_EQ(IPv6GroupsText(p.Gateway_IPv6), "FE80:0000:0000:0000:0000:0000:C0A8:01FE");
  EXPECT_EQ(p.DHCP, 0);
  EXPECT_EQ(p.Enable_VLAN, 0);
  EXPECT_EQ(p.TTL, 128);
  EXPECT_EQ(p.MASK_v6, 120);
}

}  // namespace
}  // namespace qo::ports
