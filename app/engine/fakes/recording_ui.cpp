/*
 * Stands in for the user interface by turning calls into events in one list. Methods that write to
 * the interface pass through Note, which stamps the clock's time and appends under the mutex. Cell
 * texts and row counts are also kept in maps, from which the grid reads are answered, while the
 * questions are answered by callbacks or defaults. The query methods filter a copy of the event
 * list.
 */
#include "engine/fakes/recording_ui.h"

namespace qo::engine::fakes {
namespace {

int GridNumber(EngineGrid grid) { return static_cast<int>(grid); }

}  // namespace

// Takes the mutex itself, so a caller must not hold it: std::mutex cannot be locked twice by the
// same thread.
void RecordingUi::Note(std::string kind, std::string text, std::vector<int> values) {
  std::lock_guard guard(mutex_);
  events_.push_back({std::move(kind), std::move(text), std::move(values), clock_ != nullptr ? clock_->NowMs() : 0});
}

// Gives back the source text without recording an event.
std::string RecordingUi::Text(const UiText& text) { return text.source; }

void RecordingUi::SetStatusText(const std::string& text, int pane) { Note("SetStatusText", text, {pane}); }

void RecordingUi::GridSendText(EngineGrid grid, int column, int row, const std::string& text) {
  {
    // This scope ends before Note is called, which releases the mutex that Note is about to lock.
    // The cell is stored first, so whoever sees the event can already read the new text.
    std::lock_guard guard(mutex_);
    cells_[{GridNumber(grid), {column, row}}] = text;
  }
  Note("GridSendText", text, {GridNumber(grid), column, row});
}

void RecordingUi::GridSendTextColor(EngineGrid grid, int column, int row, const std::string& text, std::uint32_t rgb) {
  {
    std::lock_guard guard(mutex_);
    // Only the text is kept for reading back; the colour goes into the event alone, as its last
    // value.
    cells_[{GridNumber(grid), {column, row}}] = text;
  }
  Note("GridSendTextColor", text, {GridNumber(grid), column, row, static_cast<int>(rgb)});
}

void RecordingUi::GridSendJoin(EngineGrid grid, int startColumn, int startRow, int endColumn, int endRow) {
  Note("GridSendJoin", {}, {GridNumber(grid), startColumn, startRow, endColumn, endRow});
}

void RecordingUi::GridSendAlign(EngineGrid grid, int column, int row, int align) {
  Note("GridSendAlign", {}, {GridNumber(grid), column, row, align});
}

void RecordingUi::GridSendRedraw(EngineGrid grid, int mode, int index) {
  Note("GridSendRedraw", {}, {GridNumber(grid), mode, index});
}

void RecordingUi::GridPostRedraw(EngineGrid grid, int mode, int index) {
  Note("GridPostRedraw", {}, {GridNumber(grid), mode, index});
}

void RecordingUi::GridSendRowCount(EngineGrid grid, int rows) {
  {
    std::lock_guard guard(mutex_);
    // Only the latest count is kept. Cells beyond a smaller count stay in the map and can still be
    // read.
    rowCounts_[GridNumber(grid)] = rows;
  }
  Note("GridSendRowCount", {}, {GridNumber(grid), rows});
}

void RecordingUi::GridSendGotoRow(EngineGrid grid, int row) { Note("GridSendGotoRow", {}, {GridNumber(grid), row}); }

std::string RecordingUi::GridCellText(EngineGrid grid, int column, int row) {
  std::lock_guard guard(mutex_);
  const auto it = cells_.find({GridNumber(grid), {column, row}});
  // A cell that was never written reads as an empty string, the same as one written with empty
  // text.
  return it != cells_.end() ? it->second : std::string();
}

int RecordingUi::GridRowCount(EngineGrid grid) {
  std::lock_guard guard(mutex_);
  const auto it = rowCounts_.find(GridNumber(grid));
  return it != rowCounts_.end() ? it->second : 0;
}

VisibleRows RecordingUi::GridVisibleRows(EngineGrid) { return visibleRows; }

void RecordingUi::MessageOk(const std::string& text) { Note("MessageOk", text); }

bool RecordingUi::AskYesNo(const std::string& text) {
  // The question is recorded before the callback answers it, so the callback finds it in the
  // events already, and it may call back into this object because no lock is held.
  Note("AskYesNo", text);
  return yesNo ? yesNo(text) : true;
}

int RecordingUi::AskAbortRetryIgnore(const std::string& text) {
  Note("AskAbortRetryIgnore", text);
  return abortRetryIgnore ? abortRetryIgnore(text) : kAnswerIgnore;
}

void RecordingUi::ShowReportPage() { Note("ShowReportPage"); }
void RecordingUi::EnableReportPage(int page, bool enable) { Note("EnableReportPage", {}, {page, enable ? 1 : 0}); }
void RecordingUi::SelectReportPage(int page) { Note("SelectReportPage", {}, {page}); }
void RecordingUi::ShowTestDescription(int benchmark) { Note("ShowTestDescription", {}, {benchmark}); }
int RecordingUi::ShownBenchmarkTab() { return shownBenchmarkTab; }

void RecordingUi::DrawResultChart(int benchmark, bool initialChart, bool writePicture) {
  Note("DrawResultChart", {}, {benchmark, initialChart ? 1 : 0, writePicture ? 1 : 0});
}

void RecordingUi::StopRunTimer() { Note("StopRunTimer"); }
void RecordingUi::SendRunFinished() { Note("SendRunFinished"); }

void RecordingUi::PostStopCommand() {
  Note("PostStopCommand");
  // Runs on the calling thread before this method returns, so the effects of the stop are visible
  // to the caller at once.
  if (onStop) onStop();
}

std::vector<UiEvent> RecordingUi::Events() const {
  std::lock_guard guard(mutex_);
  return events_;
}

std::vector<UiEvent> RecordingUi::EventsOf(const std::string& kind) const {
  std::vector<UiEvent> found;
  // Events returns a copy taken under the lock, so the loop holds no lock and does not see events
  // added meanwhile.
  for (const UiEvent& e : Events()) {
    if (e.kind == kind) found.push_back(e);
  }
  return found;
}

std::vector<std::string> RecordingUi::Statuses() const {
  std::vector<std::string> texts;
  for (const UiEvent& e : EventsOf("SetStatusText")) texts.push_back(e.text);
  return texts;
}

std::vector<std::string> RecordingUi::Questions() const {
  std::vector<std::string> texts;
  for (const UiEvent& e : Events()) {
    // The three kinds are gathered in one pass, which keeps the texts in the order they were
    // shown, whatever their kind.
    if (e.kind == "MessageOk" || e.kind == "AskYesNo" || e.kind == "AskAbortRetryIgnore") texts.push_back(e.text);
  }
  return texts;
}

}  // namespace qo::engine::fakes
