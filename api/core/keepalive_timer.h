#pragma once
// Sends a keepalive when the server has been silent for the keepalive silence; a thread
// waiting on a condition variable, checking every keepalive interval. No lock is held while
// it sends; Stop joins it, so a send blocked on the socket must be ended first (Shutdown).
#include <condition_variable>
#include <mutex>
#include <thread>

namespace qo::api {

class KeepaliveTimer {
 public:
  ~KeepaliveTimer() { Stop(); }
  void Start();
  void Stop();
  bool Running();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace qo::api
