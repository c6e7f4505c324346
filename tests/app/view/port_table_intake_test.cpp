/*
 * Feeds port table messages to the decoder and checks what they leave in the shared test data: the
 * sorted list of test ports, the detected ports, the chassis list and controller kind, the free
 * port counts and the acknowledgement flag. The tables come from the demo feed or are built byte
 * by byte, so that counts and addresses can be made wrong. A table is taken as a whole: a bad
 * entry or count gives no acknowledgement. Some tests feed several tables in a row and reset the
 * flag in between, as it keeps its value.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "decoder_fixture.h"
#include "view/demo_feed.h"
#include "view/demo_messages.h"

namespace qo::view {
namespace {

using testing::DecoderTest;

// One table entry in wire order: two bytes of chassis number, then one byte each, six in all.
struct Entry {
  std::uint16_t chassis;
  std::uint8_t slot, port, cardType, lockState;
};

class PortTableIntake : public DecoderTest {
 protected:
  // A server's port table: count and chassis numbers big-endian.
  std::vector<std::uint8_t> ServerTable(const std::vector<Entry>& entries, std::size_t size = 0) {
    // The default size fits the entries exactly: two entries give 22 + 12 = 34 bytes. Another size
    // can be given to make a message that is too short or too long.
    auto m = Message(0x80FE, {}, size ? size : 22 + 6 * entries.size(), 48);
    if (m.size() < 22) return m;
    // The count always tells the real number of entries, even when a given size cuts some off.
    // Tests that need a false count overwrite these two bytes afterwards.
    wire::PutU16BE(&m[20], static_cast<std::uint16_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::size_t at = 22 + 6 * i;
      if (at + 6 > m.size()) break;
      wire::PutU16BE(&m[at], entries[i].chassis);
      m[at + 2] = entries[i].slot;
      m[at + 3] = entries[i].port;
      m[at + 4] = entries[i].cardType;
      m[at + 5] = entries[i].lockState;
    }
    return m;
  }
  std::vector<PortAddress> PortInfoAddresses() {
    // The lock is held while the addresses are copied, and the caller gets a list that later
    // messages cannot change.
    auto lock = data.Lock();
    std::vector<PortAddress> out;
    for (const auto& p : data.Port_Info) out.push_back(AddressOf(p));
    return out;
  }
  std::size_t DetectedCount() {
    auto lock = data.Lock();
    return data.DetectedPorts.size();
  }
};

TEST_F(PortTableIntake, DemoTableGivesEightPortsInSlotOrder) {
  data.DemoMode = 1;
  EXPECT_EQ(FeedDemoPortTable(decoder), 8);
  const std::vector<PortAddress> expected = {{127, 5, 1},  {127, 5, 2},  {127, 5, 3},  {127, 5, 4},
                                             {127, 12, 1}, {127, 12, 2}, {127, 12, 3}, {127, 12, 4}};
  EXPECT_EQ(PortInfoAddresses(), expected);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(PortCopy(i).SelectedForTest, 1) << i;
    EXPECT_EQ(PortCopy(i).PortLocked, 0) << i;
  }
  // Index 0 counts all free ports and the higher ones count by kind, so 4 + 4 gives 8 here.
  EXPECT_EQ(data.FreePortCounts[0], 8);
  EXPECT_EQ(data.FreePortCounts[1], 4);  // card type 53
  EXPECT_EQ(data.FreePortCounts[3], 4);  // card type 68
  EXPECT_EQ(data.ChassisIdList[0], 127);
  // The list of chassis numbers ends with -1.
  EXPECT_EQ(data.ChassisIdList[1], -1);
  EXPECT_EQ(data.ChassisType, kVz5S6G);
  EXPECT_EQ(data.QueryAckReceived, 1);
  EXPECT_EQ(DetectedCount(), 8u);
  // One row more than there are ports: 8 + 1.
  EXPECT_EQ(portSettings.gridRows, 9);
  EXPECT_TRUE(log.Contains("(QUERY_ACK_ID) (127, 18, 1) "));
}

TEST_F(PortTableIntake, DemoLinkStatesSetEveryPortsMedia) {
  data.DemoMode = 1;
  FeedDemoPortTable(decoder);
  SendDemoLinkStates(decoder);
  for (std::size_t i = 0; i < 8; ++i) {
    const PortInfo_T p = PortCopy(i);
    // The first four ports are those of slot 5 and the last four those of slot 12, as the list is
    // in slot order; each slot has its own rate and link mode.
    EXPECT_EQ(p.Rate, i < 4 ? 1 : 2) << i;
    EXPECT_EQ(p.Duplex, 1) << i;
    EXPECT_EQ(p.autonegotiation, 1) << i;
    EXPECT_EQ(p.LinkDown, 0) << i;
    EXPECT_EQ(p.LinkMode, i < 4 ? 7 : 11) << i;
  }
}

TEST_F(PortTableIntake, InvalidEntryEmptiesThePortList) {
  // Slot 19 in the third entry is past the last slot. The two entries before it have been counted
  // as detected by then, the one after it is not reached, and the port list ends up empty.
  Feed(ServerTable({{1, 2, 1, 53, 0}, {1, 2, 2, 53, 0}, {1, 19, 1, 53, 0}, {1, 2, 3, 53, 0}}));
  EXPECT_TRUE(PortInfoAddresses().empty());
  EXPECT_EQ(DetectedCount(), 2u);
  EXPECT_EQ(data.QueryAckReceived, 0);
}

TEST_F(PortTableIntake, AddressLimits) {
  struct Case {
    const char* name;
    Entry entry;
    bool valid;
  };
  const Case cases[] = {
      {"chassis 255", {255, 2, 1, 53, 0}, true},  {"chassis 256", {256, 2, 1, 53, 0}, false},
      {"slot 0", {1, 0, 1, 53, 0}, false},        {"slot 18", {1, 18, 1, 48, 0}, true},
      {"port 0", {1, 2, 0, 53, 0}, false},        {"port 8", {1, 2, 8, 53, 0}, true},
      {"port 9", {1, 2, 9, 53, 0}, false},
  };
  for (const Case& c : cases) {
    // The flag from the case before must be cleared, or an invalid entry would seem to be
    // acknowledged.
    data.QueryAckReceived = 0;
    Feed(ServerTable({{1, 3, 1, 53, 0}, c.entry}));
    EXPECT_EQ(data.QueryAckReceived, c.valid ? 1 : 0) << c.name;
    // The first entry alone gives one port. The second adds one only in slot 2 with a port up to
    // 4: slot 18 and port 8 are valid addresses but no test ports. An invalid second entry takes
    // the first one away too, so 0 is left.
    EXPECT_EQ(PortInfoAddresses().size(), c.valid ? (c.entry.slot == 2 && c.entry.port <= 4 ? 2u : 1u) : 0u)
        << c.name;
  }
}

TEST_F(PortTableIntake, LockStatesAndThisClientsIdComeFromTheTable) {
  auto table = ServerTable({{1, 3, 1, 53, 0}, {1, 3, 2, 53, 1}, {1, 3, 3, 53, 2}});
  // Bytes 2 and 3 of the message carry this client's number, also big-endian.
  wire::PutU16BE(&table[2], 5);
  Feed(table);
  EXPECT_EQ(data.ClientId.load(), 5);
  EXPECT_EQ(PortCopy(0).PortLocked, 0);
  EXPECT_EQ(PortCopy(1).PortLocked, 1);
  EXPECT_EQ(PortCopy(2).PortLocked, 2);
}

TEST_F(PortTableIntake, PortsFiveToEightAndUnknownCardTypesStayOut) {
  // The entries are out of order on purpose: slot 3 comes last in the message and first in the
  // list.
  Feed(ServerTable({{1, 4, 8, 53, 0}, {1, 4, 1, 53, 0}, {1, 6, 1, 99, 0}, {1, 3, 2, 68, 1}}));
  const std::vector<PortAddress> expected = {{1, 3, 2}, {1, 4, 1}};
  EXPECT_EQ(PortInfoAddresses(), expected);
  EXPECT_EQ(DetectedCount(), 3u);  // port 8 is detected; card type 99 is not a test port
  EXPECT_EQ(PortCopy(0).PortLocked, 1);
  EXPECT_EQ(data.FreePortCounts[0], 1);  // the locked port is not free
  // The only port of card type 68 is locked, so its kind has no free port although the port itself
  // is listed.
  EXPECT_EQ(data.FreePortCounts[3], 0);
}

TEST_F(PortTableIntake, NoTableEmptyTableAndShortTable) {
  Feed(ServerTable({{1, 3, 1, 53, 0}}));
  ASSERT_EQ(PortInfoAddresses().size(), 1u);
  auto none = Message(0x80FE, {}, 60);
  // A count of 0xFFFF means that there is no table, which differs from a count of 0: the first
  // keeps the old ports, the second empties the list and is acknowledged.
  wire::PutU16BE(&none[20], 0xFFFF);
  Feed(none);  // the server has no table: nothing changes
  EXPECT_EQ(PortInfoAddresses().size(), 1u);

  data.QueryAckReceived = 0;
  Feed(ServerTable({}));
  EXPECT_TRUE(PortInfoAddresses().empty());
  EXPECT_EQ(DetectedCount(), 0u);
  EXPECT_EQ(data.FreePortCounts[0], 0);
  EXPECT_EQ(data.QueryAckReceived, 1);

  // A count that runs past the message end is refused.
  data.QueryAckReceived = 0;
  auto cut = ServerTable({{1, 3, 1, 53, 0}, {1, 3, 2, 53, 0}});
  // 60000 entries would need 360022 bytes, and the message has 34.
  wire::PutU16BE(&cut[20], 60000);
  Feed(cut);
  EXPECT_TRUE(PortInfoAddresses().empty());
  EXPECT_EQ(data.QueryAckReceived, 0);
}

TEST_F(PortTableIntake, CountBeyondTheMessageIsRefusedBeforeAnythingIsSized) {
  // The first table sets a known state: one port and, through card type 48 in slot 18, a
  // controller kind that the refused table must not replace.
  Feed(ServerTable({{1, 18, 1, 48, 0}, {1, 3, 1, 53, 0}}));
  ASSERT_EQ(PortInfoAddresses().size(), 1u);
  // -1 is no row count the page would be given, so any resizing would show.
  portSettings.gridRows = -1;
  data.QueryAckReceived = 0;
  // Two entries, the controller's first, under a count of 65534.
  auto table = ServerTable({{1, 18, 1, 49, 0}, {1, 4, 1, 53, 0}});
  // 65534 is one below the mark for no table, so it is read as a real count. Card type 49 comes
  // first in the table and would change the controller kind if entries were handled before the
  // count is checked.
  wire::PutU16BE(&table[20], 65534);
  Feed(table);
  EXPECT_EQ(portSettings.gridRows, -1);
  EXPECT_EQ(PortInfoAddresses(), (std::vector<PortAddress>{{1, 3, 1}}));
  EXPECT_EQ(DetectedCount(), 1u);
  EXPECT_EQ(data.ChassisType, kVz5S6G);
  EXPECT_EQ(data.QueryAckReceived, 0);
  EXPECT_TRUE(log.Contains("65534 entries announced"));
}

TEST_F(PortTableIntake, ChassisListAndControllerKind) {
  // Chassis 3 occurs three times but is listed once, and the order is that of first appearance.
  Feed(ServerTable({{3, 18, 1, 49, 0}, {3, 2, 1, 53, 0}, {7, 2, 1, 53, 0}, {3, 1, 1, 96, 0}}));
  EXPECT_EQ(data.ChassisIdList[0], 3);
  EXPECT_EQ(data.ChassisIdList[1], 7);
  EXPECT_EQ(data.ChassisIdList[2], -1);
  EXPECT_EQ(data.ChassisType, kVz5S73);  // card type 96 in slot 1 left it as 49 set it
  Feed(ServerTable({{3, 1, 1, 95, 0}}));
  EXPECT_EQ(data.ChassisType, kVz9S9GS);
}

TEST_F(PortTableIntake, CardType54CountsItsCopperAndFibrePorts) {
  Feed(ServerTable({{1, 6, 1, 54, 0}, {1, 6, 2, 54, 0}, {1, 6, 3, 54, 0}, {1, 6, 4, 54, 0}}));
  // Ports 1 and 2 are of kind 0 and ports 3 and 4 of kind 1, so the total of 4 splits into 2 and
  // 2.
  const int expectedKinds[] = {0, 0, 1, 1};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(PortCopy(i).MediaKind, expectedKinds[i]) << i;
  EXPECT_EQ(data.FreePortCounts[0], 4);
  EXPECT_EQ(data.FreePortCounts[1], 2);
  EXPECT_EQ(data.FreePortCounts[2], 2);
}

TEST_F(PortTableIntake, NewPortDefaults) {
  // New ports take over the test page's protocol, so it has to be set before the table is fed.
  testPage.protocol = model::kLayer3IPv6;
  // Chassis numbers above 255 never pass the intake, so only the low byte is in the MAC.
  Feed(ServerTable({{0x00F2, 5, 3, 53, 0}, {0x00F2, 12, 3, 66, 0}, {0x00F2, 12, 4, 54, 0}}));
  const PortInfo_T a = PortCopy(0);
  // The last three bytes are chassis, slot and port: 0xF2, 5 and 3. Slot and port also end the
  // IPv4 address, and the last two IPv6 groups repeat that address, 0xC0A8 being 192.168 and
  // 0x0503 being 5.3.
  EXPECT_EQ(a.SMAC.bytes, (std::array<std::uint8_t, 6>{0x06, 0xD4, 0xB1, 0xF2, 0x05, 0x03}));
  EXPECT_EQ(a.Addr_IPv4.ToString(0), "192.168.5.3");
  EXPECT_EQ(a.Addr_IPv6.groups, (std::array<std::uint16_t, 8>{0xFE80, 0, 0, 0, 0, 0, 0xC0A8, 0x0503}));
  EXPECT_EQ(a.Rate, 2);
  EXPECT_EQ(a.autonegotiation, 1);
  EXPECT_EQ(a.Protocol, model::kLayer3IPv6);
  EXPECT_EQ(a.TxEnd, 1);
  EXPECT_EQ(a.MDI_X, 1);
  EXPECT_EQ(a.TTL, 128);
  EXPECT_EQ(a.MASK_v6, 120);
  const PortInfo_T b = PortCopy(1);  // card type 66: 100M, forced
  EXPECT_EQ(b.Rate, 1);
  EXPECT_EQ(b.MediaKind, 3);
  EXPECT_EQ(b.autonegotiation, 0);
  EXPECT_EQ(PortCopy(2).MediaKind, 1);  // card type 54 port 4: the fibre side
}

TEST_F(PortTableIntake, ServerTableWithChassisInWireOrder) {
  Feed(ServerTable({{0x0203, 2, 1, 53, 0}}));
  EXPECT_EQ(data.ChassisIdList[0], -1);  // 0x0203 = 515 is no chassis number
  // Read in the wrong byte order, 0x00FE would be 0xFE00 = 65024 and refused, so a listed chassis
  // 254 proves the order.
  Feed(ServerTable({{0x00FE, 2, 1, 53, 0}}));
  EXPECT_EQ(PortInfoAddresses(), (std::vector<PortAddress>{{254, 2, 1}}));
}

}  // namespace
}  // namespace qo::view
