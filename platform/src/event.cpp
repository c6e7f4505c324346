/*
 * Implements events and the waits on them through one shared loop. A wait registers a waiter on
 * its own stack with its events and, when it pumps, with the thread's pending-tasks event. It then
 * checks, serves tasks, spins briefly once and blocks until an event or a time wakes it. Setting
 * an event only wakes the waiters; each one looks again and consumes for itself, so of several
 * threads waiting on an auto-reset event one gets it and the others go back to waiting.
 */
#include "qo/platform/event.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "qo/platform/task_queue.h"

namespace qo::platform {

namespace detail {

// One blocked wait. Registered with every event it watches; an event that is set wakes it,
// and the wait then looks at its events again.
struct Waiter {
  std::mutex mutex;
  std::condition_variable cv;
  bool woken = false;

  void Wake() {
    std::lock_guard lock(mutex);
    woken = true;
    cv.notify_one();
  }
  static void Attach(Event* e, Waiter* w) { e->AddWaiter(w); }
  static void Detach(Event* e, Waiter* w) { e->RemoveWaiter(w); }
};

}  // namespace detail

namespace {

// Ties the registrations to a scope, so every way out of a wait removes them. Null entries are
// skipped, and an event listed twice is attached and detached twice.
class Registration {
 public:
  Registration(std::span<Event* const> events, Event* extra, detail::Waiter* waiter)
      : waiter_(waiter) {
    for (Event* e : events) {
      if (e != nullptr) watched_.push_back(e);
    }
    if (extra != nullptr) watched_.push_back(extra);
    for (Event* e : watched_) Attach(e);
  }
  ~Registration() {
    for (Event* e : watched_) Detach(e);
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

 private:
  void Attach(Event* e);
  void Detach(Event* e);
  std::vector<Event*> watched_;
  detail::Waiter* waiter_;
};

}  // namespace

Event::Event(Mode mode, bool initiallySet) : mode_(mode), set_(initiallySet) {}

Event::~Event() = default;

void Event::Set() {
  std::lock_guard lock(mutex_);
  set_ = true;
  // Wakes under the event's mutex: RemoveWaiter needs the same mutex, so a waiter can't leave its
  // stack in the middle of a Wake. The lock order is event first, then waiter.
  for (detail::Waiter* w : waiters_) w->Wake();
}

void Event::Reset() {
  std::lock_guard lock(mutex_);
  set_ = false;
}

bool Event::IsSet() const {
  std::lock_guard lock(mutex_);
  return set_;
}

bool Event::TryConsume() {
  std::lock_guard lock(mutex_);
  if (!set_) return false;
  if (mode_ == Mode::AutoReset) set_ = false;
  return true;
}

bool Event::Wait(std::uint64_t timeoutMs) {
  Event* self = this;
  // A time-out of 0 still looks at the event once, because the loop checks before it tests the
  // deadline.
  return WaitForAny(std::span<Event* const>(&self, 1), Deadline::After(timeoutMs)) == 0;
}

void Event::AddWaiter(detail::Waiter* waiter) {
  std::lock_guard lock(mutex_);
  waiters_.push_back(waiter);
}

void Event::RemoveWaiter(detail::Waiter* waiter) {
  std::lock_guard lock(mutex_);
  auto it = std::find(waiters_.begin(), waiters_.end(), waiter);
  if (it != waiters_.end()) waiters_.erase(it);
}

namespace {

void Registration::Attach(Event* e) { detail::Waiter::Attach(e, waiter_); }
void Registration::Detach(Event* e) { detail::Waiter::Detach(e, waiter_); }

// The event that wakes a pumping wait for posted tasks, or null.
Event* PendingTasksEvent(const PumpOptions* pump, std::shared_ptr<TaskQueue>& queue) {
  if (pump == nullptr || !pump->runTasks) return nullptr;
  // The caller holds the shared pointer for the whole wait, since the returned event lives inside
  // the queue.
  queue = TaskQueue::ForCurrentThread();
  return &queue->PendingEvent();
}

void ServePump(const PumpOptions* pump) {
  if (pump == nullptr) return;
  if (pump->runTasks) PumpMessages();
  if (pump->hook) pump->hook();
}

// Blocks until the waiter is woken or `until` passes.
void Block(detail::Waiter& waiter, Deadline until) {
  std::unique_lock lock(waiter.mutex);
  if (until.IsNever()) {
    // The predicate makes a wake-up that came before this call return at once, and ignores
    // spurious ones.
    waiter.cv.wait(lock, [&] { return waiter.woken; });
  } else {
    waiter.cv.wait_until(lock, until.TimePoint(), [&] { return waiter.woken; });
  }
}

Deadline NextWake(Deadline deadline, const PumpOptions* pump) {
  // Without a hook or an interval there is nothing to wake for early. With 500 ms left and an
  // interval of 100, the wait wakes after 100.
  if (pump == nullptr || !pump->hook || pump->hookIntervalMs == 0) return deadline;
  Deadline tick = Deadline::After(pump->hookIntervalMs);
  return tick.AtMs() < deadline.AtMs() ? tick : deadline;
}

// An acknowledgement on loopback comes within tens of microseconds: looking again for this
// long before sleeping saves the waiting thread a wake-up through the scheduler. Only where
// cores are to spare, so that the spinning thread never keeps the answering ones waiting.
constexpr std::chrono::microseconds kSpinBeforeBlock{200};
constexpr unsigned kMinCoresToSpin = 4;

std::chrono::microseconds SpinBeforeBlock() {
  // Worked out once per process. hardware_concurrency may return 0 when the count is unknown,
  // which turns spinning off.
  static const std::chrono::microseconds spin =
      std::thread::hardware_concurrency() >= kMinCoresToSpin ? kSpinBeforeBlock : std::chrono::microseconds{0};
  return spin;
}

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// The shared loop of the waits: `check` looks at the events (true ends the wait).
template <typename Check>
bool WaitLoop(std::span<Event* const> events, Deadline deadline, const PumpOptions* pump, Check check) {
  std::shared_ptr<TaskQueue> queue;
  Event* tasks = PendingTasksEvent(pump, queue);
  detail::Waiter waiter;
  // Declared after the waiter, so it is destroyed first and no event still points at the waiter
  // when that goes.
  Registration registration(events, tasks, &waiter);
  bool spun = false;
  for (;;) {
    {
      std::lock_guard lock(waiter.mutex);
      // Cleared before the check: an event set after this point leaves woken true and Block
      // returns at once. Clearing it after the check could lose that wake-up. The lock is released
      // before check takes an event's mutex, which keeps the lock order.
      waiter.woken = false;
    }
    // Comes before the deadline test, so an event that is already set wins over a deadline that
    // has passed.
    if (check()) return true;
    if (deadline.Passed()) return false;
    if (tasks != nullptr && tasks->IsSet()) {
      ServePump(pump);
      // A task may have set an event or used up the time, so both are looked at again before
      // blocking.
      continue;
    }
    // Spins at most once per wait, and not for a plain sleep, which has no events.
    if (!spun && !events.empty() && SpinBeforeBlock().count() > 0) {
      spun = true;
      const auto until = std::chrono::steady_clock::now() + SpinBeforeBlock();
      bool tasksArrived = false;
      while (std::chrono::steady_clock::now() < until) {
        if (check()) return true;
        if (tasks != nullptr && tasks->IsSet()) {
          tasksArrived = true;
          break;
        }
        CpuRelax();
      }
      if (tasksArrived) continue;
    }
    const Deadline wake = NextWake(deadline, pump);
    Block(waiter, wake);
    // With tasks pending the hook is left to ServePump on the next pass, so that it runs after
    // them and not twice.
    if (pump != nullptr && pump->hook && !(tasks != nullptr && tasks->IsSet())) pump->hook();
  }
}

}  // namespace

int WaitForAny(std::span<Event* const> events, Deadline deadline, const PumpOptions* pump) {
  int signalled = kWaitTimeout;
  WaitLoop(events, deadline, pump, [&] {
    for (std::size_t i = 0; i < events.size(); ++i) {
      // Stops at the first event it consumes, so later ones stay set. Null entries are skipped but
      // keep their index.
      if (events[i] != nullptr && events[i]->TryConsume()) {
        signalled = static_cast<int>(i);
        return true;
      }
    }
    return false;
  });
  return signalled;
}

bool WaitForAll(std::span<Event* const> events, Deadline deadline, const PumpOptions* pump, Event* abort) {
  std::vector<Event*> watched(events.begin(), events.end());
  if (abort != nullptr) watched.push_back(abort);
  std::vector<bool> seen(events.size(), false);
  std::size_t remaining = events.size();
  bool aborted = false;
  const bool done = WaitLoop(watched, deadline, pump, [&] {
    // Looked at first and without consuming, so abort wins over completed events and stays set for
    // others.
    if (abort != nullptr && abort->IsSet()) {
      aborted = true;
      return true;
    }
    for (std::size_t i = 0; i < events.size() && remaining > 0; ++i) {
      // Auto-reset events are consumed as they are seen and are not set again if the wait then
      // fails. With no events, remaining starts at 0 and the wait succeeds at once unless aborted.
      if (!seen[i] && events[i] != nullptr && events[i]->TryConsume()) {
        seen[i] = true;
        --remaining;
      }
    }
    return remaining == 0;
  });
  return done && !aborted;
}

void SleepPumping(Deadline deadline, const PumpOptions& pump) {
  // The check never succeeds, so only the deadline ends this.
  WaitLoop({}, deadline, &pump, [] { return false; });
}

}  // namespace qo::platform
