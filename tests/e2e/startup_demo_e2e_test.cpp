// From the connect dialog to the populated main window in demo mode, with the real widgets:
// the demo chassis's 8 ports in the grids and lists, the demo system information, "Ready",
// and no socket left open. With QO_DEMO_SCREENSHOT=<file> the port page is saved as a PNG.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "e2e_support.h"
#include <QTest>

#include "qo/shell/commands.h"
#include "qo/shell/main_frame.h"
#include "qo/shell/wait_with_pump.h"
#include "view/startup/module_reports.h"
#include "view/startup/qt/startup_program.h"
#include "view/view_pages.h"

namespace qo::e2e {
namespace {

// Runs the start-up and its connect dialog with real widgets and no server, and checks what the
// user would then see. In the tests that call Start, a ModalDriver made beforehand acts on the
// dialog from inside, because Start does not return until the dialog is closed; the outcome, the
// frame and the driver's counters are read afterwards. The last test needs no program: it clicks
// the buttons of a connect dialog that is never executed and reads its choice.
TEST(StartupDemo, DemoChoiceReachesReadyWithTheDemoChassis) {
  EnsureApplication();
  shell::CMainFrame frame;
  // Counted after the frame exists and before the program does, so sockets opened by the toolkit
  // are in the baseline and the later equality speaks for the start-up alone.
  const int socketsBefore = OpenSocketCount();
  // One made-up server, so that discoveredServers can show that the dialog received the list; demo
  // mode is chosen all the same.
  const auto discover = [] { return std::vector<view::DiscoveredServer>{{{10, 0, 0, 7}, 1}}; };
  view::StartupProgram program(frame, discover);
  ModalDriver driver([](view::CConnectServerDlg& d) { d.DemoButton()->click(); }, true);

  ASSERT_EQ(program.Start(), view::StartupOutcome::Ready);
  shell::WaitWithPump(50);  // the status bar's queued texts

  EXPECT_EQ(driver.connectDialogs, 1);
  EXPECT_EQ(driver.discoveredServers, 1);
  // Demo mode was picked in the dialog, so the question that offers it after a failed connection
  // must not appear.
  EXPECT_EQ(driver.demoOffers, 0);
  EXPECT_TRUE(frame.isVisible());
  EXPECT_EQ(frame.windowTitle(), "QoApps-2544-Kd");
  EXPECT_EQ(frame.PaneText(shell::CMainFrame::kPaneMessage), "Ready");
  EXPECT_EQ(program.Data().DemoMode, 1);
  EXPECT_EQ(OpenSocketCount(), socketsBefore);

  view::CQoApps2544KdView& mainView = program.View();
  ASSERT_EQ(program.Data().Port_Info.size(), 8u);
  // One row more than there are ports: 8 ports give 9 rows. Column -1 holds the port's name, with
  // the first port in row 1 and the eighth in row 8.
  EXPECT_EQ(mainView.PortSettingsPageWidget().PortGrid().Model().GetNumberRows(), 9);
  EXPECT_EQ(mainView.PortSettingsPageWidget().PortGrid().Model().QuickGetText(-1, 1), "(127,5,1)");
  EXPECT_EQ(mainView.PortSettingsPageWidget().ProtocolGrid().Model().QuickGetText(-1, 8), "(127,12,4)");
  EXPECT_EQ(mainView.PortSettingsPageWidget().ProtocolGrid().Model().QuickGetText(0, 1), "Layer 2");
  testconfig::CRFC2544TestSettingDlg& testPage = mainView.TestConfigPageWidget();
  EXPECT_EQ(testPage.SourceList()->count(), 8);
  EXPECT_EQ(testPage.DestinationList()->count(), 8);
  // Each topology is selected before its own lists are read, and One to One is put back at the
  // end.
  testPage.SelectTopology(model::kOneToMany);
  EXPECT_EQ(testPage.OnePortCombo()->count(), 8);
  EXPECT_EQ(testPage.AvailableList()->count(), 8);
  testPage.SelectTopology(model::kFullyMeshed);
  EXPECT_EQ(testPage.MeshTree()->topLevelItemCount(), 8);
  EXPECT_EQ(testPage.MeshTree()->topLevelItem(0)->checkState(0), Qt::Unchecked);
  testPage.SelectTopology(model::kOneToOne);

  const auto& system = mainView.SystemInfo().SystemGrid().Model();
  EXPECT_EQ(system.QuickGetText(0, view::kSysModel), "--");
  EXPECT_EQ(system.QuickGetText(0, view::kSysAgent), "Korvane Agent");
  EXPECT_EQ(system.QuickGetText(0, view::kSysSoftwareVersion), "v3.2b019");
  EXPECT_EQ(mainView.SystemInfo().ModuleGrid().Model().QuickGetText(0, view::kChassisRow), "Chassis ID : 127");
  EXPECT_FALSE(mainView.SystemInfo().ModuleGrid().Model().QuickGetText(view::kColModuleName, 4).isEmpty());
  EXPECT_EQ(mainView.CurrentPage(), 0);  // the welcome page

  // An unset variable gives an empty string, and the pictures are skipped.
  const QString shot = qEnvironmentVariable("QO_DEMO_SCREENSHOT");
  if (!shot.isEmpty()) {
    // The port page as before, then the test configuration page beside it at the smallest size.
    frame.resize(1280, 800);
    mainView.OnPortConfigPage();
    shell::WaitWithPump(200);
    EXPECT_TRUE(frame.grab().save(shot, "PNG"));
    frame.resize(920, 700);
    mainView.OnTestConfigPage();
    shell::WaitWithPump(200);
    QString testPageShot = shot;
    // A name such as demo.png becomes demo_test_config.png, so the second picture lies beside the
    // first.
    testPageShot.replace(QStringLiteral(".png"), QStringLiteral("_test_config.png"));
    EXPECT_TRUE(frame.grab().save(testPageShot, "PNG"));
  }
}

TEST(StartupDemo, CancelEndsBeforeAnythingIsShown) {
  EnsureApplication();
  shell::CMainFrame frame;
  view::StartupProgram program(frame, [] { return std::vector<view::DiscoveredServer>{}; });
  // Rejecting the dialog stands for Cancel. Start must then return Exit without having shown the
  // frame.
  ModalDriver driver([](view::CConnectServerDlg& d) { d.reject(); }, true);
  EXPECT_EQ(program.Start(), view::StartupOutcome::Exit);
  EXPECT_EQ(driver.discoveredServers, 0);
  EXPECT_FALSE(frame.isVisible());
}

TEST(StartupDemo, HiddenKeysWorkWhileTheConnectDialogIsOpen) {
  EnsureApplication();
  shell::CMainFrame frame;
  std::vector<int> commands;
  // Connected before Start, so that a command raised while the dialog is still open is collected.
  QObject::connect(&frame, &shell::CMainFrame::CommandTriggered, [&commands](int c) { commands.push_back(c); });
  view::StartupProgram program(frame, [] { return std::vector<view::DiscoveredServer>{}; });
  ModalDriver driver(
      [](view::CConnectServerDlg& d) {
        // The keys go to the dialog, not to the frame, yet the frame must raise the command. The
        // wait makes the dialog the active window before the key is sent.
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(&d, Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
        // Closes the dialog; without it Start would not return.
        d.DemoButton()->click();
      },
      true);
  ASSERT_EQ(program.Start(), view::StartupOutcome::Ready);
  // Looks for the one command among those collected, so others raised during the start-up do no
  // harm.
  EXPECT_NE(std::find(commands.begin(), commands.end(), shell::cmd::kAccelDebugConsole), commands.end());
}

TEST(StartupDemo, EmptyRemoteAddressIsRefusedInTheDialog) {
  EnsureApplication();
  view::CConnectServerDlg dialog([] { return std::vector<view::DiscoveredServer>{}; });
  EXPECT_TRUE(dialog.LocalButton()->isChecked());
  EXPECT_FALSE(dialog.ServerList()->isEnabled());
  dialog.RemoteButton()->click();
  EXPECT_TRUE(dialog.ServerList()->isEnabled());
  EXPECT_FALSE(dialog.LocalButton()->isChecked());
  // The refusal shows a warning; close it as the user would.
  QTimer::singleShot(0, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
  // The click does not return until the warning is closed. The timer above therefore has to be set
  // first: it fires in the warning's own event loop.
  dialog.ConnectButton()->click();
  // 0 is QDialog::Rejected: the dialog was not accepted, and the choice is still Cancel.
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(dialog.Choice().kind, view::ConnectChoice::Kind::Cancel);
  // The same dialog goes on after the refusal, and with an address entered the next click yields a
  // Remote choice.
  dialog.ServerList()->setEditText("10.9.8.7");
  dialog.ConnectButton()->click();
  EXPECT_EQ(dialog.Choice().kind, view::ConnectChoice::Kind::Remote);
  EXPECT_EQ(dialog.Choice().address, "10.9.8.7");
}

}  // namespace
}  // namespace qo::e2e
