/*
 * Checks how close to its deadline or to a cleared flag WaitWithPump returns, what it runs while
 * waiting, and how it behaves nested or on a worker thread. Timing tests pass one measurement to
 * BestOf and compare the best lateness with kSlackMs. Expectations inside a measurement apply to
 * every try, so a wait that returns early fails the test even if a later try is on time.
 */
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QTimer>
#include <atomic>
#include <algorithm>
#include <chrono>
#include <thread>

#include "qo/platform/task_queue.h"
#include "qo/shell/wait_with_pump.h"
#include "test_support.h"

namespace qo::shell {
namespace {

using Clock = std::chrono::steady_clock;

double ElapsedMs(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// A few ms of slack for a loaded machine (and the sanitizers).
constexpr double kSlackMs = 15.0;

// Lateness is one-sided noise on a busy machine: a measurement counts when one of a few tries
// is on time, while a wait that overshoots by design fails every try.
template <typename Measure>
double BestOf(Measure measure) {
  // The first try below kSlackMs ends the series; otherwise four are made and the smallest
  // lateness is returned.
  double best = measure();
  for (int attempt = 1; attempt < 4 && best >= kSlackMs; ++attempt) best = std::min(best, measure());
  return best;
}

class WaitWithPumpTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::EnsureApplication(); }
};

TEST_F(WaitWithPumpTest, EndsCloseToItsDeadline) {
  for (double ms : {0.0, 3.0, 25.0, 60.0}) {
    const double late = BestOf([ms] {
      const auto start = Clock::now();
      EXPECT_EQ(WaitWithPump(ms), WaitEnd::Elapsed);
      const double elapsed = ElapsedMs(start);
      EXPECT_GE(elapsed, ms);
      return elapsed - ms;
    });
    EXPECT_LT(late, kSlackMs) << "wait of " << ms << " ms";
  }
}

TEST_F(WaitWithPumpTest, EndsSoonAfterTheRunningFlagClears) {
  const double late = BestOf([] {
    std::atomic<bool> running{true};
    std::atomic<Clock::rep> clearedAt{0};
    std::jthread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      // Stamped before the flag is cleared, so the measured lateness never starts later than the
      // moment the wait could first see the flag.
      clearedAt = Clock::now().time_since_epoch().count();
      running = false;
    });
    EXPECT_EQ(WaitWithPump(5000, &running), WaitEnd::Stopped);
    // Taken before the join, so that ending the thread does not count as lateness.
    const auto returned = Clock::now();
    stopper.join();
    return std::chrono::duration<double, std::milli>(returned - Clock::time_point(Clock::duration(clearedAt.load())))
        .count();
  });
  EXPECT_LT(late, kSlackMs);
  // A flag that is already clear ends the wait after one look at the queue.
  std::atomic<bool> stopped{false};
  EXPECT_EQ(WaitWithPump(5000, &stopped), WaitEnd::Stopped);
}

TEST_F(WaitWithPumpTest, RunsQueuedEventsTimersAndPostedTasksMeanwhile) {
  QObject context;
  int queued = 0;
  int timer = 0;
  int task = 0;
  QMetaObject::invokeMethod(&context, [&queued] { ++queued; }, Qt::QueuedConnection);
  QTimer::singleShot(5, &context, [&timer] { ++timer; });
  // The queue is fetched on the test thread and used by the poster, so the task crosses threads.
  // The join puts it in the queue before the wait starts, which is why even a wait of 0 ms must
  // run it.
  auto queue = qo::platform::TaskQueue::ForCurrentThread();
  std::jthread poster([queue, &task] { queue->Post([&task] { ++task; }); });
  poster.join();
  WaitWithPump(0);
  EXPECT_EQ(queued, 1);
  EXPECT_EQ(task, 1);
  WaitWithPump(30);
  EXPECT_EQ(timer, 1);
}

TEST_F(WaitWithPumpTest, AHandlerThatWaitsAgainInsideAWaitReturnsInTurn) {
  const double late = BestOf([] {
    QObject context;
    // Stays at -1 if the handler never runs, which fails the check of innerMs below.
    double innerMs = -1;
    QTimer::singleShot(0, &context, [&innerMs] {
      const auto start = Clock::now();
      WaitWithPump(10);
      innerMs = ElapsedMs(start);
    });
    const auto start = Clock::now();
    WaitWithPump(30);
    EXPECT_GE(innerMs, 10.0);
    return ElapsedMs(start) - 30;
  });
  EXPECT_LT(late, kSlackMs);
}

TEST_F(WaitWithPumpTest, WorksOnAWorkerThreadWithoutQtEvents) {
  std::atomic<bool> done{false};
  std::jthread worker([&done] {
    int ran = 0;
    // Called inside the worker, so the task goes to the queue of the thread that waits next.
    qo::platform::TaskQueue::ForCurrentThread()->Post([&ran] { ++ran; });
    EXPECT_EQ(WaitWithPump(10), WaitEnd::Elapsed);
    EXPECT_EQ(ran, 1);
    done = true;
  });
  worker.join();
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace qo::shell
