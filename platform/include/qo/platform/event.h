#pragma once
// Auto- and manual-reset events and waits on several of them, with an optional
// pump so that the waiting thread keeps serving its posted tasks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "qo/platform/clock.h"

namespace qo::platform {

namespace detail {
struct Waiter;
}

class Event {
 public:
  enum class Mode { AutoReset, ManualReset };
  explicit Event(Mode mode = Mode::AutoReset, bool initiallySet = false);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  void Reset();
  // Looks without consuming.
  bool IsSet() const;
  // True when set; an auto-reset event is cleared by a successful call.
  bool TryConsume();
  // Waits for this event alone, without pumping.
  bool Wait(std::uint64_t timeoutMs);
  Mode GetMode() const { return mode_; }

 private:
  friend struct detail::Waiter;
  void AddWaiter(detail::Waiter* waiter);
  void RemoveWaiter(detail::Waiter* waiter);

  mutable std::mutex mutex_;
  const Mode mode_;
  bool set_;
  std::vector<detail::Waiter*> waiters_;
};

// What a wait does while it waits, besides watching its events.
struct PumpOptions {
  // Run the calling thread's posted tasks (PumpMessages) whenever some are pending.
  bool runTasks = true;
  // Called after every wake-up of the wait (and after the tasks ran).
  std::function<void()> hook;
  // When non-zero, the wait wakes at least this often so that the hook keeps running.
  std::uint32_t hookIntervalMs = 0;
};

inline constexpr int kWaitTimeout = -1;

// Waits until one of the events is set and returns its index (the lowest set index wins;
// an auto-reset event is consumed), or kWaitTimeout when the deadline passes first.
// With pump, posted tasks and the hook run on the calling thread during the wait.
int WaitForAny(std::span<Event* const> events, Deadline deadline, const PumpOptions* pump = nullptr);

// Waits until every event has been seen set once (an event set twice counts once) and returns
// true, or false when the deadline passes or abort (when given) is set first.
bool WaitForAll(std::span<Event* const> events, Deadline deadline, const PumpOptions* pump = nullptr,
                Event* abort = nullptr);

// Sleeps until the deadline, serving tasks and the hook like the waits above.
void SleepPumping(Deadline deadline, const PumpOptions& pump);

}  // namespace qo::platform
