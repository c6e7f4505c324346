/*
 * Defines the engine's texts as compile-time constants that hold a key rather than the finished
 * wording. A text with stringId 0 is translated by its English source, one with a number is looked
 * up in the string table; UiString has the interface do this and then puts the arguments in place
 * of the markers. QT_TRANSLATE_NOOP marks a literal for the translation tools and leaves it
 * unchanged, so the source here and the key in the translations have to match character for
 * character. kEveryText at the end repeats the texts for a completeness check, so a new text has
 * to be entered there too.
 */
#pragma once
// The texts the engine shows: status lines, grid lines and questions. "%1" to "%9" are filled
// in after translation (FillText); numbered texts come from the string table.
#include "engine/engine_ui.h"
#include "qo/model/translatable.h"

namespace qo::engine::texts {

// Counter steps.
inline constexpr UiText kClearCounter = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Clear counter")};
// Some texts end in a full stop and others do not. Since the source is the key, evening this out
// would lose the translation.
inline constexpr UiText kStartCounter = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Start counter")};
inline constexpr UiText kStopCounter = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Stop counter.")};
inline constexpr UiText kReadCounter = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Read counter.")};

// Traffic steps.
inline constexpr UiText kPrepareSending = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Prepare sending packets.")};
// "%1" is the marker, and the percent sign after it stays as text: with "40" the line ends in
// (40%).
inline constexpr UiText kPrepareSendingProgress = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Prepare sending packets......(%1%)")};
inline constexpr UiText kStopTransmit = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Stop transmit packets.")};
// Takes two arguments: with "3" and "10" the line ends in (3/10).
inline constexpr UiText kDelayAfterTransmit = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Delay time after transmit.... (%1/%2)")};
inline constexpr UiText kCheckTxEnd = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Check all port end transmit.")};
// The lookup goes by the number 3098, with the English wording kept beside it.
inline constexpr UiText kTxZero{3098, "Tx=0 is detected. Do you want to continue the test?"};
// Needs five arguments in this order. A missing one leaves its marker visible in the line, because
// FillText copies a marker that has no argument.
inline constexpr UiText kBenchmarkLine =
    UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Benchmark : %1, Topology : %2, Trial : %3, Repetition : %4, Duration : %5 sec.")};

inline constexpr UiText kPerformTesting = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Perform testing ...%1 sec")};

// Media and link checks.
inline constexpr UiText kCheckingLinkDown = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Checking link down...")};
// The two endings that follow differ only in "is" and "are", for a single port and for several.
inline constexpr UiText kFollowingPorts{3239, "Following port(s)"};
inline constexpr UiText kIsLinkDown{3240, "is link down! Would you want to continue?"};
inline constexpr UiText kAreLinkDown{3241, "are link down! Would you want to continue?"};
inline constexpr UiText kMediaMinimumWaiting = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Mediatype change minimum waiting...%1")};
inline constexpr UiText kCheckingMedia = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Checking mediatype......")};
inline constexpr UiText kMediaChangeFail = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Media type change fail! Do you want to continue?")};

// Learning.
inline constexpr UiText kCheckLinkDown = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Check link down...")};
inline constexpr UiText kPerformLearning = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Perform learning.")};
// The last percent sign has no digit after it, so FillText keeps it: "35" gives 35%.
inline constexpr UiText kLearningProgress = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Perform learning.......%1%")};
inline constexpr UiText kRelearningProgress = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Re-learning.......%1%")};
// Three stages with one, two and three dots, for a caller that steps through the indexes 0 to 2.
inline constexpr UiText kWaitingForResponse[] = {UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Waiting for response. ")},
                                                UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Waiting for response.. ")},
                                                UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Waiting for response...")}};
// The line break at the end belongs to the key and has to be in the translation source as well.
inline constexpr UiText kLearningFailed = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Learning of layer 3 is failed!\n")};
inline constexpr UiText kDelayAfterLearning = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Delay time after learning.... (%1/%2)")};

// Evaluations and trial loops.
inline constexpr UiText kCheckResult = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Check result.")};
// ShowUnconformity fills in the number of failed directions.
inline constexpr UiText kUnconformity = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Unconformity : %1")};
inline constexpr UiText kTrialOf = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Trial: %1 of %2")};
inline constexpr UiText kStartThroughput = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Start to run Throughput.")};
// The inner quotation marks are part of the key.
inline constexpr UiText kStartThroughputRunning =
    UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Start running \"Throughput\" test")};
inline constexpr UiText kStartLatency = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Start to run latency.")};
inline constexpr UiText kStartPacketLoss = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Start to run Packet Loss.")};
inline constexpr UiText kStartBacktoback = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Start to run backtoback test.")};

// The run worker.
inline constexpr UiText kStartingBenchmark[] = {
    UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Starting Running Throughput Test")},
    UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Starting Running Latency Test")},
    UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Starting Running Packet Loss Test")},
    UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Starting Running Back-to-back Test")}};
// In the same order as kStartingBenchmark (throughput, latency, packet loss, back-to-back), so one
// index picks the matching start and end texts.
inline constexpr UiText kBenchmarkCompleted[] = {
    UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Throughput test completed")},
    UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Latency test completed")},
    UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Packet Loss test completed")},
    UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Back-to-back test completed")}};
inline constexpr UiText kSettingMedia = UiText{0, QT_TRANSLATE_NOOP("TestEngine", "Setting Mediatype and FlowControl")};
// Begins with a line break, so it stands on a line of its own after the text it is appended to.
inline constexpr UiText kPortsNotLocked =
    UiText{0, QT_TRANSLATE_NOOP("TestEngine", "\nThese ports are not locked, please Reserved these ports again.")};
inline constexpr UiText kPortsNotReserved =
    UiText{0, QT_TRANSLATE_NOOP("TestEngine", "\nThese ports have no reserved by application. Please reserving port first")};

// Every text above, for the check that each has its translation.
inline constexpr UiText kEveryText[] = {
    kClearCounter, kStartCounter, kStopCounter, kReadCounter, kPrepareSending, kPrepareSendingProgress,
    kStopTransmit, kDelayAfterTransmit, kCheckTxEnd, kTxZero, kBenchmarkLine, kCheckingLinkDown, kFollowingPorts,
    kIsLinkDown, kAreLinkDown, kMediaMinimumWaiting, kCheckingMedia, kMediaChangeFail, kCheckLinkDown,
    kPerformLearning, kLearningProgress, kRelearningProgress, kWaitingForResponse[0], kWaitingForResponse[1],
    kWaitingForResponse[2], kLearningFailed, kDelayAfterLearning, kPerformTesting, kCheckResult, kUnconformity,
    kTrialOf, kStartThroughput, kStartThroughputRunning, kStartLatency, kStartPacketLoss, kStartBacktoback,
    kStartingBenchmark[0], kStartingBenchmark[1], kStartingBenchmark[2], kStartingBenchmark[3],
    kBenchmarkCompleted[0], kBenchmarkCompleted[1], kBenchmarkCompleted[2], kBenchmarkCompleted[3], kSettingMedia,
    kPortsNotLocked, kPortsNotReserved};

// A name the engine shows (benchmark, topology) in the program's language.
inline UiText ShownName(const char* englishName) { return UiText{0, englishName}; }

}  // namespace qo::engine::texts
