/*
 * Holds the rules for naming report files and the sequence that writes them, with no user
 * interface of its own. ProposedReportName and ReportFolderWithSeparator build the parts of a
 * path, and ReportBasePath strips the extension that RunReportWorker later adds for each format.
 * The worker gets its writers and its pause as callables and collects their failures in one
 * result.
 */
#include "reports/save_flow.h"

#include <cstdio>

#include "qo/shell/timing.h"

namespace qo::reports {

namespace {

// Indexed directly by report type, so the order must follow kReportPdf, kReportXls, kReportBoth.
constexpr ReportKindRow kRows[] = {
    {"pdf", "PDF Files (*.pdf);;All Files (*)", 3091, "Saving PDF report......"},
    {"xlsx", "XLSX Files (*.xlsx);;All Files (*)", 3092, "Saving XLS report......"},
    {"", "(*)", 3093, "Saving report file......"},
};

std::string SafeName(std::string name) {
  for (char& c : name) {
    if (c == '/' || c == '\0') c = '_';
  }
  return name;
}

bool EndsWith(const std::string& text, const char* end) {
  const std::string e(end);
  return text.size() >= e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
}

}  // namespace

const ReportKindRow* ReportKindOf(int type) {
  return type >= kReportPdf && type <= kReportBoth ? &kRows[type] : nullptr;
}

std::string ProposedReportName(bool demo, const std::string& tester, const std::string& dut, const std::tm& time) {
  std::string name = demo ? std::string("DEMO") : SafeName(tester) + "_" + SafeName(dut);
  char stamp[64];
  // std::tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 0 come out as
  // "_2024_01".
  std::snprintf(stamp, sizeof stamp, "_%d_%02d_%02d_%02d_%02d_%02d", time.tm_year + 1900, time.tm_mon + 1,
                time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
  return name + stamp;
}

std::string ReportFolderWithSeparator(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + '/';
}

std::string ReportBasePath(const std::string& chosen) {
  std::string base = chosen;
  // The two steps run one after the other, so "run.xlsx.pdf" is cut down to "run", while
  // "run.pdf.xlsx" loses only ".xlsx" and stays "run.pdf".
  if (EndsWith(base, ".pdf")) base.resize(base.size() - 4);
  if (EndsWith(base, ".xlsx")) {
    base.resize(base.size() - 5);
  } else if (EndsWith(base, ".xls")) {
    base.resize(base.size() - 4);
  }
  return base;
}

ReportSaveResult RunReportWorker(int type, const std::string& base, const ReportFileWriter& pdf,
                                 const ReportFileWriter& xls, const std::function<void(double ms)>& pause) {
  ReportSaveResult result;
  const auto write = [&](const ReportFileWriter& writer, const std::string& path) {
    std::string error;
    // Calling an empty std::function would throw, so a missing writer is reported as an ordinary
    // failure.
    if (!writer) {
      error = "no writer";
    } else if (writer(path, error)) {
      return;
    }
    // A failure is recorded but does not stop the sequence, so for both kinds the workbook is
    // still tried after a failed PDF. Two failures are joined as "a.pdf: ...; a.xlsx: ...".
    result.ok = false;
    if (!result.error.empty()) result.error += "; ";
    result.error += path + ": " + error;
  };
  // The pause callable is invoked without a check and must not be empty.
  pause(shell::Timing::kReportWorkerStart.Ms());
  if (type == kReportPdf || type == kReportBoth) write(pdf, base + ".pdf");
  if (type == kReportBoth) pause(shell::Timing::kReportWorkerBetween.Ms());
  if (type == kReportXls || type == kReportBoth) write(xls, base + ".xlsx");
  return result;
}

}  // namespace qo::reports
