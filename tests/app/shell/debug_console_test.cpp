/*
 * Toggles the debug console window and checks that logging follows it: opening the window starts
 * logging and closing it stops logging. Each test installs the console first and closes it
 * afterwards, because the log stream is shared between the tests. The last test logs from several
 * threads and reads the lines back from the window's text.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <thread>
#include <vector>

#include "qo/shell/debug_console.h"
#include "qo/shell/debug_log.h"
#include "qo/shell/wait_with_pump.h"
#include "test_support.h"

namespace qo::shell {
namespace {

class DebugConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication<QApplication>();
    InstallDebugConsole();
  }
  void TearDown() override { LogStream().CloseConsole(); }
};

TEST_F(DebugConsoleTest, HiddenKeyOpensAndClosesTheConsoleWindow) {
  EXPECT_EQ(OpenDebugConsoleWindow(), nullptr);
  ToggleDebugConsole();
  ASSERT_NE(OpenDebugConsoleWindow(), nullptr);
  EXPECT_TRUE(LogStream().IsLogging());
  EXPECT_TRUE(OpenDebugConsoleWindow()->isVisible());
  EXPECT_EQ(OpenDebugConsoleWindow()->pos(), QPoint(0, 0));
  EXPECT_FALSE(OpenDebugConsoleWindow()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  ToggleDebugConsole();
  EXPECT_EQ(OpenDebugConsoleWindow(), nullptr);
  EXPECT_FALSE(LogStream().IsLogging());
  EXPECT_EQ(LogPrintf("x"), 0);
}

TEST_F(DebugConsoleTest, TheUserCannotCloseTheConsole) {
  ToggleDebugConsole();
  DebugConsoleWindow* console = OpenDebugConsoleWindow();
  ASSERT_NE(console, nullptr);
  // QWidget::close returns false when the close event is refused; the window and the logging must
  // both survive the attempt.
  EXPECT_FALSE(console->close());
  EXPECT_TRUE(console->isVisible());
  EXPECT_EQ(OpenDebugConsoleWindow(), console);
  EXPECT_TRUE(LogStream().IsLogging());
}

TEST_F(DebugConsoleTest, WorkerThreadsAppendWholeLinesInOrder) {
  ToggleDebugConsole();
  DebugConsoleWindow* console = OpenDebugConsoleWindow();
  ASSERT_NE(console, nullptr);
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  {
    // The threads are joined when this vector goes out of scope, so all lines have been logged
    // before the text is read.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([t] {
        for (int i = 0; i < kLines; ++i) LogPrintf("worker %d line %03d\n", t, i);
      });
    }
  }
  // Lets pending events run, so that text logged by the workers can reach the window.
  WaitWithPump(0);
  const QStringList lines = console->toPlainText().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), kThreads * kLines);
  std::vector<int> next(kThreads, 0);
  for (const QString& line : lines) {
    const QStringList words = line.split(' ');
    ASSERT_EQ(words.size(), 4) << line.toStdString();
    const int t = words[1].toInt();
    EXPECT_EQ(words[3].toInt(), next[static_cast<std::size_t>(t)]++);
  }
}

}  // namespace
}  // namespace qo::shell
