#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QWidget>

#include "qo/platform/timing.h"
#include "own_save_folders.h"
#include "qo/shell/wait_with_pump.h"
#include "test_support.h"

namespace {

// The program shares this process's own home: its settings, and the save folders they name.
QProcessEnvironment ProgramEnvironment() {
  qo::shell::testing::EnsureApplication<QApplication>();
  qo::test::UseOwnSaveFolders();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  return environment;
}

// On a display-less machine the program starts and stays up until it is ended.
TEST(Program, StaysUpUntilEnded) {
  QProcess program;
  program.setProcessEnvironment(ProgramEnvironment());
  program.start(QStringLiteral(QO_PROGRAM_PATH), {});
  ASSERT_TRUE(program.waitForStarted(10000));
  // The event loop is running once the process outlives its start-up.
  EXPECT_FALSE(program.waitForFinished(static_cast<int>(qo::platform::ScaledMs(1500)))) << program.readAllStandardError().toStdString();
  EXPECT_EQ(program.state(), QProcess::Running);
  program.terminate();
  EXPECT_TRUE(program.waitForFinished(10000));
}

// The program starts offscreen, shows its main frame and, asked for a screenshot, grabs it.
TEST(Program, StartsAndShowsItsMainWindow) {
  QTemporaryDir dir;
  const QString shot = dir.filePath("main_frame.png");
  QProcessEnvironment environment = ProgramEnvironment();
  environment.insert("QO_SCREENSHOT", shot);
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(QO_PROGRAM_PATH), {});
  ASSERT_TRUE(program.waitForStarted(10000));
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  const QImage image(shot);
  ASSERT_FALSE(image.isNull());
  // The picture is the client area; the window with its frame (as this platform draws it
  // around a window of this process too) is at least the smallest size.
  QWidget probe;
  probe.show();
  qo::shell::WaitWithPump(10);
  const QSize decoration = probe.frameGeometry().size() - probe.size();
  EXPECT_GE(image.width() + decoration.width(), 920);
  EXPECT_GE(image.height() + decoration.height(), 700);
}

}  // namespace
