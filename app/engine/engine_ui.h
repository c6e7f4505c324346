#pragma once
// What the test engine asks of the user interface. The engine runs on the run worker and
// never touches a window: an implementation carries each call to the GUI thread, waiting for
// it where the call is "sent" or asks something, and only queuing it where it is "posted".
#include <cstdint>
#include <initializer_list>
#include <string>

namespace qo::engine {

// A text the program shows. Texts with a string-table number are looked up by it; the others
// are translated by their English source. "%1" to "%9" stand for the arguments that
// FillText puts in after the translation.
struct UiText {
  int stringId = 0;  // 0: none
  const char* source = "";
};

// The grids the engine writes: the four result grids and the live monitor.
enum class EngineGrid : int { kThroughput = 0, kLatency = 1, kPacketLoss = 2, kBackToBack = 3, kLiveMonitor = 4 };

enum GridRedraw : int { kRedrawAll = 0, kRedrawColumn = 1, kRedrawRow = 2 };

struct VisibleRows {
  int top = 0;
  int bottom = 0;  // the last visible row
};

// Answers of the Abort/Retry/Ignore question.
enum TxZeroAnswer : int { kAnswerNone = 0, kAnswerAbort = 3, kAnswerRetry = 4, kAnswerIgnore = 5 };

// Every call, as X(result, name, parameters). Sent calls wait for the GUI thread; posted
// ones (SetStatusText, GridPostRedraw, PostStopCommand) only queue.
//  - Text: the text in the program's language; any thread.
//  - SetStatusText: the status bar.
//  - GridSend...: the grid update messages; GridCellText, GridRowCount, GridVisibleRows read.
//  - MessageOk, AskYesNo (true: Yes), AskAbortRetryIgnore (a TxZeroAnswer): wait for the user.
//  - ShowReportPage, EnableReportPage, SelectReportPage, ShowTestDescription: the report page
//    and the benchmark description; ShownBenchmarkTab: the benchmark tab the test
//    configuration page shows now.
//  - DrawResultChart: a benchmark's chart in its result page (initialChart: before any data).
//  - StopRunTimer, SendRunFinished: the end of a run.
//  - PostStopCommand: asks the view to stop the run (posted: Stop waits for the worker).
#define QO_ENGINE_UI_CALLS(X)                                                                        \
  X(std::string, Text, (const UiText& text))                                                        \
  X(void, SetStatusText, (const std::string& text, int pane))                                       \
  X(void, GridSendText, (EngineGrid grid, int column, int row, const std::string& text))            \
  X(void, GridSendTextColor, (EngineGrid grid, int column, int row, const std::string& text, std::uint32_t rgb)) \
  X(void, GridSendJoin, (EngineGrid grid, int startColumn, int startRow, int endColumn, int endRow)) \
  X(void, GridSendAlign, (EngineGrid grid, int column, int row, int align))                          \
  X(void, GridSendRedraw, (EngineGrid grid, int mode, int index))                                    \
  X(void, GridPostRedraw, (EngineGrid grid, int mode, int index))                                    \
  X(void, GridSendRowCount, (EngineGrid grid, int rows))                                             \
  X(void, GridSendGotoRow, (EngineGrid grid, int row))                                               \
  X(std::string, GridCellText, (EngineGrid grid, int column, int row))                               \
  X(int, GridRowCount, (EngineGrid grid))                                                            \
  X(VisibleRows, GridVisibleRows, (EngineGrid grid))                                                 \
  X(void, MessageOk, (const std::string& text))                                                      \
  X(bool, AskYesNo, (const std::string& text))                                                       \
  X(int, AskAbortRetryIgnore, (const std::string& text))                                             \
  X(void, ShowReportPage, ())                                                                        \
  X(void, EnableReportPage, (int page, bool enable))                                                 \
  X(void, SelectReportPage, (int page))                                                              \
  X(void, ShowTestDescription, (int benchmark))                                                      \
  X(int, ShownBenchmarkTab, ())                                                                      \
  X(void, DrawResultChart, (int benchmark, bool initialChart, bool writePicture))                      \
  X(void, StopRunTimer, ())                                                                          \
  X(void, SendRunFinished, ())                                                                       \
  X(void, PostStopCommand, ())

#define QO_DECLARE_ENGINE_UI_CALL(result, name, parameters) virtual result name parameters = 0;
#define QO_OVERRIDE_ENGINE_UI_CALL(result, name, parameters) result name parameters override;

class IEngineUi {
 public:
  virtual ~IEngineUi() = default;
  QO_ENGINE_UI_CALLS(QO_DECLARE_ENGINE_UI_CALL)
};

// Puts args[i] where "%<i+1>" stands (1 to 9); every other character stays as it is.
std::string FillText(const std::string& translated, std::initializer_list<std::string> args);

// The translated text with its arguments.
inline std::string UiString(IEngineUi& ui, const UiText& text, std::initializer_list<std::string> args = {}) {
  return FillText(ui.Text(text), args);
}

}  // namespace qo::engine
