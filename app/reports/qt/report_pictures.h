#pragma once
// The writers' pictures drawn on the GUI thread: the result charts through the results side's
// chart painter, the summary charts through their own drawer.
#include <functional>
#include <string>

#include "reports/report_snapshot.h"
#include "results/qt/results_ui.h"

namespace qo::reports {

class QtReportPictures final : public ReportPictures {
 public:
  using SummaryDrawer = std::function<std::string(int benchmark, int width, int height, bool forExcel)>;
  QtReportPictures(results::ResultsUi& results, SummaryDrawer summary = {})
      : results_(results), summary_(std::move(summary)) {}

  std::string ResultChartPicture(int benchmark, int pair, int width, int height) override {
    return results_.WriteChartPicture(benchmark, pair, width, height);
  }
  std::string SummaryChartPicture(int benchmark, int width, int height, bool forExcel) override {
    return summary_ ? summary_(benchmark, width, height, forExcel) : std::string();
  }
  void SetSummaryDrawer(SummaryDrawer summary) { summary_ = std::move(summary); }

 private:
  results::ResultsUi& results_;
  SummaryDrawer summary_;
};

}  // namespace qo::reports
