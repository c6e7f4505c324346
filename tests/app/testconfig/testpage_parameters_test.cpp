// The parameter edits' rules, the custom frame-size lists and the enable states.
#include <gtest/gtest.h>

#include "qo/testconfig/custom_sizes.h"
#include "qo/testconfig/parameter_rules.h"

#include "qo/model/card_types.h"

namespace qo::testconfig {
namespace {

EditValues With(void (*set)(EditValues&)) {
  EditValues v;
  set(v);
  return v;
}

struct RuleCase {
  const char* name;
  ParamEdit edit;
  const char* typed;
  // 0 runs the case as throughput, 1 as latency. kEditRateMin is bounded by the initial rate under
  // 0 and by the max rate under 1.
  int benchmark;
  std::uint16_t frameSizeMin;
  const char* afterChange;  // the edit's text once the change rule ran
  const char* afterLeave;   // and once it lost the focus
};

// The change rule leaves some values alone that may be half typed, and the leave rule settles
// them: a start of 40 becomes 60 only on leave. A value can also move twice: 20000 is cut to 16100
// on change, then to the stop of 128 on leave.
TEST(TestPageRules, TypedValuesMoveIntoRangeOnChangeAndOnLeave) {
  const RuleCase cases[] = {
      {"duration 0", kEditDuration, "0", 0, 60, "1", "1"},
      {"duration over", kEditDuration, "300001", 0, 60, "300000", "300000"},
      {"trials over", kEditTrials, "101", 0, 60, "100", "100"},
      {"start below min", kEditFrameStart, "40", 0, 60, "40", "60"},
      {"start below IPv6 min", kEditFrameStart, "40", 0, 80, "40", "80"},
      {"start above stop", kEditFrameStart, "200", 0, 60, "128", "128"},
      {"start 0", kEditFrameStart, "0", 0, 60, "60", "60"},
      {"start over max", kEditFrameStart, "20000", 0, 60, "16100", "128"},
      {"stop 0 becomes start", kEditFrameStop, "0", 0, 60, "64", "64"},
      {"stop below start", kEditFrameStop, "50", 0, 60, "50", "64"},
      {"stop over max", kEditFrameStop, "16101", 0, 60, "16100", "16100"},
      {"step beyond span", kEditFrameStep, "100", 0, 60, "100", "64"},
      {"step 0", kEditFrameStep, "0", 0, 60, "1", "1"},
      {"initial over 100", kEditRateInit, "150", 0, 60, "150.00", "100.00"},
      {"initial 0", kEditRateInit, "0", 0, 60, "0.00", "0.01"},
      {"min above initial on throughput", kEditRateMin, "70", 0, 60, "70.00", "50.00"},
      {"step above max on latency", kEditRateMin, "120", 1, 60, "120.00", "100.00"},
      {"step above initial on latency stays", kEditRateMin, "70", 1, 60, "70.00", "70.00"},
      {"max below min", kEditRateMax, "5", 0, 60, "5.00", "10.00"},
      {"resolution below floor", kEditResolution, "0.001", 0, 60, "0.00", "0.01"},
      {"rate rounded on leave", kEditRateInit, "33.333", 0, 60, "33.33", "33.33"},
      {"retry 0", kEditLearnRetry, "0", 0, 60, "0", "1"},
      {"retry over", kEditLearnRetry, "11", 0, 60, "11", "10"},
      {"delay after learning low", kEditDelayLearning, "0.2", 0, 60, "0.5", "0.5"},
      {"delay after learning high", kEditDelayLearning, "31", 0, 60, "30.0", "30.0"},
      {"delay after transmit negative", kEditDelayTransmit, "-1", 0, 60, "0.0", "0.0"},
      {"delay after transmit high", kEditDelayTransmit, "31", 0, 60, "30.0", "30.0"},
      {"loss with leading zeros", kEditAcceptLoss, "007", 0, 60, "7", "7"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RuleContext context{c.benchmark, c.frameSizeMin};
    // The expected texts rest on the defaults of EditValues: start 64, stop 128, initial 50, min
    // 10, max 100. Changing one moves results such as the step's bound, 128 - 64 = 64.
    EditValues v;
    const ParsedText parsed = ParseEditText(c.edit, c.typed);
    ASSERT_TRUE(parsed.valid);
    SetEditValue(v, c.edit, parsed);
    ApplyChangeRule(c.edit, v, context);
    EXPECT_EQ(EditText(c.edit, v), c.afterChange);
    // Works on what the change rule left, not on the typed value, so afterLeave checks both rules
    // in sequence.
    ApplyLeaveRule(c.edit, v, context);
    EXPECT_EQ(EditText(c.edit, v), c.afterLeave);
  }
}

// The step is bounded by stop - start, here 128 - 128 = 0. The floor of 1 must win over that
// bound.
TEST(TestPageRules, StartEqualToStopLeavesAStepOfOne) {
  EditValues v = With([](EditValues& e) { e.frameStart = 128, e.frameStop = 128, e.frameStep = 64; });
  EXPECT_TRUE(ApplyLeaveRule(kEditFrameStep, v, {}));
  EXPECT_EQ(v.frameStep, 1u);
}

// Parsing has three outcomes: a usable number, an empty text and a refused one. Ranges are left to
// the rules, so -2.5 still parses as a rate.
TEST(TestPageRules, TextsThatAreNoNumbersAreRefused) {
  struct Case {
    ParamEdit edit;
    const char* text;
    bool valid;
  };
  // Apart from spaces around it the whole text must be a number: 12a is refused, not read as 12.
  // 4294967296 is 2^32, one more than 32 unsigned bits hold, while accept loss takes 2^64 - 1.
  for (const Case c : {Case{kEditDuration, "12a", false}, Case{kEditDuration, "-1", false},
                       Case{kEditDuration, " 42 ", true}, Case{kEditFrameStart, "4294967296", false},
                       Case{kEditAcceptLoss, "18446744073709551615", true}, Case{kEditRateInit, "abc", false},
                       Case{kEditRateInit, "-2.5", true}, Case{kEditDelayTransmit, "1.5x", false},
                       Case{kEditRateMax, "nan", false}}) {
    SCOPED_TRACE(c.text);
    const ParsedText parsed = ParseEditText(c.edit, c.text);
    EXPECT_EQ(parsed.valid, c.valid);
    EXPECT_FALSE(parsed.empty);
  }
  EXPECT_TRUE(ParseEditText(kEditTrials, "  ").empty);
  EXPECT_TRUE(ParseEditText(kEditDelayTransmit, "-").empty);  // "-1" on its way
  EXPECT_FALSE(ParseEditText(kEditDuration, "-").valid);
  EXPECT_STREQ(RefusalFor(kEditDuration), "Enter a positive integer.");
  EXPECT_STREQ(RefusalFor(kEditRateMin), "Enter a number.");
  EXPECT_STREQ(RefusalFor(kEditDelayLearning), "Enter a number.");
}

TEST(TestPageRules, SpinStepsStopAtTheirBounds) {
  const RuleContext ipv6{model::kThroughput, kFrameSizeMinIPv6};
  EditValues v;
  // Resolution: 1.00 down to the floor, which holds, then one up.
  std::vector<std::string> shown;
  // A full step down from 1.00 would give 0, so the first press lands on the floor. The press up
  // adds to that floor and shows 1.01, not the 1.00 it began with.
  for (const bool up : {false, false, true}) {
    ApplySpinStep(kEditResolution, up, v, {});
    shown.push_back(EditText(kEditResolution, v));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"0.01", "0.01", "1.01"}));

  v.frameStart = 81;
  EXPECT_TRUE(ApplySpinStep(kEditFrameStart, false, v, ipv6));
  EXPECT_FALSE(ApplySpinStep(kEditFrameStart, false, v, ipv6));
  EXPECT_EQ(v.frameStart, 80u);
  v.frameStart = 128;  // up to the stop
  EXPECT_FALSE(ApplySpinStep(kEditFrameStart, true, v, ipv6));
  v.frameStop = 128;
  EXPECT_FALSE(ApplySpinStep(kEditFrameStop, false, v, ipv6));  // not below the start

  v.delayLearning = 29.5;
  EXPECT_TRUE(ApplySpinStep(kEditDelayLearning, true, v, {}));
  EXPECT_FALSE(ApplySpinStep(kEditDelayLearning, true, v, {}));
  EXPECT_EQ(v.delayLearning, 30.0);
  v.delayLearning = 0.5;
  EXPECT_FALSE(ApplySpinStep(kEditDelayLearning, false, v, {}));

  // Initial rate: not below Min/Step, not above Max.
  v = EditValues{};
  // Min/Step is 10, so 0.5 is left below the rate, yet the step is refused and not shortened.
  // Resolution differs: its step is cut to the floor.
  v.rateInit = 10.5;
  EXPECT_FALSE(ApplySpinStep(kEditRateInit, false, v, {}));
  v.rateInit = 100;
  EXPECT_FALSE(ApplySpinStep(kEditRateInit, true, v, {}));
  v.acceptLoss = 0;
  EXPECT_FALSE(ApplySpinStep(kEditAcceptLoss, false, v, {}));
  EXPECT_TRUE(ApplySpinStep(kEditAcceptLoss, true, v, {}));
}

// ShowRecord changes the record it is given as well as returning the edits' values, so merely
// showing a record can alter it. Rates keep two decimals, the delay keeps one, and a start of 0
// becomes 60.
TEST(TestPageRules, ShowingARecordStoresItsShownForms) {
  model::TestConfig record;
  record.Rate_Init = 33.333;
  record.DTAL = 2.26;
  record.FrameSize_Start = 0;
  const EditValues shown = ShowRecord(record);
  EXPECT_EQ(record.Rate_Init, 33.33);
  EXPECT_EQ(record.DTAL, 2.3);
  EXPECT_EQ(record.FrameSize_Start, 60);
  EXPECT_EQ(EditText(kEditRateInit, shown), "33.33");
}

TEST(TestPageRules, JumboNoticeOnlyWithA100MPortPaired) {
  std::array<std::int32_t, 9> counts{};
  EXPECT_FALSE(NeedsJumboNotice(9000, counts));
  // The constant counts from 1 and the array from 0, hence the - 1. One such port is enough for
  // the notice at 9000, but not at 2032.
  counts[model::kCount100MPof - 1] = 1;
  EXPECT_TRUE(NeedsJumboNotice(9000, counts));
  EXPECT_FALSE(NeedsJumboNotice(2032, counts));
}

TEST(TestPageRules, ControlStatesFollowTheRecordAndTab) {
  model::TestConfig record;
  ParamControlStates s = ControlStates(record, model::kThroughput, model::kOneToOne);
  EXPECT_TRUE(s.edits[kEditResolution] && s.edits[kEditAcceptLoss] && s.edits[kEditFrameStart]);
  EXPECT_FALSE(s.editCustom);
  EXPECT_TRUE(s.minRateLabel && s.bidirection);

  // kEditRateMin stays enabled because the same edit holds the step rate under latency. Benchmark
  // and mapping change together here, so this call doesn't show which of them turns bidirection
  // off.
  s = ControlStates(record, model::kLatency, model::kRotate);
  EXPECT_FALSE(s.edits[kEditResolution] || s.edits[kEditAcceptLoss] || s.minRateLabel || s.bidirection);
  EXPECT_TRUE(s.edits[kEditRateMin]);

  // With custom sizes on, each list row brings its own frame size and rates, so the eight edits
  // for them go off. The duration is no list column and stays on.
  record.Select_Custom = 1;
  s = ControlStates(record, model::kThroughput, model::kOneToOne);
  for (const ParamEdit e : {kEditFrameStart, kEditFrameStep, kEditFrameStop, kEditRateInit, kEditRateMin, kEditRateMax,
                            kEditResolution, kEditAcceptLoss}) {
    EXPECT_FALSE(s.edits[e]) << e;
  }
  EXPECT_TRUE(s.edits[kEditDuration] && s.customBox && s.editCustom);

  // Select_Custom is still 1, so random sizes disable the custom box even when it is chosen. Never
  // learning disables the two learning edits but not the delay after transmit.
  record.Select_Random = 1;
  record.Learn_Mode = model::kLearnNever;
  s = ControlStates(record, model::kThroughput, model::kOneToOne);
  EXPECT_FALSE(s.customBox || s.edits[kEditLearnRetry] || s.edits[kEditDelayLearning]);
  EXPECT_TRUE(s.edits[kEditDelayTransmit]);
}

// ---------------------------------------------------------------- custom frame sizes

struct CellCase {
  const char* name;
  int benchmark;
  int protocol;
  // 0 frame size, 1 initial rate, 2 min or step rate, 3 max rate, 4 resolution, 5 accept loss.
  int column;
  const char* typed;
  bool accepted;
  const char* editor;  // what the open editor shows when refused
};

TEST(TestPageCustomSizes, CellEditsOutsideTheirRangeAreCorrectedInTheEditor) {
  // Row 1 of every default list: initial 100, min/step 10, max 100; the throughput cases
  // first set initial 50.
  const CellCase cases[] = {
      {"frame size low", 0, model::kLayer2, 0, "50", false, "60"},
      {"frame size low IPv6", 1, model::kLayer3IPv6, 0, "50", false, "80"},
      {"frame size high", 0, model::kLayer2, 0, "20,000", false, "16100"},
      {"min above initial", 0, model::kLayer2, 2, "60", false, "50.00"},
      {"resolution above max - min", 0, model::kLayer2, 4, "95", false, "90.00"},
      {"initial below min", 0, model::kLayer2, 1, "5", false, "10.00"},
      {"empty brings the old text back", 0, model::kLayer2, 3, "", false, "100.00"},
      {"loss has no bound", 0, model::kLayer2, 5, "123456789012", true, ""},
      {"step above max - initial", 1, model::kLayer2, 2, "70", false, "50.00"},
  };
  // The list bounds a latency step by max - initial, 100 - 50 = 50, so 70 is refused here. The
  // page's own edit bounds it by max alone and lets 70 stand.
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    CustomSizeLists lists(BenchmarkSettings{}, c.benchmark, c.protocol);
    // Has to come first: against the default initial of 100, a min of 60 would be in range.
    ASSERT_TRUE(lists.FinishEdit(1, 1, "50", "100.00").accepted);
    // The last argument is the text from before the edit, which an empty entry gets back. A comma
    // doesn't end the number: 20,000 is corrected to 16100, where a reading of 20 would give 60.
    const CustomSizeLists::EditResult result = lists.FinishEdit(c.column, 1, c.typed, lists.CellText(c.column, 1));
    EXPECT_EQ(result.accepted, c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(result.editorText, c.editor);
    }
  }
}

// Here max - initial is 100 - 100 = 0, which would leave no legal step, so the bound is 100
// instead.
TEST(TestPageCustomSizes, StepMayReachOneHundredWhenInitialEqualsMax) {
  CustomSizeLists lists(BenchmarkSettings{}, model::kPacketLoss, model::kLayer2);
  EXPECT_TRUE(lists.FinishEdit(2, 1, "100", "10.00").accepted);
  EXPECT_EQ(lists.CellText(2, 1), "100.00");
  EXPECT_EQ(lists.Hint(2, 1), "step rate ( 0.01 ~ 100.00 )");
}

TEST(TestPageCustomSizes, HintsNameTheCellsRange) {
  // Throughput row 1 with initial 50, min 10, max 100 (IPv6: frame sizes from 80).
  CustomSizeLists lists(BenchmarkSettings{}, model::kThroughput, model::kLayer3IPv6);
  // A cell's range follows the other cells of its row, so these are set before the hints are read.
  // The resolution, for one, may reach max - min, 100 - 10 = 90.
  ASSERT_TRUE(lists.FinishEdit(1, 1, "50", "100.00").accepted);
  ASSERT_TRUE(lists.FinishEdit(2, 1, "10", lists.CellText(2, 1)).accepted);
  const std::pair<int, const char*> hints[] = {
      {0, "frame size ( 80 ~ 16100 )"},    {1, "init. rate ( 10.00 ~ 100.00 )"}, {2, "min. rate ( 0.01 ~ 50.00 )"},
      {3, "max. rate ( 50.00 ~ 100.00 )"}, {4, "resolution ( 0.01 ~ 90.00 )"},   {5, "accept loss"},
  };
  for (const auto& [column, hint] : hints) EXPECT_EQ(lists.Hint(column, 1), hint) << column;
  // Equal bounds name one value.
  ASSERT_TRUE(lists.FinishEdit(1, 1, "100", "50.00").accepted);
  EXPECT_EQ(lists.Hint(3, 1), "max. rate ( 100.00 )");
  EXPECT_EQ(lists.Hint(6, 1), "");
}

// Row 0 stands for the whole column and real rows count from 1, so the loop below runs from 0 up
// to and including RowCount().
TEST(TestPageCustomSizes, RowZeroSetsAColumnOfEveryRow) {
  CustomSizeLists lists(BenchmarkSettings{}, model::kThroughput, model::kLayer2);
  EXPECT_EQ(lists.CellText(0, 0), "");
  ASSERT_TRUE(lists.FinishEdit(1, 0, "40", "100.00").accepted);
  for (int row = 0; row <= lists.RowCount(); ++row) EXPECT_EQ(lists.CellText(1, row), "40.00") << row;
}

TEST(TestPageCustomSizes, RowCountGrowsWithCopiesAndStaysWithinBounds) {
  CustomSizeLists lists(BenchmarkSettings{}, model::kLatency, model::kLayer2);
  lists.SetShortLong(7);
  EXPECT_EQ(lists.CellText(0, 7), "Short-Long");
  // Row 9 takes over the text set in row 7, so added rows are copies and not default entries.
  // Counts out of range are clamped: 51 gives 50, 0 gives 1.
  lists.SetRowCount(9);
  EXPECT_EQ(lists.RowCount(), 9);
  EXPECT_EQ(lists.CellText(0, 9), "Short-Long");
  lists.SetRowCount(51);
  EXPECT_EQ(lists.RowCount(), 50);
  lists.SetRowCount(0);
  EXPECT_EQ(lists.RowCount(), 1);

  // A list a file left empty: a blank row 0, and default entries when it grows.
  BenchmarkSettings settings;
  settings.customLoad[kCustomLatency].clear();
  CustomSizeLists empty(settings, model::kLatency, model::kLayer3IPv6);
  EXPECT_EQ(empty.CellText(1, 0), "");
  // Without entries row 0 has nothing to set, so the edit is refused. Growing has no row to copy
  // either and takes a default entry, which for IPv6 starts at 80.
  EXPECT_FALSE(empty.FinishEdit(1, 0, "5", "").accepted);
  empty.SetRowCount(2);
  EXPECT_EQ(empty.CellText(0, 2), "80");
}

TEST(TestPageCustomSizes, OkStoresTwoDecimalsAndDefaultsStartAtTheSmallestSize) {
  BenchmarkSettings settings;
  settings.customThroughput[0].Initial_Rate = 33.337;
  CustomSizeLists lists(settings, model::kBackToBack, model::kLayer3IPv6);
  // Resets the open list, and has to run before Commit to reach the settings. Commit also rounds a
  // list that isn't the open one: the throughput rate goes from 33.337 to 33.34.
  lists.Defaults();
  EXPECT_EQ(lists.RowCount(), 7);
  EXPECT_EQ(lists.CellText(0, 1), "80");
  lists.Commit(settings);
  EXPECT_EQ(settings.customThroughput[0].Initial_Rate, 33.34);
  EXPECT_EQ(settings.customLoad[kCustomBackToBack][0].Frame_Size, 80);
  EXPECT_EQ(settings.customLoad[kCustomLatency][0].Frame_Size, 64);  // other lists untouched
}

}  // namespace
}  // namespace qo::testconfig
