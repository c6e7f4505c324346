/*
 * Sleeps in short slices up to a fixed deadline, pumping and then checking the flag before each
 * slice.
 */
#include "engine/waiter.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/timing.h"

namespace qo::engine {

WaitEnd RunWaiter::Wait(const platform::TimingConstant& step, double count) {
  using Clock = std::chrono::steady_clock;
  const double ms = std::max(0.0, step.designMs * count * platform::TimeScale());
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
  const auto poll = std::chrono::milliseconds(Timing::kRunWaitPoll.Ms());
  for (;;) {
    if (pump_) pump_();
    // Tested before the deadline, so even a zero-length wait reports kStopped once the flag is
    // clear.
    if (running_.load() == 0) return WaitEnd::kStopped;
    const auto now = Clock::now();
    if (now >= end) return WaitEnd::kElapsed;
    // With less than one poll left, only the remainder is slept.
    std::this_thread::sleep_for(std::min<Clock::duration>(end - now, poll));
  }
}

}  // namespace qo::engine
