#pragma once
// The benchmark charts of the result pages: one chart description per benchmark, built from
// a copy of the shown window's values (so drawing never holds the result store).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_colors.h"
#include "chart/chart_description.h"

namespace qo::results {

struct ChartPortTriple {
  int chassis = 0;
  int slot = 0;
  int port = 0;
};

// "(c,s,p)->(c,s,p)".
std::string PairText(const ChartPortTriple& from, const ChartPortTriple& to);

// The values of one entry and flow that a chart reads.
struct ChartFlowValues {
  double bar = 0;   // throughput fps, loss rate, passed burst
  double mark = 0;  // expected fps, loss mark, expected burst
  double load = 0;  // throughput: last passed load
  double ctMax = 0, ctMin = 0, ctAvg = 0;
  double sfMax = 0, sfMin = 0, sfAvg = 0;
  bool latencySampled = true;  // false: no latency sample, left out of the chart's range
};

struct ChartRequest {
  int benchmark = 0;
  bool initialChart = false;
  int width = 610;
  int height = 280;
  shell::ChartColor frameColor = 0;
  double viewPortLeft = 0;
  bool bidirectional = false;
  int pairIndex = 0;
  ChartPortTriple source;
  ChartPortTriple destination;
};

// The benchmark's part of the store as the chart needs it.
struct ChartStoreView {
  bool allocated = false;
  int shownEntryCount = 0;
  int chartScaleCount = 0;
  std::vector<std::string> labels;                    // by entry
  std::vector<std::vector<ChartFlowValues>> values;   // [entry][flow]
};

// Index of the first shown entry: scale × left, at most scale − shown, never below 0.
int ChartFirstEntry(int chartScaleCount, int shownEntryCount, double viewPortLeft);

// Latency value range from the smallest store-and-forward and largest cut-through value.
struct ValueRange {
  double low = 0;
  double high = 1;
};
ValueRange LatencyRange(double minimum, double maximum);

// Labels of the shown window: every s-th label, "-" between (s = shown / 10, latency / 20).
std::vector<std::string> WindowLabels(int benchmark, const std::vector<std::string>& labels, int firstEntry,
                                      int shown);

std::string ChartPictureName(int benchmark);

// The chart; benchmark outside 0..3 gives an empty description (width 0).
shell::ChartDescription DescribeResultChart(const ChartRequest& request, const ChartStoreView& store);

}  // namespace qo::results
