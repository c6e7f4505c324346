// The configuration page's timers during a run: the trial seconds, the demo latency term and
// the learning frames sent again.
#include <gtest/gtest.h>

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
