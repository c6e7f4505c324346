#pragma once
// A virtual clock for engine tests: waits advance it at once by their design values (not
// scaled), and actions scheduled on it run when it passes their time, as reports arriving
// from a device would. Timers tick only when a test says so.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/timer_host.h"
#include "engine/waiter.h"

namespace qo::engine::fakes {

class FakeClock {
 public:
  std::uint64_t NowMs() const { return now_; }
  // Runs `action` when the clock reaches `atMs` (at once when it is there already, on the
  // next advance).
  void At(std::uint64_t atMs, std::function<void()> action);
  // Moves to `targetMs`, running the actions due on the way in time order. Stops early at
  // an action after which `stop` answers true; returns whether it did.
  bool AdvanceTo(std::uint64_t targetMs, const std::function<bool()>& stop = {});

 private:
  std::uint64_t now_ = 0;
  std::uint64_t order_ = 0;
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::function<void()>> due_;
};

struct WaitRecord {
  std::string name;
  double designMs = 0;  // the whole wait asked for
  std::uint64_t startMs = 0;
  WaitEnd end = WaitEnd::kElapsed;
};

// Waits on the fake clock; a wait ends early when `running` reads 0.
class FakeWaiter final : public IWaiter {
 public:
  FakeWaiter(FakeClock& clock, const std::atomic<std::uint8_t>& running) : clock_(clock), running_(running) {}
  WaitEnd Wait(const platform::TimingConstant& step, double count = 1.0) override;

  std::vector<WaitRecord> waits;
  // The waits with this constant's name.
  std::size_t CountOf(const char* name) const;

 private:
  FakeClock& clock_;
  const std::atomic<std::uint8_t>& running_;
};

struct TimerEvent {
  bool start = true;
  int timer = 0;
  std::uint32_t periodMs = 0;  // design value
};

class FakeTimerHost final : public ITimerHost {
 public:
  void SetTickHandler(TickHandler handler) override { handler_ = std::move(handler); }
  void StartTimer(int timer, const platform::TimingConstant& period) override;
  void KillTimer(int timer) override;
  // One tick of a running timer; false when it does not run.
  bool Tick(int timer);
  bool IsRunning(int timer) const { return running_.count(timer) != 0; }

  std::vector<TimerEvent> events;

 private:
  TickHandler handler_;
  std::map<int, std::uint32_t> running_;
};

}  // namespace qo::engine::fakes
