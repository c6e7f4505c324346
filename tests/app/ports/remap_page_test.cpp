/*
 * Tests the page that maps the ports of a loaded configuration file to ports the chassis really
 * has. The fixture fills the shared data and the loaded copies, and each test then works the
 * page's radios, mode box, lists and buttons. Mapping marks the chosen chassis ports at once, but
 * the loaded copies are rewritten only when OK is pressed with Remap on. Going back clears the
 * marks and gives up the load, leaving the copies untouched.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "port_fixtures.h"
#include "ports/qt/remap_page.h"
#include "qt_app.h"
#include "reservation_fakes.h"

namespace qo::ports {
namespace {

using test::Port;

QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// Two file ports of card 53 in slot 5 that the chassis lacks; chassis ports of card 53 in
// slots 7 (port 1 locked) and 8, and one of card 54.
class RemapPageTest : public ::testing::Test {
 protected:
  // Qt needs its application object before the first widget, so this runs ahead of every SetUp.
  static void SetUpTestSuite() { test::App(); }
  void SetUp() override {
    data.ChassisIdList[0] = 1;
    data.Port_Info = {Port(7, 1, 53, 1), Port(7, 2, 53), Port(8, 1, 53), Port(9, 1, 54)};
    data.ConfigLoading = 1;
    data.ConfigPortCounts = {2, 0, 0, 0, 0, 0, 0, 0, 0};
    loaded.configList = {{1, 5, 1, 53, 0, 0, 0, 0}, {1, 5, 2, 53, 0, 0, 0, 0}};
    loaded.remapList = loaded.configList;
    // The relation joins the two file ports. After a remap its source and destination can land in
    // different slots, which shows that each end is mapped separately.
    model::PortRelation_T pair;
    pair.S_Chassis = pair.D_Chassis = 1;
    pair.S_Slot = pair.D_Slot = 5;
    pair.S_Port = 1;
    pair.D_Port = 2;
    loaded.relationsLoad = {pair};
    loaded.configPorts = {Port(5, 1, 53), Port(5, 2, 53)};
    // Computed from the chassis ports and the file's list, so both must be filled before this
    // line, and the page made after it.
    loaded.candidateList = CandidatePorts(data.Port_Info, loaded.configList);  // the apply step's
    page = std::make_unique<CRFC2544RemapPage>(data, loaded, prompts);
    page->show();
  }
  // One number for each chassis port in the order (7,1), (7,2), (8,1), (9,1): 1 if a file port is
  // mapped to it, otherwise 0.
  std::vector<int> Marks() {
    std::vector<int> m;
    for (const auto& p : data.Port_Info) m.push_back(p.RemapTarget);
    return m;
  }
  view::SharedTestData data;
  testconfig::LoadedConfig loaded;
  test::ScriptedPrompts prompts;
  // Declared last and so destroyed first, while the data it was built on still exists.
  std::unique_ptr<CRFC2544RemapPage> page;
};

TEST_F(RemapPageTest, OpensOnBackWithTheListsDisabled) {
  EXPECT_EQ(data.ConfigPageStep, 1);
  EXPECT_TRUE(page->BackRadio()->isChecked());
  EXPECT_FALSE(page->Mode()->isEnabled());
  EXPECT_FALSE(page->RemapList()->isEnabled());
  EXPECT_FALSE(page->MapButton()->isEnabled());
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QTest::keyClick(page.get(), Qt::Key_Return);
  EXPECT_TRUE(page->isVisible());
}

TEST_F(RemapPageTest, AutomaticThenOkRewritesTheLoadedCopies) {
  page->RemapRadio()->click();
  // Port (1,7,1) is locked and (1,9,1) has another card type, so the two file ports take (1,7,2)
  // and (1,8,1) in order.
  EXPECT_EQ(Lines(page->ResultList()), (QStringList{"(1,5,1)->(1,7,2)", "(1,5,2)->(1,8,1)"}));
  EXPECT_EQ(Marks(), (std::vector<int>{0, 1, 1, 0}));
  page->OkButton()->click();
  EXPECT_FALSE(page->isVisible());
  EXPECT_EQ(data.ConfigPageStep, 1);
  EXPECT_EQ(loaded.relationsLoad[0].S_Slot, 7);
  EXPECT_EQ(loaded.relationsLoad[0].D_Slot, 8);
  // The second file port moved to slot 8, and the third byte of its address follows the slot.
  EXPECT_EQ(loaded.configPorts[1].Addr_IPv4.bytes[2], 8);
  EXPECT_EQ(Marks(), (std::vector<int>{0, 1, 1, 0}));  // marks stay for the test page
}

TEST_F(RemapPageTest, ManualOffersFreePortsOfTheTypeAndOkWaitsForEveryPort) {
  page->RemapRadio()->click();
  page->Mode()->setCurrentIndex(1);
  // Changing the index already switches the mode, so this is a second run, and it must leave the
  // same empty result.
  page->OnModeChanged();
  EXPECT_TRUE(page->ResultList()->count() == 0);
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(page->CandidateList()->count(), 4);  // all candidates before a choice
  page->RemapList()->setCurrentRow(0);
  EXPECT_EQ(Lines(page->CandidateList()), (QStringList{"(1,7,2)", "(1,8,1)"}));
  page->CandidateList()->setCurrentRow(1);
  // Maps the chosen file port to the second candidate. That port then disappears from the offers
  // for the remaining file port.
  page->MapButton()->click();
  EXPECT_EQ(Lines(page->ResultList()), (QStringList{"(1,5,1)->(1,8,1)"}));
  page->OkButton()->click();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], "There are(is) still some/one Port(s) need to remapping");
  EXPECT_TRUE(page->isVisible());
  page->RemapList()->setCurrentRow(0);
  EXPECT_EQ(Lines(page->CandidateList()), (QStringList{"(1,7,2)"}));
  // "<" gives the file port back and frees its chassis port.
  page->ResultList()->setCurrentRow(0);
  page->UnmapButton()->click();
  EXPECT_EQ(page->RemapList()->count(), 2);
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(RemapPageTest, ChoosingAModeStartsFromNoResults) {
  // While Back is on, a change of mode fills nothing. It takes effect when Remap is switched on.
  page->Mode()->setCurrentIndex(1);  // not yet chosen: Back is on
  EXPECT_EQ(page->RemapList()->count(), 0);
  page->RemapRadio()->click();
  EXPECT_EQ(Lines(page->RemapList()), (QStringList{"(1,5,1)", "(1,5,2)"}));
  EXPECT_EQ(page->ResultList()->count(), 0);
  page->Mode()->setCurrentIndex(0);
  EXPECT_EQ(Lines(page->ResultList()), (QStringList{"(1,5,1)->(1,7,2)", "(1,5,2)->(1,8,1)"}));
  EXPECT_EQ(page->RemapList()->count(), 0);
  EXPECT_FALSE(page->CandidateList()->isEnabled());
  // Leaving the automatic mode undoes its mapping, so the marks are cleared along with the
  // results.
  page->Mode()->setCurrentIndex(1);
  EXPECT_EQ(page->ResultList()->count(), 0);
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(page->CandidateList()->isEnabled());
  EXPECT_EQ(page->CandidateList()->count(), 4);
}

// The automatic mapping made first has to be undone: the marks return to 0, the port counts are
// emptied and the relation keeps slot 5.
TEST_F(RemapPageTest, BackAndOkAbandonsTheConfiguration) {
  page->RemapRadio()->click();
  page->BackRadio()->click();
  page->OkButton()->click();
  EXPECT_FALSE(page->isVisible());
  EXPECT_EQ(data.ConfigPageStep, 0);
  EXPECT_EQ(data.ConfigLoading, 0);
  EXPECT_EQ(data.ConfigPortCounts, (std::array<int, 9>{}));
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(loaded.relationsLoad[0].S_Slot, 5);
}

TEST_F(RemapPageTest, TheCloseBoxActsAsBack) {
  page->RemapRadio()->click();
  page->close();
  EXPECT_FALSE(page->isVisible());
  EXPECT_EQ(data.ConfigPageStep, 0);
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(loaded.relationsLoad[0].S_Slot, 5);
}

TEST_F(RemapPageTest, ServerGoneOkClosesWithoutRewriting) {
  page->RemapRadio()->click();
  // The server ends while the page is open with a finished mapping. OK must still close the page,
  // but the loaded copies keep slot 5.
  data.ServerTerminated = 1;
  page->OkButton()->click();
  EXPECT_FALSE(page->isVisible());
  EXPECT_EQ(loaded.relationsLoad[0].S_Slot, 5);
}

}  // namespace
}  // namespace qo::ports
