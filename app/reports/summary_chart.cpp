/*
 * Turns a benchmark's result rows into a chart description and has it drawn to a picture file.
 * PrepareData collects one label per entry and a list of values per series, DescribeSummaryChart
 * adds titles, axis range, layers and bars, and CSumrptChart::Draw passes the result to the
 * injected writer. Entries without samples travel as NaN from PrepareData to the value labels.
 * Nothing here changes the snapshot.
 */
#include "reports/summary_chart.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <thread>

#include "qo/shell/timing.h"
#include "results/display/result_charts.h"

namespace qo::reports {
namespace {

using shell::ChartBarSet;
using shell::ChartDescription;
using shell::ChartHlocLayer;

constexpr int kLatency = 1;
// NaN marks "no value" and stays distinct from a measured 0.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

struct Series {
  const char* name;
  std::vector<double> values;
};

// What PrepareData collects: labels and series of the benchmark's built entries.
struct SummaryData {
  // labels[i] and values[i] of every series belong to the same entry, so each row must add exactly
  // one item to all of them.
  std::vector<std::string> labels;
  std::vector<Series> series;
  double maximum = 0;
};

std::string LoadLabel(int frameSize, double rate) {
  char text[64];
  // The doubled percent sign prints one: frame size 64 at rate 100 gives "64/100.00%".
  std::snprintf(text, sizeof text, "%d/%3.2f%%", frameSize, rate);
  return text;
}

// The bar value label: the value with at most two decimals, trailing zeros dropped; "n/a"
// without a value.
std::string ValueLabel(double value) {
  if (std::isnan(value)) return results::kNoSamplesText;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The zeros are dropped only as far as the decimal point, which goes last: 12.5 is printed as
  // "12.50" and ends as "12.5", while 100 goes from "100.00" over "100." to "100". Zeros before
  // the point are kept.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Stops at the entry count or at the end of the vector, whichever comes first, so a count larger
// than the copied rows does no harm.
template <class Row, class Fill>
void Collect(const std::vector<Row>& rows, int points, Fill fill) {
  for (int i = 0; i < points && static_cast<std::size_t>(i) < rows.size(); ++i) {
    fill(rows[static_cast<std::size_t>(i)]);
  }
}

SummaryData PrepareData(const ReportSnapshot& snapshot, int b) {
  SummaryData data;
  const SnapshotBenchmark& bench = snapshot.benchmarks[static_cast<std::size_t>(b)];
  const int points = bench.allocated ? bench.entryCount : 0;
  // The index is the position in data.series, so the series list must be assigned before Collect
  // runs, and the add calls must follow its order.
  const auto add = [&data](std::size_t s, double value) { data.series[s].values.push_back(value); };
  switch (b) {
    case 0:
      data.series = {{"Theoretical", {}}, {"Throughput", {}}};
      Collect(snapshot.throughputRows, points, [&](const results::ThroughputResultRow& row) {
        // ResultRowText is given a copy, since the row itself is const.
        results::ThroughputResultRow copy = row;
        data.labels.push_back(results::ResultRowText(copy, 2));
        add(0, row.expfps);
        add(1, row.actfps);
      });
      break;
    case 1:
      // This order is relied on twice: the range below uses the first two series, and
      // DescribeSummaryChart picks high, low and average by index.
      data.series = {{"Cut-Through Max.", {}},   {"Cut-Through Min.", {}},   {"Cut-Through Avg.", {}},
                     {"Store-Forward Max.", {}}, {"Store-Forward Min.", {}}, {"Store-Forward Avg.", {}}};
      Collect(snapshot.latencyRows, points, [&](const results::LatencyResultRow& row) {
        data.labels.push_back(LoadLabel(row.frmsize, row.rate));
        // A row without samples has no values: no bars and no marks.
        const auto value = [&row](double v) { return row.noSamples ? kNoValue : v; };
        add(0, value(row.ctmax));
        add(1, value(row.ctmin));
        add(2, value(row.ctavg));
        add(3, value(row.sfmax));
        add(4, value(row.sfmin));
        add(5, value(row.sfavg));
      });
      break;
    case 2:
      data.series = {{"Maximum", {}}, {"Minimum", {}}, {"Average", {}}};
      Collect(snapshot.packetLossRows, points, [&](const results::PacketLossResultRow& row) {
        data.labels.push_back(LoadLabel(row.frmsize, row.rate));
        add(0, row.plmax);
        add(1, row.plmin);
        add(2, row.plavg);
      });
      break;
    default:
      data.series = {{"Maximum", {}}, {"Minimum", {}}, {"Average", {}}};
      Collect(snapshot.backtobackRows, points, [&](const results::BacktobackResultRow& row) {
        data.labels.push_back(LoadLabel(row.frmsize, row.rate));
        add(0, row.bbmax);
        add(1, row.bbmin);
        add(2, row.bbavg);
      });
      break;
  }
  // Latency's range ends at the cut-through values; store-and-forward lies below them.
  const std::size_t ranged = b == kLatency ? 2 : data.series.size();
  for (std::size_t s = 0; s < ranged; ++s) {
    for (double v : data.series[s].values) {
      if (!std::isnan(v)) data.maximum = std::max(data.maximum, v);
    }
  }
  return data;
}

}  // namespace

std::string SummaryChartPictureName(int benchmark, bool forExcel) {
  static const char* const kCodes[] = {"tt", "lt", "pl", "bb"};
  // The mask keeps the index within the four codes; 5, for example, selects the same code as 1.
  return std::string("sumrpt_") + kCodes[benchmark & 3] + (forExcel ? "_xls.jpg" : "_pdf.jpg");
}

int SummaryLabelStep(int points) {
  if (points <= 10) return 1;
  if (points <= 20) return 3;
  if (points <= 40) return 5;
  return 10;
}

ChartDescription DescribeSummaryChart(const ReportSnapshot& snapshot, int benchmark, int width, int height) {
  static const char* const kTitles[] = {"QoApps-2544-Kd Throughput Test", "QoApps-2544-Kd Latency Test",
                                        "QoApps-2544-Kd Packet Loss Test", "QoApps-2544-Kd Back-to-back Test"};
  static const char* const kValueTitles[] = {"Frames per second", "Latency(\xCE\xBCs)", "Packet Loss Rate(%)",
                                             "Pass Frame Count"};
  // Masked in the same way as in SummaryChartPictureName, so that picture and file name agree on
  // the benchmark.
  const int b = benchmark & 3;
  const SummaryData data = PrepareData(snapshot, b);

  ChartDescription chart;
  chart.width = width;
  chart.height = height;
  chart.frameColor = 0xECE9D8;
  chart.shadowOffset = 5;
  chart.shadowBlur = 5;
  chart.clipToPlot = true;
  chart.title = kTitles[b];
  chart.titleFont = {"timesbi.ttf", 18};
  chart.yTitle = kValueTitles[b];
  chart.xTitle = b == 0 ? "Frame Size" : "Frame Size/Load";
  chart.axisFont = {"arial.ttf", 8};
  chart.barLabelFont = {"arial.ttf", 8};
  chart.xTickOffset = b == kLatency ? 0 : 0.5;
  chart.xLabels = data.labels;
  chart.xLabelAngle = 75;
  // Depends on the number of entries: 25 entries give a step of 5.
  chart.xLabelStep = SummaryLabelStep(static_cast<int>(data.labels.size()));
  chart.yMin = 0;
  // With no values, or only zeros, the top is set to 1 so that the axis still has a height.
  chart.yMax = data.maximum > 0 ? data.maximum : 1;
  chart.yTopMargin = 20;
  chart.barGap = 0.2;

  if (b == kLatency) {
    // The three indices select series from PrepareData, and the last argument is a colour number.
    // Open and close both take the average, so the two marks of an entry fall on the same height
    // between its low and its high.
    const auto hloc = [&](const char* name, std::size_t high, std::size_t low, std::size_t avg, int color) {
      ChartHlocLayer layer;
      layer.name = name;
      layer.color = shell::ChartSeriesColor(color);
      layer.high = data.series[high].values;
      layer.low = data.series[low].values;
      layer.open = data.series[avg].values;
      layer.close = data.series[avg].values;
      layer.lineWidth = 2;
      layer.dataGap = 0.5;
      chart.legend.push_back({layer.name, layer.color, 0});
      chart.hloc.push_back(std::move(layer));
    };
    // Maximum, minimum and average of cut-through are series 0, 1 and 2; store-and-forward follows
    // with 3, 4 and 5.
    hloc("Cut-Through", 0, 1, 2, 0);
    hloc("Store-and-Forward", 3, 4, 5, 1);
  }
  // Runs for every benchmark, latency included. The latency legend therefore holds its two layer
  // entries first and then one for each of the six bar sets.
  for (std::size_t s = 0; s < data.series.size(); ++s) {
    ChartBarSet set;
    set.name = data.series[s].name;
    set.color = shell::ChartSeriesColor(static_cast<int>(s));
    set.values = data.series[s].values;
    // Labels are made from the same values as the bars, so a NaN entry gets the no-samples text.
    for (double v : set.values) set.labels.push_back(ValueLabel(v));
    chart.legend.push_back({set.name, set.color, 0});
    chart.bars.push_back(std::move(set));
  }
  return chart;
}

// The snapshot is held by reference and must outlive this object.
CSumrptChart::CSumrptChart(const ReportSnapshot& snapshot, ChartPictureWriter writer)
    : snapshot_(snapshot), writer_(std::move(writer)) {}

bool CSumrptChart::Draw(std::uint16_t benchmark, int width, int height, bool forExcel) {
  // The path is set before the writer runs, so PicturePath names the target file even when Draw
  // returns false.
  picturePath_ = (std::filesystem::path(snapshot_.reportFolder) / SummaryChartPictureName(benchmark, forExcel)).string();
  // Without a writer nothing is drawn and the result is false.
  const bool written = writer_ && writer_(DescribeSummaryChart(snapshot_, benchmark, width, height), picturePath_);
  // The pause blocks the calling thread, after a failed write too.
  std::this_thread::sleep_for(std::chrono::milliseconds(shell::Timing::kSummaryChartPause.Ms()));
  return written;
}

}  // namespace qo::reports
