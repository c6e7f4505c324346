/*
 * Checks the selection state behind the reservation page without a window. A configuration is
 * opened as new or from a file, then ports are chosen singly, by group box or all together, and
 * the choice is mirrored into the SelectedForTest flags and membermap bits of the shared test
 * data. Group counters follow each change, and the chosen items become the words of a lock
 * request. Separate tests cover the functions that collect held ports and judge a lock.
 */
#include <gtest/gtest.h>

#include "port_fixtures.h"
#include "ports/reservation_model.h"

namespace qo::ports {
namespace {

using test::Port;

// Slot 2: two Kd467 ports (card 53); slot 3: a Kd467 port whose module is too old (red) and
// a free Kd227 port; slot 4: a port another client holds and one this client holds.
class ReservationModelTest : public ::testing::Test {
 protected:
  // The fourth value of Port is the lock state: 0 free, 1 another client, 2 this client. A fifth
  // value of 0 makes the port red. OpenNew comes last because it builds the item list from
  // Port_Info.
  void SetUp() override {
    data.ChassisIdList[0] = 1;
    data.Port_Info = {Port(2, 1, 53), Port(2, 2, 53), Port(3, 1, 53, 0, 0), Port(3, 2, 66),
                      Port(4, 1, 53, 1),  Port(4, 2, 53, 2)};
    model.OpenNew();
  }
  // Finds an item by slot and port, since held ports are left out of the list. A port that is not
  // listed gives Items().size(), which is not a valid index.
  std::size_t ItemOf(std::uint8_t slot, std::uint8_t port) const {
    for (std::size_t i = 0; i < model.Items().size(); ++i) {
      if (model.Items()[i].slot == slot && model.Items()[i].port == port) return i;
    }
    return model.Items().size();
  }
  std::vector<int> Selected() const {
    std::vector<int> s;
    for (const auto& p : data.Port_Info) s.push_back(p.SelectedForTest);
    return s;
  }
  // Must stay declared before model: members are built in this order, and model is given data at
  // construction.
  view::SharedTestData data;
  ReservationModel model{data};
};

// Six ports less the two held ones in slot 4 leave four. The red port is still listed and counted,
// which matters for the group boxes below.
TEST_F(ReservationModelTest, NewConfigurationListsOnlyFreePortsRedWhenTooOld) {
  ASSERT_EQ(model.Items().size(), 4u);
  EXPECT_EQ(FormatItemText(model.Items()[3]), "Board(3),Port(2) --Vz-Kd227");
  EXPECT_EQ(model.Items()[2].state, ItemState::Invalid);
  EXPECT_EQ(model.Items()[3].index, 3u);
  EXPECT_EQ(model.ModelCounter(6).count, 3);  // Kd467: the red one counted too
  EXPECT_TRUE(model.ModelCounter(6).enabled);
  EXPECT_FALSE(model.ModelCounter(0).checked);
  EXPECT_EQ(model.SlotCounter(2).count, 0);  // slot 4: nothing listed
  EXPECT_FALSE(model.SlotCounter(2).enabled);
}

// Slot 3 port 2 is bit (3 - 2) * 8 + 1 = 9. Toggle returns true both times because it reports that
// something changed, not whether the port is now chosen.
TEST_F(ReservationModelTest, TogglingFollowsBitsFlagsCountAndGroupBoxes) {
  EXPECT_TRUE(model.Toggle(ItemOf(3, 2)));
  EXPECT_EQ(model.SelectedCount(), 1);
  EXPECT_EQ(data.membermap[0], 1u << 9);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 0, 0, 1, 0, 0}));
  EXPECT_TRUE(model.ModelCounter(0).checked);  // the only Kd227 port
  EXPECT_FALSE(model.SlotCounter(1).checked);  // slot 3 also lists the red port
  EXPECT_TRUE(model.Toggle(ItemOf(3, 2)));
  EXPECT_EQ(model.SelectedCount(), 0);
  EXPECT_EQ(data.membermap[0], 0u);
  EXPECT_FALSE(model.ModelCounter(0).checked);
}

// With clicks, a box is checked only once nothing in its group is left. Slot 2 gets there; Kd467
// has three listed ports and two chosen, so one is left.
TEST_F(ReservationModelTest, RedPortKeepsItsGroupBoxFromCheckingByClicks) {
  EXPECT_FALSE(model.Toggle(ItemOf(3, 1)));
  EXPECT_EQ(model.Items()[ItemOf(3, 1)].state, ItemState::Invalid);
  model.Toggle(ItemOf(2, 1));
  model.Toggle(ItemOf(2, 2));
  EXPECT_TRUE(model.SlotCounter(0).checked);   // slot 2 complete
  EXPECT_FALSE(model.ModelCounter(6).checked);  // Kd467 still counts the red port
  EXPECT_EQ(model.ModelCounter(6).left, 1);
}

// SelectAll checks a box even where a red port stays unchosen, unlike single clicks. Bits 0, 1 and
// 9 make 0x203.
TEST_F(ReservationModelTest, SelectAllSkipsRedPortsAndChecksEveryListedGroup) {
  model.SelectAll();
  EXPECT_EQ(model.SelectedCount(), 3);
  EXPECT_EQ(Selected(), (std::vector<int>{1, 1, 0, 1, 0, 0}));
  EXPECT_TRUE(model.ModelCounter(6).checked);
  EXPECT_TRUE(model.SlotCounter(1).checked);
  EXPECT_FALSE(model.SlotCounter(2).checked);  // nothing listed in slot 4
  EXPECT_EQ(model.ChosenWords(), (ReservationWords{0x0203u, 0, 0, 0}));
  model.SelectNone();
  EXPECT_EQ(model.SelectedCount(), 0);
  EXPECT_EQ(model.ChosenWords(), ReservationWords{});
  EXPECT_EQ(model.ModelCounter(6).left, 3);
  EXPECT_FALSE(model.ModelCounter(6).checked);
}

TEST_F(ReservationModelTest, GroupBoxesMoveTheirPortsAndTheOtherCounters) {
  model.CheckModelGroup(6, true);  // Kd467: slot 2's two ports; the red one stays
  EXPECT_EQ(model.SelectedCount(), 2);
  EXPECT_TRUE(model.SlotCounter(0).checked);
  EXPECT_EQ(model.Items()[ItemOf(3, 1)].state, ItemState::Invalid);
  EXPECT_TRUE(model.ModelCounter(6).checked);  // the box keeps the state the user gave it
  EXPECT_EQ(model.ModelCounter(6).left, 1);    // its own counter follows: the red port is left
  // Slot 2 holds both chosen Kd467 ports, so the model group goes from one left back to three and
  // its box is unchecked too.
  model.CheckSlotGroup(0, false);
  EXPECT_EQ(model.SelectedCount(), 0);
  EXPECT_EQ(model.ModelCounter(6).left, 3);
  EXPECT_FALSE(model.ModelCounter(6).checked);
  EXPECT_FALSE(model.SlotCounter(0).checked);
  // Clicks bring a group that a box click moved back to its box.
  model.CheckSlotGroup(0, true);
  // The first click takes a port out of the full slot group, the second completes it again.
  model.Toggle(ItemOf(2, 1));
  model.Toggle(ItemOf(2, 1));
  EXPECT_TRUE(model.SlotCounter(0).checked);
}

// Stale bits set after opening must not reach the request, or ports nobody chose would be locked.
// Slot 2 port 2 alone is bit 1, so 0x2.
TEST_F(ReservationModelTest, LockRequestIsRebuiltFromChosenItemsNotStaleBits) {
  data.membermap = {0xFFFF0000u, 0, 0, 1};  // left by an earlier run
  model.Toggle(ItemOf(2, 2));
  EXPECT_EQ(model.ChosenWords(), (ReservationWords{0x2u, 0, 0, 0}));
}

// The file entry for slot 3 port 1 carries no mark of its age; the red state comes from the
// chassis record in Port_Info. Chosen all the same, it adds bit 8 to bit 1, giving 0x102.
TEST_F(ReservationModelTest, FileConfigurationIsFixedAndChosenRedPortsIncluded) {
  model.OpenFromFile({Port(2, 2, 53), Port(3, 1, 53)});
  ASSERT_EQ(model.Items().size(), 2u);
  EXPECT_EQ(model.Items()[1].state, ItemState::Invalid);
  EXPECT_TRUE(model.Items()[1].chosen);
  EXPECT_EQ(model.SelectedCount(), 2);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 1, 0, 0, 0}));
  EXPECT_FALSE(model.Toggle(0));
  model.SelectNone();
  model.CheckModelGroup(6, false);
  EXPECT_EQ(model.SelectedCount(), 2);
  EXPECT_FALSE(model.ModelCounter(6).enabled);
  EXPECT_EQ(model.ChosenWords(), (ReservationWords{0x102u, 0, 0, 0}));
}

// Step, both pair lists and the selection are filled first, so each reset shows.
TEST_F(ReservationModelTest, CancelLeavesNoPairsNoSelectionStepZero) {
  data.ConfigPageStep = 2;
  data.Ports_Relation.resize(2);
  data.Ports_Relation_Load.resize(2);
  model.SelectAll();
  model.Cancel();
  EXPECT_EQ(data.ConfigPageStep, 0);
  EXPECT_TRUE(data.Ports_Relation.empty());
  EXPECT_TRUE(data.Ports_Relation_Load.empty());
  EXPECT_EQ(Selected(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

// Slot 17 port 8 is bit 127, the top bit of word 3. Lock states 0 and 1 add nothing.
TEST(HeldPortWords, OnlyThisClientsPorts) {
  const std::vector<model::PortInfo_T> ports = {Port(2, 1, 53, 2), Port(2, 2, 53, 1), Port(17, 8, 53, 2),
                                                Port(5, 1, 53, 0)};
  EXPECT_EQ(HeldPortWords(ports), (ReservationWords{0x1u, 0, 0, 0x80000000u}));
}

// The call's outcome comes first: pending or 0 decides whatever the reports say. With 1, a port
// still at 0 means wait, while a port reported for another client fails the whole request.
TEST(EvaluateLock, GrantedOnlyWhenEveryReportNamesThisClient) {
  const std::vector<model::PortInfo_T> requested = {Port(2, 1, 53), Port(2, 2, 53)};
  struct Case {
    int outcome;
    std::uint8_t first, second;
    LockCheck expected;
  };
  const Case cases[] = {
      {kLockPending, 2, 2, LockCheck::Pending}, {0, 2, 2, LockCheck::Failed},  {1, 2, 2, LockCheck::Granted},
      {1, 2, 0, LockCheck::Pending},            {1, 2, 1, LockCheck::Failed},  {1, 1, 2, LockCheck::Failed},
  };
  for (const Case& c : cases) {
    const std::vector<model::PortInfo_T> ports = {Port(2, 1, 53, c.first), Port(2, 2, 53, c.second)};
    EXPECT_EQ(EvaluateLock(c.outcome, requested, ports), c.expected)
        << c.outcome << " " << int(c.first) << " " << int(c.second);
  }
  EXPECT_EQ(EvaluateLock(1, {Port(9, 1, 53)}, {Port(2, 1, 53, 2)}), LockCheck::Failed);  // no such port
}

}  // namespace
}  // namespace qo::ports
