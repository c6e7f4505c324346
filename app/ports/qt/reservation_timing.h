#pragma once
// The reservation's waits, scaled by QO_TIME_SCALE.
#include "qo/platform/timing.h"

namespace qo::ports::Timing {

using qo::platform::TimingConstant;

// One of the 200 steps of a status bar progress display (about 2 s in all).
inline constexpr TimingConstant kProgressStep{"ProgressStep", 10};
// One pass of the reservation page's look at the lock outcome; kLockPollPasses passes, the
// time-out message in pass kLockTimeoutPass.
inline constexpr TimingConstant kLockPollStep{"LockPollStep", 1000};
inline constexpr int kLockPollPasses = 10;
inline constexpr int kLockTimeoutPass = 8;
// The close's and the configuration choice's longest wait for the unlock worker after its
// progress display.
inline constexpr TimingConstant kUnlockJoinLimit{"UnlockJoinLimit", 10000};

// The reservation page's longest wait for the start-up's module probe, and the pause that
// lets reports already on their way arrive before the ports are listed.
inline constexpr TimingConstant kModuleProbeWait{"ModuleProbeWait", 10000};
inline constexpr TimingConstant kReportSettle{"ReportSettle", 100};

}  // namespace qo::ports::Timing
