/*
 * Drives the reservation page through its widgets with recorded hardware calls, scripted answers
 * and a captured log. Choosing ports updates the shared test data; OK then checks the input,
 * requests the lock in the background, waits for reports that name this client, and clears the
 * time stamps before the page closes. The event loop therefore has to run after OK wherever a lock
 * is expected. Other tests cover refusal, time-out, cancel, a configuration from a file, a lost
 * server and demo mode.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "port_fixtures.h"
#include "qt_app.h"
#include "ports/qt/reservation_page.h"
#include "ports/qt/reservation_timing.h"
#include "qo/resources/string_table.h"
#include "reservation_fakes.h"

namespace qo::ports {
namespace {

using test::Port;

// Runs the event loop (no sleeps between passes, unlike QTest::qWaitFor, so the progress's
// millisecond steps keep their pace on a loaded machine) until `done` or the bound.
bool PumpUntil(const std::function<bool()>& done, int limitMs = 20000) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!done() && elapsed.elapsed() < limitMs) {
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

// Four free ports in slots 2 and 3 (one of them red), a port another client holds; chassis 1
// with a 5S6G controller.
class ReservationPageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::App(); }
  void SetUp() override {
    data.ChassisIdList[0] = 1;
    data.ChassisType = model::kVz5S6G;
    data.Port_Info = {Port(2, 1, 53), Port(2, 2, 53), Port(3, 1, 53), Port(3, 2, 53, 0, 0), Port(4, 1, 53, 1)};
    // The lock reports name this client, as the decoder records them.
    hardware.onLock = [this](const ReservationWords& words) {
      // With reportLocks off the request still succeeds but no port changes, which is how late
      // reports look to the page.
      if (!reportLocks) return;
      // Port_Info is shared with the page, so the fake report changes it under the data lock.
      auto lock = data.Lock();
      for (auto& p : data.Port_Info) {
        // Turns the port into words holding just its own bit; an overlap with the request means it
        // was asked for. Ports outside the request keep their lock state.
        ReservationWords one{};
        SetReservationBit(one, p.Board_ID, p.Port_ID, true);
        for (std::size_t w = 0; w < 4; ++w) {
          if ((one[w] & words[w]) != 0) p.PortLocked = reportOwner;
        }
      }
    };
  }
  // The worker may still be using data and hardware, so it is joined before the fixture is
  // destroyed.
  void TearDown() override { lockWorker.Join(5000); }

  // Anything the page reads on opening, such as ChassisType or Port_Info, has to be set before
  // this call. The last service counts how often the page asks for the pair list to be cleared.
  std::unique_ptr<CRFC2544ReservedPage> Open(bool fromFile = false, std::vector<model::PortInfo_T> config = {}) {
    ReservationPageServices services{data, hardware, log, prompts, lockWorker, nullptr,
                                     [this] { ++pairListCleared; }};
    auto page = std::make_unique<CRFC2544ReservedPage>(std::move(services), fromFile, config);
    page->show();
    return page;
  }
  QTreeWidgetItem* ItemAt(CRFC2544ReservedPage& page, int row) { return page.ChassisItem()->child(row); }
  // Closing after OK waits for background work, so the loop must run; a page still open at the
  // bound gives false.
  bool Closed(CRFC2544ReservedPage& page) {
    return PumpUntil([&] { return !page.isVisible(); });
  }
  int Selected() {
    int n = 0;
    for (const auto& p : data.Port_Info) n += p.SelectedForTest;
    return n;
  }

  view::SharedTestData data;
  test::FakeReservationHardware hardware;
  test::ScriptedPrompts prompts;
  test::CaptureLog log;
  ReservationWorker lockWorker;
  int pairListCleared = 0;
  bool reportLocks = true;
  std::uint8_t reportOwner = 2;
};

// The rows are slot 2 ports 1 and 2, then slot 3 ports 1 and 2, the last one red. Changing a row's
// check state must reach the model: row 0 sets bit 0 of membermap. Select all takes three ports
// and checks slot 3's box despite the red row, while unchecking row 2 by itself clears that box
// again.
TEST_F(ReservationPageTest, ListsFreePortsWithTheirItemDataAndTheRedOneUncheckable) {
  auto page = Open();
  EXPECT_EQ(data.ConfigPageStep, 2);
  ASSERT_EQ(page->ChassisItem()->childCount(), 4);
  EXPECT_EQ(page->ChassisItem()->text(0), "Chassis(1)");
  EXPECT_EQ(ItemAt(*page, 3)->text(0), "Board(3),Port(2) --Vz-Kd467");
  EXPECT_EQ(CRFC2544ReservedPage::ItemIndex(ItemAt(*page, 3)), 3);
  EXPECT_FALSE(ItemAt(*page, 3)->flags() & Qt::ItemIsUserCheckable);
  ItemAt(*page, 0)->setCheckState(0, Qt::Checked);  // what a click on the box does
  EXPECT_EQ(page->CountEdit()->text(), "1");
  EXPECT_EQ(data.membermap[0], 1u);
  page->SelectAllButton()->click();
  EXPECT_EQ(page->CountEdit()->text(), "3");
  EXPECT_TRUE(page->SlotBox(0)->isChecked());
  EXPECT_TRUE(page->SlotBox(1)->isChecked());  // select all checks every listed group
  ItemAt(*page, 2)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(page->SlotBox(1)->isChecked());
  EXPECT_EQ(page->CountEdit()->text(), "2");
}

// A QDialog rejects itself on Escape by default, so the page has to stop both this key and the
// close event. No question may appear either, since asking belongs to the Cancel button.
TEST_F(ReservationPageTest, EscapeAndTheCloseRequestNeverClose) {
  auto page = Open();
  QTest::keyClick(page.get(), Qt::Key_Escape);
  page->close();
  QApplication::processEvents();
  EXPECT_TRUE(page->isVisible());
  EXPECT_TRUE(prompts.questions.empty());
}

// A new page is opened for each kind, so boxes shown for one kind cannot carry over to the next.
// Box i stands for slot i + 2: 16 boxes reach "No.17" and 7 reach "No.8".
TEST_F(ReservationPageTest, SlotViewShowsTheSlotsOfTheChassisKind) {
  struct Case {
    int chassisKind;
    int shownSlotBoxes;  // "No.2" onwards
  };
  // Kinds 2 to 4 hold slots 2 to 8; an unknown kind leaves "No.9" on as it was (hidden).
  const Case cases[] = {{0, 16}, {1, 16}, {2, 7}, {3, 7}, {4, 7}, {7, 7}, {-1, 7}};
  for (const Case& c : cases) {
    data.ChassisType = c.chassisKind;
    auto page = Open();
    page->GroupKind()->setCurrentIndex(1);
    int shown = 0;
    for (int i = 0; i < kSlotGroupCount; ++i) {
      // isVisibleTo asks whether the box itself is hidden relative to the page, so the result does
      // not depend on the window being on screen.
      const bool visible = page->SlotBox(i)->isVisibleTo(page.get());
      if (visible) ++shown;
      EXPECT_EQ(visible, i < c.shownSlotBoxes) << "kind " << c.chassisKind << " No." << i + 2;
    }
    EXPECT_EQ(shown, c.shownSlotBoxes) << "kind " << c.chassisKind;
    EXPECT_FALSE(page->ModelBox(0)->isVisibleTo(page.get()));
    // Shown is not enabled: only slots with listed ports (2 and 3) take clicks.
    EXPECT_TRUE(page->SlotBox(0)->isEnabled());
    // Box 2 is slot 4, whose only port is held by another client and so not listed.
    EXPECT_FALSE(page->SlotBox(2)->isEnabled());
    page->GroupKind()->setCurrentIndex(0);
    EXPECT_TRUE(page->ModelBox(0)->isVisibleTo(page.get()));
    EXPECT_FALSE(page->SlotBox(0)->isVisibleTo(page.get()));
  }
}

// Return inside a line edit must do what a click on OK does. Both names are filled in, because an
// empty one would stop at a message. The request 259 is 1 + 2 + 256, bits 0, 1 and 8.
TEST_F(ReservationPageTest, EnterIsOk) {
  auto page = Open();
  page->SelectAllButton()->click();
  page->TesterEdit()->setText("Bench");
  page->DutEdit()->setText("Switch");
  page->TesterEdit()->setFocus();
  QTest::keyClick(page->TesterEdit(), Qt::Key_Return);
  ASSERT_TRUE(Closed(*page));
  EXPECT_EQ(hardware.Calls().front(), "lock 1 259,0,0,0");
  EXPECT_EQ(data.DutName, "Switch");
}

// The count is checked before anything is sent, so one chosen port brings a message and the page
// stays open for another try.
TEST_F(ReservationPageTest, OnePortAsksForTwoAndLocksNothing) {
  auto page = Open();
  ItemAt(*page, 0)->setCheckState(0, Qt::Checked);
  page->OkButton()->click();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], resources::LoadString(3104));
  EXPECT_TRUE(page->isVisible());
  EXPECT_TRUE(hardware.Calls().empty());
}

// The names are stored before they are checked, so the tester name is kept although the empty DUT
// name stops the run. FirstReservation stays 1, as no reservation was started.
TEST_F(ReservationPageTest, EmptyNameShowsItsMessageWithoutLockOrClear) {
  auto page = Open();
  page->SelectAllButton()->click();
  page->DutEdit()->setText("");
  page->TesterEdit()->setText("Bench");
  page->OkButton()->click();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_TRUE(prompts.messages[0].startsWith("The DUT Name and Tester fields cannot be empty!!!"));
  EXPECT_EQ(data.TesterName, "Bench");
  EXPECT_EQ(data.DutName, "");
  EXPECT_TRUE(page->isVisible());
  EXPECT_TRUE(hardware.Calls().empty());
  EXPECT_EQ(data.FirstReservation, 1);
}

// No names are typed here, so the page must open with both already filled in. The stale top bits
// in membermap must not appear in the request.
TEST_F(ReservationPageTest, OkLocksExactlyTheCheckedPortsThenClearsTheirTimeStamps) {
  data.membermap = {0xF0000000u, 0, 0, 0};  // stale bits of an earlier run
  auto page = Open();
  page->SelectAllButton()->click();
  page->OkButton()->click();
  // Input is off as soon as the click returns, while the lock is still under way, so OK cannot be
  // clicked twice.
  EXPECT_FALSE(page->isEnabled());
  EXPECT_EQ(data.FirstReservation, 0);
  ASSERT_TRUE(Closed(*page));
  EXPECT_EQ(page->result(), QDialog::Accepted);
  // Slot 2 ports 1, 2 and slot 3 port 1: bits 0, 1, 8; time stamps bits 0, 1, 4.
  EXPECT_EQ(hardware.Calls(), (std::vector<std::string>{"lock 1 259,0,0,0",
                                                        "clear Qo_Vz5S6G_GlobalCmd_ClearTS 1 19 0"}));
  EXPECT_EQ(data.ConfigPageStep, 2);
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_TRUE(log.Contains("Lock success!\n"));
}

// The hardware accepts the request, but the reports name client state 1, so the lock counts as
// failed. Time stamps must stay untouched on ports this client does not hold.
TEST_F(ReservationPageTest, LockTakenByAnotherClientFailsWithoutClear) {
  reportOwner = 1;  // a report names another client
  auto page = Open();
  page->SelectAllButton()->click();
  page->OkButton()->click();
  ASSERT_TRUE(PumpUntil([&] { return prompts.messages.size() >= 2; }));
  // The failure, then the poll's time-out; the page takes input again.
  EXPECT_EQ(prompts.messages, (std::vector<QString>{resources::LoadString(3106),
                                                    "Lock Timeout! Please reclick 'OK' again"}));
  EXPECT_TRUE(page->isVisible());
  EXPECT_TRUE(page->isEnabled());
  EXPECT_EQ(hardware.Calls().size(), 1u);  // the lock, no clear
}

TEST_F(ReservationPageTest, RefusedLockFailsWithoutClear) {
  // The fake still reports the ports as held by this client, so the failure has to come from the
  // call's result alone.
  hardware.lockResult = 0;
  auto page = Open();
  page->SelectAllButton()->click();
  page->OkButton()->click();
  ASSERT_TRUE(PumpUntil([&] { return !prompts.messages.empty(); }));
  EXPECT_EQ(prompts.messages[0], resources::LoadString(3106));
  EXPECT_EQ(hardware.Calls().size(), 1u);
  EXPECT_TRUE(log.Contains("Lock failed!\n"));
}

// The call succeeds but the ports stay at 0, so the page waits until its time-out and then takes
// input again. Once the ports show state 2, the next OK has to go by that and skip a new request.
TEST_F(ReservationPageTest, LateReportsTimeOutThenTheNextOkTakesTheLandedLock) {
  reportLocks = false;
  auto page = Open();
  page->SelectAllButton()->click();
  page->OkButton()->click();
  ASSERT_TRUE(PumpUntil([&] { return !prompts.messages.empty(); }));
  EXPECT_EQ(prompts.messages[0], "Lock Timeout! Please reclick 'OK' again");
  EXPECT_TRUE(page->isEnabled());
  {
    // The braces end the data lock before the next click, so it is not held while the page and its
    // worker run.
    auto lock = data.Lock();
    // The first three entries are the ports select all chose; the red one at index 3 was not
    // requested.
    for (int i = 0; i < 3; ++i) data.Port_Info[static_cast<std::size_t>(i)].PortLocked = 2;
  }
  page->OkButton()->click();
  ASSERT_TRUE(Closed(*page));
  const auto calls = hardware.Calls();
  // One lock from the first OK and one clear from the second; a repeated lock would make three.
  ASSERT_EQ(calls.size(), 2u);  // no second lock request
  EXPECT_EQ(calls[0], "lock 1 259,0,0,0");
}

// Answering no must change nothing: the page stays and three ports remain selected. Answering yes
// closes it within the click, so no event loop is needed, and the pair list is cleared once.
TEST_F(ReservationPageTest, CancelYesLeavesStepZeroNoPairsNoSelection) {
  data.Ports_Relation.resize(3);
  auto page = Open();
  page->SelectAllButton()->click();
  prompts.answer = false;
  page->CancelButton()->click();
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(Selected(), 3);
  prompts.answer = true;
  page->CancelButton()->click();
  EXPECT_FALSE(page->isVisible());
  EXPECT_EQ(prompts.questions.size(), 2u);
  EXPECT_EQ(prompts.questions[1], resources::LoadString(3105));
  EXPECT_EQ(data.ConfigPageStep, 0);
  EXPECT_TRUE(data.Ports_Relation.empty());
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(pairListCleared, 1);
  EXPECT_TRUE(hardware.Calls().empty());
}

// Slot 3 port 2 is red but belongs to the file, so it is shown checked and is locked as well.
// Select none has no effect on a fixed choice. The request is bit 1 plus bit 9, 2 + 512 = 514.
TEST_F(ReservationPageTest, FileConfigurationShowsItsPortsCheckedAndFixed) {
  auto page = Open(true, {Port(2, 2, 53), Port(3, 2, 53)});
  ASSERT_EQ(page->ChassisItem()->childCount(), 2);
  EXPECT_EQ(ItemAt(*page, 0)->checkState(0), Qt::Checked);
  EXPECT_FALSE(ItemAt(*page, 0)->flags() & Qt::ItemIsUserCheckable);
  EXPECT_EQ(page->CountEdit()->text(), "2");
  EXPECT_FALSE(page->ModelBox(6)->isEnabled());
  page->SelectNoneButton()->click();
  EXPECT_EQ(page->CountEdit()->text(), "2");
  page->OkButton()->click();
  ASSERT_TRUE(Closed(*page));
  EXPECT_EQ(hardware.Calls()[0], "lock 1 514,0,0,0");  // slot 2 port 2, slot 3 port 2
}

// With the server gone the page closes within the click, before any lock or clear is tried.
TEST_F(ReservationPageTest, ServerGoneClosesAtOkWithoutCalls) {
  data.ServerTerminated = 1;
  auto page = Open();
  page->SelectAllButton()->click();
  page->OkButton()->click();
  EXPECT_FALSE(page->isVisible());
  EXPECT_TRUE(hardware.Calls().empty());
  EXPECT_TRUE(log.Contains("IsDisconnect: 1\n"));
}

// Demo mode writes lock state 2 into the chosen ports itself, so the page can finish as if the
// lock had been reported.
TEST_F(ReservationPageTest, DemoHoldsThePortsWithoutACall) {
  data.DemoMode = 1;
  auto page = Open();
  page->SelectAllButton()->click();
  page->OkButton()->click();
  ASSERT_TRUE(Closed(*page));
  EXPECT_TRUE(hardware.Calls().empty());
  EXPECT_EQ(data.Port_Info[0].PortLocked, 2);
  EXPECT_EQ(data.Port_Info[3].PortLocked, 0);  // the red port was not chosen
}

}  // namespace
}  // namespace qo::ports
