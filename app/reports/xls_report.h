#pragma once
// The Excel workbook of a test report, written from the snapshot on the save worker: the
// chassis sheet, one sheet per selected benchmark (the result grid cell by cell, turned into
// numbers by the cell rules, and the pairs' result charts), the counter report, the test
// summary with its charts, and the port, protocol, system and DUT sheets.
#include <functional>
#include <memory>
#include <string>

#include "reports/report_snapshot.h"
#include "reports/xls_sheet.h"

namespace qo::reports {

// Size of the result chart pictures of the benchmark sheets.
inline constexpr int kXlsChartWidth = 525;
inline constexpr int kXlsChartHeight = 263;
// Size of the summary charts of the "Test Summary" sheet.
inline constexpr int kXlsSummaryWidth = 618;
inline constexpr int kXlsSummaryHeight = 280;

class CXlsReport {
 public:
  CXlsReport(const ReportSnapshot& snapshot, ReportPictures& pictures, ReportStatus& status);

  std::string path;  // the file to write (.xlsx)
  // Replaces the progress pauses (tests, benchmarks).
  ReportProgress::Pause pause;
  // Opens the book for a file name (default: the .xlsx book).
  std::function<std::unique_ptr<XlsBook>(const std::string& file)> openBook;

  // Writes the workbook under a temporary name beside `path` and renames it when complete.
  // False with Error() when nothing or not all of it could be written; then no file is left
  // under either name.
  bool SaveXLS();
  const std::string& Error() const { return error_; }

  // The sheets into a given book, with the progress (tests).
  void WriteBook(XlsBook& book, ReportProgress& progress);

 private:
  void WriteChassisSheet(XlsSheet& sheet);
  void WriteBenchmarkSheet(XlsSheet& sheet, int benchmark, ReportProgress& progress);
  void WriteCounterSheet(XlsSheet& sheet);
  void WriteSummarySheet(XlsSheet* sheet, ReportProgress& progress);
  void WritePortSheet(XlsSheet& sheet);
  void WriteProtocolSheet(XlsSheet& sheet);
  void WriteSystemSheet(XlsSheet& sheet);
  void WriteDutSheet(XlsSheet& sheet);
  // The picture file's bytes; the file is deleted.
  static std::string TakePicture(const std::string& file);

  const ReportSnapshot& s_;
  ReportPictures& pictures_;
  ReportStatus& status_;
  std::string error_;
};

// One text of a benchmark sheet's body by the cell rules. Returns false when the rest of the
// row is to be skipped.
bool WriteResultCell(XlsSheet& sheet, int benchmark, int row, int column, const std::string& text);

}  // namespace qo::reports
