/*
 * Runs numbered timers on the thread this object belongs to, one QTimer per number in a map. Calls
 * from another thread are queued, which keeps the map and the timers to one thread, but a tick can
 * still arrive after KillTimer has returned. The handler is looked up at each tick.
 */
#include "engine/qt/qt_timer_host.h"

#include <QThread>

namespace qo::engine {

QtTimerHost::~QtTimerHost() = default;

void QtTimerHost::SetTickHandler(TickHandler handler) { handler_ = std::move(handler); }

void QtTimerHost::StartTimer(int timer, const platform::TimingConstant& period) {
  const int interval = static_cast<int>(period.Ms());
  if (QThread::currentThread() == thread()) {
    Start(timer, interval);
  } else {
    QMetaObject::invokeMethod(this, [this, timer, interval] { Start(timer, interval); }, Qt::QueuedConnection);
  }
}

void QtTimerHost::KillTimer(int timer) {
  if (QThread::currentThread() == thread()) {
    Kill(timer);
  } else {
    QMetaObject::invokeMethod(this, [this, timer] { Kill(timer); }, Qt::QueuedConnection);
  }
}

void QtTimerHost::Start(int timer, int intervalMs) {
  std::unique_ptr<QTimer>& slot = timers_[timer];
  if (!slot) {
    slot = std::make_unique<QTimer>();
    QObject::connect(slot.get(), &QTimer::timeout, this, [this, timer] {
      if (handler_) handler_(timer);
    });
  }
  // Restarts a timer that is already running, with the new interval.
  slot->start(intervalMs);
}

void QtTimerHost::Kill(int timer) {
  const auto it = timers_.find(timer);
  // The stopped timer stays in the map, so a later start reuses it and its connection.
  if (it != timers_.end()) it->second->stop();
}

}  // namespace qo::engine
