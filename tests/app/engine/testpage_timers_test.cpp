// The configuration page's timers during a run: the trial seconds, the demo latency term and
// the learning frames sent again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/arithmetic.h"
#include "engine/timing.h"
#include "engine_fixture.h"

namespace qo::engine::testing {
namespace {

class TestPageTimers : public EngineTest {};

TEST_F(TestPageTimers, ADurationOfThreeShowsThreeSecondsAndTheFourthTickStops) {
  MakeOneToOne(1);
  context.TestConfigs[model::kThroughput].Duration = 3;
  Run(model::kThroughput);
  timers.StartTimer(kTrialTimer, Timing::kTrialTimer);
  for (int tick = 0; tick < 3; ++tick) timers.Tick(kTrialTimer);
  EXPECT_TRUE(timers.IsRunning(kTrialTimer));
  timers.Tick(kTrialTimer);
  EXPECT_FALSE(timers.IsRunning(kTrialTimer));
  EXPECT_EQ(ui.Statuses(), (std::vector<std::string>{"Perform testing ...1 sec", "Perform testing ...2 sec",
                                                     "Perform testing ...3 sec"}));
}

// Timer 1 of a latency trial refreshes the live figures of a Fully Meshed test of up to 12
// ports: per entry e the last sample less the port's correction (cut-through, row B + e),
// that less the frame time (B + N + 2 + e) and the last step between samples
// (B + 2N + 4 + e). From 13 ports the latency grid is left alone.
TEST_F(TestPageTimers, LiveLatencyFiguresOfAFullyMeshedTestUpToTwelvePorts) {
  struct Case {
    int ports;
    bool shown;
  };
  onLiveRates = [this] { engine.ShowLiveRates(); };
  // The larger mesh first: its rows would otherwise hold the smaller one's figures.
  for (const Case c : {Case{13, false}, Case{12, true}}) {
    SCOPED_TRACE(c.ports);
    data.Port_Info.clear();
    data.Ports_Relation.clear();
    MakeFullyMeshed(c.ports);
    context.TestConfigs[model::kLatency].Duration = 5;
    Run(model::kLatency);
    engine.ResultBlockRow = 10;
    engine.ResultColumn = 2;
    engine.ElapsedSeconds = 0;
    const int N = c.ports * (c.ports - 1);
    ASSERT_EQ(static_cast<int>(data.Ports_Relation.size()), N);
    for (const int e : {0, N - 1}) {
      PairAt(e).frame_time = 0.672;
      for (const double sample : {9.0, 10.25 + e / 100.0}) PairAt(e).D_latency.AddTail(sample);
    }
    const int before = liveRates;
    timers.StartTimer(kTrialTimer, Timing::kTrialTimer);
    timers.Tick(kTrialTimer);
    EXPECT_EQ(liveRates - before, c.shown ? 1 : 0);
    for (const int e : {0, N - 1}) {
      const int destination = PairAt(e).Infoid[model::kInfoidDestination];
      const double correction = std::max(data.GetPortLatencyOffset(static_cast<std::uint8_t>(destination)), 0.0);
      const double last = 10.25 + e / 100.0;
      const double cutThrough = last - correction;
      const auto cell = [&](int row) { return ui.GridCellText(EngineGrid::kLatency, 2, row); };
      EXPECT_EQ(cell(10 + e), c.shown ? view::FormatText("%0.02lf", cutThrough) : "") << e;
      EXPECT_EQ(cell(10 + N + 2 + e), c.shown ? view::FormatText("%0.02lf", cutThrough - 0.672) : "") << e;
      EXPECT_EQ(cell(10 + 2 * N + 4 + e), c.shown ? view::FormatText("%0.02lf", last - 9.0) : "") << e;
    }
    // A pair without samples reads zeros.
    EXPECT_EQ(ui.GridCellText(EngineGrid::kLatency, 2, 11), c.shown ? "0.00" : "");
  }
}

// A demo trial of the mixed sizes draws its samples for the size its frame time is taken
// for (791 bytes, 799 over IPv6), so store-and-forward lies above 0 and below cut-through.
TEST_F(TestPageTimers, DemoShortLongLatencyTrialShowsStoreAndForwardBelowCutThrough) {
  MakeOneToOne(1);
  data.DemoMode = 1;
  context.TestConfigs[model::kLatency].Duration = 3;
  context.TestConfigs[model::kLatency].Trail_Number = 1;
  onDemoTable = [this](std::int16_t) {
    for (int port = 0; port < 2; ++port) PortAt(port).TX = 1000;
  };
  for (const std::uint8_t protocol : {model::kLayer3IPv4, model::kLayer3IPv6, model::kLayer2}) {
    SCOPED_TRACE(static_cast<int>(protocol));
    context.protocol = protocol;
    Run(model::kLatency);
    engine.Results().AllocResults(engine.ValuesOf(model::kLatency), 1);
    engine.ResultSlot = 0;
    engine.ResultColumn = 1;
    engine.ResultBlockRow = 10;
    // Timer 2 ticks once a second; it adds samples while the trial runs it.
    for (int second = 1; second <= 20; ++second) {
      clock.At(clock.NowMs() + 1000u * static_cast<unsigned>(second), [this] { timers.Tick(kDemoLatencyTimer); });
    }
    engine.LatencyTestCore(0, 100);
    const results::ResultStore& store = engine.Results();
    ASSERT_FALSE(store.latencyRows.empty());
    const results::LatencyResultRow& row = store.latencyRows[0];
    EXPECT_FALSE(row.noSamples);
    EXPECT_GT(row.sfmin, 0);
    EXPECT_LT(row.sfmax, row.ctmax);
    EXPECT_LT(row.sfmin, row.ctmin);
    EXPECT_NEAR(row.ctavg - row.sfavg, PairAt(0).frame_time, 1e-9);
    EXPECT_NEAR(PairAt(0).frame_time, protocol == model::kLayer3IPv6 ? 6.456 : 6.392, 1e-6);  // 1G
  }
}

TEST(TestPageTimerTerms, DemoLatencyTermFollowsTheFrameSize) {
  struct Case {
    int frameSize;
    double term;
  };
  for (const Case c : {Case{64, 0.0}, Case{60, -0.4}, Case{128, 5.2}, Case{1024, 77.2}, Case{1518, 117.6}}) {
    EXPECT_NEAR(DemoLatencyTerm(c.frameSize), c.term, 1e-9) << c.frameSize;
  }
}

// Timer 2's samples per pair and tick: one in D_latency and one in S_latencyy, from 8.0 to
// 9.0 in steps of 0.02 plus the frame-size term; drawn again alike within the same second.
TEST_F(TestPageTimers, DemoLatencySamplesFollowTheFrameSizeAndTheClockSecond) {
  MakeOneToMany(2);
  Run(model::kLatency);
  data.DemoMode = 1;
  struct Case {
    std::int16_t frameSize;
    double low, high;
  };
  for (const Case c : {Case{64, 8.0, 9.0}, Case{1518, 125.6, 126.6}}) {
    SCOPED_TRACE(c.frameSize);
    for (int pair = 0; pair < 2; ++pair) {
      PairAt(pair).D_latency.RemoveAll();
      PairAt(pair).S_latencyy.RemoveAll();
    }
    engine.LatencyFrameSize = c.frameSize;
    for (int tick = 0; tick < 3; ++tick) engine.OnTimer(kDemoLatencyTimer);
    for (int pair = 0; pair < 2; ++pair) {
      for (model::CDoubleList* list : {&PairAt(pair).D_latency, &PairAt(pair).S_latencyy}) {
        ASSERT_EQ(list->Count(), 3);
        for (int i = 0; i < 3; ++i) {
          const double v = *list->GetNode(i);
          EXPECT_GE(v, c.low - 1e-9);
          EXPECT_LE(v, c.high + 1e-9);
          const double steps = (v - c.low) / 0.02;
          EXPECT_NEAR(steps, std::round(steps), 1e-6) << v;
        }
        // The same second seeds the same draws.
        EXPECT_EQ(*list->GetNode(0), *list->GetNode(2));
      }
    }
  }
  // Another second draws other samples.
  auto firstSamples = [this] {
    std::vector<double> samples;
    for (int pair = 0; pair < 2; ++pair) {
      samples.push_back(*PairAt(pair).D_latency.GetNode(PairAt(pair).D_latency.Count() - 1));
      samples.push_back(*PairAt(pair).S_latencyy.GetNode(PairAt(pair).S_latencyy.Count() - 1));
    }
    return samples;
  };
  const std::vector<double> before = firstSamples();
  ++wallSeconds;
  engine.OnTimer(kDemoLatencyTimer);
  EXPECT_NE(firstSamples(), before);

  // Outside demo mode timer 2 adds nothing.
  data.DemoMode = 0;
  engine.OnTimer(kDemoLatencyTimer);
  EXPECT_EQ(PairAt(0).D_latency.Count(), 4);
  EXPECT_EQ(PairAt(0).S_latencyy.Count(), 4);
}

TEST_F(TestPageTimers, RelearningOverTwoPairsMakesFourCalls) {
  MakeOneToMany(2);
  Run();
  context.relearnEnabled = 1;
  engine.OnTimer(kRelearnTimer);
  EXPECT_EQ(hardware.Count(), 4u);
  data.TestRunning = 0;  // a tick after the run does nothing
  engine.OnTimer(kRelearnTimer);
  EXPECT_EQ(hardware.Count(), 4u);
}

}  // namespace
}  // namespace qo::engine::testing
