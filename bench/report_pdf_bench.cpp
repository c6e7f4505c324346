// The PDF report of a full run (4 benchmarks x 7 frame sizes, 8 pairs, one load per size, with
// its counter monitor), pauses scaled out, summary charts drawn, file written, against a
// plain baseline of as many pages with one line each through QPdfWriter. Goal: under 2 s.
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

#include "plain_pdf_pages.h"
#include "qo/platform/timing.h"
#include "report_fixture.h"
#include "reports/qt/chart_pictures.h"
#include "reports/qt/pdf_document.h"

namespace {

using namespace qo::reports;

constexpr int kFrameSizes = 7;
constexpr int kPairs = 8;
// Per benchmark and frame size: a benchmark line, a source and a destination line per pair
// direction, and one counter row per port.
constexpr int kCounterRows = 4 * kFrameSizes * (1 + 2 * kPairs * 2);

class NoStatus final : public ReportStatus {
 public:
  void AddString(const std::string&) override {}
  void EditLastString(const std::string&) override {}
  void SetProgressPos(int) override {}
};

class Pictures final : public ReportPictures {
 public:
  explicit Pictures(const ReportSnapshot& snapshot) : snapshot_(snapshot) {}
  std::string ResultChartPicture(int, int, int, int) override { return {}; }
  std::string SummaryChartPicture(int benchmark, int width, int height, bool forExcel) override {
    return DrawSummaryChartPicture(snapshot_, benchmark, width, height, forExcel);
  }

 private:
  const ReportSnapshot& snapshot_;
};

void BM_PdfReportOfAFullRun(benchmark::State& state) {
  qo::platform::SetTimeScale(0.0001);
  QTemporaryDir folder;
  ReportSnapshot snapshot = testing::MakeSnapshot(kFrameSizes, 2 * kPairs, kCounterRows);
  snapshot.reportFolder = folder.path().toStdString() + "/";
  Pictures pictures(snapshot);
  NoStatus status;
  const std::string path = snapshot.reportFolder + "run.pdf";
  double reportMs = 0;
  double baselineMs = 0;
  int runs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::string error;
    benchmark::DoNotOptimize(SavePdfReport(path, snapshot, pictures, status, error, [](double) {}));
    reportMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    qo::bench::PlainPdfPages(qo::bench::ReportPageCount(kCounterRows));
    baselineMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  state.counters["ms_per_report"] = reportMs / runs;
  state.counters["baseline_ms"] = baselineMs / runs;
  state.counters["x_baseline"] = baselineMs > 0 ? reportMs / baselineMs : 0;
}
BENCHMARK(BM_PdfReportOfAFullRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
