/*
 * Carries the engine's user interface calls from the calling thread to the widgets. Grid calls
 * pack their work in a closure and pass it with the grid's pointer to the grid helpers; boxes and
 * page hooks go through Send, which blocks until the GUI thread has run them, and the stop command
 * goes through Post. Text and status calls run on the calling thread. The grids are registered
 * without a lock, so SetGrid belongs before the engine's first grid call.
 */
#include "engine/qt/qt_engine_ui.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "grid/grid_updates.h"
#include "qo/resources/string_table.h"

namespace qo::engine {
namespace {

// Must match the context in the translation files; otherwise translate returns the source text
// unchanged.
constexpr char kTextContext[] = "TestEngine";
constexpr char kBoxTitle[] = "QoApps-2544-Kd";

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QtEngineUi::QtEngineUi(QWidget* dialogParent, Hooks hooks) : dialogParent_(dialogParent), hooks_(std::move(hooks)) {}

void QtEngineUi::SetGrid(EngineGrid grid, shell::GridCtrl* control) {
  // There is no range check: an EngineGrid value must lie within the five slots.
  grids_[static_cast<std::size_t>(grid)] = control;
}

QPointer<shell::GridCtrl> QtEngineUi::GridOf(EngineGrid grid) const { return grids_[static_cast<std::size_t>(grid)]; }

// A string resource wins over the translated source text; an ID of 0 or one missing from the table
// falls back to the latter.
std::string QtEngineUi::Text(const UiText& text) {
  if (text.stringId != 0 && resources::HasString(text.stringId)) {
    return resources::LoadString(text.stringId).toStdString();
  }
  return QCoreApplication::translate(kTextContext, text.source).toStdString();
}

void QtEngineUi::SetStatusText(const std::string& text, int pane) {
  if (hooks_.statusText) hooks_.statusText(text, pane);
}

void QtEngineUi::GridSendText(EngineGrid grid, int column, int row, const std::string& text) {
  const QString value = ToQt(text);
  shell::GridCall(GridOf(grid), [=](shell::GridCtrl& g) { return shell::GridApplyText(g, column, row, value); });
}

void QtEngineUi::GridSendTextColor(EngineGrid grid, int column, int row, const std::string& text, std::uint32_t rgb) {
  const QString value = ToQt(text);
  // Red is in bits 16 to 23: 0xFF8000 gives 255, 128, 0.
  const QColor color(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF));
  shell::GridCall(GridOf(grid),
                  [=](shell::GridCtrl& g) { return shell::GridApplyTextColor(g, column, row, value, color); });
}

void QtEngineUi::GridSendJoin(EngineGrid grid, int startColumn, int startRow, int endColumn, int endRow) {
  const shell::CellRange range{startColumn, startRow, endColumn, endRow};
  shell::GridCall(GridOf(grid), [=](shell::GridCtrl& g) { return shell::GridApplyJoin(g, range); });
}

void QtEngineUi::GridSendAlign(EngineGrid grid, int column, int row, int align) {
  shell::GridCall(GridOf(grid), [=](shell::GridCtrl& g) { return shell::GridApplyAlign(g, column, row, align); });
}

void QtEngineUi::GridSendRedraw(EngineGrid grid, int mode, int index) {
  shell::GridCall(GridOf(grid), [=](shell::GridCtrl& g) { return shell::GridApplyRedraw(g, mode, index); });
}

void QtEngineUi::GridPostRedraw(EngineGrid grid, int mode, int index) {
  // The closure can run after this method has returned, so it must hold copies and no references.
  shell::GridPost(GridOf(grid), [=](shell::GridCtrl& g) { return shell::GridApplyRedraw(g, mode, index); });
}

void QtEngineUi::GridSendRowCount(EngineGrid grid, int rows) {
  shell::GridCall(GridOf(grid), [=](shell::GridCtrl& g) { return shell::GridApplyRowCount(g, rows); });
}

void QtEngineUi::GridSendGotoRow(EngineGrid grid, int row) {
  shell::GridCall(GridOf(grid), [=](shell::GridCtrl& g) { return shell::GridApplyGotoRow(g, row); });
}

std::string QtEngineUi::GridCellText(EngineGrid grid, int column, int row) {
  QString text;
  // Capturing text by reference works because the call waits for the closure; if the closure is
  // not run, the result stays empty.
  shell::GridCall(GridOf(grid), [&text, column, row](shell::GridCtrl& g) {
    text = g.Model().QuickGetText(column, row);
    return true;
  });
  return text.toStdString();
}

int QtEngineUi::GridRowCount(EngineGrid grid) {
  int rows = 0;
  shell::GridCall(GridOf(grid), [&rows](shell::GridCtrl& g) {
    rows = g.Model().GetNumberRows();
    return true;
  });
  return rows;
}

VisibleRows QtEngineUi::GridVisibleRows(EngineGrid grid) {
  VisibleRows visible;
  shell::GridCall(GridOf(grid), [&visible](shell::GridCtrl& g) {
    const int rows = g.Model().GetNumberRows();
    const int top = g.rowAt(0);
    const int bottom = g.rowAt(g.viewport()->height() - 1);
    // rowAt gives -1 where no row lies. With 5 rows in a taller view the range is 0 to 4; an empty
    // grid gives 0 to -1, so a loop over it does nothing.
    visible.top = top < 0 ? 0 : top;
    visible.bottom = bottom < 0 ? rows - 1 : bottom;
    return true;
  });
  return visible;
}

void QtEngineUi::MessageOk(const std::string& text) {
  Send([this, &text] { QMessageBox::information(dialogParent_.data(), kBoxTitle, ToQt(text)); });
}

bool QtEngineUi::AskYesNo(const std::string& text) {
  return Send([this, &text] {
    return QMessageBox::question(dialogParent_.data(), kBoxTitle, ToQt(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  });
}

int QtEngineUi::AskAbortRetryIgnore(const std::string& text) {
  return Send([this, &text] {
    const auto button = QMessageBox::warning(dialogParent_.data(), kBoxTitle, ToQt(text),
                                             QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    if (button == QMessageBox::Abort) return static_cast<int>(kAnswerAbort);
    if (button == QMessageBox::Retry) return static_cast<int>(kAnswerRetry);
    return static_cast<int>(kAnswerIgnore);
  });
}

void QtEngineUi::ShowReportPage() {
  Send([this] {
    if (hooks_.showReportPage) hooks_.showReportPage();
  });
}

void QtEngineUi::EnableReportPage(int page, bool enable) {
  Send([this, page, enable] {
    if (hooks_.enableReportPage) hooks_.enableReportPage(page, enable);
  });
}

void QtEngineUi::SelectReportPage(int page) {
  Send([this, page] {
    if (hooks_.selectReportPage) hooks_.selectReportPage(page);
  });
}

void QtEngineUi::ShowTestDescription(int benchmark) {
  Send([this, benchmark] {
    if (hooks_.showTestDescription) hooks_.showTestDescription(benchmark);
  });
}

int QtEngineUi::ShownBenchmarkTab() {
  // Without a hook the answer is 0, which a caller cannot tell from a real 0.
  return Send([this] { return hooks_.shownBenchmarkTab ? hooks_.shownBenchmarkTab() : 0; });
}

void QtEngineUi::DrawResultChart(int benchmark, bool initialChart, bool writePicture) {
  Send([this, benchmark, initialChart, writePicture] {
    if (hooks_.drawResultChart) hooks_.drawResultChart(benchmark, initialChart, writePicture);
  });
}

void QtEngineUi::StopRunTimer() {
  Send([this] {
    if (hooks_.stopRunTimer) hooks_.stopRunTimer();
  });
}

void QtEngineUi::SendRunFinished() {
  // The calling thread is held until the hook returns, so a hook that waits for that thread would
  // lock both.
  Send([this] {
    if (hooks_.runFinished) hooks_.runFinished();
  });
}

// Queued even when called on the GUI thread, so the caller goes on and the hook runs at a later
// turn of the event loop.
void QtEngineUi::PostStopCommand() {
  Post([this] {
    if (hooks_.stop) hooks_.stop();
  });
}

std::function<void()> GuiThreadPump() {
  return [] {
    QCoreApplication* app = QCoreApplication::instance();
    // The thread is compared at each call, so the pump can be created anywhere. Events handled
    // here may run other slots in the middle of the caller's wait.
    if (app != nullptr && QThread::currentThread() == app->thread()) QCoreApplication::processEvents();
  };
}

}  // namespace qo::engine
