// Status texts posted for two panes before the GUI thread runs each reach their own pane.
#include "view/qt/view_status_bridge.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <thread>

namespace qo::view {
namespace {

TEST(ViewStatusBridge, EachPaneGetsTheTextPostedForIt) {
  int argc = 1;
  char name[] = "status_bridge_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  shell::CMainFrame frame;
  SharedTestData data;
  ViewStatusBridge bridge(data, frame);

  std::thread worker([&] {
    data.SetStatusText("Connected", shell::CMainFrame::kPaneConnection);
    data.SetStatusText("Ready", shell::CMainFrame::kPaneMessage);
  });
  worker.join();
  QCoreApplication::processEvents();

  EXPECT_EQ(frame.PaneText(shell::CMainFrame::kPaneConnection), "Connected");
  EXPECT_EQ(frame.PaneText(shell::CMainFrame::kPaneMessage), "Ready");
}

}  // namespace
}  // namespace qo::view
