/*
 * Exercises waiting on one event, on any of several and on all of them, with real threads and
 * short sleeps as signal sources. A default-constructed event is consumed by the wait that reports
 * it, and many expectations here rest on that. WaitForAny gives the index of the event that ended
 * it, or kWaitTimeout. With PumpOptions the same wait also runs tasks posted to the calling thread
 * and calls a hook.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "qo/platform/clock.h"
#include "qo/platform/event.h"
#include "qo/platform/task_queue.h"

namespace qo::platform {
namespace {

using Mode = Event::Mode;

TEST(Event, AutoResetIsConsumedByOneWaitManualResetStays) {
  Event autoEvent(Mode::AutoReset);
  Event manualEvent(Mode::ManualReset);
  autoEvent.Set();
  manualEvent.Set();
  EXPECT_TRUE(autoEvent.Wait(0));
  EXPECT_FALSE(autoEvent.Wait(0));
  EXPECT_TRUE(manualEvent.Wait(0));
  EXPECT_TRUE(manualEvent.Wait(0));
  manualEvent.Reset();
  EXPECT_FALSE(manualEvent.Wait(0));
  EXPECT_TRUE(Event(Mode::ManualReset, true).IsSet());
}

// b is set first, yet index 0 comes back first, so array position decides and not signalling
// order. Each wait consumes just the event it reports: a, then b, then nothing is left.
TEST(Event, LowestSetIndexWins) {
  Event a, b;
  b.Set();
  a.Set();
  Event* events[] = {&a, &b};
  EXPECT_EQ(WaitForAny(events, Deadline::After(0)), 0);
  EXPECT_EQ(WaitForAny(events, Deadline::After(0)), 1);
  EXPECT_EQ(WaitForAny(events, Deadline::After(0)), kWaitTimeout);
}

TEST(Event, WaitEndsOnLateSignal) {
  Event late;
  Event never;
  // Taken before the setter starts, so a slow main thread cannot shorten the measured wait.
  const auto start = MonotonicMs();
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    late.Set();
  });
  Event* events[] = {&never, &late};
  // The index alone shows the signal, not the deadline, ended the wait.
  EXPECT_EQ(WaitForAny(events, Deadline::After(60000)), 1);
  // The setter sleeps 30 ms; 25 leaves some slack for clock granularity.
  EXPECT_GE(MonotonicMs() - start, 25u);
  setter.join();
}

TEST(Event, WaitEndsOnDeadline) {
  Event never;
  Event* events[] = {&never};
  const auto start = MonotonicMs();
  EXPECT_EQ(WaitForAny(events, Deadline::After(40)), kWaitTimeout);
  const auto elapsed = MonotonicMs() - start;
  EXPECT_GE(elapsed, 40u);
  EXPECT_LT(elapsed, 10000u);
}

TEST(Event, WaitWithoutEventsOrNullEntriesIsSafe) {
  Event* events[] = {nullptr};
  // A null entry counts as an event that is never set, so the wait runs to its deadline.
  EXPECT_EQ(WaitForAny(events, Deadline::After(5)), kWaitTimeout);
  EXPECT_EQ(WaitForAny({}, Deadline::After(5)), kWaitTimeout);
}

TEST(Event, PostedTaskRunsOnlyInsidePumpOnTheOwningThread) {
  auto queue = TaskQueue::ForCurrentThread();
  const auto owner = std::this_thread::get_id();
  std::atomic<bool> ran{false};
  // Needs no atomic: the task writes it on the owning thread, inside the second wait, and the same
  // thread reads it afterwards.
  std::thread::id ranOn;
  Event done;
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    queue->Post([&] {
      ranOn = std::this_thread::get_id();
      ran = true;
      done.Set();
    });
  });
  Event* events[] = {&done};
  // Without pumping, the task never runs and the wait times out.
  EXPECT_EQ(WaitForAny(events, Deadline::After(100)), kWaitTimeout);
  EXPECT_FALSE(ran);
  // After the join the task is certainly queued, so the next wait tests pumping and not the
  // poster's timing.
  poster.join();
  PumpOptions pump;
  // One call does both halves: it runs the task on this thread, the task sets done, and the wait
  // then returns index 0.
  EXPECT_EQ(WaitForAny(events, Deadline::After(5000), &pump), 0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(ranOn, owner);
}

TEST(Event, HookRunsOnWakeUpsAndAtItsInterval) {
  Event never;
  Event* events[] = {&never};
  int hookCalls = 0;
  PumpOptions pump;
  pump.hook = [&] { ++hookCalls; };
  pump.hookIntervalMs = 5;
  EXPECT_EQ(WaitForAny(events, Deadline::After(200), &pump), kWaitTimeout);
  // 200 ms at a 5 ms interval allows about 40 calls; asking for 3 keeps a loaded machine from
  // failing the test.
  EXPECT_GE(hookCalls, 3);
}

TEST(Event, EventSignalledTwiceCountsOnceInWaitForAll) {
  Event a, b;
  Event* events[] = {&a, &b};
  a.Set();
  EXPECT_TRUE(a.IsSet());
  EXPECT_FALSE(WaitForAll(events, Deadline::After(20)));
  // Two signals on a must not stand in for the missing one on b.
  a.Set();
  a.Set();
  EXPECT_FALSE(WaitForAll(events, Deadline::After(20)));
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    a.Set();
    b.Set();
  });
  EXPECT_TRUE(WaitForAll(events, Deadline::After(5000)));
  setter.join();
}

TEST(Event, WaitForAllEndsOnAbort) {
  Event a, abort(Mode::ManualReset);
  Event* events[] = {&a};
  std::thread aborter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    abort.Set();
  });
  const auto start = MonotonicMs();
  // An abort returns false just as a timeout does, so the elapsed time below tells them apart.
  EXPECT_FALSE(WaitForAll(events, Deadline::After(60000), nullptr, &abort));
  EXPECT_LT(MonotonicMs() - start, 30000u);
  aborter.join();
}

TEST(Event, ManyWaitersOnManyEventsUnderContention) {
  constexpr int kEvents = 200;  // well beyond any fixed wait-set limit
  std::vector<std::unique_ptr<Event>> owned;
  std::vector<Event*> events;
  for (int i = 0; i < kEvents; ++i) {
    owned.push_back(std::make_unique<Event>());
    events.push_back(owned.back().get());
  }
  std::atomic<int> consumed{0};
  std::vector<std::thread> waiters;
  for (int w = 0; w < 4; ++w) {
    waiters.emplace_back([&] {
      while (consumed.load() < kEvents) {
        // Every event is set once and goes to one waiter, so the successes add up to exactly
        // kEvents. The short deadline lets a waiter that finds nothing left recheck the count and
        // finish.
        if (WaitForAny(events, Deadline::After(20)) >= 0) consumed.fetch_add(1);
      }
    });
  }
  for (Event* e : events) e->Set();
  for (auto& t : waiters) t.join();
  EXPECT_EQ(consumed.load(), kEvents);
}

}  // namespace
}  // namespace qo::platform
