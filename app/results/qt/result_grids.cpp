#include "results/qt/result_grids.h"

#include <QCoreApplication>

#include "grid/grid_updates.h"
#include "qo/resources/string_table.h"
#include "results/qt/stream_chart_window.h"

namespace qo::results {
namespace {

constexpr int kCounterRows = 100;
constexpr int kCounterRowHeight = 16;
constexpr int kCounterHeadingHeight = 16;
const QColor kCounterHeading{194, 209, 240};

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
  expandIndex_ = AddCellType(&expand_);
}

CRFC2544GridReport::~CRFC2544GridReport() = default;

void CRFC2544GridReport::OnDClicked(int column, int row, const QRect&, const QPoint&) {
  if (!latency_ || !latencyShape) return;
  const LatencyShape shape = latencyShape();
  const std::optional<StreamCell> cell =
      LatencyCellStream(column, row, shape.headerRows, shape.flows, shape.entryCount, shape.bidirectional);
  if (!cell) return;
  if (CDlgStreamLTChart* open = FindChart(cell->entry, cell->flow)) {
    open->showNormal();
    open->raise();
    open->activateWindow();
    return;
  }
  if (!makeStreamChart) return;
  CDlgStreamLTChart* window = makeStreamChart(*cell);
  if (window == nullptr) return;
  charts_.emplace_back(window);
  window->showNormal();
}

CDlgStreamLTChart* CRFC2544GridReport::FindChart(int entry, int flow) const {
  for (const auto& chart : charts_) {
    if (chart->Row() == entry && chart->Stream() == flow) return chart.get();
  }
  return nullptr;
}

CGridCntrpt::CGridCntrpt(QWidget* parent) : shell::GridCtrl(parent) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(14);
  shell::GridCell defaults;
  defaults.readOnly = true;
  defaults.font = font;
  defaults.alignment = shell::kAlignLeft | shell::kAlignVCenter;
  Model().SetGridDefault(defaults);
  SetSideHeadingWidth(0);
  SetTopHeadingHeight(kCounterHeadingHeight);
  Model().SetNumberCols(kCounterColumnCount);
  Model().SetNumberRows(kCounterRows, kCounterRowHeight);
  shell::GridCell heading;
  heading.background = kCounterHeading;
  heading.alignment = shell::kAlignCenter | shell::kAlignVCenter;
  heading.font = font;
  Model().SetHeadingDefault(heading);
  SetColumnHeaders();
  for (int c = 0; c < kCounterColumnCount; ++c) {
    Model().SetColWidth(c, CounterReportColumns()[static_cast<std::size_t>(c)].width);
  }
  RedrawAll();
}

void CGridCntrpt::SetColumnHeaders() {
  for (int c = 0; c < kCounterColumnCount; ++c) {
    Model().QuickSetText(c, shell::GridModel::kHeading,
                         resources::LoadString(CounterReportColumns()[static_cast<std::size_t>(c)].stringId));
  }
}

void ReportGridSinkQt::SetShape(const std::vector<int>& widths, int rows) {
  shell::GridCall(Target(grid_), [widths, rows](shell::GridCtrl& g) {
    g.Model().SetNumberCols(static_cast<int>(widths.size()));
    g.Model().SetNumberRows(rows);
    for (std::size_t c = 0; c < widths.size(); ++c) g.Model().SetColWidth(static_cast<int>(c), widths[c]);
    return true;
  });
}

void ReportGridSinkQt::Text(int column, int row, const std::string& text) {
  const QString value = QString::fromStdString(text);
  shell::GridCall(Target(grid_), [=](shell::GridCtrl& g) { return shell::GridApplyText(g, column, row, value); });
}

void ReportGridSinkQt::Align(int column, int row, int align) {
  shell::GridCall(Target(grid_), [=](shell::GridCtrl& g) { return shell::GridApplyAlign(g, column, row, align); });
}

void ReportGridSinkQt::Join(int startColumn, int startRow, int endColumn, int endRow) {
  const shell::CellRange range{startColumn, startRow, endColumn, endRow};
  shell::GridCall(Target(grid_), [=](shell::GridCtrl& g) { return shell::GridApplyJoin(g, range); });
}

void ReportGridSinkQt::Expand(int column, int row, int rows) {
  shell::GridCall(Target(grid_), [=](shell::GridCtrl& g) {
    auto* report = static_cast<CRFC2544GridReport*>(&g);
    return shell::GridApplyExpandCell(g, report->ExpandType(), column, row, rows);
  });
}

void ReportGridSinkQt::PostRedraw() {
  shell::GridPost(Target(grid_), [](shell::GridCtrl& g) { return shell::GridApplyRedraw(g, shell::kRedrawAll, 0); });
}

std::string ReportGridSinkQt::Label(const char* english) {
  return QCoreApplication::translate("ReportGrid", english).toStdString();
}

}  // namespace qo::results
