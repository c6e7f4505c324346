// The run control's rules: Run's guards, the elapsed clock, the command states, the stop time,
// the pair items, the layout, the proposed file name and the thousands separators.
#include "view/run_control.h"

#include <gtest/gtest.h>

#include "qo/model/benchmark_config.h"

namespace qo::view {
namespace {

// Rows that break several rules fix the order: with all three broken, running wins, and with the
// server ended and DHCP incomplete, the server wins. Only the second of two ports has DHCP set, so
// a guard that looked at the first port alone would fail.
TEST(RunControl, RunStartGuardsInTheirOrder) {
  struct Case {
    const char* name;
    std::uint8_t running, ended, dhcp, dhcpState;
    RunRefusal expected;
  };
  const Case cases[] = {
      {"idle", 0, 0, 0, 0, RunRefusal::kNone},
      {"running wins over everything", 1, 1, 1, 0, RunRefusal::kRunning},
      {"server ended", 0, 1, 1, 0, RunRefusal::kServerEnded},
      {"DHCP incomplete", 0, 0, 1, 7, RunRefusal::kDhcpIncomplete},
      {"DHCP done", 0, 0, 1, model::kDhcpDone, RunRefusal::kNone},
      {"DHCP off, state ignored", 0, 0, 0, 3, RunRefusal::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SharedTestData data;
    data.TestRunning = c.running;
    data.ServerTerminated = c.ended;
    data.Port_Info.resize(2);
    data.Port_Info[1].DHCP = c.dhcp;
    data.Port_Info[1].DhcpState = c.dhcpState;
    EXPECT_EQ(CheckRunStart(data), c.expected);
  }
}

// The topology decides which of the last four counts matters: the first for one to one, the second
// for one to many, the third for rotate and the fourth for fully meshed, where a single port is
// not enough.
TEST(RunControl, RunSelectionNeedsABenchmarkAndSomethingToTest) {
  struct Case {
    RunSelection s;
    RunRefusal expected;
  };
  const Case cases[] = {
      {{0, model::kOneToOne, 1, 0, 0, 0}, RunRefusal::kNoBenchmark},
      {{1, model::kOneToOne, 0, 0, 0, 0}, RunRefusal::kNoPairs},
      {{1, model::kOneToOne, 1, 0, 0, 0}, RunRefusal::kNone},
      {{2, model::kOneToMany, 0, 1, 0, 0}, RunRefusal::kNone},
      {{4, model::kRotate, 0, 0, 1, 0}, RunRefusal::kNone},
      {{8, model::kFullyMeshed, 0, 0, 0, 1}, RunRefusal::kNoPairs},  // one meshed port is no pair
      {{8, model::kFullyMeshed, 0, 0, 0, 2}, RunRefusal::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckRunSelection(c.s), c.expected) << c.s.benchmarkMask << c.s.topology;
}

// Hours are the last value of the clock. They are padded to two digits up to 99 and take a third
// digit from 100 on, without wrapping.
TEST(RunControl, ElapsedClockCarriesAndUnpadsFromHundredHours) {
  ElapsedClock clock;
  EXPECT_EQ(clock.Text(), "00:00:00");
  clock.Tick();
  EXPECT_EQ(clock.Text(), "00:00:01");
  clock = {59, 59, 0};
  clock.Tick();
  EXPECT_EQ(clock.Text(), "01:00:00");
  clock = {59, 59, 99};
  EXPECT_EQ(clock.Text(), "99:59:59");
  clock.Tick();
  EXPECT_EQ(clock.Text(), "100:00:00");
  clock.Tick();
  EXPECT_EQ(clock.Text(), "100:00:01");
}

TEST(RunControl, CommandStatesWhileRunningAndAfterTheServerEnded) {
  struct Case {
    int command;
    bool running, ended;
    bool enabled, checked;
  };
  const Case cases[] = {
      {32786, false, false, false, false},  // ReConnect: never
      {57601, false, false, true, false},   {57601, true, false, false, false}, {57601, false, true, false, false},
      {32787, false, true, false, false},   {32787, true, false, false, false}, {32791, false, true, false, false},
      {57603, false, true, true, false},    {57603, true, false, false, false}, {57604, true, false, false, false},
      {32776, true, false, false, false},   {32777, false, true, true, false},  {32774, true, true, true, false},
      {32778, true, false, true, true},     {32778, false, false, true, false}, {32779, false, false, true, true},
      {32779, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " running " << c.running << " ended " << c.ended);
    const std::optional<CommandState> state = ViewCommandState(c.command, c.running, c.ended, false);
    // An empty result means that the command is not handled here, which differs from a disabled
    // one, so it has to be ruled out before the state is read.
    ASSERT_TRUE(state);
    EXPECT_EQ(state->enabled, c.enabled);
    EXPECT_EQ(state->checked, c.checked);
  }
  // Only the fourth argument differs between these two calls, so it alone decides whether the
  // command is enabled.
  EXPECT_TRUE(ViewCommandState(32775, false, false, true)->enabled);
  EXPECT_FALSE(ViewCommandState(32775, false, false, false)->enabled);
  EXPECT_FALSE(ViewCommandState(57665, false, false, false));  // Exit is not the view's
}

TEST(RunControl, StopTimeFollowsTheStartTimeAndItsTilde) {
  EXPECT_EQ(StopTimeCell("2026/01/02-03:04:05 ~ ", "2026/01/02-03:09:00"), "2026/01/02-03:04:05 ~ 2026/01/02-03:09:00");
  // A stop time already there is replaced.
  EXPECT_EQ(StopTimeCell("a ~ old", "new"), "a ~ new");
  // Without a start time there is no tilde to write after, and the stop time stands alone.
  EXPECT_EQ(StopTimeCell("", "t"), "t");
  // The form 2026/01/02-03:04:05 has 10 characters for the date, 1 dash and 8 for the time, 19 in
  // all.
  EXPECT_EQ(LocalStopTime().size(), 19u);
}

// The pairs differ only in their destination port, 2 to 4, so a lookup by text has to compare the
// whole text. Group_ID starts at 9 to show which topologies overwrite it: rotate leaves it, one to
// many numbers the pairs from 1.
TEST(RunControl, PairItemsAndGroups) {
  std::vector<PortRelation_T> pairs(3);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    pairs[i].S_Chassis = pairs[i].D_Chassis = 1;
    pairs[i].S_Slot = pairs[i].D_Slot = 5;
    pairs[i].S_Port = 1;
    pairs[i].D_Port = static_cast<std::uint8_t>(2 + i);
    pairs[i].Group_ID = 9;
  }
  EXPECT_EQ(PairItemText(pairs[0]), "(1, 5, 1)--(1, 5, 2)");
  EXPECT_EQ(FindPairByText(pairs, "(1, 5, 1)--(1, 5, 3)"), 1);
  EXPECT_EQ(FindPairByText(pairs, "(1, 5, 1)--(1, 5, 9)"), std::nullopt);
  AssignRunGroups(model::kRotate, pairs);
  EXPECT_EQ(pairs[2].Group_ID, 9);
  AssignRunGroups(model::kOneToMany, pairs);
  EXPECT_EQ(pairs[0].Group_ID, 1);
  EXPECT_EQ(pairs[2].Group_ID, 3);
  AssignRunGroups(model::kFullyMeshed, pairs);
  EXPECT_EQ(pairs[0].Group_ID, 3);
}

// Each inner rectangle lies 2 pixels inside its frame: the page is at 210 + 2 and 5 + 2 with 587 -
// 4 by 590 - 4, and the tree sits in its frame in the same way.
TEST(RunControl, LayoutOfAnEightHundredBySixHundredView) {
  const ViewLayout l = LayOutView(800, 600);
  EXPECT_EQ(l.pageArea, (ViewRect{210, 5, 587, 590}));
  EXPECT_EQ(l.pageRect, (ViewRect{212, 7, 583, 586}));
  EXPECT_EQ(l.treeFrame, (ViewRect{5, 0, 195, 255}));
  EXPECT_EQ(l.tree, (ViewRect{7, 2, 191, 251}));
  EXPECT_EQ(l.elapsed, (ViewRect{64, 263, 130, 30}));
  EXPECT_EQ(l.picture, (ViewRect{8, 470, 150, 100}));
}

TEST(RunControl, TheViewSizeForAPageHoldsThatPageAndTheLeftColumn) {
  for (const auto& [w, h] : {std::pair{1000, 700}, std::pair{583, 586}, std::pair{300, 200}}) {
    const ViewRect size = ViewSizeFor(w, h);
    const ViewLayout l = LayOutView(size.width, size.height);
    EXPECT_EQ(l.pageRect.width, w);
    EXPECT_GE(l.pageRect.height, h);
    EXPECT_GE(l.treeFrame.height, 180) << w;  // the left column is whole
    // Shows that the height is the smallest possible: one pixel less and either the page or the
    // left column, which needs 180, no longer fits. For a low page the column decides, so the page
    // may get more height than it asked for.
    const ViewLayout smaller = LayOutView(size.width, size.height - 1);
    EXPECT_TRUE(smaller.pageRect.height < h || smaller.treeFrame.height < 180) << w;
  }
}

// Both kinds of slash are dropped, which turns a/b\c into abc. The dots of ../../etc and ..../x go
// too, while the single dot of .hidden stays.
TEST(RunControl, ProposedNameKeepsItsTextsInsideTheFolder) {
  EXPECT_EQ(ProposedConfigName("New_Tester", "DUT", 2026, 3, 4, 5, 6, 7), "New_Tester_DUT_2026_03_04_05_06_07.xml");
  EXPECT_EQ(ProposedConfigName("../../etc", "a/b\\c", 2026, 12, 31, 23, 59, 59), "etc_abc_2026_12_31_23_59_59.xml");
  EXPECT_EQ(FileNamePart("..../x"), "x");
  EXPECT_EQ(FileNamePart(".hidden"), ".hidden");
}

// Groups of three are counted from the right, so 1234567 becomes 1,234,567, while three digits or
// fewer, or an empty text, come back unchanged.
TEST(RunControl, ThousandsSeparators) {
  const std::pair<const char*, const char*> cases[] = {{"", ""},         {"999", "999"},         {"1000", "1,000"},
                                                       {"123456", "123,456"}, {"1234567", "1,234,567"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(AddThousandsSeparators(in), out) << in;
}

}  // namespace
}  // namespace qo::view
