// The window the program shows, built as main.cpp builds it (the application object's frame
// and the start-up's view), run into the demo mode, on the offscreen platform: the navigation
// tree, the page commands, the description pane, the swallowed keys and the status bar.
#include "view/qt/main_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <thread>

#include "../shell/test_support.h"
#include "modal_driver.h"
#include "own_save_folders.h"
#include "grid/button_press.h"
#include "qo/ports/protocol_entry.h"
#include "qo/resources/artwork.h"
#include "qo/resources/string_table.h"
#include "qo/shell/app_object.h"
#include "qo/shell/commands.h"
#include "qo/shell/main_frame.h"
#include "qo/shell/modal_status_dialog.h"
#include "qo/shell/picture_ex.h"
#include "qo/shell/wait_with_pump.h"
#include "view/qt/cell_fill_dlgs.h"
#include "view/qt/dut_info_dlg.h"
#include "view/startup/qt/startup_program.h"

namespace qo::view {
namespace {

namespace cmd = shell::cmd;

// Whether the picture shows one of these frames now.
bool Shows(const shell::CPictureEx& picture, const QList<QPixmap>& frames) {
  // The counts are compared first, so that the current frame's number is a valid index into the
  // expected list. The images are compared at whichever frame is showing, so a running animation
  // does not disturb the check.
  if (picture.FrameCount() != frames.size()) return false;
  return picture.pixmap().toImage() == frames[picture.CurrentFrame()].toImage();
}

// All tests share one application and one view, so a page, tab, tick or text set by one test is
// still there in the next. Each test therefore sets the state it starts from, and some put back
// what they changed.
class MainViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt's application object keeps referring to argc and argv after its constructor, so they are
    // static and outlive this function.
    static int argc = 1;
    static char name[] = "main_view_test";
    static char* argv[] = {name, nullptr};
    app_ = new shell::CQoApps2544KdApp(argc, argv);
    // The save folders are redirected before InitInstance, so that whatever the start-up reads or
    // writes is already in the test's own place.
    test::UseOwnSaveFolders();
    ASSERT_TRUE(app_->InitInstance());
    program_ = new StartupProgram(*app_->MainFrame(), [] { return std::vector<DiscoveredServer>{}; });
    // Start opens the connect dialog modally and returns only after it is answered. The driver
    // must therefore exist before the call; its timer runs inside the dialog's event loop and
    // presses the Demo button.
    test::ModalDriver driver([](CConnectServerDlg& d) { d.DemoButton()->click(); }, true);
    ASSERT_EQ(program_->Start(), StartupOutcome::Ready);
    shell::WaitWithPump(50);  // the queued status texts
  }
  static void TearDownTestSuite() {
    // The program was given a reference to the application's main frame, so it goes first.
    // Deleting null is harmless when the set-up stopped early.
    delete program_;
    delete app_;
  }
  // A failed InitInstance returns from the suite's set-up before program_ is assigned. The fatal
  // check here keeps a test body from using the null pointer.
  void SetUp() override { ASSERT_NE(program_, nullptr); }

  shell::CMainFrame& Frame() { return *app_->MainFrame(); }
  CQoApps2544KdView& View() { return program_->View(); }
  // Lets posted and queued calls run (also those they post in turn).
  void Settle() {
    // Ten passes bound the work: a handler may post another event, but an endless chain cannot
    // hang the test. Nothing here waits for time to pass, so a text that depends on a timer needs
    // PaneAfterEvents.
    for (int pass = 0; pass < 10; ++pass) QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  // Runs events until the status bar's pane shows the text (queued from wherever it was set).
  QString PaneAfterEvents(int pane, const QString& expected) {
    QElapsedTimer timer;
    timer.start();
    // The wait ends after 5 seconds at the latest. The text found is returned either way, so that
    // a failed comparison prints what the pane really shows.
    while (Frame().PaneText(pane) != expected && timer.elapsed() < 5000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return Frame().PaneText(pane);
  }

  static shell::CQoApps2544KdApp* app_;
  static StartupProgram* program_;
};

shell::CQoApps2544KdApp* MainViewTest::app_ = nullptr;
StartupProgram* MainViewTest::program_ = nullptr;

TEST_F(MainViewTest, IsTheFramesCentralWidgetAndTheOneGlobalView) {
  EXPECT_EQ(Frame().centralWidget(), &View());
  EXPECT_EQ(G_mParent, &View());
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_EQ(Frame().windowTitle(), "QoApps-2544-Kd");
  // The suite's driver chose Demo in the connect dialog, and this is the trace it leaves in the
  // shared data.
  EXPECT_EQ(View().Data().DemoMode, 1);
  // The frame's tool bars are the grid kit's.
  for (QToolBar* bar : {Frame().MainToolBar(), Frame().RunToolBar(), Frame().IndicatorToolBar(), Frame().PictureToolBar()}) {
    EXPECT_NE(qobject_cast<shell::CMyToolBar*>(bar), nullptr) << bar->objectName().toStdString();
  }
}

// The program's Get All in demo mode: the port choice, then one status window whose line per
// port is completed with "Done!", and the demo device's MAC in every chosen row.
TEST_F(MainViewTest, GetAllAsksForThePortsAndCompletesAStatusLinePerPort) {
  auto& grid = View().PortSettingsPageWidget().ProtocolGrid();
  int choices = 0;
  std::vector<int> chosen;
  QStringList lines;
  QPointer<QWidget> watched;
  // The click below may run modal loops before it returns, so the answers have to come from a
  // timer that is already running. Being declared after the variables its lambda refers to, the
  // timer is destroyed before them.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* choice = dynamic_cast<CCellSelportDlg*>(QApplication::activeModalWidget())) {
      // The timer fires every millisecond and can see the dialog again before it is gone. The
      // property makes sure that it is counted and accepted once.
      if (choice->property("answered").toBool()) return;
      choice->setProperty("answered", true);
      ++choices;
      chosen = choice->ChosenPorts();
      choice->accept();
    }
    QWidget* status = ModalStatusDialog_GetWindow();
    // A window already being watched is skipped, so its list is connected once. The guarded
    // pointer becomes null when the window is destroyed, so a later window at the same address
    // would still be noticed.
    if (status == nullptr || status == watched) return;
    watched = status;
    auto* list = status->findChild<QListWidget*>("StatusLines");
    const auto copy = [&lines, list] {
      // The whole list is copied again at each change. The texts have to be kept outside the
      // window, which is gone by the time they are checked.
      lines.clear();
      for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    };
    // Lines added before the poll found the window give no signal any more, so one copy is made at
    // once.
    copy();
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, copy);
    // "Done!" is added to a line that is already there, which changes an item without inserting a
    // row. Without this connection the copy could keep the unfinished text.
    QObject::connect(list->model(), &QAbstractItemModel::dataChanged, list, copy);
  });
  poll.start(1);
  // Row 0 holds the column's button, so this notification is the same as a click on the button
  // above the DUT MAC cells.
  grid.OnCellTypeNotify(grid.ButtonCellTypeIndex(), ports::kPColDutMac, 0, shell::kButtonClick, {});
  QElapsedTimer timer;
  timer.start();
  // Both conditions are needed: before the choice is answered there is no status window yet, and
  // afterwards the work lasts until that window has closed. Ten seconds is the limit for both
  // together.
  while ((choices == 0 || ModalStatusDialog_GetWindow() != nullptr) && timer.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  ASSERT_EQ(choices, 1);
  ASSERT_FALSE(chosen.empty());
  ASSERT_EQ(lines.size(), static_cast<int>(chosen.size()));
  for (const QString& line : lines) {
    EXPECT_TRUE(line.endsWith("Getting DUT MAC ...Done!")) << line.toStdString();
  }
  // Chosen ports count from 0 while grid row 0 is the button row, so port 0 is found in row 1.
  for (const int port : chosen) EXPECT_EQ(grid.Model().QuickGetText(ports::kPColDutMac, port + 1), "06-D4-B1-FF-EE-DD");
}

TEST_F(MainViewTest, TickingABenchmarkSetsItsMaskBitAndShowsItsPage) {
  // Starting from the welcome page makes the later page check mean something: only the tick can
  // have brought up the test configuration page.
  View().ShowWelcomePage();
  QTreeWidgetItem* throughput = View().NavItem(5);
  ASSERT_NE(throughput, nullptr);
  ASSERT_EQ(throughput->checkState(0), Qt::Unchecked);
  throughput->setCheckState(0, Qt::Checked);
  Settle();
  // Navigation item 5 stands for bit 0 of the mask and item 6 for bit 1, so ticking both gives 1 +
  // 2 = 3.
  EXPECT_EQ(View().Data().BenchmarkMask & 1, 1);
  EXPECT_EQ(View().CurrentPage(), kTestConfigPage);
  EXPECT_EQ(View().Caption()->text(), "Throughput Definition :");
  EXPECT_EQ(PaneAfterEvents(shell::CMainFrame::kPaneMessage, "throughput Configuration"), "throughput Configuration");

  QTreeWidgetItem* latency = View().NavItem(6);
  latency->setCheckState(0, Qt::Checked);
  Settle();
  EXPECT_EQ(View().Data().BenchmarkMask, 0b11);
  EXPECT_EQ(View().TestConfigPageWidget().SelectedBenchmarkTab(), 1);
  // The ticks are taken back because the view is shared; the key test further down expects item 5
  // to be unchecked.
  throughput->setCheckState(0, Qt::Unchecked);
  latency->setCheckState(0, Qt::Unchecked);
  Settle();
  EXPECT_EQ(View().Data().BenchmarkMask, 0);
}

TEST_F(MainViewTest, EachToolBarPageButtonShowsItsPage) {
  struct Case {
    int command;
    int page;
  };
  // Port configuration is listed twice, so that it is also reached from the report page and not
  // just from whatever page the previous test left.
  const Case cases[] = {{cmd::kPortConfig, kPortConfigPage}, {cmd::kTestConfig, kTestConfigPage},
                        {cmd::kReport, kReportPage}, {cmd::kPortConfig, kPortConfigPage}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    QAction* button = Frame().CommandAction(c.command);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(Frame().MainToolBar()->widgetForAction(button), nullptr);  // it is on the tool bar
    button->trigger();
    EXPECT_EQ(View().CurrentPage(), c.page);
    // Exactly one page may be showing. isVisibleTo asks about the page relative to the view, so
    // the state of the windows above the view does not affect the answer.
    for (int p = 0; p < kPageCount; ++p) EXPECT_EQ(View().Page(p)->isVisibleTo(&View()), p == c.page) << p;
    EXPECT_GT(View().Page(c.page)->width(), 0);
  }
}

TEST_F(MainViewTest, DescriptionPaneFollowsThePage) {
  // The tab is chosen before leaving for the welcome page. The tool bar command must then bring
  // back the description of tab 2, not a default one.
  View().TestConfigPageWidget().SelectBenchmarkTab(2);
  View().ShowWelcomePage();
  Frame().CommandAction(cmd::kTestConfig)->trigger();
  EXPECT_EQ(View().Caption()->text(), "Packet Loss Rate Definition :");
  EXPECT_EQ(View().Description()->toPlainText(), resources::LoadString(2902));
  EXPECT_EQ(View().DescriptionPicture(), 203);
  // A click on an item of a page shows the general description.
  QTreeWidgetItem* report = View().NavItem(9);
  const QRect at = View().NavTree()->visualItemRect(report);
  // An item that is hidden or inside a closed branch has an empty rectangle, and the click would
  // then miss it.
  ASSERT_TRUE(at.isValid());
  QMouseEvent press(QEvent::MouseButtonPress, at.center(), View().NavTree()->viewport()->mapToGlobal(at.center()),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at.center(), View().NavTree()->viewport()->mapToGlobal(at.center()),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  // A tree view gets its mouse events through its viewport, and the item's rectangle is in the
  // viewport's coordinates too. sendEvent delivers at once, so the page can be checked without
  // Settle.
  QApplication::sendEvent(View().NavTree()->viewport(), &press);
  QApplication::sendEvent(View().NavTree()->viewport(), &release);
  EXPECT_EQ(View().CurrentPage(), kReportPage);
  EXPECT_EQ(View().Caption()->text(), "QoApps-2544-Kd");
  EXPECT_EQ(View().Description()->toPlainText(), resources::LoadString(3001));
  EXPECT_EQ(View().DescriptionPicture(), 202);
  EXPECT_EQ(View().ElapsedTime()->text(), "00:00:00");
}

// Each benchmark's tab shows its picture in the pane's picture control: what the picture
// draws shows as drawn, its red ground as the button face.
TEST_F(MainViewTest, DescriptionPictureFollowsTheBenchmarkWithRedTransparent) {
  struct Case {
    int tab;
    int bitmap;
  };
  Frame().CommandAction(cmd::kTestConfig)->trigger();
  // The order is mixed so that each step changes the tab, and the bitmap numbers do not follow the
  // tab numbers: tab 0 shows 202, tab 1 shows 201, tab 2 shows 203 and tab 3 shows 200.
  for (const Case c : {Case{1, 201}, Case{0, 202}, Case{3, 200}, Case{2, 203}}) {
    SCOPED_TRACE(c.tab);
    View().TestConfigPageWidget().SelectBenchmarkTab(c.tab);
    Settle();
    shell::CPictureCtrlT* control = View().Picture();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->BitmapID(), c.bitmap);
    const QImage picture = resources::DescriptionPicture(c.bitmap);
    ASSERT_FALSE(picture.isNull());
    // The control must be at least as large as the picture, or the pixel loop would read outside
    // the rendered image. The loop also expects the picture unscaled in the top left corner.
    ASSERT_GE(control->width(), picture.width());
    ASSERT_GE(control->height(), picture.height());
    QImage shown(control->size(), QImage::Format_RGB32);
    control->render(&shown);
    const QRgb face = control->palette().color(QPalette::Button).rgb();
    int red = 0;
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        // Only pure red counts as ground. A pixel of (254, 0, 0) is part of the drawing and must
        // appear unchanged.
        const bool ground = picture.pixel(x, y) == qRgb(255, 0, 0);
        (ground ? red : drawn) += 1;
        // A fatal check stops at the first wrong pixel instead of reporting thousands of them.
        ASSERT_EQ(shown.pixel(x, y), ground ? face : picture.pixel(x, y)) << x << "," << y;
      }
    }
    // Both kinds of pixel must occur, otherwise one half of the comparison would have passed
    // without testing anything.
    EXPECT_GT(red, 0);
    EXPECT_GT(drawn, 0);
  }
}

// The port page's protocol radios change the test protocol only: the tree's item, the page
// and the description pane stay as the user left them.
TEST_F(MainViewTest, ProtocolRadiosLeaveTheTreeAndTheDescriptionWhereTheyAre) {
  // Tab 2 is set as a known value, so that the check at the end of each round can tell whether a
  // radio moved the benchmark tab.
  View().TestConfigPageWidget().SelectBenchmarkTab(2);
  Frame().CommandAction(cmd::kPortConfig)->trigger();
  ports::CRFC2544PortSettingDlg& page = View().PortSettingsPageWidget();
  page.Tabs()->setCurrentIndex(1);
  Settle();
  // The tree item and the pane's contents are recorded after the page change has settled; every
  // click is compared with this one state.
  QTreeWidgetItem* item = View().NavTree()->currentItem();
  const QString caption = View().Caption()->text();
  const QString description = View().Description()->toPlainText();
  const int picture = View().DescriptionPicture();
  // Layer 2 comes twice: clicking a radio that is already checked must leave everything as it is
  // too.
  for (const std::uint8_t protocol : {model::kLayer3IPv6, model::kLayer3IPv4, model::kLayer2, model::kLayer2}) {
    SCOPED_TRACE(static_cast<int>(protocol));
    page.Radio(protocol)->click();
    Settle();
    EXPECT_EQ(View().TestConfigPageWidget().TestProtocol(), protocol);
    EXPECT_EQ(View().CurrentPage(), kPortConfigPage);
    EXPECT_EQ(View().NavTree()->currentItem(), item);
    EXPECT_EQ(View().Caption()->text(), caption);
    EXPECT_EQ(View().Description()->toPlainText(), description);
    EXPECT_EQ(View().DescriptionPicture(), picture);
    EXPECT_EQ(View().TestConfigPageWidget().SelectedBenchmarkTab(), 2);
  }
  // The page is shared with the other tests, so its first tab is brought back.
  page.Tabs()->setCurrentIndex(0);
}

// OK logs the five texts in their order; Cancel logs none and keeps the view's texts.
TEST_F(MainViewTest, DutInformationLogsItsFiveTextsAfterOkOnly) {
  SharedTestData& data = View().Data();
  data.TesterName = "Ann";
  data.DutName = "Switch 9";
  data.DutDescription = "core";
  data.DutNote1 = "n1";
  data.DutNote2 = "n2";
  const auto answer = [](bool ok) {
    // Triggering the command blocks in the modal dialog. The answer is therefore queued beforehand
    // and runs as soon as the dialog's event loop starts.
    QTimer::singleShot(0, [ok] {
      auto* dialog = dynamic_cast<CDlgDUTInfo*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      if (!ok) {
        dialog->reject();
        return;
      }
      // Column 0, row 1 of the dialog's grid is the DUT name. The other four texts stay as loaded,
      // so the log must show one new value among the old ones.
      dialog->Grid().Model().QuickSetText(0, 1, "Switch 10");
      dialog->accept();
    });
  };
  {
    // The inner block ends this capture before the second one begins, so the text logged after OK
    // cannot be mixed with that of the cancelled run.
    shell::testing::CapturedLog log;
    answer(false);
    Frame().CommandAction(cmd::kDutInformation)->trigger();
    EXPECT_EQ(log.Text().find("tester:"), std::string::npos) << log.Text();
    EXPECT_EQ(data.DutName, "Switch 9");
  }
  shell::testing::CapturedLog log;
  answer(true);
  Frame().CommandAction(cmd::kDutInformation)->trigger();
  // The five lines are searched as one string, which checks their order and that nothing comes
  // between them.
  EXPECT_NE(log.Text().find("tester:Ann\nDUTname:Switch 10\nDUTMainDes:core\nDUTNote1:n1\nDUTNote2:n2\n"),
            std::string::npos)
      << log.Text();
  EXPECT_EQ(data.DutName, "Switch 10");
}

TEST_F(MainViewTest, NavigationKeysNeverReachWidgetsBelowTheView) {
  // Escape closes nothing, Up and Down move nothing, Space ticks nothing.
  QTreeWidget* tree = View().NavTree();
  // Item 5 can be ticked, so a Space that got through would change its check state and the mask,
  // and an arrow key would move the current item.
  tree->setCurrentItem(View().NavItem(5));
  const int maskBefore = View().Data().BenchmarkMask;
  for (int key : {Qt::Key_Escape, Qt::Key_Down, Qt::Key_Up, Qt::Key_Space, Qt::Key_Return}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(tree, &event);
  }
  Settle();
  EXPECT_EQ(tree->currentItem(), View().NavItem(5));
  EXPECT_EQ(View().NavItem(5)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(View().Data().BenchmarkMask, maskBefore);
  EXPECT_TRUE(Frame().isVisible());

  // The editor is a child of a page in the view, so its keys take the same way as those of the
  // real fields.
  auto* edit = new QLineEdit(View().Page(kPortConfigPage));
  for (auto [key, text] : {std::pair{Qt::Key_A, "a"}, std::pair{Qt::Key_Space, " "}, std::pair{Qt::Key_B, "b"}}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &event);
  }
  // The letters arrive and the space does not: keys are picked out one by one, and typing as such
  // is not blocked.
  EXPECT_EQ(edit->text(), "ab");
  delete edit;
}

TEST_F(MainViewTest, StatusBarShowsTheConnectionPicture) {
  // The demo mode: the logo tool bar shows the demo picture; the status bar is not connected.
  ASSERT_NE(Frame().LogoPicture(), nullptr);
  EXPECT_TRUE(Shows(*Frame().LogoPicture(), resources::DemoLogoFrames()));
  EXPECT_TRUE(Shows(*Frame().StatusPicture(), resources::StatusFrames()));
  EXPECT_EQ(Frame().PaneText(shell::CMainFrame::kPaneConnection), resources::LoadString(3060));
}

TEST_F(MainViewTest, StatusTextFromAWorkerThreadReachesTheStatusBar) {
  // The worker is joined before this thread runs any events, so both calls must return without
  // waiting for the window's thread; otherwise the join would never end.
  std::thread worker([this] {
    View().SetStatusText("first", shell::CMainFrame::kPaneMessage);
    View().SetStatusText("latest", shell::CMainFrame::kPaneMessage);
  });
  worker.join();
  // Both posts show the latest text.
  EXPECT_EQ(PaneAfterEvents(shell::CMainFrame::kPaneMessage, "latest"), "latest");
  // The pane may already show the text after the first queued call. Running the second one as well
  // proves that no older text comes back.
  Settle();
  EXPECT_EQ(Frame().PaneText(shell::CMainFrame::kPaneMessage), "latest");
}

TEST_F(MainViewTest, AnInstalledPageTakesThePlaceOfItsStandIn) {
  // The pointer to the old page is used after the exchange, so InstallPage must hide that widget
  // and not destroy it.
  QWidget* standIn = View().Page(kReportPage);
  auto* page = new QLabel("report");
  // This exchange is not undone, and later uses of the report page in this suite get the label.
  // The test therefore stands after those that use the page.
  View().InstallPage(kReportPage, page);
  EXPECT_EQ(View().Page(kReportPage), page);
  EXPECT_FALSE(standIn->isVisibleTo(&View()));
  View().ShowWelcomePage();
  // The welcome page is showing, so its geometry is the area a page is given. The installed label
  // must take the same area once the report command shows it.
  const QRect pageRect = View().Page(kWelcomePage)->geometry();
  Frame().CommandAction(cmd::kReport)->trigger();
  EXPECT_TRUE(page->isVisibleTo(&View()));
  EXPECT_FALSE(View().Page(kWelcomePage)->isVisibleTo(&View()));
  EXPECT_EQ(page->geometry(), pageRect);
  EXPECT_GT(page->width(), 0);
}

}  // namespace
}  // namespace qo::view
