// The view's run and file commands on the window the program shows, in demo mode: Run's
// refusals, the enable rules, New Configuration refused, the layout, pair items, Save on the
// report page and the configuration's Save, and the hidden keys.
#include <gtest/gtest.h>

#include <QScrollArea>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "modal_driver.h"
#include "own_save_folders.h"
#include "qo/resources/string_table.h"
#include "qo/shell/app_object.h"
#include "qo/shell/commands.h"
#include "qo/shell/debug_console.h"
#include "qo/shell/debug_log.h"
#include "qo/shell/main_frame.h"
#include "qo/shell/save_path.h"
#include "qo/shell/set_save_path_dlg.h"
#include "qo/shell/wait_with_pump.h"
#include "results/qt/result_pages.h"
#include "view/qt/main_view.h"
#include "view/startup/qt/modal_status_dialog.h"
#include "view/startup/qt/startup_program.h"

namespace qo::view {
namespace {

namespace cmd = shell::cmd;

// Answers the view's message boxes with OK and keeps their texts.
class Boxes {
 public:
  // The constructor only arms a 5 ms timer. A modal box blocks the code that opened it, so the
  // answer has to come from the box's own event loop, and an instance must exist before the
  // command that opens the box is triggered. The timer ends with the object, which leaves later
  // boxes unanswered.
  Boxes() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // The property marks a box that has been answered. A further tick can find the same box
      // still active, and would otherwise record its text twice.
      if (box == nullptr || box->property("answered").toBool()) return;
      box->setProperty("answered", true);
      texts.push_back(box->text());
      box->buttons().value(0)->click();
    });
    timer_.start(5);
  }
  QStringList texts;

 private:
  QTimer timer_;
};

// The application and the start-up program are built once and shared by the cases, so what one
// case leaves in the data is seen by the next. SetUp clears only two flags; pairs, names and
// folders are set or put back by the cases that touch them.
class RunCommandsTest : public ::testing::Test {
 protected:
  // The save folders are redirected before InitInstance and the start-up run, so the paths picked
  // up there are this process's own. StartUpMakesTheSaveFoldersItUses checks that outcome.
  static void SetUpTestSuite() {
    static int argc = 1;
    // Static storage keeps the argument data alive after this function returns, as Qt requires for
    // the argc and argv given to its application object.
    static char name[] = "run_commands_test";
    static char* argv[] = {name, nullptr};
    app_ = new shell::CQoApps2544KdApp(argc, argv);
    test::UseOwnSaveFolders();
    ASSERT_TRUE(app_->InitInstance());
    program_ = new StartupProgram(*app_->MainFrame(), [] { return std::vector<DiscoveredServer>{}; });
    // The driver must be in place before Start, which does not return while the server dialog is
    // open. It presses the Demo button there, so the suite runs without a server.
    test::ModalDriver driver([](CConnectServerDlg& d) { d.DemoButton()->click(); }, true);
    ASSERT_EQ(program_->Start(), StartupOutcome::Ready);
    shell::WaitWithPump(50);
  }
  // The program goes first, because it was built on the application's main frame and that frame
  // must still exist while the program is destroyed.
  static void TearDownTestSuite() {
    delete program_;
    delete app_;
  }
  // program_ is still null when InitInstance failed, since the suite's set-up returned before
  // creating it. A fatal failure here keeps the test body from running on that pointer. The two
  // flags are cleared so that a case which ended the server does not affect the next one.
  void SetUp() override {
    ASSERT_NE(program_, nullptr);
    View().Data().ServerTerminated = 0;
    View().Data().TestRunning = 0;
  }

  shell::CMainFrame& Frame() { return *app_->MainFrame(); }
  CQoApps2544KdView& View() { return program_->View(); }
  SharedTestData& Data() { return View().Data(); }
  testconfig::PairingModel& Pairing() { return View().TestConfigPageWidget().Pairing(); }
  // The two selections must come first, as the model's AddPair takes no ports itself and joins
  // what is selected.
  void AddPair(int source, int destination) {
    Pairing().SelectSource(source);
    Pairing().SelectDestination(destination);
    Pairing().AddPair(false);
  }
  // The lock lasts only until the function returns, so it is free again when a command that reads
  // the mask is triggered.
  void SetMask(int mask) {
    auto lock = Data().Lock();
    Data().BenchmarkMask = mask;
  }

  // These are plain pointers so that TearDownTestSuite decides when and in which order the objects
  // go, instead of leaving that to the end of the program.
  static shell::CQoApps2544KdApp* app_;
  static StartupProgram* program_;
};

shell::CQoApps2544KdApp* RunCommandsTest::app_ = nullptr;
StartupProgram* RunCommandsTest::program_ = nullptr;

// Besides existing on disk, the path in the shared data, the shell's report folder and this
// process's own folder must all be the same one.
TEST_F(RunCommandsTest, StartUpMakesTheSaveFoldersItUses) {
  EXPECT_TRUE(QDir(QString::fromStdString(Data().ReportPath)).exists()) << Data().ReportPath;
  EXPECT_TRUE(QDir(QString::fromStdString(Data().ConfigPath)).exists()) << Data().ConfigPath;
  EXPECT_EQ(QString::fromStdString(Data().ReportPath), shell::ReportFolder());
  EXPECT_EQ(QString::fromStdString(Data().ReportPath), test::OwnReportFolder());
  EXPECT_EQ(QString::fromStdString(Data().ConfigPath), test::OwnConfigFolder());
}

// A refused run must leave no trace: the running flag stays 0, the worker stays inactive, the
// navigation tree is not swapped for the report tree and the Run command does not stay checked.
TEST_F(RunCommandsTest, RunRefusesWithItsMessageAndLeavesTheNavigationTree) {
  Pairing().RemoveAllPairs();
  struct Case {
    const char* name;
    int mask;
    bool pair;
    std::uint8_t ended;
    QString message;
  };
  // Each row breaks one condition only: mask 0 with a pair present, mask 1 without a pair, then
  // both present with the server ended. The message therefore tells which guard refused.
  const Case cases[] = {
      {"no benchmark", 0, true, 0, resources::LoadString(3114)},
      {"no pair", 1, false, 0, resources::LoadString(3113)},
      {"server ended", 1, true, 1,
       "QoApps-2544-Kd has been disconnect from QoServer, Please Reboot the QoServer!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pairing().RemoveAllPairs();
    if (c.pair) AddPair(0, 1);
    SetMask(c.mask);
    Data().ServerTerminated = c.ended;
    // Made anew for each row so that the texts are this row's alone, and before the trigger, which
    // returns only once the box is closed.
    Boxes boxes;
    Frame().CommandAction(cmd::kRun)->trigger();
    EXPECT_EQ(boxes.texts, QStringList{c.message});
    EXPECT_EQ(Data().TestRunning, 0);
    // isVisibleTo asks whether the tree would show if the view did, so the result does not depend
    // on the window being on screen.
    EXPECT_TRUE(View().NavTree()->isVisibleTo(&View()));
    EXPECT_FALSE(View().ReportTree()->isVisibleTo(&View()));
    EXPECT_FALSE(View().Run().Worker().Active());
    EXPECT_FALSE(Frame().CommandAction(cmd::kRun)->isChecked());
  }
  // A DHCP port without its whole exchange.
  Data().ServerTerminated = 0;
  {
    // The pair and mask of the last row are still set, so the unfinished DHCP exchange is the only
    // thing wrong. The braces release the lock before Run is triggered.
    auto lock = Data().Lock();
    Data().Port_Info[0].DHCP = 1;
    Data().Port_Info[0].DhcpState = 3;
  }
  Boxes boxes;
  Frame().CommandAction(cmd::kRun)->trigger();
  EXPECT_EQ(boxes.texts, QStringList{"Please press \"DHCP\" button on protocol page first."});
  auto lock = Data().Lock();
  // Clearing the flag is enough: the run guard ignores the DHCP state of a port that does not use
  // DHCP, so the leftover 3 does no harm.
  Data().Port_Info[0].DHCP = 0;
}

// The states are recomputed by an explicit call after each change of the flag, so the checks need
// no turn of the event loop. Run stays enabled although the server has ended, which is why a click
// on it can reach the refusal message.
TEST_F(RunCommandsTest, CommandsAfterTheServerEnded) {
  Data().ServerTerminated = 1;
  View().UpdateCommandStates();
  for (int command : {cmd::kModuleInformation, cmd::kFileOpen, cmd::kNewConfiguration, cmd::kReconnect}) {
    EXPECT_FALSE(Frame().CommandAction(command)->isEnabled()) << command;
  }
  for (int command : {cmd::kFileSave, cmd::kPortConfig, cmd::kTestConfig, cmd::kReport, cmd::kRun, cmd::kStop}) {
    EXPECT_TRUE(Frame().CommandAction(command)->isEnabled()) << command;
  }
  EXPECT_TRUE(Frame().CommandAction(cmd::kStop)->isChecked());
  Data().ServerTerminated = 0;
  View().UpdateCommandStates();
  EXPECT_TRUE(Frame().CommandAction(cmd::kModuleInformation)->isEnabled());
}

// The question handler takes the place of the message box and answers No. Recognisable values
// (duration 17, a DUT name, one pair) are planted first, so that any reset would show.
TEST_F(RunCommandsTest, NewConfigurationOrOpenAnsweredNoChangesNothing) {
  Pairing().RemoveAllPairs();
  AddPair(0, 1);
  testconfig::BenchmarkSettings settings = View().TestConfigPageWidget().Benchmarks();
  settings.configs[0].Duration = 17;
  View().TestConfigPageWidget().SetBenchmarks(settings);
  Data().DutName = "kept DUT";
  const std::size_t pairs = Data().Ports_Relation.size();
  QString asked;
  View().SetQuestion([&asked](const QString& text) {
    asked = text;
    return false;
  });
  for (int command : {cmd::kNewConfiguration, cmd::kFileOpen}) {
    // Cleared for each command, so the text found afterwards proves that this command asked and
    // not the one before it.
    asked.clear();
    Frame().CommandAction(command)->trigger();
    EXPECT_EQ(asked, resources::LoadString(3079)) << command;
  }
  // The handler refers to the local variable asked and must be removed before that goes out of
  // scope.
  View().SetQuestion({});
  EXPECT_EQ(Data().DutName, "kept DUT");
  EXPECT_EQ(Data().Ports_Relation.size(), pairs);
  EXPECT_EQ(Pairing().PairLines().Size(), 1);
  EXPECT_EQ(View().TestConfigPageWidget().Benchmarks(), settings);
}

// Yes to message 3079: fresh names and results, the pairs gone, the ports reserved on the
// reservation page (here four of the eight) offered to the test page, the defaults back.
TEST_F(RunCommandsTest, NewConfigurationAnsweredYesOffersTheNewlyReservedPorts) {
  Pairing().RemoveAllPairs();
  AddPair(0, 1);
  testconfig::BenchmarkSettings settings = View().TestConfigPageWidget().Benchmarks();
  settings.configs[0].Duration = 17;
  View().TestConfigPageWidget().SetBenchmarks(settings);
  Data().DutName = "old DUT";
  Data().TesterName = "old tester";
  Data().ResultsUnsaved = 1;
  View().SetQuestion([](const QString&) { return true; });
  test::ModalDriver driver([](CConnectServerDlg&) {}, true);
  int listed = 0;
  // Runs while the reservation page is open inside the trigger. It counts the ports under the
  // first chassis, checks numbers 0 to 3, unchecks the others, and presses OK so that the command
  // can go on.
  driver.onReservationPage = [&listed](QWidget& page) {
    QTreeWidgetItem* chassis = page.findChild<QTreeWidget*>("PortTree")->topLevelItem(0)->child(0);
    listed = chassis->childCount();
    for (int i = 0; i < listed; ++i) chassis->child(i)->setCheckState(0, i < 4 ? Qt::Checked : Qt::Unchecked);
    page.findChild<QPushButton*>("OK")->click();
  };
  Frame().CommandAction(cmd::kNewConfiguration)->trigger();
  View().SetQuestion({});
  // Asserted ahead of the rest: without the page nothing was reserved anew, and the counts below
  // would mean nothing.
  ASSERT_EQ(driver.reservationPages, 1);
  ASSERT_EQ(listed, 8);
  EXPECT_EQ(Data().DutName, "New_DUT_Device");
  EXPECT_EQ(Data().TesterName, "New_Tester");
  EXPECT_EQ(Data().ResultsUnsaved, 0);
  EXPECT_TRUE(Data().Ports_Relation.empty());
  EXPECT_EQ(Pairing().PairLines().Size(), 0);
  EXPECT_EQ(Pairing().Sources().Size(), 4);
  EXPECT_EQ(Pairing().Destinations().Size(), 4);
  int reserved = 0;
  {
    // Counts the reservations in the shared port table itself, so the four ports are confirmed
    // apart from the lists the test page offers.
    auto lock = Data().Lock();
    for (const PortInfo_T& port : Data().Port_Info) reserved += port.SelectedForTest != 0 ? 1 : 0;
    EXPECT_EQ(Data().ConfigPortCounts, testconfig::ConfigPortCountArray{});
  }
  EXPECT_EQ(reserved, 4);
  EXPECT_EQ(View().TestConfigPageWidget().Benchmarks().configs[0].Duration,
            model::DefaultTestConfigs()[0].Duration);
  results::CRFC2544Report* report = View().Results().Report();
  ASSERT_NE(report, nullptr);
  // Pages 0 to 3 are locked, so the active page has to lie outside them; index 4 is the first that
  // does.
  for (int page = 0; page < 4; ++page) EXPECT_TRUE(report->Sheet().IsPageLocked(page)) << page;
  EXPECT_EQ(report->Sheet().GetActiveIndex(), 4);
  ASSERT_NE(View().NavItem(9), nullptr);
  // Pair items hang under navigation item 9, so no children means that the old pair's item went
  // together with the pair.
  EXPECT_EQ(View().NavItem(9)->childCount(), 0);

  // Every port reserved again for the other cases.
  driver.onReservationPage = {};
  // The test page's lists were filled from the reservation of four ports, so reserving again is
  // not enough; the ports must also be offered to it again.
  View().Reservation().RunReservationPage();
  View().TestConfigPageWidget().OfferReservedPorts();
  Data().TesterName = "NewTester";
}

TEST_F(RunCommandsTest, EightHundredBySixHundredLayout) {
  View().OnPortConfigPage();
  View().resize(800, 600);
  // On the right 800 - (210 + 587) leaves 3 pixels, and below 600 - (5 + 590) leaves 5.
  EXPECT_EQ(View().PageArea()->geometry(), QRect(210, 5, 587, 590));
  // The page's scrolled area sits 2 pixels inside the page area; the page fills it, or more
  // than fills it where its controls need more room, and then scrolls.
  auto* area = qobject_cast<QScrollArea*>(View().Page(kPortConfigPage)->parentWidget()->parentWidget());
  // A QScrollArea makes its widget a child of its viewport, so the area is two parents above the
  // page. Null here means that the page is not held by a scroll area.
  ASSERT_NE(area, nullptr);
  // Two pixels are taken off on each side: 587 - 4 = 583 and 590 - 4 = 586.
  EXPECT_EQ(area->geometry(), QRect(2, 2, 583, 586));
  EXPECT_GE(View().Page(kPortConfigPage)->width(), area->viewport()->width());
  EXPECT_GE(View().Page(kPortConfigPage)->height(), area->viewport()->height());
  EXPECT_GE(View().Page(kPortConfigPage)->size().width(), View().Page(kPortConfigPage)->minimumSizeHint().width());
  EXPECT_EQ(View().NavTree()->geometry(), QRect(7, 2, 191, 251));
  EXPECT_EQ(View().ElapsedTime()->geometry(), QRect(64, 263, 130, 30));
  Frame().resize(Frame().size() + QSize(1, 1));  // the frame lays its view out again
  shell::WaitWithPump(20);
}

// The clicked signal is emitted directly, so the test covers what is connected to it and not the
// mouse handling. The item carries the text of pair 1 while pair 0 is selected, so the changed
// index shows that the text was matched.
TEST_F(RunCommandsTest, APairItemSelectsItsPairAndShowsTheReport) {
  Pairing().RemoveAllPairs();
  AddPair(0, 1);
  AddPair(2, 3);
  ASSERT_EQ(Data().Ports_Relation.size(), 2u);
  Data().SelectedPairIndex = 0;
  View().ShowWelcomePage();
  QTreeWidgetItem* report = View().NavItem(9);
  auto* item = new QTreeWidgetItem(report);
  item->setText(0, QString::fromStdString(PairItemText(Data().Ports_Relation[1])));
  emit View().NavTree()->itemClicked(item, 0);
  EXPECT_EQ(Data().SelectedPairIndex, 1);
  EXPECT_EQ(View().CurrentPage(), kReportPage);
  // A pair text that matches no pair changes nothing.
  item->setText(0, "(9, 9, 9)--(9, 9, 8)");
  emit View().NavTree()->itemClicked(item, 0);
  EXPECT_EQ(Data().SelectedPairIndex, 1);
  // Deleting a tree item also takes it out of its parent, which leaves no made-up pair item for
  // the other cases.
  delete item;
}

// The clock takes its hours last, so it starts at 99:59:59 and one tick has to carry through every
// field.
TEST_F(RunCommandsTest, ElapsedTickShowsHourOneHundredUnpadded) {
  View().Elapsed() = ElapsedClock{59, 59, 99};
  View().OnElapsedTick();
  EXPECT_EQ(View().ElapsedTime()->text(), "100:00:00");
  View().Elapsed().Reset();
}

// The text is matched as in the navigation tree, but here the pair items hang under the tree's
// first top-level item, and the clicked one must also become the current item.
TEST_F(RunCommandsTest, APairItemOfTheReportTreeSelectsItsPair) {
  Pairing().RemoveAllPairs();
  AddPair(0, 1);
  AddPair(2, 3);
  Data().SelectedPairIndex = 0;
  QTreeWidgetItem* root = View().ReportTree()->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  auto* item = new QTreeWidgetItem(root);
  item->setText(0, QString::fromStdString(PairItemText(Data().Ports_Relation[1])));
  emit View().ReportTree()->itemClicked(item, 0);
  EXPECT_EQ(Data().SelectedPairIndex, 1);
  EXPECT_EQ(View().ReportTree()->currentItem(), item);
  delete item;
}

TEST_F(RunCommandsTest, SaveOnTheReportPageSavesTheReportElseTheConfiguration) {
  QTemporaryDir folder;
  Data().ReportPath = folder.path().toStdString();
  Data().ConfigPath = folder.path().toStdString();
  // An empty picture file is planted so that its removal by the report save can be seen further
  // down.
  QFile picture(folder.filePath("latency_test.jpg"));
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.close();
  int reports = 0;
  QStringList proposed;
  View().SetReportSaver([&reports] { ++reports; });
  // Records the proposed name and accepts it unchanged, as a user would who just confirms the file
  // dialog.
  View().SetSaveChooser([&](const QString& start, const QString& name) {
    proposed << name;
    return QDir(start).filePath(name);
  });
  Pairing().RemoveAllPairs();
  AddPair(0, 1);
  View().OnReportPage();
  Frame().CommandAction(cmd::kFileSave)->trigger();
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(proposed.isEmpty());
  EXPECT_FALSE(QFile::exists(folder.filePath("latency_test.jpg")));

  View().OnTestConfigPage();
  // Both names hold characters that would lead out of the folder or into another one. They are
  // reduced to lab and sw1, so the proposed name starts with lab_sw1_.
  Data().TesterName = "../lab";
  Data().DutName = "sw/1";
  {
    // The block ends this Boxes before the next one is made. Two at once would compete for the
    // same message box, and its text could land in the wrong list.
    Boxes boxes;
    Frame().CommandAction(cmd::kFileSaveAs)->trigger();
    EXPECT_EQ(reports, 1);
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_TRUE(proposed[0].startsWith("lab_sw1_")) << proposed[0].toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath(proposed[0])));
    EXPECT_EQ(boxes.texts, QStringList{resources::LoadString(3078)});
  }

  // No pairs: message 3113 and no file.
  Pairing().RemoveAllPairs();
  Boxes refused;
  Frame().CommandAction(cmd::kFileSave)->trigger();
  EXPECT_EQ(refused.texts, QStringList{resources::LoadString(3113)});
  // The one entry is from the save above, so the refusal came before a file name was asked for.
  EXPECT_EQ(proposed.size(), 1);
  View().SetReportSaver({});
  View().SetSaveChooser({});
  Data().TesterName = "NewTester";
  Data().DutName = "New_DUT_Device";
}

TEST_F(RunCommandsTest, SetSavePathShowsTheViewsFoldersAndApplyHandsTheChoiceToTheView) {
  QTemporaryDir reports;
  QTemporaryDir configs;
  // The shell's folders and the view's copies get the same values, so the texts expected from the
  // dialog are known in advance.
  shell::SetReportFolder(reports.path());
  shell::SetConfigFolder(configs.path());
  Data().ReportPath = reports.path().toStdString();
  Data().ConfigPath = configs.path().toStdString();
  QStringList shown;
  QTimer driver;
  // The dialog stays open inside the trigger, so a timer has to operate it. The two folder texts
  // are read before the default box is checked, because they must show what the dialog opened
  // with.
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* dialog = dynamic_cast<shell::CSetSavePath*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog->property("answered").toBool()) return;
    dialog->setProperty("answered", true);
    shown << dialog->ReportEdit()->text() << dialog->ConfigEdit()->text();
    dialog->ReportDefaultBox()->setChecked(true);
    dialog->ApplyButton()->click();
  });
  driver.start(5);
  Frame().CommandAction(cmd::kSetSavePath)->trigger();
  driver.stop();
  EXPECT_EQ(shown, (QStringList{reports.path(), configs.path()}));
  // The report folder went back to the default, the configuration folder stayed.
  EXPECT_EQ(QString::fromStdString(Data().ReportPath), shell::DefaultSaveFolder("ReportFolder"));
  // The choice of the default is stored as the text -1 and not as a path; DefaultSaveFolder gives
  // the path that it stands for.
  EXPECT_EQ(shell::RegGetSavePath("ReportFolder"), "-1");
  EXPECT_EQ(QString::fromStdString(Data().ConfigPath), configs.path());
  EXPECT_EQ(shell::ConfigFolder(), configs.path());
  // Back to this process's own folders for the other cases.
  test::UseOwnSaveFolders();
  Data().ReportPath = shell::ReportFolder().toStdString();
  Data().ConfigPath = shell::ConfigFolder().toStdString();
}

// The three commands are first triggered without the console and must change nothing, so the
// toggles that follow start from 0.
TEST_F(RunCommandsTest, HiddenFlagsNeedTheConsoleAndLogEachToggle) {
  ASSERT_FALSE(shell::LogStream().IsLogging());
  for (int command : {cmd::kAccelSendPause, cmd::kAccelPassMedia, cmd::kAccelFactoryTest}) {
    Frame().CommandAction(command)->trigger();
  }
  EXPECT_EQ(Data().SendPause, 0);
  EXPECT_EQ(Data().PassMedia, 0);
  EXPECT_EQ(Data().FactoryTest, 0);

  Frame().CommandAction(cmd::kAccelDebugConsole)->trigger();
  ASSERT_TRUE(shell::LogStream().IsLogging());
  struct Case {
    int command;
    // Points into the shared data, so the loop reads the live flag and not a copy made when the
    // table was built.
    std::atomic<std::uint8_t>* flag;
    const char* line;
  };
  const Case cases[] = {{cmd::kAccelSendPause, &Data().SendPause, "OnAccelSendPause (true)"},
                        {cmd::kAccelPassMedia, &Data().PassMedia, "OnAccelPassMedia (true)"},
                        {cmd::kAccelFactoryTest, &Data().FactoryTest, "OnAccelFactoryTest (true)"}};
  for (const Case& c : cases) {
    Frame().CommandAction(c.command)->trigger();
    EXPECT_EQ(c.flag->load(), 1) << c.line;
  }
  shell::WaitWithPump(50);
  shell::DebugConsoleWindow* console = shell::OpenDebugConsoleWindow();
  ASSERT_NE(console, nullptr);
  // Lines still waiting have to be written to the console before its text is searched.
  console->FlushPending();
  for (const Case& c : cases) EXPECT_TRUE(console->toPlainText().contains(c.line)) << c.line;

  // The keys reach the view while the modal status window is up.
  ModalStatusDialog_Start("Processing...");
  ModalStatusDialog_SetAccelerators(&Frame());
  QWidget* status = ModalStatusDialog_GetWindow();
  ASSERT_NE(status, nullptr);
  status->activateWindow();
  // The flags are 1 from the loop above, so one press each brings them to 0. A press delivered
  // twice would leave its flag at 1 and fail the check.
  QTest::keyClick(status, Qt::Key_F3, Qt::ControlModifier);
  QTest::keyClick(status, Qt::Key_F2, Qt::ControlModifier);
  ModalStatusDialog_Close();
  EXPECT_EQ(Data().PassMedia, 0);
  EXPECT_EQ(Data().SendPause, 0);

  // And under any other modal window, once each: a message box blocking the frame.
  QMessageBox box(QMessageBox::NoIcon, "QoApps-2544-Kd", "modal", QMessageBox::Ok, &Frame());
  // A timer of zero length fires once exec runs its event loop, so the keys are sent while the box
  // is modal. Accepting the box then lets exec return.
  QTimer::singleShot(0, &box, [&box] {
    QTest::keyClick(&box, Qt::Key_F3, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier);
    box.accept();
  });
  box.exec();
  // Ctrl+F3 takes PassMedia from 0 to 1, and Ctrl+Shift+F4 takes FactoryTest from 1 to 0, so each
  // key counted once.
  EXPECT_EQ(Data().PassMedia, 1);
  EXPECT_EQ(Data().FactoryTest, 0);
  EXPECT_TRUE(shell::LogStream().IsLogging());
  Data().PassMedia = 0;

  Data().FactoryTest = 0;
  // The same command closes the console again; this case itself begins by requiring that nothing
  // is being logged.
  Frame().CommandAction(cmd::kAccelDebugConsole)->trigger();
  EXPECT_FALSE(shell::LogStream().IsLogging());
}

}  // namespace
}  // namespace qo::view
