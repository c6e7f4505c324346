#pragma once
// The view's results side: the result store, the report sheet with its pages, the chart
// painter and the live monitor over the counter grid of the moment. The run worker reaches
// the grids only through GridCall and GridPost.
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "results/qt/result_chart_painter.h"
#include "results/qt/result_pages.h"
#include "results/store/result_store.h"
#include "results/store/trial_values.h"
#include "state/live_monitor_rows.h"
#include "state/shared_test_data.h"
#include "state/test_page.h"

namespace qo::results {

// The live monitor on the counter grid: data rows 0 .. row count - 1. Any thread.
class CounterGridMonitor final : public view::LiveMonitorGrid {
 public:
  void SetGrid(shell::GridCtrl* grid);
  int RowCount() override;
  std::string CellText(int column, int row) override;
  void SetText(int column, int row, const std::string& text) override;
  void RedrawAll() override;

 private:
  QPointer<shell::GridCtrl> Grid();

  std::mutex mutex_;
  QPointer<shell::GridCtrl> grid_;
};

class ResultsUi {
 public:
  // store: the engine's result store; without one the object keeps its own.
  ResultsUi(view::SharedTestData& data, const view::TestConfigPage& config, ResultStore* store = nullptr);
  ResultsUi(const ResultsUi&) = delete;
  ResultsUi& operator=(const ResultsUi&) = delete;

  ResultStore& Store() { return store_; }
  CounterGridMonitor& Monitor() { return monitor_; }
  ResultChartPainter& Charts() { return *painter_; }
  // The benchmark's chart of one pair at the given size, written as its picture into the
  // report folder; the view's chart size and pair stay. Drawn on the GUI thread (a call from
  // another thread waits). The file, or "" when there is no such pair.
  std::string WriteChartPicture(int benchmark, int pair, int width, int height);
  // Makes the report sheet (GUI thread, once); the caller's page area owns it.
  CRFC2544Report* MakeReport();
  CRFC2544Report* Report() const { return report_; }
  // A grid was made anew: 0..3 result grids, 4 the counter grid.
  std::function<void(int grid, shell::GridCtrl* control)> onGridReplaced;

  // Results dropped: the four result pages are locked and the counter page is shown (GUI
  // thread; nothing before the report sheet exists).
  void LockResultPages();
  // Run: locks the four result pages and makes all five grids anew (GUI thread).
  void ClearAndResetAllGrid();
  // Where ClearAndResetAllGrid writes its debug lines (the view's log).
  std::function<void(const std::string& text)> debugLog;
  // The benchmark's report grid layout; from the run worker. Latency keeps each entry's load
  // and frame size in the store.
  void InitReportGrid(const BenchmarkValues& values);

  // The latency benchmark's Duration for the stream charts (the view sets it from the test
  // configuration page); unset, the longest stored list.
  std::function<int()> latencyDuration;
  std::atomic<int> latencyHeaderRows{12};

 private:
  std::optional<ChartContext> Context(int benchmark);
  struct PictureRequest {
    int pair;
    int width;
    int height;
  };
  std::optional<PictureRequest> pictureRequest_;  // GUI thread
  int LatencyDuration();

  view::SharedTestData& data_;
  const view::TestConfigPage& config_;
  std::unique_ptr<ResultStore> ownStore_;
  ResultStore& store_;
  CounterGridMonitor monitor_;
  std::unique_ptr<ResultChartPainter> painter_;
  QPointer<CRFC2544Report> report_;
};

}  // namespace qo::results
