// The view widget on the offscreen platform: pages, description pane, swallowed keys and
// status texts from another thread.
#include "view/qt/main_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <thread>

#include "qo/resources/string_table.h"

namespace qo::view {
namespace {

class MainViewTest : public ::testing::Test {
 protected:
  MainViewTest() : view_(new CQoApps2544KdView(frame_)) {
    frame_.setCentralWidget(view_);
    frame_.show();
  }

  int argc_ = 1;
  char name_[16] = "main_view_test";
  char* argv_[1] = {name_};
  QApplication app_{argc_, argv_};
  shell::CMainFrame frame_;
  CQoApps2544KdView* view_;
};

TEST_F(MainViewTest, IsTheOneGlobalView) { EXPECT_EQ(G_mParent, view_); }

TEST_F(MainViewTest, ShowsOnePageInThePageArea) {
  EXPECT_TRUE(view_->Navigation().ShowPage(kTestConfigPage));
  for (int p = 0; p < kPageCount; ++p) EXPECT_EQ(view_->Page(p)->isVisibleTo(view_), p == kTestConfigPage) << p;
  EXPECT_GT(view_->Page(kTestConfigPage)->width(), 0);
  EXPECT_FALSE(view_->Navigation().ShowPage(kTestConfigPage));
}

TEST_F(MainViewTest, DescriptionPaneShowsTheBenchmarkText) {
  view_->Navigation().ShowTestDescription(2);
  EXPECT_EQ(view_->Caption()->text(), "Packet Loss Rate Definition :");
  EXPECT_EQ(view_->Description()->toPlainText(), resources::LoadString(2902));
  EXPECT_EQ(view_->DescriptionPicture(), 203);
  EXPECT_EQ(view_->ElapsedTime()->text(), "00:00:00");
}

TEST_F(MainViewTest, NavigationKeysNeverReachWidgetsBelowTheView) {
  auto* edit = new QLineEdit(view_->Page(kPortConfigPage));
  auto press = [&](int key, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &event);
  };
  press(Qt::Key_A, "a");
  press(Qt::Key_Space, " ");
  press(Qt::Key_B, "b");
  EXPECT_EQ(edit->text(), "ab");
}

TEST_F(MainViewTest, StatusTextFromAWorkerThreadReachesTheStatusBar) {
  std::thread worker([this] {
    view_->SetStatusText("first", shell::CMainFrame::kPaneMessage);
    view_->SetStatusText("Ready", shell::CMainFrame::kPaneMessage);
  });
  worker.join();
  QElapsedTimer timer;
  timer.start();
  while (frame_.PaneText(shell::CMainFrame::kPaneMessage) != "Ready" && timer.elapsed() < 5000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_EQ(frame_.PaneText(shell::CMainFrame::kPaneMessage), "Ready");
}

}  // namespace
}  // namespace qo::view
