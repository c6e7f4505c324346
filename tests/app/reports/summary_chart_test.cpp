// Summary chart descriptions from the snapshot's result rows.
#include "reports/summary_chart.h"

#include <gtest/gtest.h>

#include "qo/platform/timing.h"
#include "report_fixture.h"
#include "results/display/result_charts.h"

namespace qo::reports {
namespace {

using testing::MakeSnapshot;

// The cases sit on both sides of each change: 10 entries still label every one, 11 go to every
// third, 21 to every fifth and 41 to every tenth.
TEST(SummaryChartTest, LabelStepFollowsTheEntryCount) {
  const std::pair<int, int> cases[] = {{0, 1},  {10, 1}, {11, 3}, {12, 3}, {20, 3},
                                       {21, 5}, {40, 5}, {41, 10}, {500, 10}};
  for (const auto& [points, step] : cases) EXPECT_EQ(SummaryLabelStep(points), step) << points;
  for (const auto& [points, step] : {std::pair{12, 3}, std::pair{41, 10}}) {
    const ReportSnapshot snapshot = MakeSnapshot(points);
    const shell::ChartDescription chart = DescribeSummaryChart(snapshot, 0, 800, 320);
    // The description keeps a label for each entry and only carries the step; thinning is left to
    // the drawing. With 12 entries there are 12 labels and step 3.
    EXPECT_EQ(chart.xLabels.size(), static_cast<std::size_t>(points));
    EXPECT_EQ(chart.xLabelStep, step);
  }
}

TEST(SummaryChartTest, ChartsEveryBuiltEntryWhateverThePageShows) {
  // The snapshot holds all 40 entries even when the result page is zoomed to 10.
  ReportSnapshot snapshot = MakeSnapshot(40);
  const shell::ChartDescription chart = DescribeSummaryChart(snapshot, 2, 618, 280);
  ASSERT_EQ(chart.bars.size(), 3u);
  for (const auto& set : chart.bars) EXPECT_EQ(set.values.size(), 40u);
  // Packet loss labels join frame size and rate, since a size can be run at several rates;
  // throughput labels show the size alone.
  EXPECT_EQ(chart.xLabels.front(), "64/100.00%");
  // The last of 40 entries has size 64 + 64 * 39 = 2560.
  EXPECT_EQ(chart.xLabels.back(), std::to_string(64 + 64 * 39) + "/100.00%");
  // Only the first entryCount rows count.
  snapshot.benchmarks[2].entryCount = 25;
  // The vector still holds 40 rows; the entry count alone cuts the chart to 25.
  EXPECT_EQ(DescribeSummaryChart(snapshot, 2, 618, 280).bars[0].values.size(), 25u);
}

// The expected tops follow from the third row of the fixture: throughput 1000 * 3 = 3000 and
// latency 20 + 2 = 22. Packet loss and back-to-back have the same maximum in each row, 2.5 and
// 4000. The fixture's jitter of 99 would show up at once if it entered the latency range.
TEST(SummaryChartTest, SeriesAndValueRangeByBenchmark) {
  ReportSnapshot snapshot = MakeSnapshot(3);
  struct Case {
    int benchmark;
    std::string title;
    std::vector<std::string> series;
    double yMax;
  };
  const Case cases[] = {
      {0, "QoApps-2544-Kd Throughput Test", {"Theoretical", "Throughput"}, 3000},
      // The range ends at the largest cut-through maximum; jitter and store-and-forward stay below.
      {1,
       "QoApps-2544-Kd Latency Test",
       {"Cut-Through Max.", "Cut-Through Min.", "Cut-Through Avg.", "Store-Forward Max.", "Store-Forward Min.",
        "Store-Forward Avg."},
       22},
      {2, "QoApps-2544-Kd Packet Loss Test", {"Maximum", "Minimum", "Average"}, 2.5},
      {3, "QoApps-2544-Kd Back-to-back Test", {"Maximum", "Minimum", "Average"}, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.benchmark);
    const shell::ChartDescription chart = DescribeSummaryChart(snapshot, c.benchmark, 800, 320);
    EXPECT_EQ(chart.width, 800);
    EXPECT_EQ(chart.height, 320);
    EXPECT_EQ(chart.title, c.title);
    std::vector<std::string> names;
    for (std::size_t s = 0; s < chart.bars.size(); ++s) {
      names.push_back(chart.bars[s].name);
      // Colours go by position in the series list, so inserting a series shifts the colour of
      // those after it.
      EXPECT_EQ(chart.bars[s].color, shell::ChartSeriesColor(static_cast<int>(s)));
    }
    EXPECT_EQ(names, c.series);
    EXPECT_EQ(chart.yMin, 0);
    EXPECT_EQ(chart.yMax, c.yMax);
    // Only latency carries the high-low layers, one for cut-through and one for store-and-forward.
    EXPECT_EQ(chart.hloc.size(), c.benchmark == 1 ? 2u : 0u);
  }
  const shell::ChartDescription latency = DescribeSummaryChart(snapshot, 1, 800, 320);
  EXPECT_EQ(latency.hloc[0].name, "Cut-Through");
  EXPECT_EQ(latency.hloc[0].high, (std::vector<double>{20, 21, 22}));
  EXPECT_EQ(latency.hloc[1].name, "Store-and-Forward");
  EXPECT_EQ(latency.hloc[1].low, (std::vector<double>{8, 8, 8}));
  // The layers count their colours from 0 again, so the second layer shares its colour with the
  // second bar set.
  EXPECT_EQ(latency.hloc[1].color, shell::ChartSeriesColor(1));
  EXPECT_EQ(DescribeSummaryChart(snapshot, 0, 800, 320).xLabels[1], "128");
}

TEST(SummaryChartTest, NothingAboveZeroGivesTheRangeZeroToOne) {
  ReportSnapshot snapshot = MakeSnapshot(3);
  // With each value at zero the largest is 0 too, and a scale from 0 to 0 would have no height;
  // the top becomes 1 instead.
  for (auto& row : snapshot.packetLossRows) row.plmax = row.plmin = row.plavg = 0;
  shell::ChartDescription chart = DescribeSummaryChart(snapshot, 2, 800, 320);
  EXPECT_EQ(chart.yMin, 0);
  EXPECT_EQ(chart.yMax, 1);
  EXPECT_EQ(chart.bars[0].values.size(), 3u);
  // A benchmark never built: titles and keys, no entries, 0..1.
  snapshot.benchmarks[3].allocated = false;
  // The fixture's back-to-back rows and entry count are still in place; the cleared allocated flag
  // alone keeps them out of the chart.
  chart = DescribeSummaryChart(snapshot, 3, 800, 320);
  EXPECT_TRUE(chart.xLabels.empty());
  ASSERT_EQ(chart.bars.size(), 3u);
  EXPECT_TRUE(chart.bars[0].values.empty());
  EXPECT_EQ(chart.yMax, 1);
}

TEST(SummaryChartTest, PictureGoesToTheReportFolderUnderItsName) {
  platform::SetTimeScale(0.01);
  ReportSnapshot snapshot = MakeSnapshot(3);
  snapshot.reportFolder = "/reports/";
  // Each pair is a benchmark and the forExcel flag, matched by index with the names below: {3,
  // true} gives "bb" and "xls".
  const std::pair<int, bool> cases[] = {{0, false}, {2, false}, {3, true}, {1, true}};
  const char* const names[] = {"sumrpt_tt_pdf.jpg", "sumrpt_pl_pdf.jpg", "sumrpt_bb_xls.jpg", "sumrpt_lt_xls.jpg"};
  for (std::size_t i = 0; i < 4; ++i) {
    std::string path;
    int width = 0;
    // This drawer writes no file; it only notes the path and width it is handed, so the folder
    // /reports/ need not exist.
    CSumrptChart chart(snapshot, [&](const shell::ChartDescription& d, const std::string& p) {
      path = p;
      width = d.width;
      return true;
    });
    EXPECT_TRUE(chart.Draw(static_cast<std::uint16_t>(cases[i].first), 618, 280, cases[i].second));
    EXPECT_EQ(path, std::string("/reports/") + names[i]);
    EXPECT_EQ(chart.PicturePath(), path);
    EXPECT_EQ(width, 618);
    // The program's report folder has no trailing separator.
    snapshot.reportFolder = "/reports";
    CSumrptChart plain(snapshot, [&](const shell::ChartDescription&, const std::string& p) {
      path = p;
      return true;
    });
    EXPECT_TRUE(plain.Draw(static_cast<std::uint16_t>(cases[i].first), 618, 280, cases[i].second));
    // The path must be the same with and without the separator: exactly one slash between folder
    // and name.
    EXPECT_EQ(path, std::string("/reports/") + names[i]);
    // Put back so that the next round again begins with the form that has the separator.
    snapshot.reportFolder = "/reports/";
  }
  // The drawer's false must come through as Draw's own result, or the caller would use a picture
  // that was not made.
  CSumrptChart failing(snapshot, [](const shell::ChartDescription&, const std::string&) { return false; });
  EXPECT_FALSE(failing.Draw(0, 800, 320, false));
}

}  // namespace
}  // namespace qo::reports
