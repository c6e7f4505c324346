/*
 * Checks the arithmetic behind the stream latency chart: point rows for a duration, zoom and
 * window bounds, port direction, value range, colours and caption. The last test puts the pieces
 * together in DescribeStreamChart.
 */
#include "results/display/stream_latency_chart.h"

#include <gtest/gtest.h>

#include "results/display/result_charts.h"

namespace qo::results {
namespace {

TEST(StreamChart, PointsAndZoomBounds) {
  // Second 0 counts as a point, so 30 seconds give 31 points. The zoom limit is exclusive: 30
  // points equal it and do not pass it.
  EXPECT_EQ(ZeroPoints(30).labels.size(), 31u);
  EXPECT_GT(static_cast<int>(ZeroPoints(30).labels.size()), kStreamChartZoomAbove);
  EXPECT_EQ(static_cast<int>(ZeroPoints(29).labels.size()), kStreamChartZoomAbove);
  // Six steps are more than either way needs, which shows that the count stops at 5 and at the
  // total.
  int visible = 31;
  for (int i = 0; i < 6; ++i) visible = StreamZoomIn(visible);
  EXPECT_EQ(visible, 5);
  for (int i = 0; i < 6; ++i) visible = StreamZoomOut(visible, 31);
  EXPECT_EQ(visible, 31);
  // 28 + 5 would run past the end, so the start moves back to 31 - 5 = 26.
  EXPECT_EQ(StreamWindowStart(28, 5, 31), 26);
  EXPECT_EQ(StreamWindowStart(3, 31, 31), 0);
}

TEST(StreamChart, OddBidirectionalStreamRunsBackwards) {
  const StreamPorts odd = StreamDirection(4, 7, true, 3);
  EXPECT_EQ(odd.source, 7);
  EXPECT_EQ(odd.destination, 4);
  EXPECT_EQ(odd.offsetPort, 4);  // the source port's offset
  EXPECT_TRUE(odd.reverse);
  const StreamPorts even = StreamDirection(4, 7, true, 2);
  EXPECT_EQ(even.source, 4);
  EXPECT_EQ(even.offsetPort, 7);
  EXPECT_FALSE(StreamDirection(4, 7, false, 3).reverse);
}

TEST(StreamChart, LiveAndCompletedPoints) {
  // Point 0 has no sample and sample i lands on point i + 1. The offset comes off both rows and
  // the last argument off store-and-forward too: 12 - 0.5 - 0.672. Second 3 has no sample yet and
  // stays 0.
  const StreamPoints live = LivePoints(3, {10.5, 12}, 0.5, 0.672);
  EXPECT_DOUBLE_EQ(live.cutThrough[1], 10);
  EXPECT_DOUBLE_EQ(live.storeForward[2], 11.5 - 0.672);
  EXPECT_DOUBLE_EQ(live.cutThrough[3], 0);
  const StreamPoints done = CompletedPoints(2, {5, 6}, {4, 5});
  EXPECT_DOUBLE_EQ(done.cutThrough[0], 0);
  EXPECT_DOUBLE_EQ(done.storeForward[2], 5);
  EXPECT_EQ(done.labels[2], "2");
}

TEST(StreamChart, RangeRoundsUpAndZeroRowsGiveZeroToOne) {
  const StreamRange zero = StreamValueRange({0, 0}, {0, 0});
  EXPECT_DOUBLE_EQ(zero.lower, 0);
  EXPECT_DOUBLE_EQ(zero.upper, 1);
  // Zeros do not count towards the low end. 250 and 1234 widen to 247.5 and 1235.234, and both
  // ends round up. The step matches a fifth of 988, which is 197.6, without its fraction.
  const StreamRange some = StreamValueRange({0, 1234}, {250, 300});
  EXPECT_DOUBLE_EQ(some.lower, 248);
  EXPECT_DOUBLE_EQ(some.upper, 1236);
  EXPECT_DOUBLE_EQ(some.step, 197);
}

TEST(StreamChart, ColourWrapsAndCaption) {
  // The index is twice the first argument plus the second, starting again at 100.
  EXPECT_EQ(StreamColorIndex(49, 3), 1);  // 98 + 3 = 101 wraps
  EXPECT_EQ(StreamColorIndex(1, 1), 3);
  EXPECT_EQ(StreamCaption(1, 2, 3, 1, 2, 4, 64, 12.5), "(1, 2, 3)->(1, 2, 4), 64 bytes, 12.50%");
  // 40 seconds give 41 points; the requested start of 100 falls back to 41 - 10 = 31, which is the
  // first label.
  const shell::ChartDescription chart = DescribeStreamChart(ZeroPoints(40), 100, 10, 520, 200, 0, 1, 1);
  ASSERT_EQ(chart.lines.size(), 2u);
  EXPECT_EQ(chart.lines[0].color, shell::ChartSeriesColor(3));
  EXPECT_EQ(chart.lines[1].name, "Store-and-Foward");
  EXPECT_EQ(chart.xLabels.front(), "31");
  EXPECT_EQ(chart.xLabels.size(), 10u);
}

}  // namespace
}  // namespace qo::results
