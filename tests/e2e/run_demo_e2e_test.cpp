// A test run from the main window in demo mode, with the real windows (offscreen) and scaled
// time: the result grids, charts and live monitor fill, the run ends with its box and leaves
// the view idle; Stop during a run ends it without that box.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "e2e_support.h"
#include "qo/resources/artwork.h"
#include "qo/shell/picture_ex.h"
#include "qo/shell/debug_console.h"
#include "qo/shell/debug_log.h"
#include "engine/arithmetic.h"
#include "results/display/demo_counters.h"
#include "results/display/live_monitor.h"
#include "results/qt/result_pages.h"
#include "run_e2e_support.h"
#include "view/startup/qt/startup_program.h"

namespace qo::e2e {
namespace {

constexpr char kCompleted[] = "All tests completed. Click \"OK\" to view result and report.";
constexpr char kDropResults[] =
    "All unsaved report will be lost!\r\nClick \"YES\" to continute current operation, or click \"NO\" to cancel.";

class RunDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    frame = std::make_unique<shell::CMainFrame>();
    program = std::make_unique<view::StartupProgram>(*frame, [] { return std::vector<view::DiscoveredServer>{}; });
    ModalDriver driver([](view::CConnectServerDlg& d) { d.DemoButton()->click(); }, true);
    ASSERT_EQ(program->Start(), view::StartupOutcome::Ready);
    shell::WaitWithPump(50);
    SetUpOneToOneRun(View());
  }
  void TearDown() override {
    program.reset();
    frame.reset();
  }
  view::CQoApps2544KdView& View() { return program->View(); }
  // Run until the first benchmark measures, then Stop: results that are not saved.
  void RunAndStop() {
    frame->CommandAction(shell::cmd::kRun)->trigger();
    // The throughput page opens as its benchmark starts.
    ASSERT_TRUE(PumpUntil([&] { return !Report().Sheet().IsPageLocked(0) && Data().TestPhase.load() > 0; }, 30000));
    frame->CommandAction(shell::cmd::kStop)->trigger();
    shell::WaitWithPump(50);
    ASSERT_EQ(Data().ResultsUnsaved, 1);
    ASSERT_FALSE(Report().Sheet().IsPageLocked(0));
  }
  // No result page can be chosen, by the sheet or by its tabs; the counter page shows.
  void ExpectResultPagesLocked() {
    shell::CMyPropSheet& sheet = Report().Sheet();
    EXPECT_EQ(sheet.GetActiveIndex(), results::kCounterPage);
    for (int page = 0; page < results::kCounterPage; ++page) {
      SCOPED_TRACE(page);
      EXPECT_TRUE(sheet.IsPageLocked(page));
      EXPECT_FALSE(sheet.SetActivePage(page));
      sheet.TabCtrl().setCurrentIndex(page);
      EXPECT_EQ(sheet.GetActiveIndex(), results::kCounterPage);
    }
    EXPECT_EQ(Data().ResultsUnsaved, 0);
  }
  view::SharedTestData& Data() { return program->Data(); }
  results::CRFC2544Report& Report() { return *View().Results().Report(); }
  QString Cell(int benchmark, int column, int row) {
    return Report().ResultPage(benchmark)->Grid()->Model().QuickGetText(column, row);
  }

  std::unique_ptr<shell::CMainFrame> frame;
  std::unique_ptr<view::StartupProgram> program;
};

TEST_F(RunDemo, ARunFillsTheReportAndEndsIdle) {
  BoxAnswerer boxes;
  ASSERT_EQ(Data().BenchmarkMask, 0b11);
  frame->CommandAction(shell::cmd::kRun)->trigger();
  EXPECT_EQ(Data().TestRunning, 1);
  EXPECT_TRUE(View().ReportTree()->isVisibleTo(&View()));
  EXPECT_TRUE(frame->CommandAction(shell::cmd::kRun)->isChecked());
  EXPECT_FALSE(frame->CommandAction(shell::cmd::kFileOpen)->isEnabled());
  // The pair's item under "Report" in both trees.
  EXPECT_EQ(View().ReportTree()->currentItem()->text(0).toStdString(), "(127, 5, 1)--(127, 5, 3)");

  ASSERT_TRUE(PumpUntil([&] { return boxes.Saw(kCompleted); }, 60000)) << "no end box";
  ASSERT_TRUE(PumpUntil([&] { return !View().Run().Worker().Active(); }, 5000));
  shell::WaitWithPump(50);
  EXPECT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(Data().TestRunning, 0);
  EXPECT_EQ(Data().ResultsUnsaved, 1);
  EXPECT_EQ(frame->PaneText(shell::CMainFrame::kPaneMessage), "Ready");
  EXPECT_FALSE(frame->RunToolbarShowsRunning());
  EXPECT_FALSE(View().ReportTree()->isVisibleTo(&View()));
  EXPECT_TRUE(View().NavTree()->isVisibleTo(&View()));
  EXPECT_TRUE(frame->CommandAction(shell::cmd::kStop)->isChecked());
  EXPECT_TRUE(frame->CommandAction(shell::cmd::kFileOpen)->isEnabled());
  for (int b : {0, 1}) {
    SCOPED_TRACE(b);
    EXPECT_FALSE(Report().Sheet().IsPageLocked(b));
    EXPECT_GT(Report().ResultPage(b)->Grid()->Model().GetNumberRows(), 6);
    EXPECT_TRUE(Cell(b, 4, 6).contains(" ~ ")) << Cell(b, 4, 6).toStdString();
    EXPECT_GT(Report().ResultPage(b)->Viewer()->ChartCount(), 0);
  }
  EXPECT_TRUE(Report().Sheet().IsPageLocked(2));
  EXPECT_GT(Report().CounterPage()->Grid()->Model().GetNumberRows(), 3);
  EXPECT_EQ(Report().CounterPage()->Grid()->Model().QuickGetText(2, 1), "64");
  // The run animation goes idle with the next tick: one still frame.
  ASSERT_TRUE(PumpUntil([&] { return Data().RunAnimationIdle == 1; }, 5000));
  EXPECT_EQ(frame->IndicatorPicture()->FrameCount(), 1);
  EXPECT_FALSE(View().AnimationTimer().isActive());

  const QString shot = qEnvironmentVariable("QO_REPORT_SCREENSHOT");
  if (!shot.isEmpty()) {
    frame->resize(1280, 860);
    View().OnReportPage();
    Report().Sheet().SetActivePage(0);
    shell::WaitWithPump(300);
    EXPECT_TRUE(frame->grab().save(shot, "PNG"));
  }
}

TEST_F(RunDemo, StopDuringARunEndsItWithoutTheEndBox) {
  BoxAnswerer boxes;
  frame->CommandAction(shell::cmd::kRun)->trigger();
  ASSERT_TRUE(PumpUntil([&] { return Data().TestPhase.load() > 0; }, 30000));
  frame->CommandAction(shell::cmd::kStop)->trigger();
  // Stop returns after the worker ended.
  EXPECT_FALSE(View().Run().Worker().Active());
  shell::WaitWithPump(50);
  EXPECT_FALSE(boxes.Saw(kCompleted));
  EXPECT_EQ(Data().TestRunning, 0);
  EXPECT_EQ(Data().ResultsUnsaved, 1);
  EXPECT_EQ(Data().CurrentTestIndex, -1);
  EXPECT_EQ(frame->PaneText(shell::CMainFrame::kPaneMessage), "Ready");
  const QString cell = Cell(0, 4, 6);
  const qsizetype tilde = cell.indexOf(" ~ ");
  ASSERT_GT(tilde, 0) << cell.toStdString();
  EXPECT_EQ(cell.size(), tilde + 3 + 19) << cell.toStdString();  // start ~ stop, both yyyy/mm/dd-hh:mm:ss
  EXPECT_FALSE(View().ElapsedTimer().isActive());
}

// Yes to message 3107 drops the results: from the navigation tree (another benchmark ticked)
// and from the test configuration page (another topology), the result pages lock and the
// counter page shows.
TEST_F(RunDemo, DroppedResultsLockTheResultPagesAndShowTheCounters) {
  BoxAnswerer boxes(true);
  RunAndStop();
  Report().Sheet().SetActivePage(0);
  View().NavItem(7)->setCheckState(0, Qt::Checked);  // packet loss
  ASSERT_TRUE(PumpUntil([&] { return Data().ResultsUnsaved == 0; }, 5000));
  EXPECT_EQ(boxes.Count(kDropResults), 1);
  EXPECT_EQ(Data().BenchmarkMask, 0b111);
  ExpectResultPagesLocked();

  RunAndStop();
  Report().Sheet().SetActivePage(0);
  View().TestConfigPageWidget().SelectTopology(model::kOneToMany);
  EXPECT_EQ(boxes.Count(kDropResults), 2);
  EXPECT_EQ(View().TestConfigPageWidget().TestTopology(), model::kOneToMany);
  ExpectResultPagesLocked();
}

// The charts follow the pair picked in the report tree; a later run with fewer pairs starts
// again from its first pair, so its charts draw while it runs.
TEST_F(RunDemo, AOnePairRunDrawsItsChartsAfterPairTwoWasPicked) {
  BoxAnswerer boxes(true);
  testconfig::PairingModel& pairing = View().TestConfigPageWidget().Pairing();
  pairing.SelectSource(0);
  pairing.SelectDestination(1);
  pairing.AddPair(false);
  ASSERT_EQ(pairing.PairLines().Size(), 2);
  RunAndStop();
  QTreeWidgetItem* report = nullptr;
  QTreeWidgetItem* root = View().NavTree()->topLevelItem(0);
  for (int i = 0; root != nullptr && i < root->childCount(); ++i) {
    if (root->child(i)->childCount() == 2) report = root->child(i);
  }
  ASSERT_NE(report, nullptr);
  emit View().NavTree()->itemClicked(report->child(1), 0);
  EXPECT_EQ(Data().SelectedPairIndex, 1);

  pairing.SelectPairLine(1);
  pairing.RemovePair();
  ASSERT_EQ(pairing.PairLines().Size(), 1);
  results::CRFC2544PageResult& throughput = *Report().ResultPage(0);
  const int drawnBefore = throughput.Viewer()->ChartCount();
  frame->CommandAction(shell::cmd::kRun)->trigger();
  EXPECT_EQ(Data().SelectedPairIndex, 0);
  const bool drawnInRun =
      PumpUntil([&] { return Data().TestRunning == 1 && throughput.Viewer()->ChartCount() > drawnBefore + 1; }, 30000);
  EXPECT_TRUE(drawnInRun);
  EXPECT_FALSE(throughput.Viewer()->Chart().bars.empty());
  frame->CommandAction(shell::cmd::kStop)->trigger();
}

TEST_F(RunDemo, SendPauseHoldsTheTrialLoopUntilCleared) {
  BoxAnswerer boxes;
  shell::InstallDebugConsole();
  frame->ExecuteCommand(shell::cmd::kAccelDebugConsole);
  ASSERT_TRUE(shell::LogStream().IsLogging());
  frame->ExecuteCommand(shell::cmd::kAccelSendPause);
  ASSERT_EQ(Data().SendPause, 1);
  frame->CommandAction(shell::cmd::kRun)->trigger();
  ASSERT_TRUE(PumpUntil([&] { return Data().SendPauseHolding.load() == 1; }, 30000));
  shell::WaitWithPump(300);
  EXPECT_EQ(Data().SendPauseHolding, 1);
  EXPECT_EQ(Data().TestRunning, 1);
  frame->ExecuteCommand(shell::cmd::kAccelSendPause);
  const auto consoleText = [] {
    shell::DebugConsoleWindow* console = shell::OpenDebugConsoleWindow();
    if (console == nullptr) return QString();
    console->FlushPending();
    return console->toPlainText();
  };
  EXPECT_TRUE(PumpUntil([&] { return consoleText().contains(" Continue!"); }, 10000)) << consoleText().right(600).toStdString();
  // The toggle that released the loop is not logged by the key.
  EXPECT_FALSE(consoleText().contains("OnAccelSendPause (false)"));
  EXPECT_TRUE(PumpUntil([&] { return Data().SendPauseHolding.load() == 0; }, 5000));
  frame->CommandAction(shell::cmd::kStop)->trigger();
  EXPECT_EQ(Data().TestRunning, 0);
  frame->ExecuteCommand(shell::cmd::kAccelDebugConsole);
}

// A 120-s One to One trial, one way, re-sends learning frames: a counter report of the
// destination port (which sends only those) shows Tx 0 in its monitor row, the source's the
// frames it sent. During the latency trial the live figures land in their cells.
TEST_F(RunDemo, LongTrialsCountLearningFramesAsNoTrafficAndShowLiveLatency) {
  BoxAnswerer boxes;
  testconfig::CRFC2544TestSettingDlg& page = View().TestConfigPageWidget();
  testconfig::BenchmarkSettings settings = page.Benchmarks();
  for (const int b : {model::kThroughput, model::kLatency}) settings.configs[static_cast<std::size_t>(b)].Duration = 120;
  page.SetBenchmarks(settings);
  engine::TestEngine& engine = View().Run().Engine();
  frame->CommandAction(shell::cmd::kRun)->trigger();
  const auto transmitting = [&](int benchmark) {
    return Data().CurrentTestIndex == benchmark && Data().CounterReportEnable.load() == 1 &&
           engine.ElapsedSeconds.load() >= 1;
  };
  ASSERT_TRUE(PumpUntil([&] { return transmitting(model::kThroughput); }, 30000));
  EXPECT_TRUE(View().TestPage().RelearnEnabled());

  int source = 0;
  int destination = 0;
  {
    auto lock = Data().Lock();
    ASSERT_EQ(Data().Ports_Relation.size(), 1u);
    source = Data().Ports_Relation[0].Infoid[model::kInfoidSource];
    destination = Data().Ports_Relation[0].Infoid[model::kInfoidDestination];
  }
  // Both ports report frames sent, as the destination does with its learning frames.
  results::DemoCounterSettings counters;
  counters.duration = 120;
  std::vector<std::uint64_t> sent;
  const auto deliver = [&](std::span<const std::uint8_t> message, std::size_t) {
    std::uint64_t tx = 0;
    std::memcpy(&tx, message.data() + results::kDemoRecordOffset + 900, sizeof tx);
    sent.push_back(tx);
    View().Decoder().OnServerMessage(message.data(), message.size());
  };
  view::ViewLog& log = engine.Services().log;
  results::ShowDemoCounter(Data(), log, counters, deliver, source, 0, 64, results::kBidirectionalSource);
  results::ShowDemoCounter(Data(), log, counters, deliver, destination, 0, 64, results::kBidirectionalSource);
  ASSERT_EQ(sent.size(), 2u);
  ASSERT_GT(sent[1], 0u);

  const auto& monitor = Report().CounterPage()->Grid()->Model();
  const auto portText = [&](int index) {
    auto lock = Data().Lock();
    const model::PortInfo_T& p = Data().Port_Info[static_cast<std::size_t>(index)];
    return QString("(%1,%2,%3)").arg(p.Chassis_ID).arg(p.Board_ID).arg(p.Port_ID);
  };
  const int last = Data().MonitorRowCount;
  ASSERT_GE(last, 2);
  // The iteration's rows: the source's sending row, then the destination's receiving row.
  EXPECT_EQ(monitor.QuickGetText(0, last - 1), portText(source));
  EXPECT_EQ(monitor.QuickGetText(2, last - 1), "64");
  EXPECT_EQ(monitor.QuickGetText(0, last), portText(destination));
  EXPECT_EQ(monitor.QuickGetText(2, last), "n/a");
  EXPECT_EQ(monitor.QuickGetText(6, last - 1), QString::number(sent[0]));
  EXPECT_EQ(monitor.QuickGetText(7, last - 1), QString::number(sent[0] * 64));
  EXPECT_EQ(monitor.QuickGetText(6, last), "0");
  EXPECT_EQ(monitor.QuickGetText(7, last), "0");
  EXPECT_EQ(monitor.QuickGetText(8, last), QString::number(sent[1]));  // what it received is shown

  // The latency trial: samples come in once a second; the live figures are the last sample less
  // the port's correction, that less the frame time, and the last step between samples.
  ASSERT_TRUE(PumpUntil(
      [&] {
        if (!transmitting(model::kLatency)) return false;
        auto lock = Data().Lock();
        return Data().Ports_Relation[0].D_latency.Count() >= 2;
      },
      30000));
  std::vector<double> samples;
  double frameTime = 0;
  {
    auto lock = Data().Lock();
    model::CDoubleList& list = Data().Ports_Relation[0].D_latency;
    for (int i = 0; i < list.Count(); ++i) {
      if (const double* v = list.GetNode(i)) samples.push_back(*v);
    }
    frameTime = Data().Ports_Relation[0].frame_time;
    EXPECT_DOUBLE_EQ(frameTime, engine::CalcFrameTime(Data().Port_Info[static_cast<std::size_t>(source)].Rate, 64));
  }
  engine.ShowLiveRates();
  const double offset = std::max(Data().GetPortLatencyOffset(static_cast<std::uint8_t>(destination)), 0.0);
  const double ct = std::max(samples.back() - offset, 0.0);
  const double sf = std::max(ct - frameTime, 0.0);
  const double jitter = std::fabs(samples.back() - samples[samples.size() - 2]);
  const int B = engine.ResultBlockRow;
  const int C = engine.ResultColumn;
  const auto& grid = Report().ResultPage(model::kLatency)->Grid()->Model();
  // One flow: cut-through in row B, store-and-forward in B + 3, jitter in B + 6.
  EXPECT_EQ(grid.QuickGetText(C, B).toStdString(), view::FormatText("%0.02lf", ct));
  EXPECT_EQ(grid.QuickGetText(C, B + 3).toStdString(), view::FormatText("%0.02lf", sf));
  EXPECT_EQ(grid.QuickGetText(C, B + 6).toStdString(), view::FormatText("%0.02lf", jitter));
  EXPECT_NE(grid.QuickGetText(C, B + 1).toStdString(), view::FormatText("%0.02lf", ct));

  frame->CommandAction(shell::cmd::kStop)->trigger();
  EXPECT_EQ(Data().TestRunning, 0);
}

}  // namespace
}  // namespace qo::e2e
