#pragma once
// The test engine's Timing table: every wait, poll and timer period of a run, at its design
// value. QO_TIME_SCALE scales them all (qo::platform::ScaledMs).
#include "qo/platform/timing.h"

namespace qo::engine::Timing {

using qo::platform::TimingConstant;

// Steps of an iteration.
inline constexpr TimingConstant kStepSettle{"StepSettle", 300};          // after a step's status text
inline constexpr TimingConstant kDemoStep{"DemoStep", 200};              // what a step waits in demo mode
inline constexpr TimingConstant kCounterSettle{"CounterSettle", 500};    // after the counter calls
inline constexpr TimingConstant kArmSettle{"ArmSettle", 500};            // after the ports are armed
inline constexpr TimingConstant kStopSettle{"StopSettle", 200};          // after the ports are stopped
inline constexpr TimingConstant kTransmitDelayStep{"TransmitDelayStep", 1000};  // one second of DTAT
inline constexpr TimingConstant kTxEndPoll{"TxEndPoll", 500};            // one pass of the end-of-transmission wait
inline constexpr TimingConstant kStartDelay{"StartDelay", 250};          // counters started to chassis-wide start
inline constexpr TimingConstant kTrialSecond{"TrialSecond", 1000};       // one second of a trial's Duration

inline constexpr TimingConstant kSendPausePoll{"SendPausePoll", 50};      // a look at SendPause while held
inline constexpr TimingConstant kRunStepPause{"RunStepPause", 500};       // before and after each benchmark of a run
inline constexpr TimingConstant kPortConfigPause{"PortConfigPause", 10};  // after each port configuration
inline constexpr TimingConstant kDemoMedia{"DemoMedia", 1000};            // demo mode's media step
inline constexpr TimingConstant kMediaSettle{"MediaSettle", 2500};        // after the media check

// Learning.
inline constexpr TimingConstant kPingSettle{"PingSettle", 400};          // after each ping
inline constexpr TimingConstant kDemoLinkCheck{"DemoLinkCheck", 1000};   // demo mode's link check
inline constexpr TimingConstant kDemoLearning{"DemoLearning", 500};      // demo mode's learning
inline constexpr TimingConstant kLearnSettle{"LearnSettle", 500};        // after the first pass or the frames
inline constexpr TimingConstant kRelearnSettle{"RelearnSettle", 1000};   // after a repeated ping pass
inline constexpr TimingConstant kLearnFinish{"LearnFinish", 1000};       // after Layer 3 learning
inline constexpr TimingConstant kLearnDelayStep{"LearnDelayStep", 100};  // a tenth of a second of DTAL

// Media check.
inline constexpr TimingConstant kMediaCycle{"MediaCycle", 1000};

// Timers of the configuration page (ticks on the GUI thread).
inline constexpr TimingConstant kTrialTimer{"TrialTimer", 1000};              // timer 1
inline constexpr TimingConstant kDemoLatencyTimer{"DemoLatencyTimer", 1000};  // timer 2
inline constexpr TimingConstant kRelearnTimer{"RelearnTimer", 120000};       // timer 100

// How often a run wait looks at TestRunning.
inline constexpr TimingConstant kRunWaitPoll{"RunWaitPoll", 10};

}  // namespace qo::engine::Timing
