// The result store: entries and labels from the walk of sizes and loads, flows, freeing,
// bounds, and the row texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/store/result_store.h"

namespace qo::results {
namespace {

// Rate_Min carries the load step here, since the load walks use it that way; only throughput
// treats it as a minimum load. The defaults walk 10 to 100 by 10, ten loads per frame size.
BenchmarkValues Range(int benchmark, std::uint16_t start, std::uint16_t step, std::uint16_t stop, double init = 10,
                      double loadStep = 10, double max = 100) {
  BenchmarkValues v;
  v.benchmark = benchmark;
  v.config.FrameSize_Start = start;
  v.config.FrameSize_Step = step;
  v.config.FrameSize_Stop = stop;
  v.config.Rate_Init = init;
  v.config.Rate_Min = loadStep;
  v.config.Rate_Max = max;
  return v;
}

// Each entry reads as frame size, first load, load step and last load. A frame size of 0 stands
// for the short and long mix and is labelled S.L. instead of a number.
BenchmarkValues CustomLoads(int benchmark, std::vector<model::CustomLoadEntry> entries) {
  BenchmarkValues v;
  v.benchmark = benchmark;
  v.config.Select_Custom = 1;
  v.customLoads = std::move(entries);
  return v;
}

// Allocates a fresh store with one flow and returns a copy of the labels, as the store ends with
// this call. The entry count is checked against the label count on the way, so each caller tests
// that agreement too.
std::vector<std::string> Labels(const BenchmarkValues& values) {
  ResultStore store;
  store.AllocResults(values, 1);
  EXPECT_EQ(store.EntryCount[static_cast<std::size_t>(values.benchmark)],
            static_cast<int>(store.EntryLabels[static_cast<std::size_t>(values.benchmark)].size()));
  return store.EntryLabels[static_cast<std::size_t>(values.benchmark)];
}

TEST(ResultStore, ThroughputLabelsFollowTheSizeWalk) {
  const std::vector<std::string> stepped = Labels(Range(model::kThroughput, 64, 100, 1518));
  ASSERT_EQ(stepped.size(), 16u);
  EXPECT_EQ(stepped[0], "64");
  EXPECT_EQ(stepped[1], "164");
  // Entry 14 is 64 + 14 * 100 = 1464. The next step, 1564, would pass the stop, so the stop size
  // itself becomes the sixteenth entry.
  EXPECT_EQ(stepped[14], "1464");
  EXPECT_EQ(stepped[15], "1518");
  // Here the stop falls on a step, 64 + 64 = 128, and must not be added a second time.
  EXPECT_EQ(Labels(Range(model::kThroughput, 64, 64, 128)), (std::vector<std::string>{"64", "128"}));

  BenchmarkValues custom;
  custom.config.Select_Custom = 1;
  custom.customThroughput.resize(2);
  // For throughput a custom size of 0 is spelled out as Short Long, unlike the S.L. used in the
  // load labels.
  custom.customThroughput[0].Frame_Size = 0;
  custom.customThroughput[1].Frame_Size = 1518;
  EXPECT_EQ(Labels(custom), (std::vector<std::string>{"Short Long", "1518"}));
}

TEST(ResultStore, LoadLabelsPerBenchmark) {
  struct Case {
    BenchmarkValues values;
    // The count catches missing or surplus entries; the labels are spot checks given as index and
    // exact text, including any trailing newline.
    std::size_t count;
    std::vector<std::pair<std::size_t, std::string>> labels;
  };
  const model::CustomLoadEntry shortLong{0, 10, 10, 95};
  // Sizes form the outer walk and loads the inner one. In the first case loads 10 to 90 are
  // followed by the end, 95, making ten per size, so index 9 is the last load of size 64 and index
  // 19 that of size 128. In the back-to-back custom case the second entry starts at index 10 with
  // 99.5; adding 1 would pass 100, so 100 follows as the end.
  const Case cases[] = {
      {Range(model::kLatency, 64, 64, 128, 10, 10, 95), 20, {{0, "64/10.00%"}, {9, "64/95.00%"}, {19, "128/95.00%"}}},
      {CustomLoads(model::kLatency, {{0, 10, 10, 100}}), 10, {{0, "S.L./10.00%\n"}, {9, "S.L./100.00%\n"}}},
      {CustomLoads(model::kLatency, {shortLong}), 10, {{8, "S.L./90.00%\n"}, {9, "S.L./95.00%"}}},
      {CustomLoads(model::kPacketLoss, {shortLong}), 10, {{0, "S.L/10.00%"}, {9, "S.L./95.00%"}}},
      {Range(model::kPacketLoss, 64, 1, 64, 50, 25, 100), 3, {{2, "64/100.00%"}}},
      {CustomLoads(model::kBackToBack, {shortLong, {1518, 99.5, 1, 100}}), 12,
       {{0, "S.L./10.00%"}, {9, "S.L./95.00%"}, {10, "1518/99.50%"}, {11, "1518/100.00%"}}},
      {Range(model::kBackToBack, 64, 1000, 1518, 100, 10, 100), 3, {{0, "64/100.00%"}, {2, "1518/100.00%"}}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> labels = Labels(c.values);
    EXPECT_EQ(labels.size(), c.count) << c.values.benchmark;
    for (const auto& [index, text] : c.labels) {
      // Stops the test before a label list that is too short is read past its end.
      ASSERT_LT(index, labels.size());
      EXPECT_EQ(labels[index], text) << c.values.benchmark << " entry " << index;
    }
  }
}

// Every load comes from its index, so 10 to 100 in steps of 0.1 ends once, at 100.
TEST(ResultStore, EntriesCoverEveryWalkedValueAndNoMore) {
  ResultStore store;
  store.AllocPacketLossResults(Range(model::kPacketLoss, 64, 64, 64, 10, 0.1, 100), 2);
  // From 10 to 100 there are 90 / 0.1 = 900 steps, hence 901 loads at indexes 0 to 900. Index 899
  // is 10 + 89.9 = 99.9.
  EXPECT_EQ(store.EntryCount[model::kPacketLoss], 901);
  EXPECT_EQ(store.EntryLabels[model::kPacketLoss].back(), "64/100.00%");
  EXPECT_EQ(store.EntryLabels[model::kPacketLoss][899], "64/99.90%");
  EXPECT_TRUE(store.HasSlot(model::kPacketLoss, 900));
  EXPECT_FALSE(store.HasSlot(model::kPacketLoss, 901));
  EXPECT_FALSE(store.HasSlot(model::kPacketLoss, -1));
  // Latency was not allocated in this store, so even entry 0 has no slot.
  EXPECT_FALSE(store.HasSlot(model::kLatency, 0));
  EXPECT_NE(At(store.dataPacketLossRate, 900, 1), nullptr);
  EXPECT_EQ(At(store.dataPacketLossRate, 901, 0), nullptr);
  // Two flows were allocated, so flow indexes are 0 and 1. At answers an index outside either
  // dimension with null instead of reading past the array.
  EXPECT_EQ(At(store.dataPacketLossRate, 0, 2), nullptr);
  EXPECT_EQ(At(store.packetLossRows, 901), nullptr);
}

// Fractional and whole steps: the walk's count, its values and the labels agree, the end is
// walked once, and an end off the grid follows the last load below it.
TEST(ResultStore, LoadWalksEndOnceAtTheirEnd) {
  struct Case {
    double init, step, max;
    std::size_t count;
    std::vector<double> tail;  // the walk's last loads
    std::string lastLabel;
  };
  // Where the step divides the range, the count is steps plus one: 10 to 100 by 0.6 is 150 steps
  // and 151 loads. Otherwise the end is an extra load: 10 to 100 by 7 gives 13 loads up to 94,
  // then 100, so 14.
  const Case cases[] = {
      {10, 0.1, 100, 901, {99.8, 99.9, 100}, "64/100.00%"},
      {99.1, 0.3, 100, 4, {99.1, 99.4, 99.7, 100}, "64/100.00%"},
      {10, 0.3, 100, 301, {99.4, 99.7, 100}, "64/100.00%"},
      {10, 0.6, 100, 151, {98.8, 99.4, 100}, "64/100.00%"},
      {1, 1.8, 100, 56, {96.4, 98.2, 100}, "64/100.00%"},
      {10, 7, 100, 14, {87, 94, 100}, "64/100.00%"},
      {10, 0.3, 99.95, 301, {99.4, 99.7, 99.95}, "64/99.95%"},
      {0.3, 0.1, 0.6, 4, {0.3, 0.4, 0.5, 0.6}, "64/0.60%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.init << " to " << c.max << " by " << c.step);
    const BenchmarkValues values = Range(model::kLatency, 64, 64, 64, c.init, c.step, c.max);
    const std::vector<TrialValue> walk = TrialValues(values);
    ASSERT_EQ(walk.size(), c.count);
    for (std::size_t i = 0; i < c.tail.size(); ++i) {
      // Lines the expected tail up with the end of the walk. Loads computed from fractional steps
      // may differ in the last bits, hence the tolerance; the final load is compared exactly
      // below, as it must equal the configured maximum.
      EXPECT_NEAR(walk[walk.size() - c.tail.size() + i].load, c.tail[i], 1e-9) << i;
    }
    EXPECT_EQ(walk.back().load, c.max);
    // Strictly rising loads rule out a repeated value anywhere, including an end walked twice.
    for (std::size_t i = 1; i < walk.size(); ++i) EXPECT_LT(walk[i - 1].load, walk[i].load) << i;
    const std::vector<std::string> labels = Labels(values);
    ASSERT_EQ(labels.size(), c.count);
    EXPECT_EQ(labels.back(), c.lastLabel);
    // Labels show two decimals, so two loads a rounding error apart would print the same text
    // here.
    EXPECT_NE(labels[labels.size() - 2], labels.back());
  }
  // A size walk with an off-grid stop gets that loads walk once more for the stop size.
  const std::vector<std::string> sizes = Labels(Range(model::kBackToBack, 64, 1000, 1518, 99.1, 0.3, 100));
  // Three sizes, 64, 1064 and the off-grid stop 1518, each get the four loads 99.1, 99.4, 99.7 and
  // 100, twelve entries in all.
  EXPECT_EQ(sizes, (std::vector<std::string>{"64/99.10%", "64/99.40%", "64/99.70%", "64/100.00%", "1064/99.10%",
                                             "1064/99.40%", "1064/99.70%", "1064/100.00%", "1518/99.10%",
                                             "1518/99.40%", "1518/99.70%", "1518/100.00%"}));
}

TEST(ResultStore, StepsOfZeroOrLessWalkOneValue) {
  for (double step : {0.0, -1.0}) {
    // A step that cannot advance yields just the first value, so the walk still ends. The size
    // step of 0 below behaves the same way.
    EXPECT_EQ(TrialValues(Range(model::kLatency, 64, 64, 64, 10, step, 100)).size(), 1u) << step;
  }
  EXPECT_EQ(TrialValues(Range(model::kThroughput, 64, 0, 1518)).size(), 1u);
  // A start above the stop gives an empty walk, so callers must not assume a first value exists.
  EXPECT_EQ(TrialValues(Range(model::kThroughput, 128, 64, 64)).size(), 0u);
}

TEST(ResultStore, ThroughputValuesCarryTheSearch) {
  // Throughput makes one trial per frame size, and the loads travel with it as search bounds.
  // Rate_Min is therefore the real minimum load here, not a step.
  BenchmarkValues v = Range(model::kThroughput, 64, 64, 128);
  v.config.Rate_Init = 90;
  v.config.Rate_Min = 5;
  v.config.Rate_Max = 95;
  v.config.Rate_Resolution = 0.5;
  v.config.Value_Accept = 7;
  const TrialValue first = TrialValues(v).front();
  EXPECT_EQ(first.initialLoad, 90);
  EXPECT_EQ(first.minLoad, 5);
  EXPECT_EQ(first.maxLoad, 95);
  EXPECT_EQ(first.resolution, 0.5);
  EXPECT_EQ(first.acceptLoss, 7u);

  v.config.Select_Custom = 1;
  // The fields are frame size, initial, minimum and maximum load, resolution and accepted loss.
  // The config keeps its earlier numbers, so the checks show that the custom entry wins over them.
  v.customThroughput = {{256, 80, 20, 90, 0.25, 3}};
  const TrialValue custom = TrialValues(v).front();
  EXPECT_EQ(custom.frameSize, 256);
  EXPECT_EQ(custom.initialLoad, 80);
  EXPECT_EQ(custom.minLoad, 20);
  EXPECT_EQ(custom.maxLoad, 90);
  EXPECT_EQ(custom.resolution, 0.25);
  EXPECT_EQ(custom.acceptLoss, 3u);
}

TEST(ResultStore, ArraysHoldOneZeroedValuePerFlow) {
  ResultStore store;
  // Six flows are three port pairs with two directions each. The three ranges give two, two and
  // one entries: two sizes, loads 50 and 100, and a single load of 100.
  store.AllocThroughputResults(Range(model::kThroughput, 64, 64, 128), 6);
  store.AllocLatencyResults(Range(model::kLatency, 64, 64, 64, 50, 50, 100), 6);
  store.AllocBacktobackResults(Range(model::kBackToBack, 64, 64, 64, 100, 10, 100), 6);
  // The first index is the entry and the second the flow. Both values of an entry's row must start
  // at zero, as charts and totals may look before a trial has written anything.
  for (const auto* array : {&store.dataExpect_tt, &store.dataThroughputPassedLoad, &store.dataFrameLossRate}) {
    ASSERT_EQ(array->size(), 2u);
    EXPECT_EQ(array->at(1), std::vector<double>(6, 0.0));
  }
  EXPECT_EQ(store.dataThroughputPassedTxpkt.at(1).size(), 6u);
  // Totals have no flow dimension: one number per entry.
  EXPECT_EQ(store.dataThroughputTotalMbps, std::vector<double>(2, 0.0));
  ASSERT_EQ(store.dataLatencyJitter.size(), 2u);
  EXPECT_EQ(store.dataLatencyJitter[1].size(), 6u);
  EXPECT_EQ(store.dataBacktobackPassedRxpkt.at(0).size(), 6u);
  // A flow index is twice the pair plus the direction, so pair 1 reversed is 2 * 1 + 1 = 3.
  EXPECT_NE(At(store.dataExpect_bb, 0, 3), nullptr);  // pair 1's reverse flow
  EXPECT_EQ(store.FlowCount(model::kThroughput), 6);
  EXPECT_EQ(store.throughputRows.size(), 2u);
  EXPECT_EQ(store.EntryLabelPointers[model::kThroughput].size(), 0u);  // the chart makes its own
  ASSERT_EQ(store.EntryLabelPointers[model::kLatency].size(), 2u);
  EXPECT_STREQ(store.EntryLabelPointers[model::kLatency][1], "64/100.00%");
}

TEST(ResultStore, FreeingClearsBuiltPartsAndKeepsTheChartScale) {
  ResultStore store;
  store.AllocThroughputResults(Range(model::kThroughput, 64, 64, 256), 2);
  store.AllocLatencyResults(Range(model::kLatency, 64, 64, 64, 50, 50, 100), 2);
  store.rateFramesizes.AddTail({50, 64});
  // Makes the shown count differ from the real count of four, so the check below can tell which
  // one the chart scale is taken from.
  store.ShownEntryCount[model::kThroughput] = 1;  // zoomed in
  int chartPair = 3;  // a later pair picked for the charts
  store.FreeAllDataMemSpace(chartPair);
  EXPECT_EQ(chartPair, 0);
  for (int b = 0; b < kBenchmarkCount; ++b) {
    EXPECT_FALSE(store.ResultsAllocated[static_cast<std::size_t>(b)]);
    EXPECT_EQ(store.EntryCount[static_cast<std::size_t>(b)], 0);
    EXPECT_EQ(store.ShownEntryCount[static_cast<std::size_t>(b)], 0);
  }
  // Sizes 64, 128, 192 and 256 give four, and loads 50 and 100 give two. These counts outlive the
  // freed entries, and the zoomed count of 1 does not replace the first.
  EXPECT_EQ(store.ChartScaleCount[model::kThroughput], 4);
  EXPECT_EQ(store.ChartScaleCount[model::kLatency], 2);
  EXPECT_TRUE(store.dataExpect_tt.empty());
  EXPECT_TRUE(store.latencyRows.empty());
  EXPECT_TRUE(store.EntryLabels[model::kThroughput].empty());
  EXPECT_EQ(store.rateFramesizes.Count(), 0);

  // The store can be filled again after freeing, and allocating one benchmark must not bring back
  // another.
  store.AllocPacketLossResults(Range(model::kPacketLoss, 64, 64, 64, 100, 10, 100), 1);
  EXPECT_TRUE(store.ResultsAllocated[model::kPacketLoss]);
  EXPECT_FALSE(store.ResultsAllocated[model::kThroughput]);
  EXPECT_FALSE(store.HasSlot(model::kThroughput, 0));
}

TEST(ResultRows, TextsByColumn) {
  ThroughputResultRow tp;
  tp.trial = 2;
  tp.duration = 60;
  tp.frmsize = 1518;
  // Chosen to round up at two decimals: 99.996 prints as 100.00.
  tp.maxl = 99.996;
  tp.avgl = 72.891;
  tp.acptl = -1;
  // The largest 64-bit unsigned value; passing it through a signed or floating type would change
  // the printed digits.
  tp.txpkt = 18446744073709551615ull;
  // Loss rates print with six decimals, so this small rate still shows as 0.000010 where two
  // decimals would give 0.00.
  tp.flrate = 0.00001;
  LatencyResultRow lt;
  lt.rate = 12.5f;
  lt.jitteravg = 0.5;
  lt.flpkts = 42;
  lt.flrate = 1.0 / 3;
  PacketLossResultRow pl;
  pl.plavg = 3.14159;
  pl.rxpkt = 7;
  BacktobackResultRow bb;
  bb.bbmin = 377;
  bb.flpkts = 9;
  bb.flrate = 100;

  struct Case {
    std::string text, expected;
  };
  // Columns count from 0 and each row type has its own number of them: 13 for throughput, 17 for
  // latency, 9 for packet loss and 11 for back-to-back. The first index past the end gives an
  // empty text, as does 65535, the largest 16-bit column.
  const Case cases[] = {
      {ResultRowText(tp, 0), "2"},
      {ResultRowText(tp, 1), "60"},
      {ResultRowText(tp, 2), "1518"},
      {ResultRowText(tp, 3), "100.00"},
      {ResultRowText(tp, 5), "72.89"},
      {ResultRowText(tp, 8), "-1"},
      {ResultRowText(tp, 9), "18446744073709551615"},
      {ResultRowText(tp, 12), "0.000010"},
      {ResultRowText(tp, 13), ""},
      {ResultRowText(lt, 3), "12.50"},
      {ResultRowText(lt, 12), "0.50"},
      {ResultRowText(lt, 15), "42"},
      {ResultRowText(lt, 16), "0.333333"},
      {ResultRowText(lt, 17), ""},
      {ResultRowText(pl, 6), "3.14"},
      {ResultRowText(pl, 8), "7"},
      {ResultRowText(pl, 9), ""},
      {ResultRowText(bb, 5), "377.00"},
      {ResultRowText(bb, 9), "9"},
      {ResultRowText(bb, 10), "100.000000"},
      {ResultRowText(bb, 11), ""},
      {ResultRowText(bb, 65535), ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].text, cases[i].expected) << "case " << i;
}

TEST(ResultRows, FieldsByName) {
  LatencyResultRow lt;
  // This value is exact in binary, so plain equality holds, and it has more than two decimals, so
  // a number read back from the rounded text would fail.
  lt.ctavg = 9.5625;
  const int column = ResultRowColumnOf(model::kLatency, "ctavg");
  EXPECT_EQ(column, 6);
  EXPECT_EQ(ResultRowNumber(lt, static_cast<std::uint16_t>(column)), 9.5625);
  EXPECT_EQ(ResultRowColumnOf(model::kThroughput, "avgl"), 5);
  EXPECT_EQ(ResultRowColumnOf(model::kBackToBack, "flrate"), 10);
  // Packet loss rows have no such field. A missing or empty name gives -1, which must be checked
  // before the cast to an unsigned column, where it would turn into 65535.
  EXPECT_EQ(ResultRowColumnOf(model::kPacketLoss, "flrate"), -1);
  EXPECT_EQ(ResultRowColumnOf(model::kThroughput, ""), -1);
}

}  // namespace
}  // namespace qo::results
