// The reservation page in demo mode: a new configuration lists the demo chassis's 8 ports;
// all of them reserved are held without a word to any server, and released the same way.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include "e2e_support.h"
#include "qo/shell/main_frame.h"
#include "qo/shell/wait_with_pump.h"
#include "view/startup/qt/startup_program.h"

namespace qo::e2e {
namespace {

TEST(ReservationDemo, NewConfigurationListsTheEightDemoPortsAndHoldsThemWithoutCalls) {
  EnsureApplication();
  shell::CMainFrame frame;
  const int socketsBefore = OpenSocketCount();
  view::StartupProgram program(frame, [] { return std::vector<view::DiscoveredServer>{}; });
  ModalDriver driver([](view::CConnectServerDlg& d) { d.DemoButton()->click(); }, true);
  ASSERT_EQ(program.Start(), view::StartupOutcome::Ready);

  QStringList listed;
  driver.onReservationPage = [&](QWidget& page) {
    QTreeWidgetItem* chassis = page.findChild<QTreeWidget*>("PortTree")->topLevelItem(0)->child(0);
    for (int i = 0; i < chassis->childCount(); ++i) listed << chassis->child(i)->text(0);
    page.findChild<QPushButton*>("SelectAll")->click();
    page.findChild<QPushButton*>("OK")->click();
  };
  program.View().Reservation().RunReservationPage();
  ASSERT_EQ(listed.size(), 8);
  EXPECT_EQ(listed.front().toStdString(), "Board(5),Port(1) --Vz-Kd267");
  view::SharedTestData& data = program.Data();
  {
    auto lock = data.Lock();
    for (const auto& p : data.Port_Info) EXPECT_EQ(p.PortLocked, 2) << int(p.Board_ID) << "," << int(p.Port_ID);
    EXPECT_EQ(data.membermap[0] & 0xFFu, 0u);  // slot 5 is word 0, byte 3
    EXPECT_NE(data.membermap[0], 0u);
  }
  EXPECT_EQ(OpenSocketCount(), socketsBefore);

  program.View().Reservation().ReleaseReservedPorts();
  auto lock = data.Lock();
  for (const auto& p : data.Port_Info) EXPECT_EQ(p.PortLocked, 0);
  EXPECT_EQ(data.membermap, (std::array<std::uint32_t, 4>{}));
}

}  // namespace
}  // namespace qo::e2e
