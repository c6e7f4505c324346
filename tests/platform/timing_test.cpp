/*
 * Checks how a process-wide time scale shortens named waits and how deadlines count down. The
 * scale comes from the environment or from SetTimeScale.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "qo/platform/clock.h"
#include "qo/platform/event.h"
#include "qo/platform/timing.h"

namespace qo::platform {
namespace {

constexpr TimingConstant kOneSecond{"OneSecond", 1000};

TEST(Timing, ScaleFromEnvironmentShortensWaits) {
  const char* env = std::getenv("QO_TIME_SCALE");
  // Skipped unless the test process was started with this exact text.
  if (env == nullptr || std::string(env) != "0.01") GTEST_SKIP() << "runs with QO_TIME_SCALE=0.01";
  EXPECT_DOUBLE_EQ(TimeScale(), 0.01);
  EXPECT_EQ(kOneSecond.Ms(), 10u);
  Event never;
  const auto start = MonotonicMs();
  EXPECT_FALSE(never.Wait(kOneSecond.Ms()));
  const auto elapsed = MonotonicMs() - start;
  EXPECT_GE(elapsed, 10u);
  EXPECT_LT(elapsed, 900u);  // unscaled it would be 1000
}

TEST(Timing, ScaledValuesRoundAndNeverVanish) {
  const double saved = TimeScale();
  SetTimeScale(0.01);
  EXPECT_EQ(ScaledMs(0), 0u);
  EXPECT_EQ(ScaledMs(1), 1u);
  // 50 * 0.01 is 0.5 and rounds up to 1, and 250 gives 2.5, so 3. A wait of 1 would round to 0 but
  // is held at 1, while 0 stays 0.
  EXPECT_EQ(ScaledMs(50), 1u);
  EXPECT_EQ(ScaledMs(250), 3u);
  EXPECT_EQ(ScaledMs(4000), 40u);
  SetTimeScale(-1);  // ignored
  EXPECT_DOUBLE_EQ(TimeScale(), 0.01);
  SetTimeScale(1.0);
  EXPECT_EQ(kOneSecond.Ms(), 1000u);
  // Other tests in this process read the same scale.
  SetTimeScale(saved);
}

TEST(Clock, DeadlinesAreMonotonic) {
  EXPECT_TRUE(Deadline::Never().IsNever());
  EXPECT_FALSE(Deadline::Never().Passed());
  EXPECT_TRUE(Deadline::After(0).Passed());
  const Deadline d = Deadline::After(1000);
  EXPECT_FALSE(d.Passed());
  EXPECT_LE(d.RemainingMs(), 1000u);
  EXPECT_GT(d.RemainingMs(), 500u);
}

}  // namespace
}  // namespace qo::platform
