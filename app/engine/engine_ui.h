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

class IEngineUi {
 public:
  virtual ~IEngineUi() = default;

  // The text in the program's language; any thread.
  virtual std::string Text(const UiText& text) = 0;
  // The status bar (posted).
  virtual void SetStatusText(const std::string& text, int pane) = 0;

  // Grid update messages: sent, except GridPostRedraw.
  virtual void GridSendText(EngineGrid grid, int column, int row, const std::string& text) = 0;
  virtual void GridSendTextColor(EngineGrid grid, int column, int row, const std::string& text,
                                 std::uint32_t rgb) = 0;
  virtual void GridSendJoin(EngineGrid grid, int startColumn, int startRow, int endColumn, int endRow) = 0;
  virtual void GridSendAlign(EngineGrid grid, int column, int row, int align) = 0;
  virtual void GridSendRedraw(EngineGrid grid, int mode, int index) = 0;
  virtual void GridPostRedraw(EngineGrid grid, int mode, int index) = 0;
  virtual void GridSendRowCount(EngineGrid grid, int rows) = 0;
  virtual void GridSendGotoRow(EngineGrid grid, int row) = 0;
  // Reads of a grid.
  virtual std::string GridCellText(EngineGrid grid, int column, int row) = 0;
  virtual int GridRowCount(EngineGrid grid) = 0;
  virtual VisibleRows GridVisibleRows(EngineGrid grid) = 0;

  // Questions; each waits for the user's answer.
  virtual void MessageOk(const std::string& text) = 0;
  virtual bool AskYesNo(const std::string& text) = 0;  // true: Yes
  virtual int AskAbortRetryIgnore(const std::string& text) = 0;  // TxZeroAnswer

  // The report page and the benchmark description (sent).
  virtual void ShowReportPage() = 0;
  virtual void EnableReportPage(int page, bool enable) = 0;
  virtual void SelectReportPage(int page) = 0;
  virtual void ShowTestDescription(int benchmark) = 0;
  // A benchmark's chart in its result page: atStart draws it before any data.
  virtual void DrawResultChart(int benchmark, bool atStart, bool writePicture, const std::string& text) = 0;
  // The end of a run: the view's run-time timer stops, then the run-finished message (sent).
  virtual void StopRunTimer() = 0;
  virtual void SendRunFinished() = 0;
  // Asks the view to stop the run (posted: Stop waits for the worker).
  virtual void PostStopCommand() = 0;
};

// Puts args[i] where "%<i+1>" stands; "%%" gives "%".
std::string FillText(const std::string& translated, std::initializer_list<std::string> args);

// The translated text with its arguments.
inline std::string UiString(IEngineUi& ui, const UiText& text, std::initializer_list<std::string> args = {}) {
  return FillText(ui.Text(text), args);
}

}  // namespace qo::engine
