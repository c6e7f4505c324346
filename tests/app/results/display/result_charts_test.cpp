/*
 * Checks how a ChartStoreView and a ChartRequest become a ChartDescription, with no widget and no
 * drawing. Store and Request build the two inputs; a test overwrites the few values it is about
 * and reads back the range, labels, colours or texts. The range, window and label rules are also
 * called directly, which tells a broken rule from a broken use of it. Values are reached as
 * values[entry][flow]. With both directions on, pair p owns flows 2p and 2p + 1; otherwise it owns
 * flow p.
 */
#include "results/display/result_charts.h"

#include <gtest/gtest.h>

namespace qo::results {
namespace {

// These numbers go straight into ChartRequest::benchmark, so they must follow the numbering
// DescribeResultChart uses. The tests treat 4 and -1 as lying outside it.
constexpr int kThroughput = 0;
constexpr int kLatency = 1;
constexpr int kPacketLoss = 2;
constexpr int kBackToBack = 3;

// The labels count up from 64 by one, so a label names its entry: "94" is entry 30. The shown
// count equals the scale count, which means the whole scale is visible until a test lowers
// shownEntryCount.
ChartStoreView Store(int entries, int flows) {
  ChartStoreView store;
  store.allocated = true;
  store.shownEntryCount = entries;
  store.chartScaleCount = entries;
  for (int e = 0; e < entries; ++e) store.labels.push_back(std::to_string(64 + e));
  store.values.assign(static_cast<std::size_t>(entries), std::vector<ChartFlowValues>(static_cast<std::size_t>(flows)));
  return store;
}

// Source and destination differ in the last number alone, enough to tell the two directions apart
// in the series names.
ChartRequest Request(int benchmark) {
  ChartRequest request;
  request.benchmark = benchmark;
  request.source = {1, 2, 3};
  request.destination = {1, 2, 4};
  return request;
}

// The top of the range lies a tenth above the largest value that counts, and which values count
// depends on the benchmark and on the directions.
TEST(ResultChartRange, FollowsTheDataUnlessInitial) {
  ChartStoreView store = Store(2, 1);
  store.values[0][0].mark = 800;
  store.values[1][0].bar = 1000;  // not bidirectional: bars count too
  ChartRequest request = Request(kThroughput);
  shell::ChartDescription chart = DescribeResultChart(request, store);
  EXPECT_DOUBLE_EQ(chart.yMin, 0);
  // The bar of 1000 beats the mark of 800: 1000 + 100. Had the bar been left out, the result would
  // be 880.
  EXPECT_DOUBLE_EQ(chart.yMax, 1100);

  request.benchmark = kBackToBack;  // only marks count
  chart = DescribeResultChart(request, store);
  // The bar of 1000 is still in the store but no longer counts, so the top is 800 + 80.
  EXPECT_DOUBLE_EQ(chart.yMax, 880);

  // An initial chart ignores the data and takes a fixed top: 1000 here, 100 for packet loss, whose
  // values are percentages.
  request.initialChart = true;
  EXPECT_DOUBLE_EQ(DescribeResultChart(request, store).yMax, 1000);
  request.benchmark = kPacketLoss;
  EXPECT_DOUBLE_EQ(DescribeResultChart(request, store).yMax, 100);
}

// With no values to measure, the range must still have a width, because an axis from 0 to 0 could
// not place anything. The initial chart keeps its fixed 1000; the plain one falls back to 0 to 1.
TEST(ResultChartRange, EmptyStoreGivesAUsableRange) {
  const ChartStoreView empty;
  for (int b : {kThroughput, kLatency, kBackToBack}) {
    ChartRequest request = Request(b);
    request.initialChart = true;
    const shell::ChartDescription initial = DescribeResultChart(request, empty);
    EXPECT_DOUBLE_EQ(initial.yMax, 1000) << b;
    EXPECT_TRUE(initial.xLabels.empty());
    request.initialChart = false;
    const shell::ChartDescription plain = DescribeResultChart(request, empty);
    EXPECT_DOUBLE_EQ(plain.yMin, 0) << b;
    EXPECT_DOUBLE_EQ(plain.yMax, 1) << b;
  }
  // Packet loss ends at 100 even without initialChart, which is why it is left out of the loop
  // above.
  EXPECT_DOUBLE_EQ(DescribeResultChart(Request(kPacketLoss), empty).yMax, 100);
  // A benchmark number outside 0 to 3 yields a description of width 0 instead of an error.
  EXPECT_EQ(DescribeResultChart(Request(4), empty).width, 0);
  EXPECT_EQ(DescribeResultChart(Request(-1), empty).width, 0);
}

TEST(ResultChartRange, LatencyTable) {
  // The margin is a share of the value that shrinks as the value grows: 10 % at 50, 1 % at 250,
  // 0.1 % at 1234 and 5000, 0.01 % at 20000 and 0.001 % at 200000. Each end uses its own size, so
  // 250 to 1234 gets 2.5 below and 1.234 above. The smallest row goes down to 0 and up by 1.
  const struct {
    double minimum, maximum, low, high;
  } cases[] = {
      {5, 5, 0, 6},        {250, 1234, 247.5, 1235.234}, {50, 50, 45, 55},
      {5000, 20000, 4995, 20002}, {200000, 200000, 199998, 200002},
  };
  for (const auto& c : cases) {
    const ValueRange range = LatencyRange(c.minimum, c.maximum);
    EXPECT_NEAR(range.low, c.low, 1e-9) << c.minimum;
    EXPECT_NEAR(range.high, c.high, 1e-9) << c.maximum;
  }
  // The low end comes from sfMin and the high end from ctMax, so these two fields are enough to
  // repeat the second row of the table through the store.
  ChartStoreView store = Store(1, 1);
  store.values[0][0].sfMin = 250;
  store.values[0][0].ctMax = 1234;
  const shell::ChartDescription chart = DescribeResultChart(Request(kLatency), store);
  EXPECT_NEAR(chart.yMin, 247.5, 1e-9);
  EXPECT_NEAR(chart.yMax, 1235.234, 1e-9);
}

// An entry without latency samples reads 0/0/0 in the store; it stays out of the range.
TEST(ResultChartRange, LatencyLeavesOutEntriesWithoutSamples) {
  ChartStoreView store = Store(2, 1);
  store.values[0][0].sfMin = 250;
  store.values[0][0].ctMax = 1234;
  store.values[1][0].latencySampled = false;
  shell::ChartDescription chart = DescribeResultChart(Request(kLatency), store);
  EXPECT_NEAR(chart.yMin, 247.5, 1e-9);
  EXPECT_NEAR(chart.yMax, 1235.234, 1e-9);
  // The entry still holds 250 and 1234; the flag alone takes it out, and the range falls back to 0
  // to 1.
  store.values[0][0].latencySampled = false;  // nothing sampled at all
  chart = DescribeResultChart(Request(kLatency), store);
  EXPECT_DOUBLE_EQ(chart.yMin, 0);
  EXPECT_DOUBLE_EQ(chart.yMax, 1);
}

// The left edge times the scale count gives the first entry, held back so that the window stays
// full. 0.9 x 40 is 36, but ten entries must fit, so it becomes 40 - 10 = 30; 0.5 x 40 = 20 fits
// as it is. A window as wide as the scale can start at 0 alone.
TEST(ResultChartWindow, FirstEntryFollowsTheViewPortAndIsClamped) {
  EXPECT_EQ(ChartFirstEntry(40, 10, 0.9), 30);
  EXPECT_EQ(ChartFirstEntry(40, 10, 0.5), 20);
  EXPECT_EQ(ChartFirstEntry(40, 40, 0.3), 0);
  ChartStoreView store = Store(40, 1);
  store.shownEntryCount = 10;
  ChartRequest request = Request(kThroughput);
  request.viewPortLeft = 0.9;
  // The same clamp through the whole path: entry 30 carries the label 64 + 30.
  EXPECT_EQ(DescribeResultChart(request, store).xLabels.front(), "94");
}

// A skipped label becomes "-" and is not removed, so the result keeps one element per entry and
// the positions still match the bars. Latency charts skip none.
TEST(ResultChartWindow, LabelSteps) {
  std::vector<std::string> labels;
  for (int i = 0; i < 25; ++i) labels.push_back("e" + std::to_string(i));
  const std::vector<std::string> throughput = WindowLabels(kThroughput, labels, 0, 25);
  ASSERT_EQ(throughput.size(), 25u);
  EXPECT_EQ(throughput[0], "e0");
  EXPECT_EQ(throughput[1], "-");
  EXPECT_EQ(throughput[24], "e24");
  const std::vector<std::string> latency = WindowLabels(kLatency, labels, 0, 25);
  EXPECT_EQ(latency, labels);
  const std::vector<std::string> wide = WindowLabels(kThroughput, labels, 0, 9);
  EXPECT_EQ(wide[1], "e1");  // step 0: every label
}

// Pair 1 reads flows 2 and 3, which is why the store needs four flows although one pair is drawn.
TEST(ResultChartSeries, BidirectionalThroughputPairOne) {
  ChartStoreView store = Store(1, 4);
  store.values[0][2] = {.bar = 14880.952, .mark = 100, .load = 100};
  store.values[0][3] = {.bar = 10, .mark = 300, .load = -1};
  ChartRequest request = Request(kThroughput);
  request.bidirectional = true;
  request.pairIndex = 1;
  const shell::ChartDescription chart = DescribeResultChart(request, store);
  ASSERT_EQ(chart.bars.size(), 2u);
  EXPECT_EQ(chart.bars[0].name, "(1,2,3)->(1,2,4)");
  EXPECT_EQ(chart.bars[1].name, "(1,2,4)->(1,2,3)");
  EXPECT_EQ(chart.bars[0].color, 0x20B32844u);
  EXPECT_EQ(chart.bars[1].color, 0x20FFFFCCu);
  EXPECT_EQ(chart.bars[0].labels[0], "14881\n100.00%");
  EXPECT_EQ(chart.bars[1].labels[0], "10\n0.00%");  // a negative load shows 0
  ASSERT_TRUE(chart.mark.has_value());
  EXPECT_DOUBLE_EQ(chart.mark->values[0], 300);  // the larger of both directions
  // 300 + 30: with both directions on, the range follows the marks, and the bar of 14880.952 does
  // not raise it.
  EXPECT_DOUBLE_EQ(chart.yMax, 330);
  EXPECT_EQ(chart.legend.back().text, "Maximum Performance Value");
  // The top byte of a colour is its transparency, so 0x20 turns into an alpha of 255 - 32 = 223.
  EXPECT_EQ(shell::ChartAlpha(chart.bars[0].color), 223);
}

// Unlike throughput, which takes the larger mark of both directions, this chart takes the mark of
// flow 1: 0, although flow 0 has 7. Its bar labels are the loss with two decimals and no load
// line.
TEST(ResultChartSeries, PacketLossMarkIsTheReverseFlows) {
  ChartStoreView store = Store(1, 2);
  store.values[0][0] = {.bar = 1.5, .mark = 7};
  store.values[0][1] = {.bar = 2, .mark = 0};
  ChartRequest request = Request(kPacketLoss);
  request.bidirectional = true;
  const shell::ChartDescription chart = DescribeResultChart(request, store);
  EXPECT_DOUBLE_EQ(chart.mark->values[0], 0);
  EXPECT_EQ(chart.bars[0].labels[0], "1.50%");
  EXPECT_EQ(chart.mark->lineWidth, 3);
}

// Pair 30 reads flows 60 and 61, hence 62 flows in the store. Each direction gives two series;
// forward Cut-Through comes first and reverse Store-and-Forward last. The forward colours are 2p
// and 2p + 2, here 60 and 62, while the reverse ones start again at 0 and 2.
TEST(ResultChartSeries, LatencyPairThirtyColours) {
  ChartRequest request = Request(kLatency);
  request.bidirectional = true;
  request.pairIndex = 30;
  const shell::ChartDescription chart = DescribeResultChart(request, Store(2, 62));
  ASSERT_EQ(chart.hloc.size(), 4u);
  EXPECT_EQ(chart.hloc[0].color, shell::ChartSeriesColor(60));
  EXPECT_EQ(chart.hloc[1].color, shell::ChartSeriesColor(62));
  EXPECT_EQ(chart.hloc[2].color, shell::ChartSeriesColor(0));
  EXPECT_EQ(chart.hloc[3].color, shell::ChartSeriesColor(2));
  EXPECT_EQ(chart.hloc[0].name, "(1,2,3)->(1,2,4)Cut-Through");
  EXPECT_EQ(chart.hloc[3].name, "(1,2,4)->(1,2,3)Store-and-Forward");
  EXPECT_TRUE(chart.bars.empty());
  EXPECT_EQ(chart.xLabelAngle, 75);

  request.bidirectional = false;
  request.pairIndex = 1;  // one flow, colours still from 2p and 2p + 2
  // Without the reverse direction, pair 1 is flow 1, so two flows suffice.
  const shell::ChartDescription single = DescribeResultChart(request, Store(1, 2));
  ASSERT_EQ(single.hloc.size(), 2u);
  EXPECT_EQ(single.hloc[0].color, shell::ChartSeriesColor(2));
  EXPECT_EQ(single.hloc[1].color, shell::ChartSeriesColor(4));
}

// Indices from 26 on repeat every 16 colours: 42 is 26 + 16, and 99 leads to 26 + 73 % 16 = 35. At
// 100 the index starts again from 0.
TEST(ResultChartSeries, ColourTableRepeatsFromTwentySix) {
  EXPECT_EQ(shell::ChartSeriesColor(42), shell::ChartSeriesColor(26));
  EXPECT_EQ(shell::ChartSeriesColor(99), shell::ChartSeriesColor(26 + (99 - 26) % 16));
  EXPECT_EQ(shell::ChartSeriesColor(100), shell::ChartSeriesColor(0));
  EXPECT_EQ(shell::ChartSeriesColor(9), 0x20C26100u);
}

}  // namespace
}  // namespace qo::results
