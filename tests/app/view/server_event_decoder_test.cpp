/*
 * Feeds hand-built server messages to the decoder and checks what arrives in the shared data, the
 * log and the recording pages. The base fixture registers two ports, and the derived ones add
 * builders for counter, stream, ping and capture messages, which place their fields behind a
 * 24-byte header. A case sets the switches that its message kind depends on, such as a started run
 * or an enable flag, feeds the message and compares copies of the port or pair records. The last
 * cases send noise of many lengths and call the decoder from two threads at once, where the data's
 * lock has to keep the records whole.
 */
#include "view/server_event_decoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "decoder_fixture.h"
#include "view/demo_messages.h"

namespace qo::view {
namespace {

using testing::DecoderTest;

// The values are chassis, slot and port. SetUp adds this port before kPortB, so they are indices 0
// and 1 in the port table and in AddPair.
constexpr PortAddress kPortA{1, 5, 1};  // card type 68
constexpr PortAddress kPortB{1, 12, 3};  // card type 53

class ServerEvents : public DecoderTest {
 protected:
  void SetUp() override {
    AddPort(kPortA, 68);
    AddPort(kPortB, 53);
  }
  // The media byte is at 24 and the link code at 25, the first two bytes behind the header. The
  // size checks allow messages that are too short on purpose: size 25 keeps the media byte and
  // loses the code.
  std::vector<std::uint8_t> LinkStatus(PortAddress a, std::uint8_t code, std::uint8_t media = 0,
                                       std::size_t size = 60) {
    auto m = Message(0x80FC, a, size);
    if (m.size() > 24) m[24] = media;
    if (m.size() > 25) m[25] = code;
    return m;
  }
};

// The tab and protocol are set so that a valid message would reach the MAC lookup, and code 255
// would mark the port down. No trace of either shows that a null pointer and a zero length are
// both turned away at the start.
TEST_F(ServerEvents, NullAndEmptyMessagesDoNothing) {
  portSettings.protocolTabShown = 1;
  testPage.protocol = model::kLayer3IPv4;
  const auto link = LinkStatus(kPortA, 255);
  decoder.OnServerMessage(nullptr, 60);
  decoder.OnServerMessage(link.data(), 0);
  EXPECT_EQ(log.text(), "");
  EXPECT_TRUE(windows.macLookupLengths.empty());
  EXPECT_EQ(PortCopy(0).LinkDown, 0);
}

// The message is one byte over the 1782 that are kept. Decoding uses the cut copy while the log
// prints every byte received, so the last byte must show up in the dump.
TEST_F(ServerEvents, OversizedMessageIsCutAndLoggedWhole) {
  auto link = LinkStatus(kPortA, 255, 0, 1783);
  link[1782] = 0xAB;  // only in the part that is not kept
  Feed(link);
  EXPECT_EQ(PortCopy(0).LinkDown, 1);  // decoded from the first 1782 bytes
  EXPECT_TRUE(log.Contains("************** Large Packet **********************************\n"));
  EXPECT_TRUE(log.Contains("AB \n**************************************************************\n"));
  // The dump lies between the title line and the closing row of stars. The newline at either end
  // is left out so that it does not enter the counts.
  const std::size_t start = log.text().find('\n') + 1;
  const std::size_t end = log.text().find("\n****", start);
  const std::string dump = log.text().substr(start, end - start);
  // One blank per byte, one more before each 8th byte that does not start a line.
  EXPECT_EQ(std::count(dump.begin(), dump.end(), ' '), 1783 + 111);
  // Lines hold 16 bytes. Breaks come before bytes 16, 32 and so on up to 1776, which makes 111;
  // the extra blanks come before bytes 8, 24 and so on up to 1768, also 111.
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 111);
}

TEST_F(ServerEvents, MessagesShorterThanTheirFieldsChangeNothing) {
  // Each message ends just before the last byte its field needs: the link code is at byte 25, the
  // lock word at 24 and 25, the client count at 24. A length check that is off by one would fail
  // here.
  const std::vector<std::vector<std::uint8_t>> shortOnes = {
      {0x80},                            // not even an identifier
      LinkStatus(kPortA, 255, 0, 25),   // the link code is missing
      Message(0x0E00, kPortA, 25),      // the lock word is cut
      Message(0x80F9, kPortA, 24),      // no client count
  };
  for (const auto& m : shortOnes) Feed(m);
  EXPECT_EQ(PortCopy(0).LinkDown, 0);
  EXPECT_EQ(PortCopy(0).LinkMode, 0);
  EXPECT_EQ(data.ClientCount, 0);
  EXPECT_EQ(log.text(), "");
}

TEST_F(ServerEvents, LinkCodesSetSpeedDuplexAndNegotiation) {
  struct Case {
    int code;
    int rate, autoneg, duplex, linkDown;
  };
  // In codes 0 to 7 bit 0 is duplex, bit 1 the rate and bit 2 negotiation, so 6 gives rate 1,
  // negotiated, half duplex. Codes 8 to 11 are rate 2 with negotiation in bit 1. From 12 on duplex
  // is always full, and bit 0 is negotiation.
  const Case cases[] = {
      {0, 0, 0, 0, 0},  {1, 0, 0, 1, 0},  {2, 1, 0, 0, 0},  {3, 1, 0, 1, 0},  {4, 0, 1, 0, 0},
      {5, 0, 1, 1, 0},  {6, 1, 1, 0, 0},  {7, 1, 1, 1, 0},  {8, 2, 0, 0, 0},  {9, 2, 0, 1, 0},
      {10, 2, 1, 0, 0}, {11, 2, 1, 1, 0}, {12, 3, 0, 1, 0}, {13, 3, 1, 1, 0}, {14, 4, 0, 1, 0},
      {15, 4, 1, 1, 0}, {16, 5, 0, 1, 0}, {17, 5, 1, 1, 0},
  };
  for (const Case& c : cases) {
    Feed(LinkStatus(kPortB, 0));  // a known state first: 10M half, forced
    Feed(LinkStatus(kPortB, static_cast<std::uint8_t>(c.code)));
    const PortInfo_T p = PortCopy(1);
    EXPECT_EQ(p.Rate, c.rate) << c.code;
    EXPECT_EQ(p.autonegotiation, c.autoneg) << c.code;
    EXPECT_EQ(p.Duplex, c.duplex) << c.code;
    EXPECT_EQ(p.LinkDown, c.linkDown) << c.code;
    EXPECT_EQ(p.LinkMode, c.code) << c.code;
  }
}

// Code 200 is kept as the link mode but says nothing about speed, so the rate, duplex and
// negotiation of code 11 remain. Code 255 marks the link down and sets the rate to 255, and
// negotiation still keeps its value.
TEST_F(ServerEvents, UnknownAndDownLinkCodes) {
  Feed(LinkStatus(kPortB, 11));
  Feed(LinkStatus(kPortB, 200));
  PortInfo_T p = PortCopy(1);
  EXPECT_EQ(p.LinkMode, 200);
  EXPECT_EQ(p.LinkDown, 0);
  EXPECT_EQ(p.Rate, 2);
  EXPECT_EQ(p.Duplex, 1);
  EXPECT_EQ(p.autonegotiation, 1);
  Feed(LinkStatus(kPortB, 255));
  p = PortCopy(1);
  EXPECT_EQ(p.LinkDown, 1);
  EXPECT_EQ(p.Rate, 255);
  EXPECT_EQ(p.autonegotiation, 1);
  EXPECT_TRUE(log.Contains("(LINKSTATUS_SERVER_ID) (1, 12, 3) : "));
  // The page is told the port's index in the table, here 1, and not its address; the media check
  // gets the raw link code as well.
  EXPECT_EQ(portSettings.mediaChecks.back(), std::make_pair(1, 255));
  EXPECT_EQ(portSettings.refreshed.back(), std::make_pair(1, 0));
}

TEST_F(ServerEvents, LinkStatusMatchesSlotAndPortOnly) {
  Feed(LinkStatus({0, 12, 3}, 7));  // another chassis: the media-change demo sends chassis 0
  EXPECT_EQ(PortCopy(1).LinkMode, 7);
  const std::string before = log.text();
  Feed(LinkStatus({1, 9, 1}, 255));  // not in Port_Info
  EXPECT_EQ(log.text(), before);
  // The one check is from the first message. The address that is not in the table reached neither
  // the page nor the log.
  EXPECT_EQ(portSettings.mediaChecks.size(), 1u);
}

TEST_F(ServerEvents, FibreFlagFollowsCardTypeAndMediaByte) {
  struct Case {
    std::uint16_t cardType;
    std::uint8_t port;
    std::uint8_t media;
    int fibre;
  };
  // For card 54 the port number decides, with ports 3 and 4 as fibre. For card 55 the media byte
  // must be exactly 0x80, since 0x81 does not count as fibre.
  const Case cases[] = {
      {52, 1, 0, 1},    {53, 1, 0, 0},  {54, 3, 0, 1},  {54, 4, 0, 1},  {54, 1, 0, 0},  {55, 1, 0x80, 1},
      {55, 1, 0x00, 0}, {55, 1, 0x81, 0}, {66, 1, 0, 1}, {67, 1, 0, 1},  {68, 1, 0, 0},  {84, 1, 0, 1},
      {88, 1, 0, 1},    {89, 1, 0, 1},  {147, 1, 0, 0}, {148, 1, 0, 0},
  };
  for (const Case& c : cases) {
    {
      auto lock = data.Lock();
      data.Port_Info.clear();
    }
    AddPort({1, 7, c.port}, c.cardType);
    {
      auto lock = data.Lock();
      // Starts from the opposite of the expected flag, so a decoder that leaves the flag alone
      // fails the row.
      data.Port_Info[0].IsFiber = static_cast<std::uint8_t>(1 - c.fibre);
    }
    Feed(LinkStatus({1, 7, c.port}, 11, c.media));
    EXPECT_EQ(PortCopy(0).IsFiber, c.fibre) << c.cardType << " port " << int{c.port};
  }
}

TEST_F(ServerEvents, LockReportUsesTheLockWordAndRecountsFreePorts) {
  EXPECT_EQ(data.FreePortCounts[0], 0);  // not counted before the first count
  // The lock word is at byte 24 and the owner at byte 26, both big-endian. They are set apart here
  // because an owner number alone does not make a port locked.
  auto report = [&](PortAddress a, std::uint16_t lockWord, std::uint16_t owner) {
    auto m = Message(0x0E00, a);
    wire::PutU16BE(&m[24], lockWord);
    wire::PutU16BE(&m[26], owner);
    Feed(m);
  };
  report(kPortA, 1, 7);
  EXPECT_EQ(PortCopy(0).PortLocked, 1);
  // Index 0 is the total: of two ports one is now locked, which leaves 1. The locked port is the
  // 100M copper one, so its own count drops to 0 while the 1G count keeps kPortB.
  EXPECT_EQ(data.FreePortCounts[0], 1);
  EXPECT_EQ(data.FreePortCounts[3], 0);  // 100M copper
  EXPECT_EQ(data.FreePortCounts[1], 1);  // 1G copper
  // An owner with a clear lock word is a released port.
  report(kPortA, 0, 7);
  EXPECT_EQ(PortCopy(0).PortLocked, 0);
  EXPECT_EQ(data.FreePortCounts[0], 2);
  EXPECT_EQ(data.FreePortCounts[3], 1);
  EXPECT_TRUE(log.Contains("(PORTSTATUSREPORT_ID) (1, 5, 1) is lock\n"));
  EXPECT_TRUE(log.Contains("(PORTSTATUSREPORT_ID) (1, 5, 1) is unlock\n"));
  ASSERT_EQ(windows.lockCells.size(), 2u);
  EXPECT_EQ(windows.lockCells[0], std::make_pair(std::uint8_t{5}, true));
  // An unknown port changes no record but the counts are taken again.
  {
    auto lock = data.Lock();
    data.Port_Info[1].PortLocked = 1;
  }
  report({1, 9, 9}, 1, 7);
  // Port 1 was locked directly in the table, so the fall from 2 to 1 shows that the counts were
  // taken anew and not adjusted by the report.
  EXPECT_EQ(data.FreePortCounts[0], 1);
  EXPECT_EQ(windows.lockCells.size(), 2u);
  // A report that names this client marks the port as held by this client.
  data.ClientId = 7;
  // The owner separates the two locked states: 7 equals ClientId and gives 2, while 8 is another
  // client and gives 1.
  report(kPortA, 1, 7);
  EXPECT_EQ(PortCopy(0).PortLocked, 2);
  report(kPortA, 1, 8);
  EXPECT_EQ(PortCopy(0).PortLocked, 1);
}

TEST_F(ServerEvents, TxEndClientCountAndServerEnd) {
  {
    auto lock = data.Lock();
    data.Port_Info[0].TxEnd = 0;
  }
  Feed(Message(0x0300, kPortA));
  EXPECT_EQ(PortCopy(0).TxEnd, 1);

  auto count = Message(0x80F9, {0xFFFF, 0xFF, 0xFF});
  count[24] = 3;
  Feed(count);
  EXPECT_EQ(data.ClientCount, 3);
  EXPECT_TRUE(log.Contains("(QUERYCLIENTNUMBER_ACK_ID) client = 3\n"));

  data.TestRunning = 1;
  // This message is just the 24-byte header, so it has to be acted on without any payload.
  Feed(Message(0x80F4, {0, 0, 0}, 24));
  EXPECT_EQ(data.TestRunning, 0);
  EXPECT_EQ(data.ServerTerminated, 1);
  ASSERT_EQ(windows.messages.size(), 1u);
  EXPECT_EQ(windows.messages[0], kServerTerminatedText);
  EXPECT_EQ(windows.disconnected, 1);
}

// The first message fails on the tab, the second on the protocol, and only the third meets both
// conditions. The recorded 100 shows that the lookup gets the message in its full length.
TEST_F(ServerEvents, MacLookupGetsMessagesOnlyOnTheIPv4ProtocolTab) {
  const auto m = LinkStatus(kPortA, 7, 0, 100);
  Feed(m);
  portSettings.protocolTabShown = 1;
  testPage.protocol = model::kLayer3IPv6;
  Feed(m);
  EXPECT_TRUE(windows.macLookupLengths.empty());
  testPage.protocol = model::kLayer3IPv4;
  Feed(m);
  Feed(Message(0x80F4, {0, 0, 0}, 24));  // the server's end is not passed on
  EXPECT_EQ(windows.macLookupLengths, std::vector<std::size_t>{100});
}

// --- counters ---

class CounterReports : public ServerEvents {
 protected:
  // The record of 1436 bytes follows the header, 1460 bytes in all, with received frames at record
  // offset 232 and sent frames at 900, both big-endian. The sub-command is in the header at byte
  // 10.
  std::vector<std::uint8_t> WireCounterReport(PortAddress a, std::uint64_t rx, std::uint64_t tx,
                                              std::uint16_t subcommand = 0) {
    auto m = Message(0x0100, a, 24 + 1436);
    wire::PutU16BE(&m[10], subcommand);
    wire::PutU64BE(&m[24 + 232], rx);
    wire::PutU64BE(&m[24 + 900], tx);
    return m;
  }
};

// Each of the first three rows breaks one of the three conditions and meets the other two, so
// every condition is shown to matter by itself.
TEST_F(CounterReports, TakenOnlyWhileRunningEnabledAndSubcommandZero) {
  struct Case {
    const char* name;
    bool running;
    std::uint32_t enable;
    std::uint16_t subcommand;
    bool taken;
  };
  const Case cases[] = {
      {"idle", false, 1, 0, false},
      {"disabled", true, 0, 0, false},
      {"sub-command 1", true, 1, 1, false},
      {"taken", true, 1, 0, true},
  };
  for (const Case& c : cases) {
    {
      auto lock = data.Lock();
      // Cleared for each row, so counts taken by an earlier row cannot pass for this one's.
      data.Port_Info[0].TX = data.Port_Info[0].RX = 0;
    }
    data.TestRunning = c.running;
    data.CounterReportEnable = c.enable;
    Feed(WireCounterReport(kPortA, 990, 1000, c.subcommand));
    EXPECT_EQ(PortCopy(0).RX, c.taken ? 990u : 0u) << c.name;
    EXPECT_EQ(PortCopy(0).TX, c.taken ? 1000u : 0u) << c.name;
  }
}

TEST_F(CounterReports, ACutRecordIsIgnored) {
  data.TestRunning = 1;
  data.CounterReportEnable = 1;
  auto m = WireCounterReport(kPortA, 990, 1000);
  // The 1000 bytes left still hold both counters, the later of which ends at 908. Only a check
  // against the full record length turns this message away.
  m.resize(24 + 1000);
  Feed(m);
  EXPECT_EQ(PortCopy(0).RX, 0u);
}

TEST_F(CounterReports, WritesTheReportingPortsMonitorRow) {
  AddPair(0, 1);
  StartRun(0);
  data.CounterReportEnable = 1;
  data.MonitorRowCount = 4;  // one pair: source row 3, destination row 4
  Feed(WireCounterReport(kPortB, 990, 12));
  // Cell takes the column before the row. kPortB is the pair's destination, so its sent count of
  // 12 goes to row 4 and the source's row 3 is left alone.
  EXPECT_EQ(monitor.Cell(6, 4), "12");
  EXPECT_EQ(monitor.Cell(9, 4), "0");
  EXPECT_FALSE(monitor.RowTouched(3));
  EXPECT_EQ(PairCopy(0).D_cur_rxxtag_pkts, 0u);  // only the demo takes pair counts from here
}

TEST_F(CounterReports, DemoSharesReceivedFramesAmongPairs) {
  struct Case {
    const char* name;
    int topology;
    int meshPorts;
    bool bidirectional;
    std::vector<std::uint64_t> destinationCounts;
    std::vector<std::uint64_t> sourceCounts;
  };
  // Ports 0, 1, 2 send to port 3 (Many to One) - the report is port 3's, 3000 frames.
  const Case cases[] = {
      {"many to one", kManyToOne, 0, false, {1000, 1000, 1000}, {0, 0, 0}},
      {"fully meshed", kFullyMeshed, 4, false, {1000, 1000, 1000}, {0, 0, 0}},
      {"one to one first only", kOneToOne, 0, false, {3000, 0, 0}, {0, 0, 0}},
      {"bidirectional first match", kManyToOne, 0, true, {3000, 0, 0}, {0, 0, 0}},
  };
  AddPort({1, 5, 2}, 68);
  AddPort({1, 5, 3}, 68);
  for (const Case& c : cases) {
    {
      auto lock = data.Lock();
      // The pairs are built again for each row, so their counts start from 0.
      data.Ports_Relation.clear();
    }
    AddPair(0, 3);
    AddPair(1, 3);
    AddPair(2, 3);
    data.DemoMode = 1;
    StartRun(0);
    data.CounterReportEnable = 1;
    testPage.topology = c.topology;
    testPage.meshPortCount = c.meshPorts;
    testPage.bidirectional[0] = c.bidirectional;
    CounterRecord record;
    record.SetU64(CounterRecord::kReceivedFrames, 3000);
    const auto m = BuildDemoCounterReport({1, 5, 3}, 68, record);
    Feed(m);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(PairCopy(i).D_cur_rxxtag_pkts, c.destinationCounts[i]) << c.name << " pair " << i;
      EXPECT_EQ(PairCopy(i).S_cur_rxxtag_pkts, c.sourceCounts[i]) << c.name << " pair " << i;
    }
    EXPECT_EQ(PortCopy(3).RX, 3000u) << c.name;  // host order taken as it is in demo mode
  }
}

// The report is from the pair's source, so the frames it received belong to the reverse direction
// and go to the source count.
TEST_F(CounterReports, DemoBidirectionalSourceReportFillsTheSourceCount) {
  AddPair(0, 1);
  data.DemoMode = 1;
  StartRun(1);
  data.CounterReportEnable = 1;
  // The run was started with 1, so entry 1 of the bidirectional flags applies and not entry 0.
  testPage.bidirectional[1] = true;
  CounterRecord record;
  record.SetU64(CounterRecord::kReceivedFrames, 77);
  Feed(BuildDemoCounterReport(kPortA, 68, record));
  EXPECT_EQ(PairCopy(0).S_cur_rxxtag_pkts, 77u);
  EXPECT_EQ(PairCopy(0).D_cur_rxxtag_pkts, 0u);
}

// --- stream counters ---

class StreamCounters : public ServerEvents {
 protected:
  // The rates have to be set before a report arrives, because the latency offset depends on card
  // type and rate together. Counts also need the enable flag and a started run.
  void SetUp() override {
    ServerEvents::SetUp();
    {
      auto lock = data.Lock();
      data.Port_Info[0].Rate = 1;  // card 68 at 100M: offset 0.32
      data.Port_Info[1].Rate = 2;  // card 53 at 1G: offset 0.32
    }
    AddPair(0, 1);
    data.StreamCounterEnable = 1;
    StartRun(0);
  }
  // In these cases entries marked 0x20 are taken and those marked 0x21 are passed over; source
  // matches the sending port's index in the port table.
  struct Entry {
    std::uint8_t marker;
    std::uint8_t source;
    std::uint64_t count;
    std::uint32_t latency;
  };
  // An entry takes 50 bytes behind the header. Its 48-bit count is split into three big-endian
  // words at offsets 2, 4 and 6, high word first, and the latency is at 24. A size other than 0
  // sets the message length, and an entry whose first 28 bytes do not fit is not written.
  std::vector<std::uint8_t> Report(PortAddress receiver, const std::vector<Entry>& entries, std::size_t size = 0) {
    auto m = Message(0x1500, receiver, size ? size : 24 + 50 * entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
      const std::size_t e = 24 + 50 * k;
      if (e + 28 > m.size()) break;
      m[e] = entries[k].marker;
      m[e + 1] = entries[k].source;
      wire::PutU16BE(&m[e + 2], static_cast<std::uint16_t>(entries[k].count >> 32));
      wire::PutU16BE(&m[e + 4], static_cast<std::uint16_t>(entries[k].count >> 16));
      wire::PutU16BE(&m[e + 6], static_cast<std::uint16_t>(entries[k].count));
      wire::PutU32BE(&m[e + 24], entries[k].latency);
    }
    return m;
  }
};

TEST_F(StreamCounters, UsedEntriesFillCountAndLatency) {
  // Only the second entry counts: the first has the marker 0x21, and the third names source 1,
  // which has no pair to kPortB. The words 1, 2 and 3 join to 0x000100020003, which shows that the
  // high word is not lost.
  Feed(Report(kPortB, {{0x21, 0, 5, 100}, {0x20, 0, 0x0001'0002'0003ull, 250}, {0x20, 1, 9, 9}}));
  PortRelation_T pair = PairCopy(0);
  EXPECT_EQ(pair.D_cur_rxxtag_pkts, 0x0001'0002'0003ull);
  ASSERT_EQ(pair.D_latency.Count(), 1);
  EXPECT_DOUBLE_EQ(*pair.D_latency.GetNode(0), 10.0);
  EXPECT_EQ(pair.S_cur_rxxtag_pkts, 0u);
}

// The first entry has the right marker but neither count nor latency, so it adds no sample. The
// second would count, and is held back by the enable flag alone.
TEST_F(StreamCounters, EmptyEntryAndDisabledReportsChangeNothing) {
  Feed(Report(kPortB, {{0x20, 0, 0, 0}}));
  data.StreamCounterEnable = 0;
  Feed(Report(kPortB, {{0x20, 0, 5, 100}}));
  const PortRelation_T pair = PairCopy(0);
  EXPECT_EQ(pair.D_cur_rxxtag_pkts, 0u);
  EXPECT_EQ(pair.D_latency.Count(), 0);
}

// Without an offset the latency cannot be corrected, so the sample is dropped while the frame
// count of the same entry is still taken.
TEST_F(StreamCounters, NoLatencySampleWithoutAKnownOffset) {
  {
    auto lock = data.Lock();
    data.Port_Info[1].Rate = 3;  // card 53 at 10G: no offset known
  }
  Feed(Report(kPortB, {{0x20, 0, 5, 100}}));
  EXPECT_EQ(PairCopy(0).D_latency.Count(), 0);
  EXPECT_EQ(PairCopy(0).D_cur_rxxtag_pkts, 5u);
}

// The receiver is the pair's source and entry source 1 is its destination, so this is the reverse
// direction. With the flag off the same kind of report is ignored, and 44 stays in place of 55.
TEST_F(StreamCounters, BidirectionalReportAtTheSourceFillsTheReverseDirection) {
  testPage.bidirectional[0] = true;
  Feed(Report(kPortA, {{0x20, 1, 44, 50}}));
  const PortRelation_T pair = PairCopy(0);
  EXPECT_EQ(pair.S_cur_rxxtag_pkts, 44u);
  EXPECT_EQ(pair.S_latencyy.Count(), 1);
  EXPECT_EQ(pair.D_cur_rxxtag_pkts, 0u);
  testPage.bidirectional[0] = false;
  Feed(Report(kPortA, {{0x20, 1, 55, 50}}));
  EXPECT_EQ(PairCopy(0).S_cur_rxxtag_pkts, 44u);
}

TEST_F(StreamCounters, WalkStopsAfterEntry28AndAtTheMessageEnd) {
  // The count equals the entry's number, so the result tells which entry was read last: 28 is the
  // 29th entry, and 29 would appear if the walk went one further.
  std::vector<Entry> entries(30, Entry{0x21, 0, 0, 0});
  entries[28] = {0x20, 0, 28, 0};
  entries[29] = {0x20, 0, 29, 0};  // the 30th entry is never read
  Feed(Report(kPortB, entries));
  EXPECT_EQ(PairCopy(0).D_cur_rxxtag_pkts, 28u);
  // An entry cut by the message end is not read.
  Feed(Report(kPortB, {{0x21, 0, 0, 0}, {0x20, 0, 31, 0}}, 24 + 50 + 20));
  EXPECT_EQ(PairCopy(0).D_cur_rxxtag_pkts, 28u);
}

// --- ping replies ---

class PingReports : public ServerEvents {
 protected:
  // Pairs 0 and 1 join the same two ports in opposite directions, and pair 2 sends from another
  // port of the same card. That lets the cases tell where the walk over the pairs stops and what
  // it skips.
  void SetUp() override {
    ServerEvents::SetUp();
    AddPort({1, 12, 4}, 53);
    AddPair(0, 1);  // 192.168.5.1 -> 192.168.12.3
    AddPair(1, 0);  // 192.168.12.3 -> 192.168.5.1
    AddPair(2, 0);
    StartRun(0);
  }
  // A reply captured at `at`: from `from` (MAC peer) to `to`.
  std::vector<std::uint8_t> IPv4Reply(PortAddress at, model::IPv4Addr from, model::IPv4Addr to,
                                      std::uint16_t status = 0) {
    // The captured Ethernet frame begins at byte 32. Its source MAC is therefore at 38, its type
    // at 44 and the IPv4 header at 46, with the sender's address at 46 + 12 = 58 and the
    // receiver's at 62.
    auto m = Message(0x0700, at, 100);
    wire::PutU16BE(&m[24], status);
    const std::uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::memcpy(&m[38], mac, 6);
    wire::PutU16BE(&m[44], 0x0800);
    std::memcpy(&m[58], from.bytes.data(), 4);
    std::memcpy(&m[62], to.bytes.data(), 4);
    return m;
  }
  model::IPv4Addr Ip(std::uint8_t slot, std::uint8_t port) { return {{192, 168, slot, port}}; }
  // Must stay equal to the source MAC that IPv4Reply writes, as the cases compare the stored
  // address with it.
  static constexpr std::array<std::uint8_t, 6> kPeer = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
};

// The reply comes from pair 0's destination, so the peer's MAC becomes that pair's D_MAC. Pair 1
// would match in reverse, but without the bidirectional flag the walk has already ended.
TEST_F(PingReports, UnidirectionalWalkStopsAtTheFirstForwardMatch) {
  Feed(IPv4Reply(kPortA, Ip(12, 3), Ip(5, 1)));
  EXPECT_EQ(PairCopy(0).D_MAC.bytes, kPeer);
  EXPECT_EQ(PairCopy(0).D_mac_resolved, 1);
  EXPECT_EQ(PairCopy(1).S_mac_resolved, 0);
  EXPECT_TRUE(log.Contains("===== Ping Report (1,5,1) ================\n"));
  EXPECT_TRUE(log.Contains("pingrpt ip: [sip]:192.168.5.1, [dip]:192.168.12.3\n"));
  EXPECT_TRUE(log.Contains("Rela[0] SA:06-D4-B1-01-05-01, DA:00-11-22-33-44-55\n"));
}

TEST_F(PingReports, BidirectionalWalkGoesOnToAReverseMatch) {
  testPage.bidirectional[0] = true;
  Feed(IPv4Reply(kPortA, Ip(12, 3), Ip(5, 1)));
  // Pair 0 forward, then pair 1 in reverse (its destination pinged its source).
  EXPECT_EQ(PairCopy(0).D_mac_resolved, 1);
  EXPECT_EQ(PairCopy(1).S_mac_resolved, 1);
  EXPECT_EQ(PairCopy(1).S_MAC.bytes, kPeer);
  EXPECT_EQ(PairCopy(1).D_mac_resolved, 0);
  EXPECT_EQ(PairCopy(2).D_mac_resolved, 0);
}

TEST_F(PingReports, OtherStatusesAndIdleRunsChangeNoPair) {
  // A report with status 3 is dropped before anything is logged, whereas status 7 below gets as
  // far as the log.
  Feed(IPv4Reply(kPortA, Ip(12, 3), Ip(5, 1), 3));
  EXPECT_EQ(log.text(), "");
  data.TestRunning = 0;
  Feed(IPv4Reply(kPortA, Ip(12, 3), Ip(5, 1), 7));
  EXPECT_TRUE(log.Contains("Ping Report"));  // logged, but no pair is touched
  EXPECT_EQ(PairCopy(0).D_mac_resolved, 0);
}

TEST_F(PingReports, IPv6RepliesCompareTheGroups) {
  auto m = Message(0x0700, kPortA, 100);
  std::memcpy(&m[38], kPeer.data(), 6);
  wire::PutU16BE(&m[44], 0x86DD);
  const PortInfo_T a = PortCopy(0);
  const PortInfo_T b = PortCopy(1);
  // The IPv6 header starts at byte 46, so the sender's eight groups are at 46 + 8 = 54 and the
  // receiver's at 70. The reply runs from the pair's destination back to its source.
  for (int g = 0; g < 8; ++g) {
    wire::PutU16BE(&m[54 + 2 * g], b.Addr_IPv6.groups[static_cast<std::size_t>(g)]);  // from the destination
    wire::PutU16BE(&m[70 + 2 * g], a.Addr_IPv6.groups[static_cast<std::size_t>(g)]);
  }
  Feed(m);
  EXPECT_EQ(PairCopy(0).D_mac_resolved, 1);
  EXPECT_TRUE(log.Contains("            [dip]:"));
}

// --- captured DHCP replies ---

class CapturedPackets : public ServerEvents {
 protected:
  // A captured frame with `vlanTags` 802.1Q tags; a DHCP reply unless spoilt.
  std::vector<std::uint8_t> Capture(int vlanTags, std::uint16_t length = 342, std::uint8_t op = 2) {
    auto m = Message(0x0200, kPortA, 600);
    // The length is copied in the machine's own byte order, unlike the big-endian fields around
    // it.
    std::memcpy(&m[24], &length, 2);
    const std::size_t f = 40;
    // Counts from the start of the frame: 12 is just past the two MAC addresses, and each VLAN tag
    // moves the type field on by 4 bytes.
    std::size_t k = 12;
    for (int t = 0; t < vlanTags; ++t, k += 4) wire::PutU16BE(&m[f + k], 0x8100);
    wire::PutU16BE(&m[f + k], 0x0800);
    m[f + k + 11] = 17;
    // Two bytes of type and 20 of IPv4 header lie between the type field and the UDP header. The
    // protocol byte set above is at 2 + 9 = 11, with 17 for UDP.
    const std::size_t u = k + 22;
    wire::PutU16BE(&m[f + u], 67);
    wire::PutU16BE(&m[f + u + 2], 68);
    const std::size_t b = u + 8;
    // Operation 2 is a reply; hardware type 1 and address length 6 stand for Ethernet. The magic
    // cookie follows the 236 fixed bytes.
    m[f + b] = op;
    m[f + b + 1] = 1;
    m[f + b + 2] = 6;
    wire::PutU32BE(&m[f + b + 236], 0x63825363);
    return m;
  }
};

TEST_F(CapturedPackets, DhcpRepliesGoToTheRunningClient) {
  portSettings.dhcpClientIdle = 0;
  Feed(Capture(0));
  Feed(Capture(2));
  ASSERT_EQ(portSettings.posted.size(), 2u);
  // The first number is the capture's index and the second the offset of the DHCP data in the
  // frame: 14 + 20 + 8 = 42 untagged, and 42 + 2 * 4 = 50 with two tags.
  EXPECT_EQ(portSettings.posted[0], std::make_pair(0, 42));
  EXPECT_EQ(portSettings.posted[1], std::make_pair(1, 50));
  ASSERT_EQ(portSettings.captured[0].size(), 16404u);
  EXPECT_EQ(portSettings.captured[0][20 + 12], 0x08);  // the frame at record offset 20
  // The message has 600 - 40 = 560 bytes of frame, so the record can be filled up to byte 579 at
  // most and the rest must be zero.
  EXPECT_EQ(portSettings.captured[0][600], 0);         // beyond the message: zero
}

TEST_F(CapturedPackets, OtherFramesAndAnIdleClientAreIgnored) {
  Feed(Capture(0));  // the client is idle
  portSettings.dhcpClientIdle = 0;
  Feed(Capture(0, 285));      // too short
  Feed(Capture(0, 342, 1));   // a request, not a reply
  auto m = Capture(0);
  // This leaves 300 - 40 = 260 bytes of frame, while the cookie would start at 42 + 236 = 278.
  m.resize(300);              // the magic cookie is past the end
  Feed(m);
  EXPECT_TRUE(portSettings.posted.empty());
  EXPECT_TRUE(portSettings.captured.empty());
}

}  // namespace
}  // namespace qo::view

namespace qo::view {
namespace {

// Every message kind, cut at every length and filled with noise, is read only inside its
// bytes (the sanitizer build checks that) and leaves the data consistent.
TEST_F(ServerEvents, NoiseOfEveryKindAndLengthIsReadSafely) {
  const std::uint16_t ids[] = {0x0100, 0x0200, 0x0300, 0x0500, 0x0700, 0x0B00, 0x0E00, 0x1500,
                               0x1E00, 0x8004, 0x80F9, 0x80FC, 0x80FE, 0x1234};
  // Run, counters, DHCP client, protocol tab and bidirectional flag are all switched on, so that
  // the noise is not turned away before it reaches the code that reads the fields.
  AddPair(0, 1);
  StartRun(0);
  data.CounterReportEnable = 1;
  data.StreamCounterEnable = 1;
  portSettings.dhcpClientIdle = 0;
  portSettings.protocolTabShown = 1;
  testPage.protocol = model::kLayer3IPv4;
  testPage.bidirectional[0] = true;
  // A fixed seed gives the same bytes in every run, so a failure can be repeated. The generator's
  // upper bits are used because its lowest bits repeat after short periods.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::uint8_t>(seed >> 16);
  };
  for (const std::uint16_t id : ids) {
    // The lengths sit on both sides of the limits: 23 and 24 for the header, 1459 and 1460 for a
    // whole counter report, 1782 and 1783 for the part that is kept.
    for (const std::size_t length : {std::size_t{1}, std::size_t{2}, std::size_t{23}, std::size_t{24},
                                     std::size_t{25}, std::size_t{27}, std::size_t{60}, std::size_t{100},
                                     std::size_t{333}, std::size_t{1459}, std::size_t{1460}, std::size_t{1782},
                                     std::size_t{1783}, std::size_t{4000}}) {
      std::vector<std::uint8_t> m(length);
      for (auto& b : m) b = next();
      if (length >= 2) wire::PutU16BE(m.data(), id);
      if (length >= 24) {  // aim at the known ports half of the time
        // Two separate bits choose slot and port. Of the four combinations only (5, 1) and (12, 3)
        // exist, which makes the half.
        m[22] = (m[22] & 1) ? 5 : 12;
        m[23] = (m[23] & 1) ? 1 : 3;
      }
      Feed(m);
    }
  }
  auto lock = data.Lock();
  EXPECT_LE(data.Port_Info.size(), data.DetectedPorts.size());
  for (const auto count : data.FreePortCounts) EXPECT_GE(count, 0);
}

}  // namespace
}  // namespace qo::view

namespace qo::view {
namespace {

// The run worker's demo counters and the GUI thread's reports meet only under the lock: a
// port table rebuilt while counters arrive never leaves a half-built sequence behind.
TEST_F(ServerEvents, DemoCountersFromAWorkerWhileTheGuiThreadRebuildsThePorts) {
  data.DemoMode = 1;
  StartRun(0);
  data.CounterReportEnable = 1;
  AddPair(0, 1);
  // Atomic because one thread writes it while the other reads it in its loop.
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    CounterRecord record;
    record.SetU64(CounterRecord::kReceivedFrames, 500);
    const auto m = BuildDemoCounterReport({127, 12, 1}, 53, record);
    while (!stop) decoder.OnServerMessage(m.data(), m.size());
  });
  const DemoMessage table = BuildDemoPortTable();
  DemoMessage link{};
  for (int i = 0; i < 200; ++i) {
    decoder.OnServerMessage(table.data(), table.size());
    // The remainder walks through the known link codes 0 to 17 again and again.
    WriteDemoLinkStatus(link, {127, 12, 1}, 0, static_cast<std::uint8_t>(i % 18));
    decoder.OnServerMessage(link.data(), link.size());
  }
  stop = true;
  // The worker uses stop, the decoder and the data, so it must have ended before they are checked
  // or destroyed. No fatal assertion may come before this line, since destroying a thread that was
  // not joined ends the program.
  worker.join();
  auto lock = data.Lock();
  ASSERT_EQ(data.Port_Info.size(), 8u);
  const std::uint64_t rx = data.Port_Info[4].RX;  // (127, 12, 1): 0 when rebuilt after the last report
  EXPECT_TRUE(rx == 0 || rx == 500) << rx;
}

}  // namespace
}  // namespace qo::view
