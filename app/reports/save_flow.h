#pragma once
// The report saving flow's rules, without windows: the report kinds, the proposed file name,
// the base path taken from the chosen one, and the save worker's sequence of writers.
#include <ctime>
#include <functional>
#include <string>

namespace qo::reports {

inline constexpr int kReportPdf = 0;
inline constexpr int kReportXls = 1;
inline constexpr int kReportBoth = 2;

struct ReportKindRow {
  const char* defaultExtension;  // "" for the combined report
  const char* filter;            // the file dialog's name filter
  int statusLineId;              // string table id of the status window line
  const char* viewStatus;        // the view's status text while saving
};

// The row of a report type, or null for any other value.
const ReportKindRow* ReportKindOf(int type);

// "DEMO" in demo mode, else tester "_" DUT, then "_%d_%02d_%02d_%02d_%02d_%02d" of the time.
// A "/" or NUL in the names becomes "_" (the name must stay one file in the folder).
std::string ProposedReportName(bool demo, const std::string& tester, const std::string& dut, const std::tm& time);

// The report folder as file names are appended to it: with one trailing "/" ("" stays "").
// A folder chosen in the folder dialog is kept without one.
std::string ReportFolderWithSeparator(const std::string& folder);

// The chosen path without a trailing ".pdf", then without a trailing ".xlsx" or ".xls"
// (exact, case-sensitive); the writers append their own extension.
std::string ReportBasePath(const std::string& chosen);

struct ReportSaveResult {
  bool ok = true;
  std::string error;  // the writers' errors, one per failed file
};

// Writes one file; false with error when it was not written completely.
using ReportFileWriter = std::function<bool(const std::string& path, std::string& error)>;

// The save worker: the start pause, then the PDF (base + ".pdf") and/or the workbook
// (base + ".xlsx"), with the pause between them for both. `pause` takes scaled milliseconds.
ReportSaveResult RunReportWorker(int type, const std::string& base, const ReportFileWriter& pdf,
                                 const ReportFileWriter& xls, const std::function<void(double ms)>& pause);

}  // namespace qo::reports
