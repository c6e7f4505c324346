#pragma once
// The run's waits. Each is a named constant of the engine's Timing table, possibly repeated
// (count), and ends early once TestRunning is clear, so that Stop ends a run at once.
#include <atomic>
#include <cstdint>
#include <functional>

#include "qo/platform/timing.h"

namespace qo::engine {

enum class WaitEnd { kElapsed, kStopped };

class IWaiter {
 public:
  virtual ~IWaiter() = default;
  // Waits count × the constant's design value (scaled by QO_TIME_SCALE).
  virtual WaitEnd Wait(const platform::TimingConstant& step, double count = 1.0) = 0;
};

// The real waits on the monotonic clock. With a pump, it runs between looks at the flag
// (the GUI thread's events where the waiting thread is the GUI thread).
class RunWaiter final : public IWaiter {
 public:
  explicit RunWaiter(const std::atomic<std::uint8_t>& running, std::function<void()> pump = {})
      : running_(running), pump_(std::move(pump)) {}
  WaitEnd Wait(const platform::TimingConstant& step, double count = 1.0) override;

 private:
  const std::atomic<std::uint8_t>& running_;
  std::function<void()> pump_;
};

}  // namespace qo::engine
