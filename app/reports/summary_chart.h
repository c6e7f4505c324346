#pragma once
// The summary chart of one benchmark for the report files: the per-entry summary values over
// all flows (maximum, minimum, average, or expected and measured rate) from the snapshot's
// result rows, written as a JPEG into the report folder under its own name.
#include <cstdint>
#include <functional>
#include <string>

#include "chart/chart_description.h"
#include "reports/report_snapshot.h"

namespace qo::reports {

// Sizes the writers draw at.
inline constexpr int kPdfSummaryChartWidth = 800;
inline constexpr int kPdfSummaryChartHeight = 320;
inline constexpr int kXlsSummaryChartWidth = 618;
inline constexpr int kXlsSummaryChartHeight = 280;

// "sumrpt_tt_pdf.jpg" ... "sumrpt_bb_xls.jpg".
std::string SummaryChartPictureName(int benchmark, bool forExcel);
// Every n-th entry label: 1 up to 10 entries, 3 up to 20, 5 up to 40, else 10.
int SummaryLabelStep(int points);
// The chart of all built entries of the benchmark (never the page's zoomed window).
shell::ChartDescription DescribeSummaryChart(const ReportSnapshot& snapshot, int benchmark, int width, int height);

// Writes a chart description to a file; false when it could not.
using ChartPictureWriter = std::function<bool(const shell::ChartDescription& chart, const std::string& path)>;

// One object draws one picture; the caller takes PicturePath, places the picture and
// deletes the file.
class CSumrptChart {
 public:
  CSumrptChart(const ReportSnapshot& snapshot, ChartPictureWriter writer);

  // Writes the picture (replacing a file of that name) and pauses kSummaryChartPause.
  // False when the picture could not be written.
  bool Draw(std::uint16_t benchmark, int width, int height, bool forExcel);
  const std::string& PicturePath() const { return picturePath_; }

 private:
  const ReportSnapshot& snapshot_;
  ChartPictureWriter writer_;
  std::string picturePath_;
};

}  // namespace qo::reports
