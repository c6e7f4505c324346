#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "test_support.h"

namespace {

// The program starts offscreen, shows its main frame and, asked for a screenshot, grabs it.
TEST(Program, StartsAndShowsItsMainWindow) {
  qo::shell::testing::EnsureApplication();
  QTemporaryDir dir;
  const QString shot = dir.filePath("main_frame.png");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("QO_SCREENSHOT", shot);
  environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(QO_PROGRAM_PATH), {});
  ASSERT_TRUE(program.waitForStarted(10000));
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  const QImage image(shot);
  ASSERT_FALSE(image.isNull());
  EXPECT_GE(image.width(), 920);
  EXPECT_GE(image.height(), 700);
}

}  // namespace
