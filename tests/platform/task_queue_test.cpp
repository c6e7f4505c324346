/*
 * Checks that posted tasks run in order on the thread that pumps, that a poll loop can watch the
 * queue through its descriptor, and that each thread gets a queue of its own. Posting may come
 * from several threads at once, while running stays with one.
 */
#include <gtest/gtest.h>
#include <poll.h>

#include <thread>
#include <vector>

#include "qo/platform/task_queue.h"

namespace qo::platform {
namespace {

// The zero timeout makes poll report the present state without blocking.
bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

TEST(TaskQueue, DescriptorIsReadableWhileTasksArePending) {
  TaskQueue queue;
  ASSERT_GE(queue.NotifyFd(), 0);
  EXPECT_FALSE(Readable(queue.NotifyFd()));
  queue.Post([] {});
  queue.Post([] {});
  EXPECT_TRUE(Readable(queue.NotifyFd()));
  EXPECT_TRUE(queue.PendingEvent().IsSet());
  EXPECT_EQ(queue.RunPending(), 2u);
  EXPECT_FALSE(Readable(queue.NotifyFd()));
  EXPECT_FALSE(queue.PendingEvent().IsSet());
}

TEST(TaskQueue, KeepsPostingOrderAcrossNestedPumps) {
  auto queue = TaskQueue::ForCurrentThread();
  std::vector<int> order;
  queue->Post([&] {
    order.push_back(1);
    // 2 and 3 are already queued when 4 is posted, so the nested pump runs 2, 3, 4 before task 1
    // returns.
    queue->Post([&] { order.push_back(4); });
    PumpMessages();  // a nested pump continues with the queued tasks in order
  });
  queue->Post([&] { order.push_back(2); });
  queue->Post([&] { order.push_back(3); });
  PumpMessages();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(TaskQueue, EachThreadHasItsOwnQueue) {
  auto mine = TaskQueue::ForCurrentThread();
  std::shared_ptr<TaskQueue> theirs;
  std::thread([&] { theirs = TaskQueue::ForCurrentThread(); }).join();
  EXPECT_NE(mine.get(), theirs.get());
  EXPECT_TRUE(mine->IsOwnerThread());
  EXPECT_FALSE(theirs->IsOwnerThread());
}

TEST(TaskQueue, ConcurrentPostersLoseNothing) {
  TaskQueue queue;
  // A plain int is enough, because the posters only queue the increments and this thread runs
  // them.
  int ran = 0;
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t) {
    posters.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) queue.Post([&] { ++ran; });
    });
  }
  std::size_t total = 0;
  while (total < 4000) total += queue.RunPending();
  for (auto& t : posters) t.join();
  // Must add nothing: 4 posters times 1000 tasks were already counted, so a task run twice would
  // show here.
  total += queue.RunPending();
  EXPECT_EQ(total, 4000u);
  EXPECT_EQ(ran, 4000);
}

}  // namespace
}  // namespace qo::platform
