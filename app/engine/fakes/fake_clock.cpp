/*
 * Drives virtual time by hand. Scheduled actions sit in a map ordered by time and then by order of
 * scheduling, and advancing the clock takes them out and runs them one at a time. The waiter turns
 * a wait into such an advance, so the actions run inside Wait on the caller's thread, while the
 * timer host calls its handler only from Tick.
 */
#include "engine/fakes/fake_clock.h"

namespace qo::engine::fakes {

void FakeClock::At(std::uint64_t atMs, std::function<void()> action) { due_.emplace(std::pair{atMs, order_++}, std::move(action)); }

bool FakeClock::AdvanceTo(std::uint64_t targetMs, const std::function<bool()>& stop) {
  while (!due_.empty() && due_.begin()->first.first <= targetMs) {
    const std::uint64_t at = due_.begin()->first.first;
    // The action is moved out and its entry erased before it runs, so it may schedule further
    // actions, and one that falls due by the target still runs in this advance.
    std::function<void()> action = std::move(due_.begin()->second);
    due_.erase(due_.begin());
    // An action whose time has already passed runs without turning the clock back.
    if (at > now_) now_ = at;
    action();
    if (stop && stop()) return true;
  }
  if (targetMs > now_) now_ = targetMs;
  return false;
}

WaitEnd FakeWaiter::Wait(const platform::TimingConstant& step, double count) {
  WaitRecord record{step.name, step.designMs * count, clock_.NowMs(), WaitEnd::kElapsed};
  const auto stopped = [this] { return running_.load() == 0; };
  if (stopped() || clock_.AdvanceTo(record.startMs + static_cast<std::uint64_t>(record.designMs), stopped)) {
    record.end = WaitEnd::kStopped;
  }
  waits.push_back(record);
  return record.end;
}

std::size_t FakeWaiter::CountOf(const char* name) const {
  std::size_t n = 0;
  for (const WaitRecord& w : waits) n += w.name == name ? 1 : 0;
  return n;
}

void FakeTimerHost::StartTimer(int timer, const platform::TimingConstant& period) {
  running_[timer] = period.designMs;
  events.push_back({true, timer, period.designMs});
}

void FakeTimerHost::KillTimer(int timer) {
  running_.erase(timer);
  events.push_back({false, timer, 0});
}

bool FakeTimerHost::Tick(int timer) {
  if (!IsRunning(timer)) return false;
  if (handler_) handler_(timer);
  return true;
}

}  // namespace qo::engine::fakes
