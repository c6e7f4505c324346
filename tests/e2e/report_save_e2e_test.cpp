// A demo run's results of all four benchmarks saved as both report files through the report
// page's Save: the PDF read back with pdftotext and pdfinfo, the workbook as a zip. With
// QO_TEST_OUTPUT_DIR set, the files stay there.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <atomic>
#include <thread>

#include "e2e_support.h"
#include "qo/shell/commands.h"
#include "qo/shell/main_frame.h"
#include "qo/shell/wait_with_pump.h"
#include "reports/save_flow.h"
#include "view/startup/qt/startup_program.h"
#include "view/view_pages.h"

namespace qo::e2e {
namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ReportSaveE2e, ADemoRunOfAllFourBenchmarksSavedAsBoth) {
  EnsureApplication();
  shell::CMainFrame frame;
  const auto discover = [] { return std::vector<view::DiscoveredServer>{{{10, 0, 0, 7}, 1}}; };
  view::StartupProgram program(frame, discover);
  {
    ModalDriver driver([](view::CConnectServerDlg& d) { d.DemoButton()->click(); }, true);
    ASSERT_EQ(program.Start(), view::StartupOutcome::Ready);
  }
  QTemporaryDir temporary;
  const QString kept = qEnvironmentVariable("QO_TEST_OUTPUT_DIR");
  const std::string folder = (kept.isEmpty() ? temporary.path() : kept).toStdString() + "/";
  fs::create_directories(folder);

  view::SharedTestData& data = program.Data();
  view::CQoApps2544KdView& mainView = program.View();
  constexpr int kPairs = 2;
  {
    auto lock = data.Lock();
    data.Ports_Relation.clear();
    for (int p = 0; p < kPairs; ++p) {
      model::PortRelation_T pair;
      pair.S_Chassis = pair.D_Chassis = 127;
      pair.S_Slot = 5;
      pair.D_Slot = 12;
      pair.S_Port = pair.D_Port = static_cast<std::uint8_t>(p + 1);
      data.Ports_Relation.push_back(pair);
    }
    data.BenchmarkMask = 0xF;
  }
  data.ReportPath = folder;
  data.ResultsUnsaved = 1;
  data.TestRunning = 1;
  results::ResultsUi& results = mainView.Results();
  const auto configs = mainView.TestConfigPageWidget().Benchmarks().configs;
  std::atomic<bool> laidOut{false};
  std::thread worker([&] {
    for (int b = 0; b < 4; ++b) {
      results::BenchmarkValues values;
      values.benchmark = b;
      values.config = configs[static_cast<std::size_t>(b)];
      results.Store().AllocResults(values, 2 * kPairs);
      results.InitReportGrid(values);
    }
    laidOut = true;
  });
  while (!laidOut) shell::WaitWithPump(5);
  worker.join();
  data.TestRunning = 0;
  {
    auto lock = results.Store().Lock();
    for (auto& row : results.Store().throughputRows) {
      row.trial = 1;
      row.frmsize = 64;
      row.expfps = 1488095;
      row.actfps = 1480000;
      row.maxl = 99.5;
    }
    for (auto& row : results.Store().latencyRows) row.ctmax = 12.5;
  }
  for (int b = 0; b < 4; ++b) mainView.Results().Report()->Sheet().EnablePage(b, true);

  reports::CRFC2544ReportSaver& saver = program.ReportSave().Saver();
  saver.Parts().chooseType = [] { return std::optional<int>(reports::kReportBoth); };
  saver.Parts().choosePath = [&](const std::string& proposed, const reports::ReportKindRow&) {
    EXPECT_EQ(proposed.rfind(folder + "DEMO_", 0), 0u) << proposed;
    return std::optional<std::string>(folder + "demo_report.xls");
  };
  bool ok = false;
  int kind = -1;
  QObject::connect(&saver, &reports::CRFC2544ReportSaver::saveFinished, [&](int k, bool done, const QString& error) {
    kind = k;
    ok = done;
    EXPECT_TRUE(done) << error.toStdString();
  });
  mainView.OnReportPage();
  frame.ExecuteCommand(shell::cmd::kFileSave);
  EXPECT_EQ(kind, reports::kReportBoth);
  EXPECT_TRUE(ok);
  EXPECT_EQ(data.ReportSaved, 1);

  const std::string pdf = folder + "demo_report.pdf";
  const std::string xlsx = folder + "demo_report.xlsx";
  ASSERT_TRUE(fs::exists(pdf));
  ASSERT_TRUE(fs::exists(xlsx));
  const std::string text = Shell("pdftotext -layout '" + pdf + "' - 2>/dev/null");
  for (const char* expected : {"QoApps-2544-Kd Test Report", "1. Throughput", "4. Back-to-back", "Throughput Test Result",
                               "Latency Test Result", "Packet Loss Test Result", "Back-to-back Test Result",
                               "Counter Report", "Port Configuration", "Protocol Configuration",
                               "Chassis Information", "DUT Information", "NewTester"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  const std::string info = Shell("pdfinfo -f 1 -l 999 '" + pdf + "' 2>/dev/null");
  EXPECT_GE(CountOf(info, "size:  842 x 595"), 1) << info;  // the counter pages, landscape

  const std::string workbook = Shell("unzip -p '" + xlsx + "' xl/workbook.xml 2>/dev/null");
  std::size_t at = 0;
  for (const char* name : {"Chassis Information", "Throughput Test", "Latency Test", "Packet Loss Test",
                           "Back-to-back Test", "Counter Report", "Test Summary", "Port Configuration",
                           "Protocol Configuration", "System Information", "DUT Information"}) {
    const std::size_t next = workbook.find(std::string("name=\"") + name + "\"", at);
    ASSERT_NE(next, std::string::npos) << name;
    at = next;
  }
  int pictures = 0;
  for (int i = 1; i <= 6; ++i) {
    pictures += CountOf(Shell("unzip -p '" + xlsx + "' xl/drawings/drawing" + std::to_string(i) + ".xml 2>/dev/null"),
                        "<xdr:pic>");
  }
  EXPECT_EQ(pictures, 4 * kPairs + 4);  // a result chart per pair and benchmark, the summary charts
  EXPECT_NE(Shell("unzip -p '" + xlsx + "' xl/worksheets/sheet6.xml").find("state=\"frozen\""), std::string::npos);
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_NE(entry.path().extension(), ".jpg") << entry.path();  // no picture left behind
  }
}

}  // namespace
}  // namespace qo::e2e
