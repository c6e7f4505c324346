// The engine's Qt side on the offscreen platform: calls from a worker land on the GUI thread,
// a question blocks the worker while the GUI thread keeps dispatching, a posted Stop does not
// wait, timers tick on the GUI thread, and the run's waits pump there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/arithmetic.h"
#include "engine/engine_texts.h"
#include "engine/qt/qt_engine_ui.h"
#include "engine/qt/qt_timer_host.h"
#include "engine/timing.h"
#include "engine/waiter.h"
#include "grid/grid_ctrl.h"
#include "qo/model/benchmark_config.h"
#include "qo/resources/language.h"

namespace qo::engine {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "engine_ui_qt_test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

bool OnGuiThread() { return QThread::currentThread() == App().thread(); }

// Runs `work` on a worker thread while this (GUI) thread dispatches; `each` runs every few
// milliseconds on the GUI thread, also inside the loop of an open message box.
void RunWorker(const std::function<void()>& work, const std::function<void()>& each = {}) {
  QTimer poll;
  if (each) {
    QObject::connect(&poll, &QTimer::timeout, each);
    poll.start(2);
  }
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done && std::chrono::steady_clock::now() < limit) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  worker.join();
}

// Clicks the button of the open message box once one is shown; returns whether it did.
bool ClickOpenBox(QMessageBox::StandardButton button) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || box->button(button) == nullptr) return false;
  box->button(button)->click();
  return true;
}

class EngineUiQtTest : public ::testing::Test {
 protected:
  EngineUiQtTest() {
    window.resize(400, 300);
    grid = new shell::GridCtrl(&window);
    grid->Model().SetNumberCols(25);
    grid->Model().SetNumberRows(5);
    grid->resize(400, 300);
    window.show();
    QtEngineUi::Hooks hooks;
    hooks.statusText = [this](const std::string& text, int) {
      std::lock_guard guard(mutex);
      statuses.push_back(text);
    };
    hooks.showReportPage = [this] {
      reportShownOnGui = OnGuiThread();
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      reportDone = true;
    };
    hooks.stop = [this] { stopOnGui = OnGuiThread(); };
    ui = std::make_unique<QtEngineUi>(&window, hooks);
    ui->SetGrid(EngineGrid::kLiveMonitor, grid);
  }

  QApplication& app = App();  // before any widget
  QWidget window;
  shell::GridCtrl* grid = nullptr;
  std::unique_ptr<QtEngineUi> ui;
  std::mutex mutex;
  std::vector<std::string> statuses;
  std::atomic<bool> reportShownOnGui{false};
  std::atomic<bool> reportDone{false};
  std::atomic<bool> stopOnGui{false};
};

TEST_F(EngineUiQtTest, WorkerCallsRunOnTheGuiThread) {
  std::string readBack;
  int rows = 0;
  bool reportDoneWhenReturned = false;
  RunWorker([&] {
    ASSERT_FALSE(OnGuiThread());
    ui->GridSendRowCount(EngineGrid::kLiveMonitor, 12);
    ui->GridSendText(EngineGrid::kLiveMonitor, 0, 7, "Benchmark : Throughput");
    readBack = ui->GridCellText(EngineGrid::kLiveMonitor, 0, 7);
    rows = ui->GridRowCount(EngineGrid::kLiveMonitor);
    ui->ShowReportPage();
    reportDoneWhenReturned = reportDone;
    ui->SetStatusText("Clear counter", 0);
  });
  EXPECT_EQ(readBack, "Benchmark : Throughput");
  EXPECT_EQ(rows, 12);
  EXPECT_EQ(grid->Model().QuickGetText(0, 7), "Benchmark : Throughput");
  EXPECT_TRUE(reportShownOnGui);
  EXPECT_TRUE(reportDoneWhenReturned);  // sent: the worker waited for the handler
  EXPECT_EQ(statuses, (std::vector<std::string>{"Clear counter"}));
  // A grid the engine was not given: calls change nothing and reads are empty.
  RunWorker([&] { readBack = ui->GridCellText(EngineGrid::kThroughput, 0, 0) + "x"; });
  EXPECT_EQ(readBack, "x");
}

TEST_F(EngineUiQtTest, QuestionBlocksTheWorkerWhileTheGuiThreadDispatches) {
  // Timer events go on while the box is open; after a few the user answers.
  int ticksWhileOpen = 0;
  bool answer = false;
  RunWorker([&] { answer = ui->AskYesNo("Media type change fail! Do you want to continue?"); },
            [&] {
              if (QApplication::activeModalWidget() == nullptr) return;
              if (++ticksWhileOpen == 5) ClickOpenBox(QMessageBox::Yes);
            });
  EXPECT_TRUE(answer);
  EXPECT_GE(ticksWhileOpen, 5);
}

TEST_F(EngineUiQtTest, AnswersOfTheTransmitCheck) {
  struct Case {
    QMessageBox::StandardButton button;
    int answer;
  };
  for (const Case c : {Case{QMessageBox::Abort, kAnswerAbort}, Case{QMessageBox::Retry, kAnswerRetry},
                       Case{QMessageBox::Ignore, kAnswerIgnore}}) {
    int answer = 0;
    RunWorker([&] { answer = ui->AskAbortRetryIgnore("Tx=0 is detected. Do you want to continue the test?"); },
              [&] { ClickOpenBox(c.button); });
    EXPECT_EQ(answer, c.answer);
  }
}

TEST_F(EngineUiQtTest, PostedStopDoesNotWait) {
  // The GUI thread dispatches nothing until the worker has returned: a sent Stop would hang.
  std::thread worker([this] { ui->PostStopCommand(); });
  worker.join();
  EXPECT_FALSE(stopOnGui);
  QApplication::processEvents();
  EXPECT_TRUE(stopOnGui);
}

TEST_F(EngineUiQtTest, TimersTickOnTheGuiThreadUntilKilled) {
  QtTimerHost timers;
  std::atomic<int> ticks{0};
  std::atomic<bool> allOnGui{true};
  timers.SetTickHandler([&](int timer) {
    if (timer != kTrialTimer) return;
    ++ticks;
    if (!OnGuiThread()) allOnGui = false;
  });
  RunWorker([&] { timers.StartTimer(kTrialTimer, Timing::kTrialTimer); });
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ticks < 3 && std::chrono::steady_clock::now() < limit) QApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_GE(ticks.load(), 3);
  EXPECT_TRUE(allOnGui);
  RunWorker([&] { timers.KillTimer(kTrialTimer); });
  QApplication::processEvents();
  const int stoppedAt = ticks;
  for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(ticks.load(), stoppedAt);
}

TEST_F(EngineUiQtTest, RunWaitOnTheGuiThreadPumpsAndEndsWhenTheRunStops) {
  std::atomic<std::uint8_t> running{1};
  RunWaiter waiter(running, GuiThreadPump());
  bool delivered = false;
  QTimer::singleShot(0, [&delivered] { delivered = true; });
  QTimer::singleShot(20, [&running] { running = 0; });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(waiter.Wait(Timing::kRelearnTimer), WaitEnd::kStopped);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(delivered);
  EXPECT_EQ(waiter.Wait(Timing::kStepSettle), WaitEnd::kStopped);  // ends at once while stopped
}

TEST_F(EngineUiQtTest, EveryTextHasItsTranslation) {
  ASSERT_TRUE(resources::InstallLanguage(resources::kLanguageSimplifiedChinese));
  std::vector<UiText> shown(std::begin(texts::kEveryText), std::end(texts::kEveryText));
  for (int k = 0; k < model::kBenchmarkCount; ++k) shown.push_back(texts::ShownName(model::GetTestItemName(k)));
  for (int t = 0; t < model::kTopologyCount; ++t) shown.push_back(texts::ShownName(GetTopologyName(t)));
  for (const UiText& text : shown) {
    const std::string translated = ui->Text(text);
    EXPECT_FALSE(translated.empty()) << text.source;
    EXPECT_NE(translated, text.source) << text.source;
  }
  EXPECT_EQ(UiString(*ui, texts::kDelayAfterLearning, {"3", "0.5"}), "学习后延时.... (3/0.5)");
  resources::InstallLanguage(resources::kLanguageEnglish);
  EXPECT_EQ(UiString(*ui, texts::kDelayAfterLearning, {"3", "0.5"}), "Delay time after learning.... (3/0.5)");
  EXPECT_EQ(ui->Text(texts::kTxZero), "Tx=0 is detected. Do you want to continue the test?");
}

}  // namespace
}  // namespace qo::engine
