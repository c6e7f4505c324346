// The connect dialog in a process that has no Qt application of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "connect_dialog.h"

namespace qo::util {
namespace {

// Both display variables are cleared so that QT_QPA_PLATFORM alone decides whether Qt can start;
// null clears that as well. The change lasts for the whole process, so each test here sets its
// platform first.
void SetPlatform(const char* platform) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  if (platform != nullptr) {
    ::setenv("QT_QPA_PLATFORM", platform, 1);
  } else {
    ::unsetenv("QT_QPA_PLATFORM");
  }
}

TEST(ConnectDialogWithoutApplication, NoDisplayRefusesAtOnce) {
  SetPlatform(nullptr);
  DiscoveryResult result{};
  int runs = 0;
  ::testing::internal::CaptureStderr();
  const auto outcome = RunConnectDialog(
      &result, 1, 0, true, [&](DiscoveryResult&, std::uint32_t) { ++runs; }, {});
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome, -1);
  EXPECT_EQ(runs, 0);
  // The refusal must come before an application object is made, and the discovery must not have
  // run either.
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
  // One newline means exactly one line of diagnostics.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

TEST(ConnectDialogWithoutApplication, AnApplicationIsMadeForTheCallAndRemoved) {
  SetPlatform("offscreen");
  DiscoveryResult result{};
  bool shown = false;
  // The call blocks until the dialog closes, so the discovery callback is the test's way in. The
  // timer it starts fires once the dialog's event loop runs, and the Demo click then ends the call
  // with 0.
  const auto outcome = RunConnectDialog(
      &result, 1, 0, true,
      [&](DiscoveryResult&, std::uint32_t) {
        // The first refresh runs while the dialog is built; press Demo once it shows.
        QTimer::singleShot(0, [&] {
          for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<CConnectSerDlg*>(widget); dialog != nullptr && dialog->isVisible()) {
              shown = true;
              dialog->DemoButton()->click();
            }
          }
        });
      },
      {});
  EXPECT_TRUE(shown);
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST(ConnectDialogWithoutApplication, AnApplicationWithoutWidgetsRefuses) {
  SetPlatform("offscreen");
  int argc = 1;
  char name[] = "core";
  char* argv[] = {name, nullptr};
  // Qt keeps using argc and argv, so they have to outlive this object. It lacks widget support, so
  // the call must refuse.
  auto* core = new QCoreApplication(argc, argv);
  DiscoveryResult result{};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunConnectDialog(&result, 1, 0, true, {}, {}), -1);
  ::testing::internal::GetCapturedStderr();
  // An application that the call did not make must be neither replaced nor destroyed by it.
  EXPECT_EQ(QCoreApplication::instance(), core);
  // Deleting it returns the process to having no application, which the other tests here depend
  // on.
  delete core;
}

TEST(ConnectDialogWithoutApplication, ANullRecordRefuses) {
  SetPlatform("offscreen");
  ::testing::internal::CaptureStderr();
  // The platform is usable here, so the null record is the reason for the refusal.
  EXPECT_EQ(RunConnectDialog(nullptr, 1, 0, true, {}, {}), -1);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

}  // namespace
}  // namespace qo::util
