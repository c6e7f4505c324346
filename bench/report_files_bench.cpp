// The report files of a full run (4 benchmarks x 7 frame sizes, 8 pairs, one load per size,
// with its counter monitor) saved as both: the PDF report and the workbook with a result chart
// per pair and benchmark and the summary charts, pauses scaled out. Against a plain baseline
// from the same run: as many plain pages through QPdfWriter and as many cells through
// libxlsxwriter. Goal: under 2 s.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <benchmark/benchmark.h>

#include <chrono>

#include "plain_pdf_pages.h"
#include "qo/platform/timing.h"
#include "report_fixture.h"
#include "reports/qt/chart_pictures.h"
#include "reports/qt/pdf_document.h"
#include "reports/xls_report.h"

namespace {

using namespace qo::reports;

constexpr int kFrameSizes = 7;
constexpr int kPairs = 8;
// This comes to 4 x 7 x (1 + 32) = 924 rows, from which ReportPageCount derives 32 report pages
// and 42 pages in all.
constexpr int kCounterRows = 4 * kFrameSizes * (1 + 2 * kPairs * 2);
// One flow for each direction of a pair, so 16.
constexpr int kFlows = 2 * kPairs;

// Swallows the progress messages, so that showing them adds nothing to the measured time.
class NoStatus final : public ReportStatus {
 public:
  void AddString(const std::string&) override {}
  void EditLastString(const std::string&) override {}
  void SetProgressPos(int) override {}
};

class Pictures final : public ReportPictures {
 public:
  // Keeps a reference, so the snapshot has to outlive this object.
  explicit Pictures(const ReportSnapshot& snapshot) : snapshot_(snapshot) {}
  std::string ResultChartPicture(int, int, int width, int height) override {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The margins are 40 left, 20 top, 20 right and 40 bottom: at 400 x 300 the bar starts at (40,
    // 20) and is 340 x 240.
    painter.fillRect(40, 20, width - 60, height - 60, QColor(0xB3, 0xC3, 0xD9));
    painter.end();
    // Each call writes the same file, so a later picture replaces the earlier one. The name is
    // appended directly, which is why reportFolder has to end with a slash.
    const std::string path = snapshot_.reportFolder + "throughput_test.jpg";
    image.save(QString::fromStdString(path), "JPG");
    return path;
  }
  std::string SummaryChartPicture(int benchmark, int width, int height, bool forExcel) override {
    return DrawSummaryChartPicture(snapshot_, benchmark, width, height, forExcel);
  }

 private:
  const ReportSnapshot& snapshot_;
};

// Counts the cells a workbook receives.
class CountingBook final : public XlsBook {
 public:
  struct Sheet final : XlsSheet {
    // Points at the book's total, so the sheets add to one counter. AddSheet sets it before
    // handing the sheet out.
    int* cells;
    void WriteText(int, int, const std::string&, const XlsFormat*) override { ++*cells; }
    void WriteNumber(int, int, double, const XlsFormat*) override { ++*cells; }
    void SetColumnWidth(int, int, double) override {}
    void SetRowHeight(int, double) override {}
    void Merge(int, int, int, int) override {}
    void InsertPicture(int, int, const std::string&) override {}
    void Split(int, int) override {}
  };
  XlsSheet* AddSheet(const std::string&) override {
    sheets_.push_back(std::make_unique<Sheet>());
    sheets_.back()->cells = &cells;
    return sheets_.back().get();
  }
  bool Close(std::string&) override { return true; }
  int cells = 0;

 private:
  // Held by pointer, so that a sheet's address stays valid when the vector grows.
  std::vector<std::unique_ptr<Sheet>> sheets_;
};

ReportSnapshot FullRun(const std::string& folder) {
  ReportSnapshot s = testing::MakeSnapshot(kFrameSizes, kFlows, kCounterRows);
  s.reportFolder = folder;
  s.pairCount = kPairs;
  // The result grids: parameters, then per entry a summary block and a row per flow.
  for (int b = 0; b < kBenchmarks; ++b) {
    // That is 12 + 7 x (3 + 16) = 145 rows; the loop below fills rows 12 to 144.
    const int rows = 12 + kFrameSizes * (3 + kFlows);
    GridTexts grid(8, rows);
    grid.Set(0, 0, "QoApps-2544-Kd  Throughput Test Result");
    for (int r = 12; r < rows; ++r) {
      grid.Set(0, r, std::to_string(r));
      grid.Set(1, r, "64");
      for (int c = 2; c < 8; ++c) grid.Set(c, r, c % 2 == 0 ? "99.50%" : "12345.67");
    }
    s.benchmarks[static_cast<std::size_t>(b)].grid = std::move(grid);
  }
  return s;
}

void PlainCells(const std::string& path, int cells) {
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  for (int i = 0; i < cells; ++i) {
    // Lays the cells out 27 to a row: cell 30 lands in row 1, column 3.
    worksheet_write_number(sheet, static_cast<lxw_row_t>(i / 27), static_cast<lxw_col_t>(i % 27), i, nullptr);
  }
  workbook_close(book);
}

void BM_ReportFilesOfAFullRun(benchmark::State& state) {
  qo::platform::SetTimeScale(0.0001);
  QTemporaryDir folder;
  // Declared after the folder and before the pictures, which refer to it; destruction in reverse
  // order keeps each one valid for its users.
  const ReportSnapshot snapshot = FullRun(folder.path().toStdString() + "/");
  Pictures pictures(snapshot);
  NoStatus status;
  int cells = 0;
  {
    // An untimed pass through the counting book finds how many cells the baseline has to write.
    // The total is copied out before the book goes away.
    CountingBook counting;
    CXlsReport report(snapshot, pictures, status);
    ReportProgress progress(status, "", "", [](double) {});
    report.WriteBook(counting, progress);
    cells = counting.cells;
  }
  // The library's own time covers report and baseline together, so each is summed separately here
  // and published as a counter.
  double reportMs = 0;
  double baselineMs = 0;
  int runs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::string error;
    benchmark::DoNotOptimize(
        SavePdfReport(snapshot.reportFolder + "run.pdf", snapshot, pictures, status, error, [](double) {}));
    CXlsReport workbook(snapshot, pictures, status);
    workbook.path = snapshot.reportFolder + "run.xlsx";
    // Replaces the workbook's pause with nothing, as the empty callback does for the PDF.
    workbook.pause = [](double) {};
    benchmark::DoNotOptimize(workbook.SaveXLS());
    reportMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The baseline runs in the same iteration, so both figures are taken under similar machine
    // load.
    start = std::chrono::steady_clock::now();
    qo::bench::PlainPdfPages(qo::bench::ReportPageCount(kCounterRows));
    PlainCells(snapshot.reportFolder + "plain.xlsx", cells);
    baselineMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  state.counters["ms_per_save"] = reportMs / runs;
  state.counters["baseline_ms"] = baselineMs / runs;
  // For example, 900 ms against 300 ms gives 3.
  state.counters["x_baseline"] = baselineMs > 0 ? reportMs / baselineMs : 0;
  state.counters["cells"] = cells;
}
BENCHMARK(BM_ReportFilesOfAFullRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // Has to be set before QApplication is constructed, because Qt picks its platform plugin there;
  // offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
