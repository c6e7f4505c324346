/*
 * Checks the path from a proposed file name to the written report files. A name is built from
 * tester, device and time, the chosen path is cut to a base without extension, and the worker adds
 * the extension of each file its kind asks for. The writers and the pause are lambdas that log
 * into one event list, so the test sees their order without touching the disk.
 */
#include "reports/save_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qo::reports {
namespace {

std::tm Clock() {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so month 10 appears as 11 in the names.
  t.tm_year = 2021 - 1900;
  t.tm_mon = 10;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 3;
  t.tm_sec = 9;
  return t;
}

TEST(SaveFlowTest, ProposedNamesCarryTheTimeStampAndStayOneFileName) {
  EXPECT_EQ(ProposedReportName(true, "NewTester", "New_DUT_Device", Clock()), "DEMO_2021_11_05_14_03_09");
  EXPECT_EQ(ProposedReportName(false, "NewTester", "New_DUT_Device", Clock()),
            "NewTester_New_DUT_Device_2021_11_05_14_03_09");
  // The explicit length 3 keeps the zero byte inside the string; the slash and that byte each
  // become an underscore.
  EXPECT_EQ(ProposedReportName(false, "lab/a", std::string("d\0x", 3), Clock()), "lab_a_d_x_2021_11_05_14_03_09");
}

TEST(SaveFlowTest, BasePathDropsOnlyTheTrailingReportExtensionsExactly) {
  const std::pair<std::string, std::string> cases[] = {
      {"/out/run.pdf", "/out/run"},
      {"/a.pdf.d/run.pdf", "/a.pdf.d/run"},  // the folder keeps its name
      {"report.xls", "report"},
      {"report.xlsx", "report"},
      {"report", "report"},
      {"report.pdf.xls", "report.pdf"},      // ".pdf" first, then the workbook's
      {"report.xls.pdf", "report"},
      {"Report.PDF", "Report.PDF"},           // case-sensitive
  };
  for (const auto& [chosen, base] : cases) EXPECT_EQ(ReportBasePath(chosen), base) << chosen;
}

TEST(SaveFlowTest, ReportFolderGetsOneTrailingSeparator) {
  const std::pair<std::string, std::string> cases[] = {
      {"/opt/qo/Report", "/opt/qo/Report/"},
      {"/opt/qo/Report/", "/opt/qo/Report/"},
      {"/", "/"},
      {"", ""},  // no folder: names stay as they are
  };
  for (const auto& [folder, joined] : cases) EXPECT_EQ(ReportFolderWithSeparator(folder), joined) << folder;
}

TEST(SaveFlowTest, KindsGiveExtensionFilterAndStatusLine) {
  EXPECT_STREQ(ReportKindOf(kReportXls)->defaultExtension, "xlsx");
  EXPECT_STREQ(ReportKindOf(kReportXls)->filter, "XLSX Files (*.xlsx);;All Files (*)");
  EXPECT_EQ(ReportKindOf(kReportBoth)->statusLineId, 3093);
  // Kinds run from 0 to 2; a number outside gives null, so a caller must test the pointer before
  // using it.
  EXPECT_EQ(ReportKindOf(-1), nullptr);
  EXPECT_EQ(ReportKindOf(3), nullptr);
}

TEST(SaveFlowTest, WorkerWritesTheFilesOfItsKindWithPausesAndCollectsFailures) {
  std::vector<std::string> events;
  const auto pause = [&](double) { events.push_back("pause"); };
  const ReportFileWriter pdf = [&](const std::string& path, std::string&) {
    events.push_back(path);
    return true;
  };
  const ReportFileWriter failingXls = [&](const std::string& path, std::string& error) {
    events.push_back(path);
    error = "disk full";
    return false;
  };
  ReportSaveResult result = RunReportWorker(kReportBoth, "/out/report", pdf, failingXls, pause);
  // A pause comes before each file, and the PDF is written before the workbook.
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "/out/report.pdf", "pause", "/out/report.xlsx"}));
  EXPECT_FALSE(result.ok);
  // The failing file's path is put in front of the writer's own message, which tells the user
  // which of the two files is meant.
  EXPECT_EQ(result.error, "/out/report.xlsx: disk full");
  events.clear();
  result = RunReportWorker(kReportPdf, "/out/r", pdf, failingXls, pause);
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "/out/r.pdf"}));
  EXPECT_TRUE(result.ok);
  // A missing writer for a wanted file counts as a failed save and is not called.
  result = RunReportWorker(kReportPdf, "/out/r", nullptr, failingXls, pause);
  EXPECT_FALSE(result.ok);
}

}  // namespace
}  // namespace qo::reports
