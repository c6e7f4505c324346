/*
 * Connects the report saver to the live view. When the saver asks for a snapshot, one is built
 * from the view's grids, settings and result store and kept here, so that summary charts are drawn
 * from the same data as the report. The PDF writer and summary drawer can be replaced by the
 * caller; empty ones get defaults.
 */
#include "view/qt/view_report_save.h"

#include <cstdio>
#include <filesystem>

#include "reports/qt/chart_pictures.h"
#include "reports/qt/pdf_document.h"
#include "results/display/result_charts.h"

namespace qo::reports {

// Mostly pointers into the view's own data and grid models, so the result must be used while those
// pages and grids exist. Result and counter grids not yet created are skipped.
SnapshotSources ViewSnapshotSources(view::CQoApps2544KdView& view) {
  SnapshotSources s;
  s.data = &view.Data();
  s.store = &view.Results().Store();
  if (results::CRFC2544Report* report = view.Results().Report()) {
    for (int b = 0; b < kBenchmarks; ++b) {
      if (results::CRFC2544PageResult* page = report->ResultPage(b); page != nullptr && page->Grid() != nullptr) {
        s.resultGrids[static_cast<std::size_t>(b)] = &page->Grid()->Model();
      }
    }
    if (report->CounterPage() != nullptr && report->CounterPage()->Grid() != nullptr) {
      s.counterGrid = &report->CounterPage()->Grid()->Model();
    }
  }
  s.portGrid = &view.PortSettingsPageWidget().PortGrid().Model();
  s.protocolGrid = &view.PortSettingsPageWidget().ProtocolGrid().Model();
  s.moduleGrid = &view.SystemInfo().ModuleGrid().Model();
  s.systemGrid = &view.SystemInfo().SystemGrid().Model();
  testconfig::CRFC2544TestSettingDlg& page = view.TestConfigPageWidget();
  s.testTopology = page.TestTopology();
  s.testProtocol = page.TestProtocol();
  s.configs = page.Benchmarks().configs;
  s.reportFolder = view.Data().ReportPath;
  // The report carries the time the benchmark started, not the time of saving.
  const engine::TestEngine::LocalTime t = view.Run().Engine().BenchmarkStartTime();
  s.testTime = {t.year, t.month, t.day, t.hour, t.minute, t.second};
  return s;
}

ViewReportSave::ViewReportSave(view::CQoApps2544KdView& view, ReportStatusWindow status, PdfReportWriter pdf,
                               QtReportPictures::SummaryDrawer summary)
    : view_(view), pictures_(view.Results()) {
  if (!pdf) {
    pdf = [](const ReportSnapshot& snapshot, ReportPictures& pictures, ReportStatus& status, const std::string& path,
             std::string& error) { return SavePdfReport(path, snapshot, pictures, status, error); };
  }
  if (!summary) {
    // From the save's own snapshot, kept while its worker draws.
    summary = [this](int benchmark, int width, int height, bool forExcel) {
      // Before the first snapshot there is nothing to draw from, and the drawer returns an empty
      // string.
      return current_ ? DrawSummaryChartPicture(*current_, benchmark, width, height, forExcel) : std::string();
    };
  }
  pictures_.SetSummaryDrawer(std::move(summary));
  ReportSaveParts parts;
  parts.data = &view.Data();
  parts.snapshot = [this] {
    // Each request replaces the kept snapshot, and the saver receives its own copy.
    current_ = std::make_shared<const ReportSnapshot>(BuildReportSnapshot(ViewSnapshotSources(view_)));
    return *current_;
  };
  // The saver keeps this pointer and lambdas that capture this object, so the object must stay at
  // its address. saver_ is declared last and therefore destroyed first, while the pictures and
  // snapshot still exist.
  parts.pictures = &pictures_;
  parts.status = std::move(status);
  parts.pdf = std::move(pdf);
  parts.dialogParent = &view;
  saver_ = std::make_unique<CRFC2544ReportSaver>(std::move(parts));
}

void ViewReportSave::Save() {
  for (int b = 0; b < kBenchmarks; ++b) {
    // The result is ignored: a picture that doesn't exist is no reason to stop the save. This must
    // come before SaveReport, or it could delete pictures of the new save.
    std::remove((ReportFolderWithSeparator(view_.Data().ReportPath) + results::ChartPictureName(b)).c_str());
  }
  saver_->SaveReport();
}

}  // namespace qo::reports
