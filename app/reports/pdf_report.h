#pragma once
// The PDF test report: a cover, one page per selected benchmark with its summary chart and
// result table, the counter report (landscape pages) when a run's results are kept, and the
// port, protocol, chassis and DUT pages. Drawn from the snapshot only, on the save worker.
#include <string>
#include <vector>

#include "reports/pdf_canvas.h"
#include "reports/report_snapshot.h"

namespace qo::reports {

inline constexpr char kReportSoftwareVersion[] = "v1.3v004";

class CPdfReport {
 public:
  CPdfReport(const ReportSnapshot& snapshot, ReportPictures& pictures, ReportProgress& progress);

  // Draws every page onto the canvas, moving the progress from 0 to 95.
  void WriteReport(PdfCanvas& canvas);

  // Page builders, in the report's order.
  void WriteCover();
  void WriteBenchmarkSection(int benchmark);
  void WriteCounterReport();
  void WritePortConfiguration();
  void WriteProtocolConfiguration();
  void WriteChassisInformation();
  void WriteDutInformation();

  // One row of text cells across the page at y = 17 × line.
  void DrawTextRow(int height, int line, const std::vector<std::string>& lines);

 private:
  struct BenchmarkPage {
    std::string title;
    std::string subtitle;
    std::string chartPicture;
    PdfTable table;
  };

  void RenderBenchmarkPage(const BenchmarkPage& page);
  void TitleBar(PdfFont font, const std::string& title);
  // A configuration page's head: new portrait page, title bar and the hyphen line.
  void ConfigurationPageHead(const std::string& title);
  // Draws the table at (x, y); rows past the page's bottom limit continue on new pages at the
  // top, each part under the table's heading row.
  void DrawTable(const PdfTable& table, double x, double y);
  int BottomLimit() const;

  const ReportSnapshot& snapshot_;
  ReportPictures& pictures_;
  ReportProgress& progress_;
  PdfCanvas* canvas_ = nullptr;
  bool landscape_ = false;
  double x_ = 15;
  double y_ = 40;
};

// The table of a benchmark page: headings, widths for page width w, one row per built entry.
PdfTable BenchmarkTable(const ReportSnapshot& snapshot, int benchmark, int pageWidth);

}  // namespace qo::reports
