#pragma once
// The result grids: the report grid under each benchmark chart (the latency one opens a
// stream chart window on a double click) and the counter report grid of the live monitor.
// Workers reach them through the grid kit's GridCall and GridPost only.
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grid/grid_ctrl.h"
#include "grid/my_ug_expand_type.h"
#include "qo/model/linked_list.h"
#include "results/display/page_logic.h"
#include "results/display/report_layout.h"

namespace qo::results {

class CDlgStreamLTChart;

class CRFC2544GridReport : public shell::GridCtrl {
  Q_OBJECT

 public:
  explicit CRFC2544GridReport(QWidget* parent = nullptr);
  ~CRFC2544GridReport() override;

  shell::CMyUGExpandType& ExpandType() { return expand_; }
  int ExpandTypeIndex() const { return expandIndex_; }

  // Only the latency grid answers double clicks.
  void SetLatencyGrid(bool latency) { latency_ = latency; }
  // What a double click needs: the layout's header rows, flow count, entry count and direction.
  struct LatencyShape {
    int headerRows = 12;
    int flows = 0;
    int entryCount = 0;
    bool bidirectional = false;
  };
  std::function<LatencyShape()> latencyShape;
  // The debug lines of a double-clicked cell (its samples), written before its window opens.
  std::function<std::string(const StreamCell& cell)> describeCell;
  // Makes the stream chart window of a cell (entry, pair, flow).
  std::function<CDlgStreamLTChart*(const StreamCell& cell)> makeStreamChart;

  // A cell the layout wrote from labels: each label's English source and the text it showed.
  using ShownLabel = std::pair<std::string, QString>;
  void NoteLabels(int column, int row, std::vector<ShownLabel> labels);
  // Those cells' labels in the current language; the rest of each text stays.
  void ReTextLabels();

  void OnDClicked(int column, int row, const QRect& rect, const QPoint& point) override;
  // The open window of (entry, flow), or null.
  CDlgStreamLTChart* OpenChartWindow(int entry, int flow);
  int ChartWindowCount() const { return charts_.Count(); }

 private:
  shell::CMyUGExpandType expand_;
  int expandIndex_ = 0;
  bool latency_ = false;
  model::CListDlgLTChart<CDlgStreamLTChart> charts_;
  std::map<std::pair<int, int>, std::vector<ShownLabel>> labelCells_;
};

// The counter report grid: 27 columns of the counter report, 100 rows to start with.
class CGridCntrpt : public shell::GridCtrl {
  Q_OBJECT

 public:
  explicit CGridCntrpt(QWidget* parent = nullptr);
  // The column titles in the current language.
  void SetColumnHeaders();
};

// A report grid layout's changes, each made on the grid's own thread.
class ReportGridSinkQt final : public ReportGridSink {
 public:
  explicit ReportGridSinkQt(CRFC2544GridReport* grid) : grid_(grid) {}
  void SetShape(const std::vector<int>& widths, int rows) override;
  void Text(int column, int row, const std::string& text) override;
  void Align(int column, int row, int align) override;
  void Join(int startColumn, int startRow, int endColumn, int endRow) override;
  void Expand(int column, int row, int rows) override;
  void Rule(int column, int row) override;
  void PostRedraw() override;
  std::string Label(const char* english) override;

 private:
  QPointer<CRFC2544GridReport> grid_;
  std::vector<CRFC2544GridReport::ShownLabel> pending_;  // labels handed out, not yet written
};

}  // namespace qo::results
