/*
 * Builds the report and counter grids and carries layout changes from worker threads to the report
 * grid. A layout calls Label for translated words and then Text with the finished cell text; Text
 * works out which labels the cell holds and notes them in the grid, so that ReTextLabels can later
 * swap just those words for another language. On the latency grid a double click is mapped to a
 * stream, whose chart window is raised or made.
 */
#include "results/qt/result_grids.h"

#include <QCoreApplication>

#include <algorithm>

#include "grid/grid_updates.h"
#include "qo/resources/string_table.h"
#include "qo/shell/debug_log.h"
#include "results/qt/stream_chart_window.h"

namespace qo::results {
namespace {

constexpr int kCounterRows = 100;
constexpr int kCounterRowHeight = 16;
constexpr int kCounterHeadingHeight = 16;
const QColor kCounterHeading{194, 209, 240};

// Widens the pointer to the type GridCall takes; it is still null once the grid has been
// destroyed.
QPointer<shell::GridCtrl> Target(const QPointer<CRFC2544GridReport>& grid) { return QPointer<shell::GridCtrl>(grid.data()); }

}  // namespace

CRFC2544GridReport::CRFC2544GridReport(QWidget* parent) : shell::GridCtrl(parent) {
  shell::GridCell defaults;
  defaults.readOnly = false;
  Model().SetGridDefault(defaults);
  Model().SetNumberCols(0);
  Model().SetNumberRows(0);
  SetSideHeadingWidth(0);
  SetTopHeadingHeight(0);
  // The grid is given the address of a member, so the cell type exists as long as this object
  // does.
  expandIndex_ = AddCellType(&expand_);
}

// Defined here because the header only forward-declares CDlgStreamLTChart, which is a complete
// type in this file.
CRFC2544GridReport::~CRFC2544GridReport() = default;

void CRFC2544GridReport::OnDClicked(int column, int row, const QRect&, const QPoint&) {
  // Does nothing on the other benchmarks' grids, or until the shape callback has been set.
  if (!latency_ || !latencyShape) return;
  // Asked for on each click, so the hit test follows the layout of that moment.
  const LatencyShape shape = latencyShape();
  const std::optional<StreamCell> cell =
      LatencyCellStream(column, row, shape.headerRows, shape.flows, shape.entryCount, shape.bidirectional);
  if (!cell) return;
  if (describeCell) shell::LogWrite(describeCell(*cell).c_str(), "", false);
  // A stream has one window, found by entry and flow: a second double click brings it to the front
  // instead of making another.
  if (CDlgStreamLTChart* open = OpenChartWindow(cell->entry, cell->flow)) {
    open->showNormal();
    open->raise();
    open->activateWindow();
    return;
  }
  if (!makeStreamChart) return;
  CDlgStreamLTChart* window = makeStreamChart(*cell);
  if (window == nullptr) return;
  // Listed so that OpenChartWindow finds it at the next double click.
  charts_.AddTail(window);
  window->showNormal();
}

void CRFC2544GridReport::NoteLabels(int column, int row, std::vector<ShownLabel> labels) {
  // Writing a cell again replaces the labels noted before, so old ones are not searched for in the
  // new text.
  labelCells_[{column, row}] = std::move(labels);
}

// Walks each noted cell from left to right, replacing the shown form of each label by its current
// translation. This relies on the labels standing in text order, which ReportGridSinkQt::Text sees
// to.
void CRFC2544GridReport::ReTextLabels() {
  for (auto& [cell, labels] : labelCells_) {
    QString text = Model().QuickGetText(cell.first, cell.second);
    qsizetype from = 0;
    for (ShownLabel& label : labels) {
      const QString now = QCoreApplication::translate("ReportGrid", label.first.c_str());
      const qsizetype at = text.indexOf(label.second, from);
      // The label is no longer in the text: leave it and search for the next one from the same
      // place.
      if (at < 0) continue;
      text.replace(at, label.second.size(), now);
      // Going on behind the new word keeps it from being matched again, and lets a label used
      // twice in a cell find its second place.
      from = at + now.size();
      // The next language change searches for this text, so it must be what the cell now shows.
      label.second = now;
    }
    Model().QuickSetText(cell.first, cell.second, text);
  }
  RedrawAll();
}

CDlgStreamLTChart* CRFC2544GridReport::OpenChartWindow(int entry, int flow) {
  const int index = charts_.FindChart(entry, flow);
  if (index < 0) return nullptr;
  CDlgStreamLTChart* const* window = charts_.GetNode(index);
  return window != nullptr ? *window : nullptr;
}

// Each set-up step of the counter grid is named in the debug log before it runs.
CGridCntrpt::CGridCntrpt(QWidget* parent) : shell::GridCtrl(parent) {
  const auto step = [](const char* label) { shell::LogPrintf("%s", label); };
  // Lines of 12 px: a text fits the 16 px rows and the heading less the style's margins.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  step("GridDefault->");
  shell::GridCell defaults;
  defaults.readOnly = true;
  defaults.font = font;
  defaults.alignment = shell::kAlignLeft | shell::kAlignVCenter;
  Model().SetGridDefault(defaults);
  step("headcolwidth->");
  SetSideHeadingWidth(0);
  step("headrowheight->");
  SetTopHeadingHeight(kCounterHeadingHeight);
  step("numbercols->");
  // The columns and rows must exist before the loops below set their widths and heights by index.
  Model().SetNumberCols(kCounterColumnCount);
  step("numberrows->");
  Model().SetNumberRows(kCounterRows);
  step("headdefault->");
  shell::GridCell heading;
  heading.background = kCounterHeading;
  heading.alignment = shell::kAlignCenter | shell::kAlignVCenter;
  heading.font = font;
  Model().SetHeadingDefault(heading);
  step("headtext->");
  SetColumnHeaders();
  step("colwidth->");
  for (int c = 0; c < kCounterColumnCount; ++c) {
    Model().SetColWidth(c, CounterReportColumns()[static_cast<std::size_t>(c)].width);
  }
  step("rowheight->");
  for (int r = 0; r < kCounterRows; ++r) Model().SetRowHeight(r, kCounterRowHeight);
  RedrawAll();
}

void CGridCntrpt::SetColumnHeaders() {
  for (int c = 0; c < kCounterColumnCount; ++c) {
    // Column titles are ordinary texts in the special row kHeading.
    Model().QuickSetText(c, shell::GridModel::kHeading,
                         resources::LoadString(CounterReportColumns()[static_cast<std::size_t>(c)].stringId));
  }
}

void ReportGridSinkQt::SetShape(const std::vector<int>& widths, int rows) {
  // The changes share one call, so the column count is in place before the widths are set.
  shell::GridCall(Target(grid_), [widths, rows](shell::GridCtrl& g) {
    g.Model().SetNumberCols(static_cast<int>(widths.size()));
    g.Model().SetNumberRows(rows);
    for (std::size_t c = 0; c < widths.size(); ++c) g.Model().SetColWidth(static_cast<int>(c), widths[c]);
    return true;
  });
}

// Labels reach their cell through pending_: each Label call adds to it, and the next Text call
// uses it up. A cell's labels must therefore be asked for after the previous cell's Text and
// before its own.
void ReportGridSinkQt::Text(int column, int row, const std::string& text) {
  const QString value = QString::fromStdString(text);
  // The labels just handed out that this text holds, in the order they stand in it (labels
  // joined in one expression may have been asked for in any order).
  std::vector<std::pair<qsizetype, CRFC2544GridReport::ShownLabel>> found;
  for (auto& label : pending_) {
    // Finds the first occurrence, so two equal labels get the same position; the stable sort then
    // keeps them in the order they were asked for.
    const qsizetype at = label.second.isEmpty() ? -1 : value.indexOf(label.second);
    if (at >= 0) found.emplace_back(at, std::move(label));
  }
  // Labels that did not appear in this text are dropped here, or they could be matched to a later
  // cell.
  pending_.clear();
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<CRFC2544GridReport::ShownLabel> labels;
  for (auto& [at, label] : found) labels.push_back(std::move(label));
  // The lambda refers to locals of this method, so it depends on GridCall having finished with it
  // on return.
  shell::GridCall(Target(grid_), [&](shell::GridCtrl& g) {
    const bool applied = shell::GridApplyText(g, column, row, value);
    // Noted only if the text really went into the cell. The cast holds because grid_ is a
    // CRFC2544GridReport.
    if (applied && !labels.empty()) static_cast<CRFC2544GridReport&>(g).NoteLabels(column, row, std::move(labels));
    return applied;
  });
}

void ReportGridSinkQt::Align(int column, int row, int align) {
  shell::GridCall(Target(grid_), [=](shell::GridCtrl& g) { return shell::GridApplyAlign(g, column, row, align); });
}

void ReportGridSinkQt::Join(int startColumn, int startRow, int endColumn, int endRow) {
  const shell::CellRange range{startColumn, startRow, endColumn, endRow};
  shell::GridCall(Target(grid_), [=](shell::GridCtrl& g) { return shell::GridApplyJoin(g, range); });
}

void ReportGridSinkQt::Rule(int column, int row) {
  shell::GridCall(Target(grid_), [=](shell::GridCtrl& g) { return shell::GridApplyRule(g, column, row); });
}

void ReportGridSinkQt::Expand(int column, int row, int rows) {
  shell::GridCall(Target(grid_), [=](shell::GridCtrl& g) {
    auto* report = static_cast<CRFC2544GridReport*>(&g);
    return shell::GridApplyExpandCell(g, report->ExpandType(), column, row, rows);
  });
}

void ReportGridSinkQt::PostRedraw() {
  // Captures nothing, so it may run after this method has returned.
  shell::GridPost(Target(grid_), [](shell::GridCtrl& g) { return shell::GridApplyRedraw(g, shell::kRedrawAll, 0); });
}

// Besides returning the translation, keeps it with its English source for the next Text call.
std::string ReportGridSinkQt::Label(const char* english) {
  const QString shown = QCoreApplication::translate("ReportGrid", english);
  pending_.emplace_back(english, shown);
  return shown.toStdString();
}

}  // namespace qo::results
