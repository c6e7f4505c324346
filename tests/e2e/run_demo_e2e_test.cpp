// A test run from the main window in demo mode, with the real windows (offscreen) and scaled
// time: the result grids, charts and live monitor fill, the run ends with its box and leaves
// the view idle; Stop during a run ends it without that box.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>

#include "e2e_support.h"
#include "qo/resources/artwork.h"
#include "qo/shell/picture_ex.h"
#include "qo/shell/debug_console.h"
#include "qo/shell/debug_log.h"
#include "results/qt/result_pages.h"
#include "run_e2e_support.h"
#include "view/startup/qt/startup_program.h"

namespace qo::e2e {
namespace {

constexpr char kCompleted[] = "All tests completed. Click \"OK\" to view result and report.";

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

}  // namespace
}  // namespace qo::e2e
