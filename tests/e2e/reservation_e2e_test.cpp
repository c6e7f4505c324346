// Reserving ports against the emulator: the program's reservation page with another client
// (a raw one, written from the protocol) holding ports, the lock and time-stamp requests the
// emulator records, and the release of a new configuration.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <optional>

#include "e2e_support.h"
#include "qo/resources/string_table.h"
#include "qo/shell/registry_settings.h"
#include "qo/shell/wait_with_pump.h"
#include "qo/testconfig/config_writer.h"
#include "qo/testconfig/pairing.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/protocol.h"
#include "qo/wire/reservation.h"
#include "qoemu/emulator.h"
#include "raw_client.h"
#include "reservation_e2e_support.h"
#include "testconfig/qt/test_setting_page.h"
#include "view/qt/config_flow_qt.h"
#include "view/startup/qt/startup_program.h"

namespace qo::e2e {
namespace {

const QString kLockTimeout = "Lock Timeout! Please reclick 'OK' again";

TEST_F(ReservationE2E, AnotherClientsPortIsNotListedAndOkLocksExactlyTheCheckedPorts) {
  ASSERT_NO_FATAL_FAILURE(ServeWithSecondClient({1, 3, 1}));
  int listed = -1;
  driver_.onReservationPage = [&](QWidget& page) {
    // The chassis serves 4 + 2 = 6 ports, and the one held by the second client is left out, which
    // leaves 5.
    listed = page.findChild<QTreeWidget*>("PortTree")->topLevelItem(0)->child(0)->childCount();
    page.findChild<QPushButton*>("SelectAll")->click();
    page.findChild<QPushButton*>("OK")->click();
  };
  ASSERT_EQ(RunStartup(), view::StartupOutcome::Ready);
  EXPECT_EQ(listed, 5);
  // Slot 2 ports 1 to 4 are bits 0 to 3, slot 3 port 2 bit 9.
  const auto locks = ProgramReservations();
  ASSERT_EQ(locks.size(), 1u);
  EXPECT_EQ(locks[0].mode, static_cast<std::uint16_t>(wire::LockMode::kLock));
  EXPECT_FALSE(locks[0].forced);
  // Slot 2 gives 0xF and bit 9 gives 0x200, together 0x20F. The reservation mask has eight bits
  // per slot, so bit 8 would be slot 3 port 1, the other client's, and it stays clear.
  EXPECT_EQ(locks[0].selection.mask.words, (std::array<std::uint32_t, 4>{0x20F, 0, 0, 0}));
  // One time-stamp clear: four bits per slot, slot 3 port 2 is bit 5.
  EXPECT_EQ(TimeStampClears(), (std::vector<std::uint64_t>{0x2F}));
  EXPECT_EQ(LockState({1, 3, 1}), 1);
  EXPECT_EQ(LockState({1, 3, 2}), 2);
  EXPECT_EQ(LockState({1, 2, 4}), 2);
  EXPECT_EQ(Owner({1, 3, 1}), second_.ClientId());
  EXPECT_EQ(Owner({1, 2, 1}), ProgramClientId());
}

// The failed lock brings up message 3106 and then the timeout box. The user cancels the page and
// confirms with message 3105, and Select Config opens a second time.
TEST_F(ReservationE2E, APortTheOtherClientTakesBeforeOkFailsTheLockWithoutClear) {
  ASSERT_NO_FATAL_FAILURE(ServeWithSecondClient({1, 3, 1}));
  // A QPointer turns null when the page is destroyed, so the click queued for later can tell
  // whether the page is still there.
  QPointer<QWidget> shownPage;
  std::vector<QString> messages;
  driver_.onReservationPage = [&](QWidget& page) {
    shownPage = &page;
    page.findChild<QPushButton*>("SelectAll")->click();
    // The other client takes slot 2 port 2 while the page is open.
    ASSERT_TRUE(second_.SendCommand(qoemu::test::Reservation(1, 2, {2}, 1, false)));
    // Waits until the program itself has seen the change. The port was checked by SelectAll before
    // that, so OK still asks for it and the lock has to fail.
    ASSERT_TRUE(PumpUntil([&] { return LockState({1, 2, 2}) == 1; }));
    page.findChild<QPushButton*>("OK")->click();
  };
  driver_.onMessageBox = [&](QMessageBox& box) {
    messages.push_back(box.text());
    if (box.text() == resources::LoadString(3106)) {
      box.button(QMessageBox::Ok)->click();
      return true;
    }
    if (box.text() == kLockTimeout) {
      box.button(QMessageBox::Ok)->click();
      // Then the user gives up: Cancel, Yes.
      QTimer::singleShot(0, [&] {
        if (shownPage) shownPage->findChild<QPushButton*>("Cancel")->click();
      });
      return true;
    }
    if (box.text() == resources::LoadString(3105)) {
      box.button(QMessageBox::Yes)->click();
      return true;
    }
    return false;
  };
  // Select Config is open again after the cancelled page: the user leaves it.
  driver_.onConfigSelection = [](testconfig::RFC2544SelectConfig& select, int time) {
    // The count starts at 1: the first time leads to the reservation page, and the second ends the
    // start-up.
    if (time == 1) {
      ModalDriver::NewConfiguration(select);
    } else {
      ModalDriver::CancelSelection(select);
    }
  };
  ASSERT_EQ(RunStartup(), view::StartupOutcome::Ready);
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[0], resources::LoadString(3106));
  EXPECT_EQ(messages[1], kLockTimeout);
  EXPECT_TRUE(TimeStampClears().empty());
  EXPECT_EQ(program_->Data().ConfigPageStep, 0);
  EXPECT_EQ(Owner({1, 2, 2}), second_.ClientId());
  // Slot 2 port 1 was free and checked, yet it has no owner in the end: the failed lock leaves
  // none of the wanted ports with the program.
  EXPECT_EQ(Owner({1, 2, 1}), qoemu::kNoOwner);
}

// The reports of the first OK's lock (both of the library's tries) come later than the
// library waits: the lock fails, the poll times out, and OK again locks the ports.
TEST_F(ReservationE2E, DelayedReportsTimeOutThenOkAgainLocks) {
  ASSERT_NO_FATAL_FAILURE(ServeWithSecondClient({1, 3, 1}));
  // The delay covers two reports, one for each try of the first OK. The lock of the second OK is
  // the third, so it is answered in time and granted.
  emulator_->SetLockReportDelay({1500, 2});  // real ms; the library gives up after 800 ms here
  QPointer<QWidget> shownPage;
  driver_.onReservationPage = [&](QWidget& page) {
    shownPage = &page;
    page.findChild<QPushButton*>("SelectAll")->click();
    page.findChild<QPushButton*>("OK")->click();
  };
  std::vector<QString> messages;
  driver_.onMessageBox = [&](QMessageBox& box) {
    messages.push_back(box.text());
    box.button(QMessageBox::Ok)->click();
    // OK is clicked again only after the timeout box. Message 3106 comes before it and is merely
    // closed; a click queued there too would send one more lock.
    if (box.text() == kLockTimeout) {
      QTimer::singleShot(0, [&] {
        if (shownPage) shownPage->findChild<QPushButton*>("OK")->click();
      });
    }
    return true;
  };
  ASSERT_EQ(RunStartup(), view::StartupOutcome::Ready);
  EXPECT_EQ(messages, (std::vector<QString>{resources::LoadString(3106), kLockTimeout}));
  const auto locks = ProgramReservations();
  ASSERT_EQ(locks.size(), 3u);  // two tries, then OK again
  for (const auto& l : locks) EXPECT_EQ(l.selection.mask.words, (std::array<std::uint32_t, 4>{0x20F, 0, 0, 0}));
  EXPECT_EQ(TimeStampClears(), (std::vector<std::uint64_t>{0x2F}));  // after the granted lock only
  EXPECT_EQ(LockState({1, 2, 1}), 2);
  EXPECT_EQ(Owner({1, 2, 1}), ProgramClientId());
  EXPECT_EQ(Owner({1, 3, 1}), second_.ClientId());
}

// A file whose One to One pair (1,2,1) -> (1,2,2) the chassis serves as it is.
TEST_F(ReservationE2E, CancellingTheReservationOfAnOpenedFileLeavesNoPairs) {
  ASSERT_NO_FATAL_FAILURE(ServeWithSecondClient({1, 3, 1}));
  testconfig::ConfigSnapshot saved;
  saved.benchmarkMask = 15;
  // The slot, ports and card type are those of the emulated chassis, so the file needs no change
  // to fit it.
  for (std::uint8_t port : {1, 2}) {
    model::PortInfo_T p;
    p.Chassis_ID = 1;
    p.Board_ID = 2;
    p.Port_ID = port;
    p.Cardtype = 53;
    saved.portInfo.push_back(p);
  }
  model::PortRelation_T pair;
  pair.S_Chassis = pair.D_Chassis = 1;
  pair.S_Slot = pair.D_Slot = 2;
  pair.S_Port = 1;
  pair.D_Port = 2;
  pair.Infoid = {0, 1};
  saved.relations = {pair};
  // Counts both ports of the pair, so the saved counts agree with the saved relation.
  for (int i : {0, 1}) testconfig::CountPort(saved.portInfo, i, +1, saved.configPortCounts);
  QTemporaryDir dir;
  const std::string path = dir.filePath("pair.xml").toStdString();
  ASSERT_TRUE(testconfig::WriteConfigFile(path, saved).ok);

  // The starting values differ from the expected 1, 0 and 0, so a callback that never ran fails
  // the test.
  int pairLinesShown = -1, pairLinesAfter = -1;
  std::size_t relationsAfter = 99;
  QPointer<QWidget> shownPage;
  driver_.onConfigSelection = [&](testconfig::RFC2544SelectConfig& select, int time) {
    if (time == 1) {
      // Set from inside the callback because program_ exists only once RunStartup has begun, and
      // before Ok, which asks for the file. The path is captured by value, so the chooser does not
      // depend on this function's locals.
      program_->View().Configuration().SetFileChooser([path](QWidget*) { return std::optional<std::string>(path); });
      ModalDriver::Ok(select);
      return;
    }
    // Open again after the cancelled page.
    pairLinesAfter = program_->View().TestConfigPageWidget().PairList()->count();
    {
      // The lock is held for the read alone and is released before CancelSelection hands control
      // back to the program.
      auto lock = program_->Data().Lock();
      relationsAfter = program_->Data().Ports_Relation.size();
    }
    ModalDriver::CancelSelection(select);
  };
  driver_.onReservationPage = [&](QWidget& page) {
    shownPage = &page;
    pairLinesShown = program_->View().TestConfigPageWidget().PairList()->count();
    // Cancel is clicked after this callback has returned. It raises message 3105, which the
    // message box handler answers with Yes.
    QTimer::singleShot(0, [&] {
      if (shownPage) shownPage->findChild<QPushButton*>("Cancel")->click();
    });
  };
  driver_.onMessageBox = [&](QMessageBox& box) {
    if (box.text() != resources::LoadString(3105)) return false;
    box.button(QMessageBox::Yes)->click();
    return true;
  };
  ASSERT_EQ(RunStartup(), view::StartupOutcome::Ready);
  EXPECT_EQ(pairLinesShown, 1);
  EXPECT_EQ(pairLinesAfter, 0);
  EXPECT_EQ(relationsAfter, 0u);
  EXPECT_EQ(program_->Data().ConfigPageStep, 0);
  // The page was cancelled before any OK, so no reservation request was sent.
  EXPECT_TRUE(ProgramReservations().empty());
}

TEST_F(ReservationE2E, ANewConfigurationReleasesThePortsAndListsThemAgain) {
  ASSERT_NO_FATAL_FAILURE(ServeWithSecondClient({1, 3, 1}));
  ASSERT_EQ(RunStartup(), view::StartupOutcome::Ready);
  ASSERT_EQ(Owner({1, 2, 1}), ProgramClientId());
  program_->View().Reservation().ReleaseReservedPorts();
  const auto requests = ProgramReservations();
  // The first request is the lock from the start-up, the second the release.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[1].forced);
  EXPECT_EQ(requests[1].mode, static_cast<std::uint16_t>(wire::LockMode::kUnlock));
  // The same mask as the lock: the release names only the program's own ports, so it leaves the
  // second client's port alone even though it is forced.
  EXPECT_EQ(requests[1].selection.mask.words, (std::array<std::uint32_t, 4>{0x20F, 0, 0, 0}));
  EXPECT_EQ(LockState({1, 2, 1}), 0);
  EXPECT_EQ(Owner({1, 3, 1}), second_.ClientId());

  int listed = -1;
  // Set only now, so the page of the start-up was handled without it and `listed` comes from the
  // second page alone.
  driver_.onReservationPage = [&](QWidget& page) {
    listed = page.findChild<QTreeWidget*>("PortTree")->topLevelItem(0)->child(0)->childCount();
    page.findChild<QPushButton*>("SelectAll")->click();
    page.findChild<QPushButton*>("OK")->click();
  };
  program_->View().Reservation().RunReservationPage();
  // Five again: the released ports are back in the list, and the port of the second client is
  // still left out.
  EXPECT_EQ(listed, 5);
  // The lock, the release and the new lock.
  EXPECT_EQ(ProgramReservations().size(), 3u);
  EXPECT_EQ(LockState({1, 2, 1}), 2);
}

}  // namespace
}  // namespace qo::e2e
