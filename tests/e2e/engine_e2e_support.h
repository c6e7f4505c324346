#pragma once
// What the engine's end-to-end tests share: the debug log they show when a test fails, and the
// waits that give reports a window of real time on a loaded machine.
#include <algorithm>
#include <iterator>
#include <mutex>
#include <string>

#include "engine/timing.h"
#include "engine/waiter.h"
#include "qo/platform/timing.h"
#include "state/view_log.h"

namespace qo::engine {

class KeptLog final : public view::ViewLog {
 public:
  void Write(std::string_view text) override {
    std::lock_guard guard(mutex_);
    text_ += text;
  }
  std::string Text() const {
    std::lock_guard guard(mutex_);
    return text_;
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

// The waits in which reports come back (counters, stream counters, ping replies, links) last
// at least this long in real time, so that a loaded machine delivers them in time as an idle
// one does at this scale; every other wait runs scaled.
inline constexpr double kReportWindowMs = 100;

class ReportWindowWaiter final : public IWaiter {
 public:
  explicit ReportWindowWaiter(const std::atomic<std::uint8_t>& running) : inner_(running) {}
  WaitEnd Wait(const platform::TimingConstant& step, double count = 1.0) override {
    const platform::TimingConstant* windows[] = {&Timing::kCounterSettle, &Timing::kLearnSettle,
                                                 &Timing::kRelearnSettle, &Timing::kMediaCycle};
    const bool window = std::any_of(std::begin(windows), std::end(windows),
                                    [&step](const platform::TimingConstant* w) { return w->name == step.name; });
    const double scaledMs = step.designMs * count * platform::TimeScale();
    if (window && scaledMs < kReportWindowMs) count = kReportWindowMs / (step.designMs * platform::TimeScale());
    return inner_.Wait(step, count);
  }

 private:
  RunWaiter inner_;
};

}  // namespace qo::engine
