#pragma once
// The engine's timers on the GUI thread: started and killed from any thread (queued to the
// GUI thread), ticking into the engine's handler there.
#include <QObject>
#include <QTimer>

#include <map>
#include <memory>

#include "engine/timer_host.h"

namespace qo::engine {

class QtTimerHost final : public QObject, public ITimerHost {
 public:
  QtTimerHost() = default;  // construct on the GUI thread
  ~QtTimerHost() override;

  void SetTickHandler(TickHandler handler) override;
  void StartTimer(int timer, const platform::TimingConstant& period) override;
  void KillTimer(int timer) override;

 private:
  void Start(int timer, int intervalMs);
  void Kill(int timer);

  TickHandler handler_;
  std::map<int, std::unique_ptr<QTimer>> timers_;
};

}  // namespace qo::engine
