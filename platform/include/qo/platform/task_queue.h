#pragma once
// A queue of tasks per thread. Any thread may post; only the owning thread runs the tasks,
// inside PumpMessages. An eventfd is readable while tasks are pending, so that an event
// loop (QSocketNotifier, poll) can learn when to pump.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "qo/platform/event.h"

namespace qo::platform {

class TaskQueue {
 public:
  using Task = std::function<void()>;

  // The calling thread's queue, created on first use.
  static std::shared_ptr<TaskQueue> ForCurrentThread();

  TaskQueue();
  ~TaskQueue();
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  void Post(Task task);
  // Runs pending tasks one by one in posting order, including tasks posted meanwhile.
  // Must be called on the owning thread; returns how many ran.
  std::size_t RunPending();
  bool HasPending() const;
  std::size_t PendingCount() const;
  // Readable while tasks are pending.
  int NotifyFd() const { return notifyFd_; }
  // Manual-reset event that is set while tasks are pending.
  Event& PendingEvent() { return pending_; }
  std::thread::id Owner() const { return owner_; }
  bool IsOwnerThread() const { return std::this_thread::get_id() == owner_; }

 private:
  void DrainNotifyFd();

  mutable std::mutex mutex_;
  std::deque<Task> tasks_;
  Event pending_{Event::Mode::ManualReset};
  int notifyFd_ = -1;
  std::thread::id owner_;
};

// Runs the calling thread's pending tasks; returns how many ran.
std::size_t PumpMessages();

}  // namespace qo::platform
