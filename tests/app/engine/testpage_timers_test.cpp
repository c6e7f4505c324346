// The configuration page's timers during a run: the trial seconds, the demo latency term and
// the learning frames sent again.
#include <gtest/gtest.h>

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
