/*
 * Checks the main window as built: its tool bars, status panes, menus, shortcuts, command
 * dispatch, size limits and first placement. Most tests read a fresh frame from the fixture, while
 * the layout tests call the pure geometry functions with made-up work areas and need no window.
 * Two subclasses replace single virtual functions, to count close requests and to imitate a window
 * system that reveals its frame late. Where real geometry matters, the window is shown and events
 * are pumped before anything is measured.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <chrono>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <vector>

#include "qo/resources/string_table.h"
#include "qo/shell/commands.h"
#include "qo/shell/main_frame.h"
#include "qo/shell/main_frame_layout.h"
#include "qo/shell/picture_ex.h"
#include "qo/shell/wait_with_pump.h"
#include "test_support.h"

namespace qo::shell {
namespace {

// The application is declared before the frame because members are built in this order and a
// widget cannot exist without a QApplication. Each test gets its own frame, so changes to handlers
// or panes do not carry over.
class MainFrameTest : public ::testing::Test {
 protected:
  QApplication& app_ = testing::EnsureApplication<QApplication>();
  CMainFrame frame_;
};

// Each action carries its command number as data. An action without data would appear as 0, so a
// stray separator in a bar shows up in the comparison.
std::vector<int> ButtonCommands(const QToolBar* bar) {
  std::vector<int> commands;
  for (const QAction* action : bar->actions()) commands.push_back(action->data().toInt());
  return commands;
}

TEST_F(MainFrameTest, TitleIsQoWinAfterConstruction) { EXPECT_EQ(frame_.windowTitle(), "QoWIN"); }

TEST_F(MainFrameTest, ToolBarsCarryTheirButtonsAndTexts) {
  const QToolBar* main = frame_.MainToolBar();
  EXPECT_EQ(ButtonCommands(main), (std::vector<int>{32786, 57601, 57603, 32776, 32777, 32774}));
  QStringList texts;
  for (const QAction* action : main->actions()) {
    texts << action->iconText();
    // The lookup takes a pointer to a non-const action, hence the cast; nothing is changed through
    // it.
    const auto* button = qobject_cast<const QToolButton*>(main->widgetForAction(const_cast<QAction*>(action)));
    // Has to stop the test, since the next line uses the pointer.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(action->icon().isNull());
  }
  EXPECT_EQ(texts, (QStringList{"Reconnect", "Open", "Save", "Port Config", "Test Config", "Report"}));

  EXPECT_EQ(ButtonCommands(frame_.RunToolBar()), (std::vector<int>{32778, 32779}));
  EXPECT_EQ(ButtonCommands(frame_.PictureToolBar()), (std::vector<int>{32775}));
  EXPECT_EQ(ButtonCommands(frame_.IndicatorToolBar()), (std::vector<int>{32794}));
  EXPECT_EQ(frame_.CommandAction(cmd::kIndicator)->text(), QString(14, ' '));
  EXPECT_EQ(frame_.PictureToolBar()->findChildren<CPictureEx*>().size(), 1);
  EXPECT_EQ(frame_.IndicatorToolBar()->findChildren<CPictureEx*>().size(), 1);
}

// The picture pane holds an animation in place of text, so setting its text has no effect. An
// index outside the panes, such as 7, is ignored as well and leaves the others untouched.
TEST_F(MainFrameTest, StatusPanesStartWithTheirTexts) {
  EXPECT_EQ(frame_.PaneText(CMainFrame::kPaneMessage), "Ready");
  EXPECT_EQ(frame_.PaneText(CMainFrame::kPaneInfo), " ");
  EXPECT_EQ(frame_.PaneText(CMainFrame::kPanePicture), "");
  EXPECT_EQ(frame_.PaneText(CMainFrame::kPaneConnection), "Disconnected");
  // More than one picture and a running state show that the animation was loaded and started by
  // the constructor.
  EXPECT_GT(frame_.StatusPicture()->FrameCount(), 1);
  EXPECT_TRUE(frame_.StatusPicture()->IsRunning());
  frame_.SetPaneText(CMainFrame::kPaneConnection, qo::resources::LoadString(3059));
  frame_.SetPaneText(CMainFrame::kPanePicture, "ignored");
  frame_.SetPaneText(7, "ignored");
  EXPECT_EQ(frame_.PaneText(CMainFrame::kPaneConnection), "Connected");
  EXPECT_EQ(frame_.PaneText(CMainFrame::kPanePicture), "");
}

// The limits are those of the decorated window, its own frame counted.
TEST_F(MainFrameTest, SizeBelowTheMinimumIsRefused) {
  frame_.show();
  // Gives the window system time to put its frame around the window; until then the frame geometry
  // may equal the client area and the decoration would come out as zero.
  WaitWithPump(10);
  const QSize decoration = frame_.frameGeometry().size() - frame_.size();
  frame_.resize(800, 600);
  EXPECT_GE(frame_.frameGeometry().width(), 920);
  EXPECT_GE(frame_.frameGeometry().height(), 700);
  // Qt's size limits apply to the client area, so the minimum set on the widget is smaller than
  // 920 x 700 by exactly the decoration.
  EXPECT_EQ(frame_.minimumSize() + decoration, QSize(920, 700));
  frame_.resize(frame_.maximumSize() + QSize(50, 50));
  EXPECT_EQ(frame_.size(), frame_.maximumSize());
  // expandedTo takes the larger value in each direction, so on a screen smaller than 920 x 700 the
  // maximum is held at the minimum.
  EXPECT_EQ(frame_.maximumSize() + decoration, frame_.screen()->availableGeometry().size().expandedTo(QSize(920, 700)));
}

// Compares every menu entry by position, number and text. The part of a text after the tab is only
// shown beside the entry; it binds no key.
TEST_F(MainFrameTest, MenusHoldTheirCommandsInOrder) {
  struct Entry {
    int command;  // 0: separator
    const char* text;
  };
  struct Menu {
    const char* title;
    std::vector<Entry> entries;
  };
  const Menu expected[] = {
      {"&File",
       {{32791, "New Testing  Configuration..."},
        {57601, "&Open Exist Configuration File...\tCtrl+O"},
        {57603, "&Save\tCtrl+S"},
        {57604, "Save &As..."},
        {0, ""},
        {32799, "Set Save Path"},
        {32798, "Report Folder"},
        {0, ""},
        {57665, "E&xit"}}},
      {"&View", {{32787, "Module Information"}, {32800, "DUT Information"}}},
      {"&Language", {{32793, "简体中文"}, {32792, "English"}}},
      {"&Help",
       {{57664, "&About QoApps-2544-Kd..."}, {32795, "System Requirements"}, {0, ""}, {32784, "Korvane Web"}}},
  };
  const QList<QAction*> menus = frame_.menuBar()->actions();
  // The counts must agree before the loops run, because the expected table is indexed by the
  // position in the real menu. std::ssize is signed, like Qt's sizes.
  ASSERT_EQ(menus.size(), std::ssize(expected));
  for (qsizetype m = 0; m < menus.size(); ++m) {
    EXPECT_EQ(menus[m]->text(), QString::fromUtf8(expected[m].title));
    const QList<QAction*> items = menus[m]->menu()->actions();
    ASSERT_EQ(items.size(), std::ssize(expected[m].entries)) << expected[m].title;
    for (qsizetype i = 0; i < items.size(); ++i) {
      const Entry& entry = expected[m].entries[static_cast<std::size_t>(i)];
      if (entry.command == 0) {
        EXPECT_TRUE(items[i]->isSeparator());
        continue;
      }
      EXPECT_EQ(items[i]->data().toInt(), entry.command);
      EXPECT_EQ(items[i]->text(), QString::fromUtf8(entry.text));
    }
  }
  EXPECT_TRUE(frame_.CommandAction(cmd::kLanguageEnglish)->isChecked());
  EXPECT_FALSE(frame_.CommandAction(cmd::kLanguageChinese)->isChecked());
}

// Searches all actions below the frame, so a shortcut added anywhere changes the count. Ctrl+O and
// Ctrl+S appear in the menu texts and must nevertheless stay unbound.
TEST_F(MainFrameTest, OnlyTheFourAcceleratorsAreBound) {
  QList<QKeySequence> bound;
  for (const QAction* action : frame_.findChildren<QAction*>()) {
    if (!action->shortcut().isEmpty()) bound << action->shortcut();
  }
  EXPECT_EQ(bound.size(), 4);
  for (const char* key : {"Ctrl+Shift+F1", "Ctrl+F2", "Ctrl+F3", "Ctrl+Shift+F4"}) {
    EXPECT_TRUE(bound.contains(QKeySequence(key))) << key;
  }
  EXPECT_FALSE(bound.contains(QKeySequence("Ctrl+O")));
  EXPECT_FALSE(bound.contains(QKeySequence("Ctrl+S")));
  EXPECT_EQ(frame_.CommandAction(cmd::kAccelSendPause)->shortcut(), QKeySequence("Ctrl+F2"));
}

// The signal is sent whether or not a handler is set. The run command fires twice, but its handler
// has been removed before the second time, which gives one run and three signals.
TEST_F(MainFrameTest, CommandsReachTheirHandlersAndTheSignal) {
  std::vector<int> signalled;
  QObject::connect(&frame_, &CMainFrame::CommandTriggered, [&signalled](int command) { signalled.push_back(command); });
  int runs = 0;
  frame_.SetCommandHandler(cmd::kRun, [&runs] { ++runs; });
  frame_.CommandAction(cmd::kRun)->trigger();
  frame_.CommandAction(cmd::kFileOpen)->trigger();
  // An empty function removes the handler, and executing the command afterwards must not call it.
  frame_.SetCommandHandler(cmd::kRun, {});
  frame_.ExecuteCommand(cmd::kRun);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(signalled, (std::vector<int>{cmd::kRun, cmd::kFileOpen, cmd::kRun}));
}

TEST_F(MainFrameTest, RunToolBarSwitchesBetweenIdleAndRunningPictures) {
  EXPECT_FALSE(frame_.RunToolbarShowsRunning());
  // Icons cannot be compared directly, so both states are drawn at the same size and their pixels
  // compared.
  const QImage idle = frame_.CommandAction(cmd::kRun)->icon().pixmap(54, 32).toImage();
  frame_.SetRunToolbarImages(true);
  EXPECT_TRUE(frame_.RunToolbarShowsRunning());
  EXPECT_NE(frame_.CommandAction(cmd::kRun)->icon().pixmap(54, 32).toImage(), idle);
  frame_.SetRunToolbarImages(false);
  EXPECT_EQ(frame_.CommandAction(cmd::kRun)->icon().pixmap(54, 32).toImage(), idle);
}

// Measures the real bars of a shown window and compares them with the computed placement, allowing
// 4 pixels for what the tool bar layout adds.
TEST_F(MainFrameTest, RightToolBarsSitAtTheRightEdgeInOrder) {
  frame_.show();
  frame_.resize(1100, 760);
  const QRect run = frame_.RunToolBar()->geometry();
  const QRect indicator = frame_.IndicatorToolBar()->geometry();
  const QRect picture = frame_.PictureToolBar()->geometry();
  EXPECT_LT(frame_.MainToolBar()->geometry().right(), run.left());
  EXPECT_LT(run.left(), indicator.left());
  EXPECT_LT(indicator.left(), picture.left());
  const ToolBarPlacement placement = PlaceToolBars(frame_.width(), 65, 40);
  EXPECT_NEAR(run.left(), placement.run.left(), 4);
  EXPECT_NEAR(picture.left(), placement.picture.left(), 4);
  EXPECT_EQ(run.top(), picture.top());
}

// A frame whose close handler only counts, standing for the close sequence.
class CountingFrame : public CMainFrame {
 public:
  int closes = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++closes;
    // Ignoring the event keeps the window open, which the visibility check at the end of the test
    // relies on.
    event->ignore();
  }
};

// The close event is queued, so it is delivered only once the wait pumps events. The wait must
// pass it to the frame and still last its full 20 milliseconds, not end early.
TEST_F(MainFrameTest, ACloseRequestDuringAWaitGoesToTheFramesCloseHandler) {
  CountingFrame frame;
  frame.show();
  // The event queue takes ownership of the event, so it must be created with new and not deleted
  // here.
  QCoreApplication::postEvent(&frame, new QCloseEvent);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitWithPump(20), WaitEnd::Elapsed);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
  EXPECT_EQ(frame.closes, 1);
  EXPECT_TRUE(frame.isVisible());
}

// The bars are laid out leftwards from the right edge. For a frame ending at 920 the picture bar
// starts at 920 - 143 = 777, the indicator at 777 - 39 = 738 and the run bar at 738 - 130 = 608.
// The main bar's width is six buttons plus 10, so 6 x 65 + 10 = 400. The height passed in applies
// to the main bar alone; the others stay at 40.
TEST(MainFrameLayout, PlacesToolBarsFromTheRightEdge) {
  struct Case {
    int frameRight;
    int buttonWidth;
    int run, indicator, picture, mainWidth;
  };
  const Case cases[] = {{920, 65, 608, 738, 777, 400}, {1280, 70, 968, 1098, 1137, 430}};
  for (const Case& c : cases) {
    const ToolBarPlacement p = PlaceToolBars(c.frameRight, c.buttonWidth, 36);
    EXPECT_EQ(p.main, QRect(-2, -2, c.mainWidth, 36));
    EXPECT_EQ(p.run, QRect(c.run, -2, 130, 40));
    EXPECT_EQ(p.indicator, QRect(c.indicator, -2, 39, 40));
    EXPECT_EQ(p.picture, QRect(c.picture, -2, 133, 40));
  }
}

TEST(MainFrameLayout, LimitsAreTheMinimumAndTheWorkArea) {
  EXPECT_EQ(FrameLimits(QSize(1920, 1040)).maximum, QSize(1920, 1040));
  EXPECT_EQ(FrameLimits(QSize(1920, 1040)).minimum, QSize(920, 700));
  // A work area smaller than the minimum never makes the limits contradict each other.
  EXPECT_EQ(FrameLimits(QSize(800, 600)).maximum, QSize(920, 700));
  // The window's own frame counts in both: the limits are those of the decorated window.
  const QMargins frame(4, 30, 4, 4);
  // The margins take 4 + 4 = 8 from the width and 30 + 4 = 34 from the height, so 920 x 700
  // becomes 912 x 666 and 1366 x 728 becomes 1358 x 694.
  EXPECT_EQ(FrameLimits(QSize(1366, 728), frame).minimum, QSize(912, 666));
  EXPECT_EQ(FrameLimits(QSize(1366, 728), frame).maximum, QSize(1358, 694));
}

// The needed size is raised to the minimum, cut to the work area and centred with its frame. In
// the row with a work area at y = 40, the height is cut to 728 - 34 = 694, the decorated width is
// 1308, and x is (1366 - 1308) / 2 + 4 = 33. The frame then fills the height, so the client area
// starts at 40 + 30 = 70.
TEST(MainFrameLayout, FirstSizeIsTheNeedInsideTheWorkAreaNeverBelowTheMinimum) {
  struct Case {
    QSize need;
    QRect workArea;
    QMargins frame;
    QRect expected;  // the client area
  };
  const QMargins none;
  const QMargins frame(4, 30, 4, 4);
  const Case cases[] = {
      {{1300, 800}, {0, 0, 1920, 1040}, none, {310, 120, 1300, 800}},    // as needed, centred
      {{2400, 800}, {0, 0, 1920, 1040}, none, {0, 120, 1920, 800}},      // the work area's width
      {{1300, 1200}, {0, 0, 1920, 1040}, none, {310, 0, 1300, 1040}},    // its height
      {{600, 400}, {0, 0, 1920, 1040}, none, {500, 170, 920, 700}},      // the minimum
      {{1300, 800}, {0, 0, 800, 600}, none, {0, 0, 920, 700}},           // a work area below the minimum
      {{1300, 800}, {0, 40, 1366, 728}, frame, {33, 70, 1300, 694}},     // the frame inside the work area
      {{600, 400}, {0, 0, 1366, 728}, frame, {227, 44, 912, 666}},       // the minimum counts the frame
      {{1300, 800}, {100, 0, 1366, 728}, none, {133, 0, 1300, 728}},     // a work area not at the origin
  };
  for (const Case& c : cases) {
    const QRect client = FirstFrameGeometry(c.need, c.workArea, c.frame);
    EXPECT_EQ(client, c.expected) << c.need.width() << "x" << c.need.height() << " in " << c.workArea.width() << "x"
                                  << c.workArea.height();
    // A work area below the minimum cannot contain the window, so that row checks only the
    // expected rectangle: it starts at the work area's corner, where centring would give a
    // negative position.
    if (c.workArea.width() >= 920 && c.workArea.height() >= 700) {
      EXPECT_TRUE(c.workArea.contains(client.marginsAdded(c.frame)));
    }
  }
}

// A frame whose window system tells its frame (30 pixels above, 4 around) only once the
// window is shown, on a 1366 x 728 work area (a 1366 x 768 screen with a task bar).
class FramedMainFrame : public CMainFrame {
 public:
  static constexpr QMargins kFrame{4, 30, 4, 4};
  QRect WorkArea() const override { return {0, 0, 1366, 728}; }
  // The answer changes when the window becomes visible, so a size computed before that is too tall
  // by the frame's 34 pixels.
  QMargins FrameMargins() const override { return isVisible() ? kFrame : QMargins(); }
};

// The first size is computed twice in effect: with no frame known the client area may be 728 high,
// and once the window is shown it has to shrink to 694 so that the 34 pixels of frame fit in as
// well.
TEST(MainFrameFirstSize, TheDecoratedWindowLiesInsideTheWorkAreaOnceItsFrameIsKnown) {
  // This test has no fixture, so it must make sure of the application before it builds a widget.
  testing::EnsureApplication<QApplication>();
  FramedMainFrame frame;
  // Contents that need more than the work area's height.
  class Contents final : public QWidget {
   public:
    QSize sizeHint() const override { return {1300, 800}; }
  };
  // The main window takes ownership of its central widget and deletes it.
  frame.setCentralWidget(new Contents);
  frame.OpenAtFirstSize();
  // Before the window is shown, its frame is unknown: the client area takes the whole height.
  EXPECT_EQ(frame.geometry().height(), 728);
  frame.show();
  // Lets the events that follow showing run, so the frame can correct its geometry before it is
  // measured.
  WaitWithPump(20);
  const QRect window = frame.geometry().marginsAdded(FramedMainFrame::kFrame);
  EXPECT_TRUE(frame.WorkArea().contains(window))
      << window.x() << "," << window.y() << " " << window.width() << "x" << window.height();
  // Containment alone would accept a window shrunk too far; the decorated height must use the work
  // area in full.
  EXPECT_EQ(window.height(), 728);
  EXPECT_GE(window.width(), 920);
  // The frame still refuses a decorated size below 920 x 700.
  EXPECT_EQ(frame.minimumSize(), QSize(912, 666));
}

}  // namespace
}  // namespace qo::shell
