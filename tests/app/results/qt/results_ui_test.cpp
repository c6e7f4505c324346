/*
 * Drives ResultsUi under Qt: fills its result store, lays out the grids of the report it makes,
 * and checks cell texts, chart pictures and stream chart windows. The fixture supplies two port
 * pairs, a config page and a temporary report folder. Work meant for a second thread goes through
 * OnWorker, which keeps the main thread handling events meanwhile. Tests that lay out result grids
 * or draw charts allocate the store first, and set TestRunning before they expect a grid to fill.
 */
#include "fake_test_page.h"
#include "results/qt/results_ui.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "results/qt/stream_chart_window.h"
#include "../../view/null_view_windows.h"

namespace qo::results {
namespace {

class ResultsUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pair p runs from slot 2 to slot 3 of chassis 1, on port p + 1 at both ends, so two pairs use
    // ports 1 and 2.
    for (int p = 0; p < 2; ++p) {
      model::PortRelation_T pair;
      pair.S_Chassis = pair.D_Chassis = 1;
      pair.S_Slot = 2;
      pair.D_Slot = 3;
      pair.S_Port = pair.D_Port = static_cast<std::uint8_t>(p + 1);
      data.Ports_Relation.push_back(pair);
    }
    ASSERT_TRUE(folder.isValid());
    // This path ends in a separator; ChartPictureFileIsInTheReportFolder overwrites it with one
    // that does not, so both forms are covered.
    data.ReportPath = (folder.path() + "/").toStdString();
    data.StartupComplete = 1;
  }

  template <class F>
  void OnWorker(F f) {
    // The main thread must go on handling events while f runs: a bare join would leave work queued
    // for it undone, and a worker waiting for that work would hang. The flag is atomic because
    // both threads use it.
    std::atomic<bool> done{false};
    std::thread worker([&] {
      f();
      done = true;
    });
    while (!done) QApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
  }

  // Tests change this object after building ResultsUi and expect the change to take effect, so it
  // has to outlive the ui. As a fixture member it does.
  view::SharedTestData data;
  view::FakeTestConfigPage config;
  QTemporaryDir folder;
};

TEST_F(ResultsUiTest, MonitorFollowsTheCounterGridOfTheMoment) {
  ResultsUi ui(data, config);
  std::unique_ptr<CRFC2544Report> report(ui.MakeReport());
  int replaced = 0;
  ui.onGridReplaced = [&replaced](int, shell::GridCtrl*) { ++replaced; };
  EXPECT_EQ(ui.Monitor().RowCount(), 100);
  OnWorker([&] {
    // With 100 rows the last index is 99. Writing to row 100 must be ignored without adding a row,
    // which the row count below confirms.
    ui.Monitor().SetText(0, 99, "(1,2,1)");
    ui.Monitor().SetText(0, 100, "outside");
  });
  EXPECT_EQ(ui.Monitor().CellText(0, 99), "(1,2,1)");
  EXPECT_EQ(report->CounterPage()->Grid()->Model().GetNumberRows(), 100);

  std::string log;
  ui.debugLog = [&log](const std::string& text) { log += text; };
  ui.ClearAndResetAllGrid();
  EXPECT_EQ(log, "m_rgrid_tt->m_rgrid_lt->m_rgrid_pl->m_rgrid_bb->reset m_grid_cntrpt\n");
  // Five replacements match the five grids named in the log: four result grids and the counter
  // grid. The monitor then reads the new, empty counter grid.
  EXPECT_EQ(replaced, 5);
  EXPECT_EQ(ui.Monitor().CellText(0, 99), "");
  for (int p = 0; p < 4; ++p) EXPECT_TRUE(report->Sheet().IsPageLocked(p));
}

TEST_F(ResultsUiTest, LayoutsFromTheWorkerAndChartPictures) {
  ResultsUi ui(data, config);
  std::unique_ptr<CRFC2544Report> report(ui.MakeReport());
  BenchmarkValues throughput;
  throughput.config.FrameSize_Start = 64;
  throughput.config.FrameSize_Step = 100;
  throughput.config.FrameSize_Stop = 1518;
  BenchmarkValues latency = throughput;
  latency.benchmark = model::kLatency;
  latency.config.Rate_Init = 50;
  latency.config.Rate_Min = 50;
  latency.config.Rate_Max = 100;
  ui.Store().AllocResults(throughput, 2);
  ui.Store().AllocResults(latency, 2);

  OnWorker([&] { ui.InitReportGrid(throughput); });  // no run: the throughput grid stays empty
  EXPECT_EQ(report->ResultPage(0)->Grid()->Model().GetNumberRows(), 0);
  data.TestRunning = 1;
  OnWorker([&] {
    ui.InitReportGrid(throughput);
    ui.InitReportGrid(latency);
    for (int b = 0; b < 2; ++b) ui.Charts().DrawResultChart(b, false, true);
  });
  // OnWorker stops handling events once the worker is done, so anything queued at the very end is
  // handled here before the grid is checked.
  QApplication::processEvents();
  EXPECT_EQ(report->ResultPage(0)->Grid()->Model().GetNumberRows(), 66);
  // The latency walk has 16 sizes (64 to 1464 by 100, then 1518) with loads 50 and 100 each, so 32
  // entries.
  EXPECT_EQ(ui.Store().rateFramesizes.Count(), 32);
  EXPECT_GT(QFileInfo(folder.filePath("throughput_test.jpg")).size(), 0);
  EXPECT_GT(QFileInfo(folder.filePath("latency_test.jpg")).size(), 0);

  data.Ports_Relation.clear();  // no pair at the chart pair index: nothing drawn
  // The earlier picture has to go first, or its presence would hide whether this call drew one.
  QFile::remove(folder.filePath("latency_test.jpg"));
  ui.Charts().DrawResultChart(1, false, true);
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("latency_test.jpg")));
}

// The program's report folder has no trailing separator; the picture's file lies in it.
TEST_F(ResultsUiTest, ChartPictureFileIsInTheReportFolder) {
  data.ReportPath = folder.path().toStdString();
  data.TestRunning = 1;
  ResultsUi ui(data, config);
  std::unique_ptr<CRFC2544Report> report(ui.MakeReport());
  BenchmarkValues throughput;
  throughput.config.FrameSize_Start = 64;
  throughput.config.FrameSize_Step = 100;
  throughput.config.FrameSize_Stop = 1518;
  ui.Store().AllocResults(throughput, 2);
  OnWorker([&] { ui.InitReportGrid(throughput); });
  std::string file;
  OnWorker([&] { file = ui.WriteChartPicture(0, 1, 320, 200); });
  EXPECT_EQ(QString::fromStdString(file), folder.filePath("throughput_test.jpg"));
  EXPECT_GT(QFileInfo(QString::fromStdString(file)).size(), 0);
}

// A stream chart window's point count is the latency Duration the view gives; while the run
// lasts, the entries before the engine's completed count are stored, the one at it is live.
TEST_F(ResultsUiTest, StreamChartsTakeTheDurationHookAndTheEnginesCompletedRows) {
  ResultsUi ui(data, config);
  ui.latencyDuration = [] { return 40; };
  std::unique_ptr<CRFC2544Report> report(ui.MakeReport());
  BenchmarkValues latency;
  latency.benchmark = model::kLatency;
  latency.config.FrameSize_Start = 64;
  latency.config.FrameSize_Step = 100;
  latency.config.FrameSize_Stop = 164;
  latency.config.Rate_Init = 50;
  latency.config.Rate_Min = 50;
  latency.config.Rate_Max = 100;
  ui.Store().AllocResults(latency, 2);
  // Sizes 64 and 164 with loads 50 and 100 give entries 0 to 3, the load changing fastest.
  ASSERT_EQ(ui.Store().EntryCount[model::kLatency], 4);
  {
    auto lock = ui.Store().Lock();
    // Entry 0, flow 0 gets stored samples 7 and 8, while the live list of pair 0 gets 5 and 6. The
    // differing numbers show which source a window read.
    for (double v : {7.0, 8.0}) ui.Store().dataLatencyCT[0][0].AddTail(v);
  }
  for (double v : {5.0, 6.0}) data.Ports_Relation[0].D_latency.AddTail(v);
  data.TestRunning = 1;
  CRFC2544GridReport* grid = report->ResultPage(model::kLatency)->Grid();
  const auto open = [grid](int entry) {
    return std::unique_ptr<CDlgStreamLTChart>(grid->makeStreamChart({entry, 0, 0, false}));
  };
  const auto firstPoints = [](CDlgStreamLTChart& w) {
    w.Reload();
    const std::vector<double>& v = w.Viewer()->Chart().lines.at(0).values;
    return std::vector<double>(v.begin(), v.begin() + 3);
  };

  const double offset = data.GetPortLatencyOffset(0);  // the live samples less the port's offset
  const std::vector<double> live{0, 5 - offset, 6 - offset};

  std::unique_ptr<CDlgStreamLTChart> measured = open(0);  // stored lists alone do not complete it
  // A duration of 40 gives 41 points, because the line starts with a 0 ahead of the first sample.
  EXPECT_EQ(measured->PointCount(), 41);
  EXPECT_TRUE(measured->RefreshRunning());
  EXPECT_EQ(firstPoints(*measured), live);

  {
    auto lock = ui.Store().Lock();
    ui.Store().LatencyRowsCompleted = 1;
  }
  // With one completed row, entry 0 switches to its stored samples, entry 1 becomes the live one,
  // and entry 2 has neither and reads as zeros.
  EXPECT_EQ(firstPoints(*measured), (std::vector<double>{0, 7, 8}));
  EXPECT_FALSE(open(0)->RefreshRunning());
  EXPECT_EQ(firstPoints(*open(1)), live);
  EXPECT_EQ(firstPoints(*open(2)), (std::vector<double>{0, 0, 0}));

  data.TestRunning = 0;  // after the run every entry reads as stored
  EXPECT_FALSE(open(3)->RefreshRunning());
  int chartPair = 0;
  ui.Store().FreeAllDataMemSpace(chartPair);
  EXPECT_EQ(ui.Store().LatencyRowsCompleted, 0);
}

}  // namespace
}  // namespace qo::results
