/*
 * Runs one thread that sends a keepalive over the server link once the link has been quiet for
 * long enough. Start and Stop steer it through stop_, which mutex_ guards and wake_ signals, so a
 * waiting thread ends at once instead of at its next interval.
 */
#include "keepalive_timer.h"

#include <chrono>

#include "qo/platform/clock.h"
#include "server_link.h"
#include "timing.h"

namespace qo::api {

void KeepaliveTimer::Start() {
  // Assigning to a std::thread that is still joinable terminates the program, so an earlier thread
  // is stopped and joined first.
  Stop();
  std::lock_guard lock(mutex_);
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
}

void KeepaliveTimer::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // A thread cannot join itself, so a Stop on the timer's own thread only sets the flag.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool KeepaliveTimer::Running() {
  std::lock_guard lock(mutex_);
  return thread_.joinable() && !stop_;
}

void KeepaliveTimer::Run() {
  ServerLink& link = ServerLink::Instance();
  std::unique_lock lock(mutex_);
  while (!stop_) {
    wake_.wait_for(lock, std::chrono::milliseconds(timing::kKeepaliveInterval.Ms()), [this] { return stop_; });
    if (stop_) break;
    if (qo::platform::MonotonicMs() >= link.LastActivityMs() + timing::kKeepaliveSilence.Ms()) {
      // The send can block on a server that stopped reading: Stop must not wait for it.
      lock.unlock();
      link.SendKeepAlive();
      // Stamped after the send, so the silence is counted anew and the next interval does not send
      // again straight away.
      link.StampActivityTime();
      lock.lock();
    }
  }
}

}  // namespace qo::api
