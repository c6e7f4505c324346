/*
 * Waits for a given time while it keeps handling Qt events and the platform's task queue, so the
 * program stays responsive. Handlers run inside the wait and may re-enter the caller.
 */
#include "qo/shell/wait_with_pump.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "qo/platform/task_queue.h"
#include "qo/shell/timing.h"

namespace qo::shell {
namespace {

void PumpOnce() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents(QEventLoop::AllEvents);
  qo::platform::PumpMessages();
}

}  // namespace

WaitEnd WaitWithPump(double ms, const std::atomic<bool>* running) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  // Zero or a negative time still pumps once before the wait ends.
  const auto length = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double, std::milli>(ms > 0.0 ? ms : 0.0));
  const auto end = start + length;
  const auto spinBelow = std::chrono::milliseconds(Timing::kPumpSpinThreshold.Ms());
  const auto sleepStep = std::chrono::milliseconds(Timing::kPumpSleep.Ms());
  for (;;) {
    PumpOnce();
    // Tested before the clock, so a stop request wins when the time is up as well.
    if (running != nullptr && !running->load(std::memory_order_acquire)) return WaitEnd::Stopped;
    const auto now = Clock::now();
    if (now >= end) return WaitEnd::Elapsed;
    const auto remaining = end - now;
    // Sleeps while plenty of time is left and only yields near the end, so as not to overshoot it.
    if (remaining > spinBelow) std::this_thread::sleep_for(sleepStep);
    else std::this_thread::yield();
  }
}

}  // namespace qo::shell
