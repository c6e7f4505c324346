// The evaluations: frame loss and loss percentages, the throughput and burst searches against
// a device of known capacity, the latency lists, and what the evaluations write into the
// result store, the result grids and the live monitor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/evaluation.h"
#include "engine_fixture.h"
#include "results/store/result_rows.h"

namespace qo::engine::testing {
namespace {

// The rate is a percentage: 4000 sent and 3990 received lose 10, or 0.25. Receiving more than was
// sent gives 0 where an unsigned subtraction would wrap round, and nothing sent gives 0 where the
// division would have no value. The last case shows that the full 64-bit range keeps its count.
TEST(EngineEvaluation, FrameLossRule) {
  struct Case {
    std::uint64_t tx, rx, count;
    double rate;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{0, 5, 0, 0}, Case{100, 101, 0, 0}, Case{4000, 3990, 10, 0.25},
                        Case{1000, 0, 1000, 100}, Case{1000, 1000, 0, 0},
                        Case{18446744073709551615ull, 0, 18446744073709551615ull, 100}}) {
    const FrameLoss loss = CalcFrameLoss(c.tx, c.rx);
    EXPECT_EQ(loss.count, c.count) << c.tx << "/" << c.rx;
    EXPECT_DOUBLE_EQ(loss.rate, c.rate) << c.tx << "/" << c.rx;
  }
  // The plain format has six decimals and turns to exponent form when those could not show the
  // value. The combined format has four decimals with a percent sign, and its exponent form comes
  // without the sign.
  EXPECT_EQ(FormatLossRate(0), "0.000000");
  EXPECT_EQ(FormatLossRate(0.5), "0.500000");
  EXPECT_EQ(FormatLossRate(0.0000005), "5e-07");
  EXPECT_EQ(FormatLossCountRate(1, 0.00005), "1/ 5e-05");
  EXPECT_EQ(FormatLossCountRate(10, 0.25), "10/ 0.2500%");
}

// Nothing sent counts as 100% loss here, while CalcFrameLoss gives 0 for the same counts. The
// result is rounded to five decimals, but a real loss does not vanish: one frame in 100000000 is
// 0.000001% and is raised to 0.00001.
TEST(EngineEvaluation, PacketLossPercentages) {
  struct Case {
    std::uint64_t tx, rx;
    double percent;
    const char* shown;
  };
  for (const Case& c : {Case{0, 0, 100, "100.00000%"}, Case{1000000, 999999, 0.0001, "0.00010%"},
                        Case{10000000, 9999999, 0.00001, "0.00001%"},
                        Case{100000000, 99999999, 0.00001, "0.00001%"},  // shown, not rounded away
                        Case{1000, 1001, 0, "0.00000%"}, Case{1000, 1000, 0, "0.00000%"},
                        Case{3, 2, 33.33333, "33.33333%"}}) {
    const double p = PacketLossPercentage(c.tx, c.rx);
    EXPECT_DOUBLE_EQ(p, c.percent) << c.tx << "/" << c.rx;
    EXPECT_EQ(view::FormatText("%.5f%%", p), c.shown);
  }
}

// The third argument of ThroughputFailed is the accepted loss in percent, and the limit itself
// still passes: 95 of 100 is a loss of 5 and passes at 5, 94 fails. BurstFailed has no such
// allowance, so one lost frame is enough. Receiving too many frames passes in both.
TEST(EngineEvaluation, PassRules) {
  EXPECT_TRUE(ThroughputFailed(0, 0, 100));  // nothing sent fails even with loss accepted
  EXPECT_FALSE(ThroughputFailed(100, 101, 0));
  EXPECT_FALSE(ThroughputFailed(100, 95, 5));
  EXPECT_TRUE(ThroughputFailed(100, 94, 5));
  EXPECT_TRUE(BurstFailed(0, 0));
  EXPECT_FALSE(BurstFailed(1000, 1001));
  EXPECT_FALSE(BurstFailed(1000, 1000));
  EXPECT_TRUE(BurstFailed(1000, 999));
}

// The loads a search tries against a device that forwards everything up to `capacity`.
std::vector<double> ThroughputTrace(double capacity, const RateSearch& search, double* passed = nullptr) {
  // The bracket starts at the initial load with the configured maximum and minimum as its ends.
  // The rest of the loop is driven by ThroughputStep, which sets the next load and clears `more`
  // when the search is over.
  RateBracket b{search.initial, search.max, search.min, true};
  std::vector<double> tried;
  double lastPassed = 0;
  // Only the first pass hands `first` as true to the step. The limit of 200 tries keeps a search
  // that does not converge from hanging the test.
  for (bool first = true; b.more && tried.size() < 200; first = false) {
    tried.push_back(b.cur);
    // A load equal to the capacity still passes. As the search goes up after a pass, the last load
    // that passed is also the highest.
    const bool failed = b.cur > capacity;
    if (!failed) lastPassed = b.cur;
    ThroughputStep(b, failed, first, search);
  }
  if (passed != nullptr) *passed = lastPassed;
  return tried;
}

TEST(EngineEvaluation, ThroughputSearchTraces) {
  struct Case {
    double capacity;
    RateSearch search;
    std::vector<double> trace;
    double passed;
  };
  // The search values are initial, maximum, minimum and resolution. In the first case 100 fails
  // and the next try is 80% of it; 80 fails, so the middle of 10 and 80 follows, 45. From there
  // the bracket is halved, with loads rounded to three decimals (73.4375 becomes 73.438), until
  // 72.891 passes and the gap to 73.438 is below 1.
  const Case cases[] = {
      {73.4, {100, 100, 10, 1}, {100, 80, 45, 62.5, 71.25, 75.625, 73.438, 72.344, 72.891}, 72.891},
      {100, {100, 100, 100, 1}, {100}, 100},
      {79, {100, 100, 10, 1}, {100, 80, 45, 62.5, 71.25, 75.625, 77.813, 78.907, 79.453}, 78.907},
      {85, {100, 100, 10, 1}, {100, 80, 90, 85, 87.5, 86.25, 85.625}, 85},
      {5, {10, 100, 10, 1}, {10}, 0},             // the first try at the minimum fails
      {5, {50, 100, 10, 1}, {50, 40, 25, 17.5, 13.75, 11.875, 10.938, 10}, 0},  // one try at the minimum
      {100, {99.5, 100, 10, 1}, {99.5, 100}, 100},  // one try at the maximum
  };
  for (const Case& c : cases) {
    double passed = -1;
    // Exact comparison of the doubles works because the loads are rounded to three decimals; a
    // change in rounding or in the order of the tries shows up here.
    EXPECT_EQ(ThroughputTrace(c.capacity, c.search, &passed), c.trace) << c.capacity << " from " << c.search.initial;
    EXPECT_EQ(passed, c.passed) << c.capacity;
  }
}

// Both resolutions are finer than the three decimals of the loads, so the gap alone cannot be
// relied on to end the search. It must still stop in under 40 tries and close to the capacity.
TEST(EngineEvaluation, ThroughputSearchEndsWithoutResolution) {
  for (double resolution : {0.0, 0.0001}) {
    const std::vector<double> trace = ThroughputTrace(73.4, {100, 100, 10, resolution});
    EXPECT_LT(trace.size(), 40u) << resolution;
    EXPECT_NEAR(trace.back(), 73.4, 0.002) << resolution;
  }
}

std::vector<std::uint64_t> BurstTrace(std::uint64_t initial, std::uint64_t buffer, std::uint64_t* passed) {
  // The initial burst is also the upper end and 1 is the lower end, so a first try that passes
  // ends the search at once. Unlike ThroughputTrace, this helper writes through `passed`
  // unconditionally, so the pointer must not be null.
  BurstBracket b{initial, initial, 1, true};
  std::vector<std::uint64_t> tried;
  *passed = 0;
  while (b.more && tried.size() < 100) {
    tried.push_back(b.cur);
    const bool failed = b.cur > buffer;
    if (!failed) *passed = b.cur;
    BurstStep(b, failed);
  }
  return tried;
}

TEST(EngineEvaluation, BurstSearchTraces) {
  std::uint64_t passed = 0;
  EXPECT_EQ(BurstTrace(1000, 1000, &passed), (std::vector<std::uint64_t>{1000}));
  EXPECT_EQ(passed, 1000u);
  // With no buffer each try fails and the next is the middle of 1 and the failed burst, cut to a
  // whole number: (1 + 125) / 2 = 63, then 32, then 16. The search ends after 1 has failed as
  // well, and nothing has passed.
  EXPECT_EQ(BurstTrace(1000, 0, &passed), (std::vector<std::uint64_t>{1000, 500, 250, 125, 63, 32, 16, 8, 4, 2, 1}));
  EXPECT_EQ(passed, 0u);
  // After 250 passes the bracket is 250 to 500 and the middle is 375. That passes too, so the
  // upper end comes down through 437, 406, 390, 382 and 378 until 376 and 377 pass and the bracket
  // is 377 to 378.
  EXPECT_EQ(BurstTrace(1000, 377, &passed),
            (std::vector<std::uint64_t>{1000, 500, 250, 375, 437, 406, 390, 382, 378, 376, 377}));
  EXPECT_EQ(passed, 377u);
  EXPECT_EQ(BurstTrace(1000, 500, &passed),
            (std::vector<std::uint64_t>{1000, 500, 750, 625, 562, 531, 515, 507, 503, 501}));
  EXPECT_EQ(passed, 500u);  // the search ends with the bracket 500..501
}

TEST(EngineEvaluation, ExpectedFramesAreCutToWholeBursts) {
  EXPECT_EQ(ExpectedFrames(1001, 3, 3, 2) / 3, 333u);  // 3003 cut to 3000, per receiver, per second
  // The frame rate is multiplied by the second argument, 1488095 x 2 = 2976190, so a 0 there
  // expects no frames at all.
  EXPECT_EQ(ExpectedFrames(1488095, 2, 1, 1), 2976190u);
  EXPECT_EQ(ExpectedFrames(1488095, 0, 1, 1), 0u);
}

TEST(EngineEvaluation, LatencyLists) {
  // The second argument is taken off each sample, 10.0 - 0.44 = 9.56, and the last argument is the
  // number of values to keep, so the fourth sample is dropped. Jitter is the step between
  // neighbours and therefore has one value fewer.
  const LatencyLists example = FitLatency({10.0, 10.5, 11.0, 12.0}, 0.44, 0, 3);
  ASSERT_EQ(example.cutThrough.size(), 3u);
  EXPECT_NEAR(example.cutThrough[0], 9.56, 1e-9);
  EXPECT_NEAR(example.cutThrough[1], 10.06, 1e-9);
  EXPECT_NEAR(example.cutThrough[2], 10.56, 1e-9);
  ASSERT_EQ(example.jitter.size(), 2u);
  EXPECT_NEAR(example.jitter[0], 0.5, 1e-9);
  EXPECT_NEAR(example.jitter[1], 0.5, 1e-9);

  // Too few samples are filled up by repeating the last one, which adds jitter values of 0 and no
  // made-up steps.
  const LatencyLists padded = FitLatency({5, 6, 7}, 0, 0, 5);
  EXPECT_EQ(padded.cutThrough, (std::vector<double>{5, 6, 7, 7, 7}));
  EXPECT_EQ(padded.jitter, (std::vector<double>{1, 1, 0, 0}));

  // A correction larger than the sample gives 0, not a negative latency: 0.3 - 0.4 becomes 0. Both
  // samples lie below 0.576, so the store-and-forward values are 0 as well.
  const LatencyLists floors = FitLatency({0.3, 0.5}, 0.4, 0.576, 2);
  EXPECT_EQ(floors.cutThrough[0], 0);
  EXPECT_NEAR(floors.cutThrough[1], 0.1, 1e-9);
  EXPECT_EQ(floors.storeForward, (std::vector<double>{0, 0}));

  // Without samples there is nothing to repeat, so the lists stay empty in spite of the requested
  // 3, and the statistics of an empty list are 0 instead of a division by zero.
  const LatencyLists none = FitLatency({}, 0.44, 0.576, 3);
  EXPECT_TRUE(none.cutThrough.empty());
  EXPECT_TRUE(none.storeForward.empty());
  EXPECT_TRUE(none.jitter.empty());
  const Statistics zero = StatisticsOf(none.cutThrough);
  EXPECT_EQ(zero.max, 0);
  EXPECT_EQ(zero.min, 0);
  EXPECT_EQ(zero.average, 0);
  const Statistics s = StatisticsOf({2, 4, 9});
  EXPECT_EQ(s.max, 9);
  EXPECT_EQ(s.min, 2);
  EXPECT_EQ(s.average, 5);
}

// --- the evaluations over the fixture ---

class EvaluationTest : public EngineTest {
 protected:
  // Sizes the result store for the benchmark and the number of flows, then points the engine at
  // slot 0, grid column 1 and block row 10. The grid rows expected in the tests are counted from
  // that 10. The tests call it after Run and after setting a duration.
  void Allocate(int benchmark, int flows) {
    results::BenchmarkValues values = engine.ValuesOf(benchmark);
    engine.Results().AllocResults(values, flows);
    engine.ResultSlot = 0;
    engine.ResultColumn = 1;
    engine.ResultBlockRow = 10;
  }
  void SetCounts(int port, std::uint64_t tx, std::uint64_t rx) {
    PortAt(port).TX = tx;
    PortAt(port).RX = rx;
  }
  // The column comes before the row, in the same order as in the recorded grid events.
  std::string MonitorCell(int column, int row) { return ui.GridCellText(EngineGrid::kLiveMonitor, column, row); }
};

// The destination's row sums both pairs: 1000 + 3000 sent against 1000 + 2990 received leaves 10
// lost, or 0.25%. With 20 rows and two pairs the sources are in rows 15 and 16.
TEST_F(EvaluationTest, ManyToOneMonitorShowsTheDestinationsLoss) {
  MakeManyToOne(2);  // ports 1 and 2 send to port 0
  Run(model::kPacketLoss);
  data.MonitorRowCount = 20;
  SetCounts(1, 1000, 0);
  SetCounts(2, 3000, 0);
  PairAt(0).D_cur_rxxtag_pkts = 1000;
  PairAt(1).D_cur_rxxtag_pkts = 2990;
  engine.TestProc_ShowFrameLoss();
  EXPECT_EQ(MonitorCell(11, 18), "10");
  EXPECT_EQ(MonitorCell(12, 18), "0.250000");
  EXPECT_EQ(MonitorCell(11, 15), "n/a");  // the sources' rows: R - P - 3 + i
  EXPECT_EQ(MonitorCell(12, 16), "n/a");
}

// The live monitor's frame-loss columns by topology, with R = 20 rows: every row the
// topology writes and nothing else.
TEST_F(EvaluationTest, LiveFrameLossRowsOfSharedTopologies) {
  struct Cell {
    int row;
    const char* count;
    const char* rate;
  };
  struct Case {
    const char* name;
    // The topology is built through a function so that it happens inside the loop, after the
    // tables of the previous case have been emptied.
    std::function<void()> make;
    std::vector<std::uint64_t> portTx;
    std::vector<std::uint64_t> pairRx;  // D_cur_rxxtag_pkts per pair
    std::vector<Cell> cells;
  };
  // In the mesh case port 0 receives over pairs 1-0 and 2-0, 2000 + 2999 = 4999, against 4000 / 2
  // + 6000 / 2 = 5000 sent to it, so 1 frame or 0.02% is lost. Port 2 gets 900 + 2000 of 3000,
  // which is 100 lost or 3.333333%.
  const Case cases[] = {
      // One source sharing 3000 frames among three receivers: its row R - P - 3 reads n/a,
      // pair i row R - P - 1 + i; a pair that got more than its share shows no loss.
      {"one to many", [this] { MakeOneToMany(3); }, {3000, 0, 0, 0}, {1000, 990, 1005},
       {{14, "n/a", "n/a"}, {16, "0", "0.000000"}, {17, "10", "1.000000"}, {18, "0", "0.000000"}}},
      // Pair i: row R - 1 - 2(P - i) n/a, row R - 2(P - i) its loss over its source's whole TX.
      {"rotate", [this] { MakeRotate(3); }, {1000, 2000, 0}, {999, 1500, 0},
       {{13, "n/a", "n/a"}, {14, "1", "0.100000"}, {15, "n/a", "n/a"}, {16, "500", "25.000000"},
        {17, "n/a", "n/a"}, {18, "0", "0.000000"}}},
      // Pairs 0-1, 0-2, 1-0, 1-2, 2-0, 2-1; each port's row R - M - 1 + j sums what it received
      // against the per-receiver TX (TX / 2) of the two ports sending to it.
      {"fully meshed", [this] { MakeFullyMeshed(3); }, {2000, 4000, 6000}, {1000, 900, 2000, 2000, 2999, 3000},
       {{16, "1", "0.020000"}, {17, "0", "0.000000"}, {18, "100", "3.333333"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from empty tables so that its port and pair indices begin at 0; the two
    // size assertions below guard the counts the case relies on.
    data.Port_Info.clear();
    data.Ports_Relation.clear();
    c.make();
    Run(model::kPacketLoss);
    data.MonitorRowCount = 20;
    ASSERT_EQ(data.Port_Info.size(), c.portTx.size());
    ASSERT_EQ(data.Ports_Relation.size(), c.pairRx.size());
    for (std::size_t i = 0; i < c.portTx.size(); ++i) SetCounts(static_cast<int>(i), c.portTx[i], 0);
    for (std::size_t i = 0; i < c.pairRx.size(); ++i) PairAt(static_cast<int>(i)).D_cur_rxxtag_pkts = c.pairRx[i];
    // The recorded events grow over all the cases, so only those from this index on belong to the
    // present call.
    const std::size_t before = ui.EventsOf("GridSendText").size();
    engine.TestProc_ShowFrameLoss();
    // (row, column 11, column 12) as this call wrote them.
    std::map<int, std::pair<std::string, std::string>> written;
    const std::vector<fakes::UiEvent> texts = ui.EventsOf("GridSendText");
    for (std::size_t k = before; k < texts.size(); ++k) {
      const fakes::UiEvent& e = texts[k];
      ASSERT_EQ(e.values.at(0), static_cast<int>(EngineGrid::kLiveMonitor));
      // The event values are grid, column and row. Column 11 goes into the first text and any
      // other column into the second, so a write to an unexpected column would overwrite the rate.
      auto& cell = written[e.values.at(2)];
      (e.values.at(1) == 11 ? cell.first : cell.second) = e.text;
    }
    std::map<int, std::pair<std::string, std::string>> expected;
    for (const Cell& cell : c.cells) expected[cell.row] = {cell.count, cell.rate};
    // Comparing whole maps also catches rows that should not have been written, which checks of
    // single cells would let through.
    EXPECT_EQ(written, expected);
  }
}

// With 12 rows and two pairs, pair 0 uses rows 7 and 8 and the destination of pair 1 is row 10.
// Pair 1 received 5 frames though its source sent none, and that counts as no loss both in the
// grid and in the store.
TEST_F(EvaluationTest, OneToOneMonitorRowsAndUnconformity) {
  MakeOneToOne(2);
  Run(model::kThroughput);
  Allocate(model::kThroughput, 2);
  data.MonitorRowCount = 12;
  SetCounts(0, 1000, 0);
  SetCounts(2, 0, 0);
  PairAt(0).D_cur_rxxtag_pkts = 990;
  PairAt(1).D_cur_rxxtag_pkts = 5;  // more than its source sent
  engine.TestProc_ShowFrameLoss();
  // Pair i: source row R - 1 - 2(P - i), destination row R - 2(P - i).
  EXPECT_EQ(MonitorCell(11, 7), "n/a");
  EXPECT_EQ(MonitorCell(11, 8), "10");
  EXPECT_EQ(MonitorCell(12, 8), "1.000000");
  EXPECT_EQ(MonitorCell(11, 10), "0");
  EXPECT_EQ(MonitorCell(12, 10), "0.000000");
  EXPECT_EQ(engine.Results().dataFrameLossPkts[0], (std::vector<std::uint64_t>{10, 0}));

  // Three fail flags are set but the run is one way, so the text counts the two forward ones. It
  // is the last coloured text that the call writes.
  PairAt(0).fail_StoD = 1;
  PairAt(1).fail_StoD = 1;
  PairAt(1).fail_DtoS = 1;  // not counted one way
  engine.TestProc_ShowResult_Throughput();
  const auto colours = ui.EventsOf("GridSendTextColor");
  ASSERT_FALSE(colours.empty());
  EXPECT_EQ(colours.back().text, "Unconformity : 2");
  EXPECT_EQ(colours.back().values, (std::vector<int>{4, 0, 11, 0xFF0000}));
}

// One source shares its load among four receivers. The load of 100% is stored as 25 per pair,
// which is 250 Mbps each and 1000 in total. The 2999 frames received in 3 seconds are 999.67 a
// second and are stored as 999.
TEST_F(EvaluationTest, ThroughputOfOneToManySharesTheLoadAndFailsTogether) {
  MakeOneToMany(4);
  Run(model::kThroughput);
  context.TestConfigs[0].Duration = 3;
  Allocate(model::kThroughput, 4);
  for (int i = 0; i < 4; ++i) {
    PairAt(i).cur_rate_StoD = 100;
    PairAt(i).upper_rate_StoD = 100;
    PairAt(i).lower_rate_StoD = 10;
    PairAt(i).expect_result_StoD = 1000;
    PairAt(i).D_cur_rxxtag_pkts = 2999;
  }
  SetCounts(0, 11996, 0);  // 2999 per receiver
  engine.TestProc_CheckResult_Throughput(true, true, 100, 100, 10, 1, 0);
  engine.TestProc_ShowResult_Throughput();
  engine.TestProc_Summary_Throughput(1, 64, 0);
  const auto& store = engine.Results();
  EXPECT_EQ(store.dataThroughputPassedLoad[0], (std::vector<double>(4, 25.0)));
  EXPECT_EQ(store.dataThroughput[0], (std::vector<double>(4, 999.0)));
  EXPECT_DOUBLE_EQ(store.dataThroughputPassedMbps[0][0], 250.0);  // a quarter of 1G
  EXPECT_DOUBLE_EQ(store.dataThroughputTotalMbps[0], 1000.0);
  EXPECT_EQ(ui.GridCellText(EngineGrid::kThroughput, 1, 10 + 4 + 1), "25.00%");
  const results::ThroughputResultRow& row = store.throughputRows[0];
  EXPECT_EQ(row.avgl, 25.0);
  // The expected rate is summed over the pairs, 4 x 1000. The sent count is that of the single
  // source and is not multiplied.
  EXPECT_EQ(row.expfps, 4000.0);
  EXPECT_EQ(row.txpkt, 11996u);
  EXPECT_EQ(row.flpkts, 0u);
  EXPECT_TRUE(log.Contains("avgl: 25.00\n"));

  // One receiver short: every pair fails and steps down together.
  Run(model::kThroughput);
  // Pair 2 alone falls short of its 2999 frames, yet all four must fail: they share one sender and
  // so cannot search at different loads. The next load is the middle of the bracket, (90 + 10) / 2
  // = 50.
  PairAt(2).D_cur_rxxtag_pkts = 2000;
  for (int i = 0; i < 4; ++i) {
    PairAt(i).cur_rate_StoD = 90;
    PairAt(i).lower_rate_StoD = 10;
  }
  engine.TestProc_CheckResult_Throughput(false, false, 100, 100, 10, 1, 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(PairAt(i).fail_StoD, 1) << i;
    EXPECT_EQ(PairAt(i).cur_rate_StoD, 50) << i;
    EXPECT_EQ(PairAt(i).cur_rate_DtoS, 50) << i;  // one way: the reverse follows
  }
}

// Each receiver's share is 4000 / 4 = 1000, and the pairs get 1000, 999, 998 and 997 of it. That
// makes losses of 0, 0.1, 0.2 and 0.3 with an average of 0.15. Taken against the full 4000 every
// pair would show at least 75%.
TEST_F(EvaluationTest, PacketLossAgainstEachReceiversShare) {
  MakeOneToMany(4);
  Run(model::kPacketLoss);
  Allocate(model::kPacketLoss, 4);
  SetCounts(0, 4000, 0);
  for (int i = 0; i < 4; ++i) PairAt(i).D_cur_rxxtag_pkts = 1000 - static_cast<std::uint64_t>(i);
  engine.TestProc_CheckResult_Packetloss();
  engine.TestProc_Summary_Packetloss(1, 64, 50);
  const auto& store = engine.Results();
  EXPECT_EQ(store.dataPacketLossRate[0], (std::vector<double>{0, 0.1, 0.2, 0.3}));
  EXPECT_EQ(PairAt(3).loss_rate_StoD, 0.3);
  // Block row 10 plus pair index 2.
  EXPECT_EQ(ui.GridCellText(EngineGrid::kPacketLoss, 1, 12), "0.20000%");
  EXPECT_DOUBLE_EQ(store.packetLossRows[0].plavg, 0.15);
  EXPECT_EQ(store.packetLossRows[0].rate, 50.0f);
}

// One bidirectional pair: a direction without samples shows "n/a" and stays out of the totals
// and the summary row; with none at all they read "n/a" too.
TEST_F(EvaluationTest, LatencyTotalsLeaveOutDirectionsWithoutSamples) {
  struct Case {
    const char* name;
    std::vector<double> forward, reverse;  // samples, before the port correction
    const char* forwardCell;               // cut-through cells of the two entries and the total
    const char* reverseCell;
    const char* totalCell;
    const char* summaryMin;                // ResultRowText of ctmin
  };
  // The duration of 3 keeps three samples per direction, so the 12.0 is dropped and the forward
  // cell reads 11.00/10.00/10.50, in the order maximum, minimum, average. With both directions
  // full the total averages the two averages, (10.5 + 22) / 2 = 16.25.
  const Case cases[] = {
      {"one direction empty", {10.0, 10.5, 11.0, 12.0}, {}, "11.00/10.00/10.50", "n/a", "11.00/10.00/10.50", "10.00"},
      {"the other direction empty", {}, {20, 22, 24}, "n/a", "24.00/20.00/22.00", "24.00/20.00/22.00", "20.00"},
      {"both full", {10.0, 10.5, 11.0}, {20, 22, 24}, "11.00/10.00/10.50", "24.00/20.00/22.00",
       "24.00/10.00/16.25", "10.00"},
      {"both empty", {}, {}, "n/a", "n/a", "n/a", "n/a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data.Port_Info.clear();
    data.Ports_Relation.clear();
    MakeOneToOne(1);
    SetBidirectional(true);
    Run(model::kLatency);
    context.TestConfigs[model::kLatency].Duration = 3;
    // Two flows for one pair, since each direction has an entry of its own.
    Allocate(model::kLatency, 2);
    // The evaluation takes the receiving port's offset off each sample, so it is added here first
    // to make the expected figures come out. Port 1 receives the forward direction and port 0 the
    // reverse one; a negative offset counts as 0.
    const double destinationOffset = std::max(data.GetPortLatencyOffset(1), 0.0);
    const double sourceOffset = std::max(data.GetPortLatencyOffset(0), 0.0);
    for (double sample : c.forward) PairAt(0).D_latency.AddTail(sample + destinationOffset);
    for (double sample : c.reverse) PairAt(0).S_latencyy.AddTail(sample + sourceOffset);
    engine.TestProc_CheckResult_Latency();
    engine.TestProc_Summary_Latency(1, 64, 100);
    // Rows from B = 10, N = 2: cut-through 10, 11 and total 12; store-and-forward 14, 15, 16;
    // jitter 18, 19, 20.
    EXPECT_EQ(ui.GridCellText(EngineGrid::kLatency, 1, 10), c.forwardCell);
    EXPECT_EQ(ui.GridCellText(EngineGrid::kLatency, 1, 11), c.reverseCell);
    EXPECT_EQ(ui.GridCellText(EngineGrid::kLatency, 1, 12), c.totalCell);
    const bool none = c.forward.empty() && c.reverse.empty();
    // The total rows read "n/a" only when neither direction has samples, while the entry rows
    // checked next depend on their own direction alone.
    for (const int row : {16, 20}) EXPECT_EQ(ui.GridCellText(EngineGrid::kLatency, 1, row) == "n/a", none) << row;
    EXPECT_EQ(ui.GridCellText(EngineGrid::kLatency, 1, 14) == "n/a", c.forward.empty());
    EXPECT_EQ(ui.GridCellText(EngineGrid::kLatency, 1, 19) == "n/a", c.reverse.empty());
    const std::size_t sampled = (c.forward.empty() ? 0u : 1u) + (c.reverse.empty() ? 0u : 1u);
    // A direction without samples adds no entry to the list; a 0 in its place would pull the
    // summary figures down.
    EXPECT_EQ(engine.CtMaxList.Count(), static_cast<int>(sampled));
    results::LatencyResultRow row = engine.Results().latencyRows[0];
    EXPECT_EQ(row.noSamples, none);
    EXPECT_EQ(results::ResultRowText(row, 5), c.summaryMin);
    EXPECT_EQ(results::ResultRowText(row, 12) == "n/a", none);
    EXPECT_EQ(results::ResultRowText(row, 3), "100.00");  // the load is not a latency figure
  }
}

// The source's 3000 frames are 1000 per receiver, and one frame short at pair 1 fails all three
// pairs, because they share the one burst. The next burst is the middle of 1 and 1000, cut to 500.
TEST_F(EvaluationTest, BackToBackSharedBurstInOneToMany) {
  MakeOneToMany(3);
  Run(model::kBackToBack);
  Allocate(model::kBackToBack, 3);
  SetCounts(0, 3000, 0);
  for (int i = 0; i < 3; ++i) {
    PairAt(i).cur_burst_StoD = PairAt(i).upper_burst_StoD = 1000;
    PairAt(i).lower_burst_StoD = 1;
    PairAt(i).D_cur_rxxtag_pkts = i == 1 ? 999 : 1000;
  }
  engine.TestProc_CheckResult_Backtoback();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(PairAt(i).fail_StoD, 1) << i;
    EXPECT_EQ(PairAt(i).cur_burst_StoD, 500u) << i;
    EXPECT_EQ(PairAt(i).continue_StoD, 1) << i;
  }
  // 500 passes everywhere.
  for (int i = 0; i < 3; ++i) PairAt(i).D_cur_rxxtag_pkts = 500;
  // Three bursts of 500. The lower end now rises to 500 while the failed 1000 stays the upper end,
  // so the next try is 750. The result keeps the 500 that passed, not the burst to be tried next.
  SetCounts(0, 1500, 0);
  engine.TestProc_CheckResult_Backtoback();
  engine.TestProc_ShowResult_Backtoback();
  engine.TestProc_Summary_Backtoback(1, 64, 100);
  EXPECT_EQ(PairAt(2).passed_burst_StoD, 500u);
  EXPECT_EQ(PairAt(2).cur_burst_StoD, 750u);
  const auto& store = engine.Results();
  EXPECT_EQ(store.dataBacktobackPassedBurst[0], (std::vector<double>{500, 500, 500}));
  EXPECT_EQ(store.backtobackRows[0].bbavg, 500);
  EXPECT_EQ(store.backtobackRows[0].txpkt, 1500u);
  EXPECT_EQ(ui.GridCellText(EngineGrid::kBackToBack, 1, 11), "500");
}

}  // namespace
}  // namespace qo::engine::testing
