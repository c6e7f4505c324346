#pragma once
// The program's Timing table: every wait, time-out, poll and pause of QoApps-2544-Kd is one
// named constant here, with the design's value in milliseconds. QO_TIME_SCALE scales them all
// (qo::platform::TimeScale); read a value with .Ms(). Add new rows here, never literals in code.
#include "qo/platform/timing.h"

namespace qo::shell::Timing {

using qo::platform::TimingConstant;

// WaitWithPump: below this much remaining time the wait stops sleeping between looks at the
// queue, so that short waits (the 10 ms progress steps) end close to their time.
inline constexpr TimingConstant kPumpSpinThreshold{"PumpSpinThreshold", 10};
// WaitWithPump: the sleep between two looks at the queue while more time remains.
inline constexpr TimingConstant kPumpSleep{"PumpSleep", 1};

// Start-up: pause after the server process was created, before it is polled.
inline constexpr TimingConstant kServerStartSettle{"ServerStartSettle", 1000};
// Start-up: step of the wait for the local server to become ready.
inline constexpr TimingConstant kServerReadyPoll{"ServerReadyPoll", 100};

// Frame period of the animated pictures of the tool bars and the status bar.
inline constexpr TimingConstant kPictureFrame{"PictureFrame", 120};

}  // namespace qo::shell::Timing

namespace qo::shell::Timing {

// A screenshot run (QO_SCREENSHOT set): how long the shown window settles before it is grabbed.
inline constexpr TimingConstant kScreenshotSettle{"ScreenshotSettle", 1500};

}  // namespace qo::shell::Timing

namespace qo::shell::Timing {

// Start-up: the longest wait for a started local server to answer (the setting
// "ServerReadyLimit" in milliseconds replaces it); then the demo mode is offered.
inline constexpr TimingConstant kServerReadyLimit{"ServerReadyLimit", 60000};
// Start-up: pause after the status window opened, before connecting.
inline constexpr TimingConstant kConnectSettle{"ConnectSettle", 500};
// Start-up: step of the waits for the port table and for the management board's report
// (kStartupWaitSteps steps each).
inline constexpr TimingConstant kStartupWaitStep{"StartupWaitStep", 50};
inline constexpr int kStartupWaitSteps = 200;
// Ending after a refused demo offer: pause after the library's connection was ended.
inline constexpr TimingConstant kTerminateSettle{"TerminateSettle", 500};

}  // namespace qo::shell::Timing

namespace qo::shell::Timing {

// Module information dialog: the pumped wait for the reports of its re-probe.
inline constexpr TimingConstant kModuleReprobeWait{"ModuleReprobeWait", 1000};
// Close: pause after the client count was asked for, and after the server was told to end.
inline constexpr TimingConstant kCloseClientCountSettle{"CloseClientCountSettle", 500};

}  // namespace qo::shell::Timing

namespace qo::shell::Timing {

// Report saving: the GUI thread's pumped wait step while the save worker runs.
inline constexpr TimingConstant kReportSavePoll{"ReportSavePoll", 100};
// Report saving: the worker's pause before its first writer and between the PDF and the
// workbook of a combined save.
inline constexpr TimingConstant kReportWorkerStart{"ReportWorkerStart", 500};
inline constexpr TimingConstant kReportWorkerBetween{"ReportWorkerBetween", 300};
// Report saving: the status window stays up this long after the finish line.
inline constexpr TimingConstant kReportFinishPause{"ReportFinishPause", 500};
// Report writers: pause per shown percent, after the done line, and after each summary chart.
inline constexpr TimingConstant kReportProgressStep{"ReportProgressStep", 10};
inline constexpr TimingConstant kReportProgressDone{"ReportProgressDone", 100};
inline constexpr TimingConstant kSummaryChartPause{"SummaryChartPause", 100};
// Run control: the run animation's timer (view timer 1) and the elapsed clock (view timer 3).
inline constexpr TimingConstant kRunAnimationTick{"RunAnimationTick", 1000};
inline constexpr TimingConstant kElapsedClockTick{"ElapsedClockTick", 1000};
// Stop: the pumped steps of the wait for the run worker, then the wait after the counters stop.
inline constexpr TimingConstant kStopWaitStep{"StopWaitStep", 100};
inline constexpr TimingConstant kStopCounterSettle{"StopCounterSettle", 1000};
// How often the view brings its commands' enable states up to date.
inline constexpr TimingConstant kCommandUpdate{"CommandUpdate", 200};

}  // namespace qo::shell::Timing
