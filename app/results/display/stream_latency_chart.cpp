/*
 * Turns one stream's latency samples into a chart description of the seconds in view.
 * CompletedPoints, LivePoints or ZeroPoints builds the labels and two series of equal length, the
 * zoom and scroll functions work out how much of them is visible, and DescribeStreamChart cuts out
 * that window and scales the axis to it. Nothing here keeps state, so the caller holds the scroll
 * position and the visible count between calls.
 */
#include "stream_latency_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "result_charts.h"

namespace qo::results {

StreamPorts StreamDirection(int infoSource, int infoDestination, bool bidirectional, int stream) {
  // In a bidirectional pair the odd streams run backwards: with indexes 4 and 7, stream 3 gets
  // source 7, destination 4 and offset port 4, while stream 2 gets 4, 7 and 7.
  if (bidirectional && stream % 2 == 1) return {infoDestination, infoSource, infoSource, true};
  return {infoSource, infoDestination, infoDestination, false};
}

namespace {

StreamPoints Blank(int duration) {
  // Both ends are included, so a duration of 10 gives 11 points; a negative one still gives the
  // single point 0.
  const int n = std::max(duration, 0) + 1;
  StreamPoints points;
  points.cutThrough.assign(static_cast<std::size_t>(n), 0.0);
  points.storeForward.assign(static_cast<std::size_t>(n), 0.0);
  for (int q = 0; q < n; ++q) points.labels.push_back(std::to_string(q));
  return points;
}

}  // namespace

StreamPoints CompletedPoints(int duration, const std::vector<double>& cutThrough,
                             const std::vector<double>& storeForward) {
  StreamPoints points = Blank(duration);
  // Samples move up one place, so cutThrough[0] lands at second 1. Seconds without a sample stay
  // 0, and samples beyond the duration are dropped.
  for (std::size_t q = 1; q < points.labels.size(); ++q) {
    if (q - 1 < cutThrough.size()) points.cutThrough[q] = cutThrough[q - 1];
    if (q - 1 < storeForward.size()) points.storeForward[q] = storeForward[q - 1];
  }
  return points;
}

StreamPoints LivePoints(int duration, const std::vector<double>& samples, double offset, double frameTime) {
  StreamPoints points = Blank(duration);
  for (std::size_t q = 1; q < points.labels.size() && q - 1 < samples.size(); ++q) {
    // With sample 50, offset 8 and frame time 2, cut-through is 42 and store-and-forward 40.
    points.cutThrough[q] = samples[q - 1] - offset;
    points.storeForward[q] = points.cutThrough[q] - frameTime;
  }
  return points;
}

StreamPoints ZeroPoints(int duration) { return Blank(duration); }

// Integer halving with a floor: 30 gives 15, then 7, then 5, where it stays.
int StreamZoomIn(int visible) { return std::max(visible / 2, kStreamChartMinPoints); }

int StreamZoomOut(int visible, int points) { return std::min(visible * 2, points); }

int StreamWindowStart(int position, int visible, int points) {
  // With 61 points and 10 visible, position 58 is lowered to 51. When more is visible than exists,
  // the start is 0.
  return std::max(0, std::min(position, points - visible));
}

StreamRange StreamValueRange(const std::vector<double>& cutThrough, const std::vector<double>& storeForward) {
  double maximum = 0;
  // A start value above real latencies, so that the first store-and-forward value replaces it.
  double minimum = 99999999999999.0;
  for (double v : cutThrough) maximum = std::max(maximum, v);
  for (double v : storeForward) minimum = std::min(minimum, v);
  StreamRange range;
  const ValueRange base = LatencyRange(minimum, maximum);
  range.lower = std::ceil(base.low);
  range.upper = std::ceil(base.high);
  // Five steps span the range, rounded down: 3 to 20 gives 17 / 5 = 3.4, so 3.
  range.step = std::floor((range.upper - range.lower) / 5);
  return range;
}

// Row 3 with stream 105 gives 6 + 5 = 11 before the wrap.
int StreamColorIndex(int row, int stream) { return (2 * row + stream % 100) % shell::kChartSeriesColorCount; }

std::string StreamCaption(int sc, int ss, int sp, int dc, int ds, int dp, unsigned frameSize, double load) {
  char text[128];
  std::snprintf(text, sizeof text, "(%u, %u, %u)->(%u, %u, %u), %u bytes, %.02lf%%", static_cast<unsigned>(sc),
                static_cast<unsigned>(ss), static_cast<unsigned>(sp), static_cast<unsigned>(dc),
                static_cast<unsigned>(ds), static_cast<unsigned>(dp), frameSize, load);
  return text;
}

shell::ChartDescription DescribeStreamChart(const StreamPoints& points, int start, int visible, int width,
                                            int height, shell::ChartColor frameColor, int row, int stream) {
  shell::ChartDescription chart;
  chart.width = width;
  chart.height = height;
  chart.frameColor = frameColor;
  chart.packLeft = 5;
  chart.packTop = 5;
  chart.packRight = 10;
  chart.packBottom = 10;
  chart.yTitle = "Latency(\xC2\xB5s)";
  chart.xTitle = "Time(s)";
  chart.xMargin = 4;
  chart.xTickOffset = 0;
  chart.xLabelAngle = 0;
  const int total = static_cast<int>(points.labels.size());
  // The start is clamped before the iterators are formed; the three vectors must be equally long,
  // as the labels alone give the total.
  const int first = StreamWindowStart(start, visible, total);
  const int last = std::min(first + visible, total);
  std::vector<double> ct(points.cutThrough.begin() + first, points.cutThrough.begin() + last);
  std::vector<double> sf(points.storeForward.begin() + first, points.storeForward.begin() + last);
  chart.xLabels.assign(points.labels.begin() + first, points.labels.begin() + last);
  // Has to run before ct and sf are moved into the lines below. Only the visible points count, so
  // the axis can change while scrolling.
  const StreamRange range = StreamValueRange(ct, sf);
  chart.yMin = range.lower;
  chart.yMax = range.upper;
  const shell::ChartColor ctColor = shell::ChartSeriesColor(StreamColorIndex(row, stream));
  chart.lines.push_back({"Cut-Through", ctColor, std::move(ct)});
  chart.lines.push_back({"Store-and-Foward", 0xFF8000, std::move(sf)});
  chart.toolTip = "title='{dataSetName}:{value}(\xC2\xB5s)'";
  return chart;
}

}  // namespace qo::results
