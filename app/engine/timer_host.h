#pragma once
// The configuration page's timers that the trial loops start and stop: their ticks arrive on
// the GUI thread, where the engine's timer handler runs.
#include <functional>

#include "qo/platform/timing.h"

namespace qo::engine {

enum EngineTimer : int {
  kTrialTimer = 1,        // seconds of a trial
  kDemoLatencyTimer = 2,  // demo latency samples
  kRelearnTimer = 100,    // learning frames again during long trials
};

class ITimerHost {
 public:
  virtual ~ITimerHost() = default;
  using TickHandler = std::function<void(int timer)>;
  // The handler every tick goes to (GUI thread). Set before any timer starts.
  virtual void SetTickHandler(TickHandler handler) = 0;
  // Starts (or restarts) the timer with the constant's period; any thread.
  virtual void StartTimer(int timer, const platform::TimingConstant& period) = 0;
  virtual void KillTimer(int timer) = 0;
};

}  // namespace qo::engine
