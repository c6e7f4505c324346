/*
 * Keeps a locked list of tasks per thread and mirrors whether it is empty in an event and an
 * eventfd. Post raises both when the first task arrives; RunPending lowers both once it finds the
 * list empty.
 */
#include "qo/platform/task_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace qo::platform {

std::shared_ptr<TaskQueue> TaskQueue::ForCurrentThread() {
  thread_local std::shared_ptr<TaskQueue> queue = std::make_shared<TaskQueue>();
  return queue;
}

TaskQueue::TaskQueue() : notifyFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), owner_(std::this_thread::get_id()) {}

TaskQueue::~TaskQueue() {
  if (notifyFd_ >= 0) ::close(notifyFd_);
}

void TaskQueue::Post(Task task) {
  std::lock_guard lock(mutex_);
  const bool wasEmpty = tasks_.empty();
  tasks_.push_back(std::move(task));
  if (wasEmpty) {
    pending_.Set();
    if (notifyFd_ >= 0) {
      const std::uint64_t one = 1;
      // A full counter still leaves the descriptor readable, which is all we need.
      [[maybe_unused]] ssize_t written = ::write(notifyFd_, &one, sizeof one);
    }
  }
}

void TaskQueue::DrainNotifyFd() {
  if (notifyFd_ < 0) return;
  std::uint64_t value = 0;
  // One read sets the counter back to zero, and on an empty counter the non-blocking descriptor
  // fails at once; only an interrupted read is repeated.
  while (::read(notifyFd_, &value, sizeof value) < 0 && errno == EINTR) {
  }
}

std::size_t TaskQueue::RunPending() {
  std::size_t ran = 0;
  for (;;) {
    Task task;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) {
        // Done under the lock that Post takes, so a task can't arrive between the empty check and
        // the reset and go unsignalled.
        pending_.Reset();
        DrainNotifyFd();
        return ran;
      }
      // One at a time, so that a task that pumps again keeps the posting order.
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Runs without the lock, so a task may post or pump itself.
    if (task) task();
    ++ran;
  }
}

bool TaskQueue::HasPending() const {
  std::lock_guard lock(mutex_);
  return !tasks_.empty();
}

std::size_t TaskQueue::PendingCount() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

std::size_t PumpMessages() { return TaskQueue::ForCurrentThread()->RunPending(); }

}  // namespace qo::platform
