// The traffic and counter steps over the recording hardware: the calls of an iteration in
// order, the ports each step addresses, the armed counts and the chassis-wide start.
#include <gtest/gtest.h>

#include "engine/timing.h"
#include "engine_fixture.h"
#include "iteration_steps.h"

namespace qo::engine::testing {
namespace {

using fakes::HardwareCall;

// Tests build ports and pairs, select a benchmark with Run, call one step or a whole iteration,
// and compare the recorded calls as text. Ports are written as chassis, board and port number, the
// form in which calls are traced.
class StepsTest : public EngineTest {
 protected:
  // The device: a chassis-wide start ends every transmission at once with everything
  // delivered.
  void PlayDevice() {
    // Matching part of the name covers the start command of each controller kind. Setting TxEnd
    // lets the wait for the end finish on its first pass, and a nonzero TX keeps the transmit
    // check from asking its question.
    hardware.onCall = [this](const HardwareCall& call) {
      if (call.name.find("GlobalCmd_StartTx") == std::string::npos) return;
      auto lock = data.Lock();
      for (PortInfo_T& port : data.Port_Info) {
        port.TxEnd = 1;
        port.TX = 1000;
        port.RX = 1000;
      }
    };
  }

  void RunIteration(std::int16_t frameSize) { answer = RunThroughputIteration(engine, waiter, frameSize); }

  // Each call of `names` to each port, one name after the other.
  static std::vector<std::string> ForPorts(std::initializer_list<const char*> names,
                                           const std::vector<std::array<int, 3>>& ports) {
    std::vector<std::string> calls;
    for (const char* name : names) {
      for (const auto& p : ports) calls.push_back(Call(name, p[0], p[1], p[2]));
    }
    return calls;
  }
  static void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
  }

  int answer = -1;
};

TEST_F(StepsTest, OneToOneIterationCallsInOrder) {
  MakeOneToOne(2);  // (1,2,1)->(1,2,2), (1,2,3)->(1,2,4)
  context.TestConfigs[0].Duration = 2;
  Run();
  PlayDevice();
  RunIteration(64);
  const std::vector<std::array<int, 3>> all = {{1, 2, 1}, {1, 2, 2}, {1, 2, 3}, {1, 2, 4}};
  const std::vector<std::array<int, 3>> sources = {{1, 2, 1}, {1, 2, 3}};
  std::vector<std::string> expected;
  // Counters and transmitters are reset on all four ports, receivers included, before anything is
  // loaded. The transmit steps after this address just the two sources.
  Append(expected, ForPorts({"KdModule_ClearCounterStatistics", "KdModule_ClearAllStreamCounter", "KdModule_StopTxPkt"}, all));
  Append(expected, ForPorts({"KdModule_FillTxPkt_AddEntry"}, sources));
  Append(expected, ForPorts({"KdModule_FillTxPkt_TxConfig", "KdModule_StartTxPkt"}, sources));
  Append(expected,
         ForPorts({"KdModule_StartCounterStatistics", "KdModule_SetStreamCounter", "KdModule_StartStreamCounter"}, all));
  // A port's bit is (board - 2) x 4 + port - 1, so ports 1 and 3 of board 2 give bits 0 and 2,
  // which is 0x5.
  expected.push_back("Vz5S6G_GlobalCmd_StartTx(1, 0x5)");
  Append(expected, ForPorts({"KdModule_StopTxPkt"}, sources));
  // Both kinds of counter are stopped on all ports before the first one is read, so the values no
  // longer move while they are collected.
  Append(expected, ForPorts({"KdModule_StopCounterStatistics", "KdModule_StopStreamCounter",
                             "KdModule_ReadCounterStatistics", "KdModule_ReadStreamCounter"},
                            all));
  EXPECT_EQ(Traces(), expected);
  EXPECT_EQ(answer, kAnswerNone);
  // Ports 0 and 2 send 2 s at 1488095 frames a second; the stream counters of each port
  // start at its index x 64 + 1.
  for (const HardwareCall& call : hardware.CallsOf("KdModule_StartTxPkt")) {
    const auto record = call.As<KdModule_STARTTX_T>();
    EXPECT_EQ(record.pktcnt, 2976190u);
    EXPECT_EQ(record.value6, 0);
    EXPECT_EQ(record.flag, 0);
  }
  const auto counters = hardware.CallsOf("KdModule_SetStreamCounter");
  ASSERT_EQ(counters.size(), 4u);
  for (std::size_t i = 0; i < counters.size(); ++i) {
    EXPECT_EQ(counters[i].As<KdModule_STREAMCOUNTER_T>().first_tag, i * 64 + 1);
  }
}

TEST_F(StepsTest, OneToManyIterationLoadsOneRingOnTheSource) {
  MakeOneToMany(3);  // (1,2,1) -> (1,2,2), (1,2,3), (1,2,4)
  context.TestConfigs[0].Duration = 2;
  Run();
  PlayDevice();
  RunIteration(64);
  const std::vector<std::array<int, 3>> all = {{1, 2, 1}, {1, 2, 2}, {1, 2, 3}, {1, 2, 4}};
  const std::vector<std::array<int, 3>> source = {{1, 2, 1}};
  std::vector<std::string> expected;
  Append(expected, ForPorts({"KdModule_ClearCounterStatistics", "KdModule_ClearAllStreamCounter", "KdModule_StopTxPkt"}, all));
  // The source appears three times because one entry is added per destination. The entries form
  // one ring, so one configuration and one start follow.
  Append(expected, ForPorts({"KdModule_FillTxPkt_AddEntry"}, {{1, 2, 1}, {1, 2, 1}, {1, 2, 1}}));
  Append(expected, ForPorts({"KdModule_FillTxPkt_TxConfig", "KdModule_StartTxPkt"}, source));
  Append(expected,
         ForPorts({"KdModule_StartCounterStatistics", "KdModule_SetStreamCounter", "KdModule_StartStreamCounter"}, all));
  expected.push_back("Vz5S6G_GlobalCmd_StartTx(1, 0x1)");
  Append(expected, ForPorts({"KdModule_StopTxPkt"}, source));
  Append(expected, ForPorts({"KdModule_StopCounterStatistics", "KdModule_StopStreamCounter",
                             "KdModule_ReadCounterStatistics", "KdModule_ReadStreamCounter"},
                            all));
  EXPECT_EQ(Traces(), expected);

  // The source's ring 0 -> 1 -> 2 -> 0, one stream per destination.
  const auto entries = hardware.CallsOf("KdModule_FillTxPkt_AddEntry");
  ASSERT_EQ(entries.size(), 3u);
  // Each entry points to the following one and the last points back to 0, so the port cycles
  // through its destinations.
  const std::uint16_t next[] = {1, 2, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto e = entries[i].As<KdModule_TXENTRY_T>();
    EXPECT_EQ(e.entry, i);
    EXPECT_EQ(e.next_entry, next[i]);
    // The tags are 65, 129 and 193, the first tags of the stream counters on the ports with index
    // 1, 2 and 3, so each stream is counted at its own receiver.
    EXPECT_EQ(e.stream_tag, (i + 1) * 64 + 0 + 1);
  }
  // Armed once with the last entry 2 and a count that is a multiple of the three receivers.
  const auto start = hardware.CallsOf("KdModule_StartTxPkt").at(0).As<KdModule_STARTTX_T>();
  EXPECT_EQ(start.value6, 2);
  // Two seconds at 1488095 frames a second are 2976190 frames; rounded down to a multiple of three
  // that is 3 x 992063 = 2976189, an equal share for each receiver.
  EXPECT_EQ(start.pktcnt, 2976189u);
}

TEST_F(StepsTest, ArmedCounts) {
  struct Case {
    const char* name;
    int topology;
    int pairs;
    std::int16_t burstCount;
    std::int32_t duration;
    int benchmark;
    bool bidirectional;
    std::vector<std::uint64_t> counts;
  };
  // The rate is cut to whole frames before it is multiplied by the duration: 60 x 1488095 =
  // 89285700. With three receivers the count is rounded down to a multiple of receivers times
  // burst: 6 x 248015 = 1488090 for burst 2 and 12 x 124007 = 1488084 for burst 4.
  const Case cases[] = {
      {"60 s at line rate", model::kOneToOne, 1, 1, 60, model::kThroughput, false, {89285700}},
      {"three receivers, burst 2", model::kOneToMany, 3, 2, 1, model::kThroughput, false, {1488090}},
      {"three receivers, burst 4", model::kOneToMany, 3, 4, 1, model::kThroughput, false, {1488084}},
      {"back-to-back shares the burst", model::kOneToMany, 3, 1, 1, model::kBackToBack, false, {3000}},
      {"back-to-back both ways", model::kOneToOne, 1, 1, 1, model::kBackToBack, true, {1000, 1500}},
      {"latency starts at once", model::kOneToOne, 1, 1, 1, model::kLatency, false, {1488095}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from empty ports, pairs and call records; starts recorded for an earlier
    // case would otherwise be counted again.
    data.Port_Info.clear();
    data.Ports_Relation.clear();
    hardware.Clear();
    c.topology == model::kOneToMany ? MakeOneToMany(c.pairs) : MakeOneToOne(c.pairs);
    for (PortRelation_T& pair : data.Ports_Relation) {
      // Back-to-back takes its counts from these bursts and not from the line rate: three pairs of
      // 1000 make 3000 on the shared source, and with both directions on, the source sends 1000
      // and the destination 1500. The other benchmarks must ignore them.
      pair.cur_burst_StoD = 1000;
      pair.cur_burst_DtoS = 1500;
    }
    data.m_nLoopCnt = c.burstCount;
    context.TestConfigs[static_cast<std::size_t>(c.benchmark)].Duration = c.duration;
    SetBidirectional(c.bidirectional);
    Run(c.benchmark);
    engine.TestProc_StartTx(64);
    std::vector<std::uint64_t> counts;
    for (const HardwareCall& call : hardware.CallsOf("KdModule_StartTxPkt")) {
      counts.push_back(call.As<KdModule_STARTTX_T>().pktcnt);
      // Latency is armed with the flag at 1, which starts the port at once; the others are armed
      // with 0 and leave the start to the chassis-wide command.
      EXPECT_EQ(call.As<KdModule_STARTTX_T>().flag, c.benchmark == model::kLatency ? 1 : 0);
    }
    EXPECT_EQ(counts, c.counts);
  }
}

// The mixed frame size arms the frames of a fixed 791-byte (IPv6: 799-byte) trial.
TEST_F(StepsTest, MixedSizeArmsTheCountOfItsEffectiveSize) {
  struct Case {
    std::uint8_t protocol;
    int benchmark;
    int topology;
    std::int16_t fixedSize;
  };
  // With 20 bytes of preamble and gap, a 791-byte frame takes 811 x 8 = 6488 bits, about 154,130
  // frames a second at 1G. The 799-byte frame takes 6552 bits, about 152,625 a second. Over 2 s
  // both stay under the limit checked below.
  const Case cases[] = {
      {model::kLayer2, model::kThroughput, model::kOneToOne, 791},
      {model::kLayer3IPv4, model::kLatency, model::kOneToOne, 791},
      {model::kLayer3IPv6, model::kThroughput, model::kOneToMany, 799},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.protocol});
    // Rebuilds ports, pairs and settings on each call, so the two counts being compared differ in
    // the frame size alone.
    const auto armed = [&](std::int16_t frameSize) {
      data.Port_Info.clear();
      data.Ports_Relation.clear();
      hardware.Clear();
      c.topology == model::kOneToMany ? MakeOneToMany(3) : MakeOneToOne(1);
      context.protocol = c.protocol;
      data.m_nLoopCnt = 2;
      context.TestConfigs[static_cast<std::size_t>(c.benchmark)].Duration = 2;
      Run(c.benchmark);
      engine.TestProc_StartTx(frameSize);
      std::vector<std::uint64_t> counts;
      for (const HardwareCall& call : hardware.CallsOf("KdModule_StartTxPkt")) {
        counts.push_back(call.As<KdModule_STARTTX_T>().pktcnt);
      }
      return counts;
    };
    // Frame size 0 selects the mixed size. The list must not be empty, since two empty lists would
    // compare equal and front() would have no element to return.
    const std::vector<std::uint64_t> mixed = armed(0);
    ASSERT_FALSE(mixed.empty());
    EXPECT_EQ(mixed, armed(c.fixedSize));
    // 2 s at 1G and 100 %: about 308,000 frames, far from the 12.5 million of 0-byte frames.
    EXPECT_LT(mixed.front(), 310000u);
  }
}

TEST_F(StepsTest, ChassisWideStartByControllerKind) {
  struct Case {
    int kind;
    std::uint8_t slot, port;
    const char* call;  // empty: no start command
  };
  // Board 3 port 2 is bit (3 - 2) x 4 + 1 = 5, or 0x20, and board 10 port 1 is bit 32. The Vz5S73
  // mask has no bit 32 and the Vz5S6G mask no bit 64 for board 18; the command is then still sent,
  // with mask 0. Kind 7 gets no command at all.
  const Case cases[] = {
      {view::kVz5S73, 3, 2, "Vz5S73_GlobalCmd_StartTx(1, 0x20)"},
      {view::kVz5S6G, 10, 1, "Vz5S6G_GlobalCmd_StartTx(1, 0x100000000)"},
      {view::kVz5S73, 10, 1, "Vz5S73_GlobalCmd_StartTx(1, 0x0)"},
      {view::kVz9S9GS, 3, 2, "Vz9S9GS_GlobalCmd_StartTx(1, 0x20, 0x0)"},
      {view::kVz5S6GL, 10, 1, "Vz5S6GL_GlobalCmd_StartTx(1, 0x100000000)"},
      {view::kVz5S73L, 3, 2, "Vz5S73L_GlobalCmd_StartTx(1, 0x20)"},
      {view::kVz5S6G, 18, 1, "Vz5S6G_GlobalCmd_StartTx(1, 0x0)"},
      {7, 3, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    data.Port_Info.clear();
    data.Ports_Relation.clear();
    hardware.Clear();
    context.topology = model::kOneToOne;
    // The destination, board 2 port 4, would be bit 3. It is absent from the expected masks
    // because one direction starts the source alone.
    AddPair(AddPort(c.slot, c.port), AddPort(2, 4));
    data.ChassisType = c.kind;
    Run();
    engine.TestProc_StartStopTx(true, false);
    const std::vector<std::string> expected = *c.call != '\0' ? std::vector<std::string>{c.call} : std::vector<std::string>{};
    EXPECT_EQ(Traces(), expected);
  }
}

TEST_F(StepsTest, BothDirectionsStartsEveryTestPort) {
  MakeOneToMany(4);  // source (1,2,1); destinations (1,2,2) (1,2,3) (1,2,4) (1,3,1)
  Run();
  // The second argument selects both directions. Without it just the source's bit 0 is set; with
  // it bits 0 to 4 are, the last one for board 3 port 1, which gives 0x1F.
  engine.TestProc_StartStopTx(true, false);
  engine.TestProc_StartStopTx(true, true);
  EXPECT_EQ(Traces(), (std::vector<std::string>{"Vz5S6G_GlobalCmd_StartTx(1, 0x1)", "Vz5S6G_GlobalCmd_StartTx(1, 0x1F)"}));
}

TEST_F(StepsTest, FullyMeshedCountersGoToEachSourceOnce) {
  // In a full mesh each port is the source of several pairs, so a step that simply followed the
  // pairs would clear the same port repeatedly.
  MakeFullyMeshed(5);
  Run();
  engine.TestProc_ClearCounter();
  std::vector<std::string> expected;
  const std::vector<std::array<int, 3>> sources = {{1, 2, 1}, {1, 2, 2}, {1, 2, 3}, {1, 2, 4}, {1, 3, 1}};
  expected = ForPorts({"KdModule_ClearCounterStatistics", "KdModule_ClearAllStreamCounter"}, sources);
  EXPECT_EQ(Traces(), expected);
}

TEST_F(StepsTest, StopInsideStartCounterSkipsTheStreamCounters) {
  MakeOneToOne(1);
  Run();
  hardware.onCall = [this](const HardwareCall& call) {
    // The flag drops during the call for the last port, so both ports have been served when the
    // step sees the stop and leaves out the stream counters.
    if (call.name == "KdModule_StartCounterStatistics" && call.Port().port == 2) data.TestRunning = 0;
  };
  engine.TestProc_StartCounter();
  EXPECT_EQ(Traces(), (std::vector<std::string>{Call("KdModule_StartCounterStatistics", 1, 2, 1),
                                                Call("KdModule_StartCounterStatistics", 1, 2, 2)}));
  // The stop also skips the CounterSettle wait, while one StepSettle wait is still made.
  EXPECT_EQ(waiter.CountOf("CounterSettle"), 0u);
  EXPECT_EQ(waiter.CountOf("StepSettle"), 1u);
}

TEST_F(StepsTest, DemoModeCallsNoHardware) {
  MakeOneToOne(1);
  data.DemoMode = 1;
  context.protocol = model::kLayer3IPv4;
  Run();
  // Nonzero values make the clearing visible: in demo mode the counters in the shared data must be
  // reset although no clear command goes to a port.
  PortAt(0).TX = 5;
  PairAt(0).D_cur_rxxtag_pkts = 5;
  RunIteration(128);
  engine.TestProc_Learning();
  EXPECT_EQ(hardware.Count(), 0u);
  EXPECT_EQ(PortAt(0).TX, 0u);
  EXPECT_EQ(PairAt(0).D_cur_rxxtag_pkts, 0u);
  // The demo table is requested once, with the frame size of the iteration.
  EXPECT_EQ(demoTables, (std::vector<std::int16_t>{128}));
  EXPECT_EQ(data.MonitorRowCount.load(), 2);
  EXPECT_GE(waiter.CountOf("DemoStep"), 4u);
}

TEST_F(StepsTest, TransmitCheckAsksWhenATransmitterSentNothing) {
  // Port 0 is the shared destination here, and ports 1 and 2 are the sources.
  MakeManyToOne(2);
  Run();
  for (PortInfo_T& port : data.Port_Info) port.TX = 10;
  EXPECT_EQ(engine.TestProc_CheckTxZero(), kAnswerNone);
  PortAt(2).TX = 0;  // the second source
  ui.abortRetryIgnore = [](const std::string&) { return int{kAnswerRetry}; };
  // The user's answer is passed back unchanged, so the caller decides whether to repeat the
  // iteration.
  EXPECT_EQ(engine.TestProc_CheckTxZero(), kAnswerRetry);
  EXPECT_EQ(ui.Questions(), (std::vector<std::string>{"Tx=0 is detected. Do you want to continue the test?"}));
  // The source's count is restored first, so that the destination's zero is the one left to judge.
  PortAt(2).TX = 10;
  PortAt(0).TX = 0;  // the destination does not transmit
  EXPECT_EQ(engine.TestProc_CheckTxZero(), kAnswerNone);
}

TEST_F(StepsTest, StopDelayAfterTransmitCountsWholeSeconds) {
  MakeOneToOne(1);
  Run();
  // Without a delay the step takes 500 ms. With 2.5 s it takes 2500 ms, equal to two whole seconds
  // plus the same 500 ms, and the status counts up to 2 but not to 3.
  for (const double delay : {2.5, 0.0}) {
    context.TestConfigs[0].DTAT = delay;
    const std::uint64_t start = clock.NowMs();
    engine.TestProc_StopTx();
    EXPECT_EQ(clock.NowMs() - start, delay == 0 ? 500u : 2500u) << delay;
  }
  const auto statuses = ui.Statuses();
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Delay time after transmit.... (2/2.5)"), 1);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Delay time after transmit.... (3/2.5)"), 0);
}

TEST_F(StepsTest, EndOfTransmissionWaitsOnePassOrTwenty) {
  MakeOneToOne(2);
  Run();
  // With the end already reported for both sources, a single polling pass is enough.
  for (PortInfo_T& port : data.Port_Info) port.TxEnd = 1;
  engine.TestProc_WaitTxEnd();
  EXPECT_EQ(waiter.CountOf("TxEndPoll"), 1u);
  // One missing report keeps the step polling up to its limit of 20 passes, after which it logs
  // the port and returns. The waiter's count adds up over both calls: 1 + 20 = 21.
  PortAt(2).TxEnd = 0;  // the second source never reports
  engine.TestProc_WaitTxEnd();
  EXPECT_EQ(waiter.CountOf("TxEndPoll"), 21u);
  EXPECT_TRUE(log.Contains("Cannot receive (  1, 2, 3) tx end report!\n"));
  EXPECT_FALSE(log.Contains("(  1, 2, 1) tx end"));
}

TEST_F(StepsTest, BenchmarkLineInTheLiveMonitor) {
  MakeOneToOne(2);
  context.TestConfigs[0].Duration = 3;
  // The row at which the next block begins. For two pairs a block takes 2 x 2 + 2 = 6 rows, here
  // rows 10 to 15.
  data.MonitorRowCount = 10;
  Run();
  engine.TestProc_ShowBenchmarkLine(1, 2);
  const auto rows = ui.EventsOf("GridSendRowCount");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].values, (std::vector<int>{4, 17}));  // 10 + 2 x 2 pairs + 2, plus one
  EXPECT_EQ(ui.GridCellText(EngineGrid::kLiveMonitor, 0, 10),
            "Benchmark : Throughput, Topology : One to One, Trial : 1, Repetition : 2, Duration : 3 sec.");
  // Joins columns 0 to 24 of row 10, so the benchmark line can span the row.
  EXPECT_EQ(ui.EventsOf("GridSendJoin").at(0).values, (std::vector<int>{4, 0, 10, 24, 10}));
  // Scrolling depends on MonitorAutoScroll, which is switched on just below.
  EXPECT_TRUE(ui.EventsOf("GridSendGotoRow").empty());

  data.MonitorAutoScroll = 1;
  // The grid goes to row 10 - (8 - 6) = 8, which shows the whole new block with two earlier rows
  // above it.
  ui.visibleRows = {0, 8};  // room for eight rows: two beyond the block of six
  engine.TestProc_ShowBenchmarkLine(1, 3);
  EXPECT_EQ(ui.EventsOf("GridSendGotoRow").at(0).values, (std::vector<int>{4, 8}));
  // Five visible rows cannot hold the block of six, so the grid goes to row 10, the block's first
  // row, and not to a row before it.
  ui.visibleRows = {0, 5};
  engine.TestProc_ShowBenchmarkLine(1, 4);
  EXPECT_EQ(ui.EventsOf("GridSendGotoRow").at(1).values, (std::vector<int>{4, 10}));
}

}  // namespace
}  // namespace qo::engine::testing
