/*
 * Turns stored benchmark results into a chart description holding titles, labels, series, legend
 * and axis range, without drawing anything. DescribeResultChart is the way in: it works out which
 * window of entries the view port shows, adds the common frame and the x labels, then hands the
 * same window to the latency or the bar builder. Both builders read single results through a
 * bounds-checked lookup and choose the y range from what they read. Labels and series must keep
 * one element per shown entry, or columns and captions drift apart.
 */
#include "result_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "state/view_log.h"

namespace qo::results {
namespace {

using shell::ChartBarSet;
using shell::ChartColor;
using shell::ChartDescription;
using shell::ChartHlocLayer;
using shell::ChartLegendKey;
using shell::ChartMarkLayer;

constexpr int kThroughput = 0;
constexpr int kLatency = 1;
constexpr int kPacketLoss = 2;
constexpr int kBackToBack = 3;


// Missing entries or flows give a shared default value, so the builders need no bounds checks of
// their own. The negative test comes before the cast, which would turn -1 into a huge index. A
// found value is a reference into the store and lasts only as long as the store's vectors stay
// unchanged.
const ChartFlowValues& ValuesAt(const ChartStoreView& store, int entry, int flow) {
  static const ChartFlowValues kNone{};
  if (entry < 0 || static_cast<std::size_t>(entry) >= store.values.size()) return kNone;
  const auto& flows = store.values[static_cast<std::size_t>(entry)];
  if (flow < 0 || static_cast<std::size_t>(flow) >= flows.size()) return kNone;
  return flows[static_cast<std::size_t>(flow)];
}

// 0 .. M + M/10, or 0 .. 1 when nothing is above 0.
void SetUpperRange(ChartDescription& chart, bool initialChart, double maximum) {
  chart.yMin = 0;
  // The initial chart has a fixed scale, whatever the maximum. Otherwise a tenth is added as
  // headroom, so 200 gives 220; the fallback of 1 keeps the axis from having zero height.
  if (initialChart) {
    chart.yMax = 1000;
  } else {
    chart.yMax = maximum > 0 ? maximum + maximum / 10 : 1;
  }
}

// Looks titles up by benchmark without a check; DescribeResultChart has already limited it to 0 to
// 3.
void AddFrame(ChartDescription& chart, const ChartRequest& request) {
  static const char* const kTitles[] = {"QoApps-2544-Kd Throughput Test", "QoApps-2544-Kd Latency Test",
                                        "QoApps-2544-Kd Packet Loss Test", "QoApps-2544-Kd Back-to-back Test"};
  static const char* const kYTitles[] = {"Rate pkts/sec", "Latency(\xC2\xB5s)", "Pack Loss Rate(%)",
                                         "Pass Frame Count"};
  chart.width = request.width;
  chart.height = request.height;
  chart.frameColor = request.frameColor;
  chart.shadowOffset = 5;
  chart.shadowBlur = 5;
  chart.clipToPlot = request.benchmark == kThroughput;
  chart.title = kTitles[request.benchmark];
  chart.yTitle = kYTitles[request.benchmark];
  chart.xTitle = request.benchmark == kThroughput ? "Frame Size" : "Frame Size/Load";
  if (request.benchmark == kLatency) {
    chart.xMargin = 10;
    chart.xTickOffset = 0;
    chart.xLabelAngle = 75;
  }
}

// Builds the bars for one pair, plus a mark per entry that also sets the top of the y axis. It
// serves the three benchmarks other than latency.
void AddBars(ChartDescription& chart, const ChartRequest& request, const ChartStoreView& store, int first, int shown) {
  const int b = request.benchmark;
  const int p = request.pairIndex;
  const auto label = [b](const ChartFlowValues& v) {
    // A negative load is shown as 0.00%, under the rate on the label's second line.
    if (b == kThroughput) return view::FormatText("%.0f\n%.2f%%", v.bar, v.load < 0 ? 0.0 : v.load);
    if (b == kPacketLoss) return view::FormatText("%.2f%%", v.bar);
    return view::FormatText("%.0f", v.bar);
  };
  const auto barSet = [&](int flow, ChartColor color, std::string name) {
    ChartBarSet set;
    set.name = std::move(name);
    set.color = color;
    for (int i = 0; i < shown; ++i) {
      const ChartFlowValues& v = ValuesAt(store, first + i, flow);
      set.values.push_back(v.bar);
      set.labels.push_back(label(v));
    }
    return set;
  };
  const std::string forward = PairText(request.source, request.destination);
  const std::string reverse = PairText(request.destination, request.source);
  // Uses the report's flow numbering: with bidirectional traffic pair 3 owns flows 6 and 7,
  // otherwise just flow 3.
  const int forwardFlow = request.bidirectional ? 2 * p : p;
  if (request.bidirectional) {
    chart.bars.push_back(barSet(forwardFlow, shell::ChartSeriesColor(2 * p), forward));
    chart.bars.push_back(barSet(forwardFlow + 1, shell::ChartSeriesColor(2 * p + 1), reverse));
  } else {
    chart.bars.push_back(barSet(forwardFlow, shell::ChartSeriesColor(p), forward));
  }

  ChartMarkLayer mark;
  mark.lineWidth = b == kThroughput ? 2 : 3;
  mark.toolTip = b == kThroughput ? "title='{med} pkts/sec'" : "title='{med} save frame count'";
  double maximum = 0;
  // One mark covers both directions of an entry. Outside packet loss it is the larger of the two,
  // so it applies to whichever bar did better.
  for (int i = 0; i < shown; ++i) {
    const ChartFlowValues& f = ValuesAt(store, first + i, forwardFlow);
    double value = f.mark;
    if (request.bidirectional) {
      const ChartFlowValues& r = ValuesAt(store, first + i, forwardFlow + 1);
      value = b == kPacketLoss ? r.mark : std::max(f.mark, r.mark);
    }
    mark.values.push_back(value);
    maximum = std::max(maximum, value);
    // A one-way throughput bar may be higher than its mark, so it counts towards the axis too.
    if (b == kThroughput && !request.bidirectional) maximum = std::max(maximum, f.bar);
  }
  chart.mark = std::move(mark);

  for (const ChartBarSet& set : chart.bars) chart.legend.push_back({set.name, set.color, 0});
  chart.legend.push_back({"Maximum Performance Value", 0x00AA00, 2});

  // Loss is a percentage, so its axis is fixed and the maximum found above goes unused.
  if (b == kPacketLoss) {
    chart.yMin = 0;
    chart.yMax = 100;
    chart.toolTip = "title='{dataSetName} : {value} %'";
  } else {
    SetUpperRange(chart, request.initialChart, maximum);
    chart.toolTip = b == kThroughput ? "title='{dataSetName} : {value} pkts/sec'"
                                     : "title='{dataSetName} : {value} save frame count'";
  }
}

void AddLatency(ChartDescription& chart, const ChartRequest& request, const ChartStoreView& store, int first,
                int shown) {
  const int p = request.pairIndex;
  const int forwardFlow = request.bidirectional ? 2 * p : p;
  double maximum = 0;
  // A starting value high enough for a real reading to replace it; it does not reach LatencyRange
  // unless a sample was seen.
  double minimum = 99999999999999.0;
  bool sampled = false;
  // Adds two layers for one flow, cut-through and store-and-forward, and widens the shared range
  // as it goes. Open and close both carry the average.
  const auto layers = [&](int flow, ChartColor ctColor, ChartColor sfColor, const std::string& name) {
    ChartHlocLayer ct{name + "Cut-Through", ctColor, {}, {}, {}, {}, 2, 0.5};
    ChartHlocLayer sf{name + "Store-and-Forward", sfColor, {}, {}, {}, {}, 2, 0.5};
    for (int i = 0; i < shown; ++i) {
      const ChartFlowValues& v = ValuesAt(store, first + i, flow);
      ct.high.push_back(v.ctMax);
      ct.low.push_back(v.ctMin);
      ct.open.push_back(v.ctAvg);
      ct.close.push_back(v.ctAvg);
      sf.high.push_back(v.sfMax);
      sf.low.push_back(v.sfMin);
      sf.open.push_back(v.sfAvg);
      sf.close.push_back(v.sfAvg);
      // Values are pushed before this test so the layers stay aligned with the x labels, but
      // unsampled entries must not affect the range.
      if (!v.latencySampled) continue;
      sampled = true;
      // The top comes from cut-through and the bottom from store-and-forward, which bounds both
      // layers as long as store-and-forward figures are not above the cut-through ones.
      maximum = std::max(maximum, v.ctMax);
      minimum = std::min(minimum, v.sfMin);
    }
    // The legend copies the names first, because the moves below empty the layers.
    chart.legend.push_back({ct.name, ctColor, 0});
    chart.legend.push_back({sf.name, sfColor, 0});
    chart.hloc.push_back(std::move(ct));
    chart.hloc.push_back(std::move(sf));
  };
  layers(forwardFlow, shell::ChartSeriesColor(2 * p), shell::ChartSeriesColor(2 * p + 2), PairText(request.source, request.destination));
  if (request.bidirectional) {
    layers(forwardFlow + 1, shell::ChartSeriesColor(2 * p + 40), shell::ChartSeriesColor(2 * p + 42),
           PairText(request.destination, request.source));
  }
  // The initial chart's fixed scale wins even when samples exist. Without any sample the range is
  // 0 to 1, as there is no minimum or maximum to work from.
  if (request.initialChart) {
    chart.yMin = 0;
    chart.yMax = 1000;
  } else if (shown == 0 || !sampled) {
    chart.yMin = 0;
    chart.yMax = 1;
  } else {
    const ValueRange range = LatencyRange(minimum, maximum);
    chart.yMin = range.low;
    chart.yMax = range.high;
  }
  chart.toolTip = "title='{xLabel}\nMax:{high}\nMin:{low}\nAvg:{open}\n'";
}

}  // namespace


std::string PairText(const ChartPortTriple& from, const ChartPortTriple& to) {
  // Six ints of up to 11 characters, 10 separators and the terminator make 77 bytes, so the text
  // always fits.
  char text[96];
  std::snprintf(text, sizeof text, "(%d,%d,%d)->(%d,%d,%d)", from.chassis, from.slot, from.port, to.chassis, to.slot,
                to.port);
  return text;
}

int ChartFirstEntry(int chartScaleCount, int shownEntryCount, double viewPortLeft) {
  int first = static_cast<int>(chartScaleCount * viewPortLeft);
  // Keeps the window full at the right end: with a scale of 100, 30 shown and left at 0.9, 90
  // becomes 70. If more are shown than the scale holds, the difference is negative and the last
  // step returns 0.
  first = std::min(first, chartScaleCount - shownEntryCount);
  return std::max(first, 0);
}

// Pads each end by a share that shrinks as the value grows, so large latencies with a small spread
// stay readable. Each end picks its own band: 250 gives a low of 247.5 and 1500 a high of 1501.5.
ValueRange LatencyRange(double minimum, double maximum) {
  ValueRange range;
  if (minimum < 10) {
    range.low = 0;
  } else if (minimum < 100) {
    range.low = minimum * 0.9;
  } else if (minimum < 1000) {
    range.low = minimum * 0.99;
  } else if (minimum < 10000) {
    range.low = minimum * 0.999;
  } else if (minimum < 100000) {
    range.low = minimum * 0.9999;
  } else {
    range.low = minimum * 0.99999;
  }
  if (maximum < 10) {
    range.high = maximum + 1;
  } else if (maximum < 100) {
    range.high = maximum * 1.1;
  } else if (maximum < 1000) {
    range.high = maximum * 1.01;
  } else if (maximum < 10000) {
    range.high = maximum * 1.001;
  } else if (maximum < 100000) {
    range.high = maximum * 1.0001;
  } else {
    range.high = maximum * 1.00001;
  }
  return range;
}

std::vector<std::string> WindowLabels(int benchmark, const std::vector<std::string>& labels, int firstEntry,
                                      int shown) {
  // Thins the labels to roughly 20 for latency and 10 for the others. With 45 bars the step is 4,
  // so positions 0, 4, 8 and so on keep their text and the rest get a dash.
  const int step = benchmark == kLatency ? shown / 20 : shown / 10;
  std::vector<std::string> window;
  for (int i = 0; i < shown; ++i) {
    const int entry = firstEntry + i;
    const bool inStore = entry >= 0 && static_cast<std::size_t>(entry) < labels.size();
    // Testing step < 2 first also avoids a modulo by zero when few entries are shown. Counting
    // from the window's start means its first column is always a labelled one.
    if (step < 2 || i % step == 0) {
      window.push_back(inStore ? labels[static_cast<std::size_t>(entry)] : std::string());
    } else {
      window.emplace_back("-");
    }
  }
  return window;
}

std::string ChartPictureName(int benchmark) {
  static const char* const kNames[] = {"throughput_test.jpg", "latency_test.jpg", "packetloss_test.jpg",
                                       "backtoback_test.jpg"};
  // An unknown benchmark gives an empty name.
  return benchmark >= 0 && benchmark < 4 ? kNames[benchmark] : "";
}

ChartDescription DescribeResultChart(const ChartRequest& request, const ChartStoreView& store) {
  ChartDescription chart;
  // An unknown benchmark returns the default description, before any title table is indexed.
  if (request.benchmark < kThroughput || request.benchmark > kBackToBack) return chart;
  AddFrame(chart, request);
  // A store that is not allocated shows no entries, so the result is still a framed and titled
  // chart with empty series.
  const int shown = store.allocated ? std::max(store.shownEntryCount, 0) : 0;
  const int first = ChartFirstEntry(store.chartScaleCount, shown, request.viewPortLeft);
  chart.xLabels = WindowLabels(request.benchmark, store.labels, first, shown);
  if (request.benchmark == kLatency) {
    AddLatency(chart, request, store, first, shown);
  } else {
    AddBars(chart, request, store, first, shown);
  }
  return chart;
}

}  // namespace qo::results
