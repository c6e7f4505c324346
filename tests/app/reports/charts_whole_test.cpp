// Every chart the program draws, at every size it is shown or saved at, keeps what a reader
// needs: three or more numbers on its value scale, all in plain digits with the same decimals;
// every entry label the label step shows, drawn whole inside the chart, the last one included;
// and the bar labels drawn over the marks. Judged from where the kit drew each text.
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/chart_plot.h"
#include "chart/chart_viewer.h"
#include "chart_checks.h"
#include "picture_scan.h"
#include "report_fixture.h"
#include "reports/summary_chart.h"
#include "results/display/result_charts.h"
#include "results/display/stream_latency_chart.h"

namespace qo::reports {
namespace {

struct PictureSize {
  const char* where;
  QSize size;
  bool onScreen;
};

// The result pages' viewers in the window at its smallest and at a large size, and the
// workbook's pictures; the summary pictures of the workbook and the PDF.
const PictureSize kResultSizes[] = {{"screen at 920x700", {648, 332}, true},
                                    {"screen at 1600x1000", {1328, 482}, true},
                                    {"workbook", {525, 263}, false}};
const PictureSize kSummarySizes[] = {{"workbook", {618, 280}, false}, {"PDF", {800, 320}, false}};

const int kEntryCounts[] = {1, 3, 6, 18, 36};
const int kFrameSizes[] = {64, 128, 256, 512, 1024, 1280, 1518};

enum class Samples { kAll, kEveryOther, kNone };

// A benchmark's store with six-digit results under their marks, two flows per entry.
results::ChartStoreView ResultStore(int benchmark, int entries, Samples samples = Samples::kAll) {
  results::ChartStoreView store;
  store.allocated = true;
  store.shownEntryCount = entries;
  store.chartScaleCount = entries;
  for (int e = 0; e < entries; ++e) {
    const std::string size = std::to_string(kFrameSizes[e % 7]);
    store.labels.push_back(benchmark == 0 ? size : size + "/100.00%");
  }
  store.values.assign(static_cast<std::size_t>(entries), std::vector<results::ChartFlowValues>(2));
  for (int e = 0; e < entries; ++e) {
    for (int f = 0; f < 2; ++f) {
      results::ChartFlowValues& v = store.values[static_cast<std::size_t>(e)][static_cast<std::size_t>(f)];
      const double step = e + 0.5 * f;
      switch (benchmark) {
        case 0: v = {.bar = 633445 + 1000 * step, .mark = 844594, .load = 75}; break;
        case 2: v = {.bar = 12.5 + step, .mark = 20}; break;
        case 3: v = {.bar = 133928 + 100 * step, .mark = 148810}; break;
        default: {
          const bool sampled = samples == Samples::kAll || (samples == Samples::kEveryOther && e % 2 == 0);
          if (sampled) {
            v = {.ctMax = 14.2 + step, .ctMin = 10.1, .ctAvg = 12, .sfMax = 13.1 + step, .sfMin = 9, .sfAvg = 11};
          } else {
            v.latencySampled = false;
          }
          break;
        }
      }
    }
  }
  return store;
}

// Draws the chart as the files get it, or in a viewer as the result page shows it; what the
// drawing lost.
std::string DrawAndJudge(const shell::ChartDescription& chart, const PictureSize& size) {
  if (!size.onScreen) {
    QCustomPlot plot;
    shell::DrawChartPicture(plot, chart);
    return testing::LostFrom(plot, chart, QRectF(QPointF(0, 0), QSizeF(size.size)));
  }
  shell::ChartViewer viewer;
  viewer.resize(size.size);
  viewer.show();
  viewer.SetChart(chart);
  QApplication::processEvents();
  viewer.grab();
  return testing::LostFrom(viewer, chart, QRectF(QPointF(0, 0), QSizeF(size.size)));
}

// One benchmark's result charts, each benchmark a case of its own (they run side by side).
class ResultChartsWhole : public ::testing::TestWithParam<int> {};

TEST_P(ResultChartsWhole, AtEverySize) {
  const int benchmark = GetParam();
  const std::vector<Samples> sampling = benchmark == 1
                                            ? std::vector<Samples>{Samples::kAll, Samples::kEveryOther, Samples::kNone}
                                            : std::vector<Samples>{Samples::kAll};
  for (const int entries : kEntryCounts) {
    for (const bool both : {false, true}) {
      for (const Samples samples : sampling) {
        for (const PictureSize& size : kResultSizes) {
          results::ChartRequest request;
          request.benchmark = benchmark;
          request.bidirectional = both;
          request.width = size.size.width();
          request.height = size.size.height();
          const shell::ChartDescription chart =
              results::DescribeResultChart(request, ResultStore(benchmark, entries, samples));
          EXPECT_EQ(DrawAndJudge(chart, size), "")
              << entries << " entries, " << (both ? "both ways" : "one way") << ", samples "
              << static_cast<int>(samples) << ", " << size.where;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Benchmarks, ResultChartsWhole, ::testing::Range(0, 4));

// The summaries of six-digit results (latency also with rows without samples).
ReportSnapshot SummarySnapshot(int entries) {
  ReportSnapshot snapshot = testing::MakeSnapshot(entries);
  for (int i = 0; i < entries; ++i) {
    const auto row = static_cast<std::size_t>(i);
    snapshot.throughputRows[row].expfps = 1488095;
    snapshot.throughputRows[row].actfps = 1190476 - 1000.0 * i;
    results::BacktobackResultRow& burst = snapshot.backtobackRows[row];
    burst.bbmax = 148810 + 100.0 * i;
    burst.bbmin = 133928;
    burst.bbavg = 141369;
    snapshot.packetLossRows[row].plmax = 37.25 + i;
    snapshot.latencyRows[row].noSamples = i % 3 == 1;
  }
  return snapshot;
}

TEST(ChartsWhole, SummaryChartsOfEveryBenchmarkInBothFiles) {
  for (int benchmark = 0; benchmark < 4; ++benchmark) {
    for (const int entries : kEntryCounts) {
      for (const PictureSize& size : kSummarySizes) {
        const shell::ChartDescription chart =
            DescribeSummaryChart(SummarySnapshot(entries), benchmark, size.size.width(), size.size.height());
        EXPECT_EQ(DrawAndJudge(chart, size), "")
            << "benchmark " << benchmark << ", " << entries << " entries, " << size.where;
      }
    }
  }
}

TEST(ChartsWhole, StreamLatencyChart) {
  std::vector<double> cutThrough;
  std::vector<double> storeForward;
  for (int q = 1; q <= 30; ++q) {
    cutThrough.push_back(1234.5 + q);
    storeForward.push_back(1200.25 + q);
  }
  const results::StreamPoints points = results::CompletedPoints(30, cutThrough, storeForward);
  for (const QSize size : {QSize(544, 202), QSize(1000, 600)}) {
    const shell::ChartDescription chart =
        results::DescribeStreamChart(points, 0, 31, size.width(), size.height(), 0xECE9D8, 0, 0);
    EXPECT_EQ(DrawAndJudge(chart, {"stream window", size, true}), "") << size.width();
  }
}

// A mark that passes through a bar's label leaves the label's digits readable: on the mark's
// rows inside the label the text's dark pixels show, and the mark's green shows beside it.
TEST(ChartsWhole, BarLabelsAreDrawnOverTheMarks) {
  results::ChartStoreView store = ResultStore(0, 1);
  store.values[0][0] = {.bar = 1000, .mark = 1060, .load = 100};
  results::ChartRequest request;
  request.width = 648;
  request.height = 332;
  const shell::ChartDescription chart = results::DescribeResultChart(request, store);
  QCustomPlot plot;
  const QImage picture = shell::DrawChartPicture(plot, chart);
  const shell::ChartBarLabel* label = nullptr;
  for (int i = 0; i < plot.itemCount() && label == nullptr; ++i) label = dynamic_cast<shell::ChartBarLabel*>(plot.item(i));
  ASSERT_NE(label, nullptr);
  const QRectF text = label->DrawnRect();
  const int row = static_cast<int>(std::lround(plot.yAxis->coordToPixel(1060)));
  ASSERT_GT(row, text.top() + 2);
  ASSERT_LT(row, text.bottom() - 2);
  const auto dark = [](QRgb p) { return qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110; };
  const auto green = [](QRgb p) { return qGreen(p) - qRed(p) > 60 && qGreen(p) - qBlue(p) > 60; };
  // The mark's rows, read beside the label.
  std::vector<int> markRows;
  for (int y = row - 2; y <= row + 2; ++y) {
    if (green(picture.pixel(static_cast<int>(text.left()) - 6, y))) markRows.push_back(y);
  }
  ASSERT_FALSE(markRows.empty());
  int digits = 0;
  for (const int y : markRows) {
    for (int x = static_cast<int>(text.left()); x <= static_cast<int>(text.right()); ++x) {
      digits += dark(picture.pixel(x, y)) ? 1 : 0;
    }
  }
  EXPECT_GT(digits, 0) << "the mark hides the label's text";
}

// The value scale's step: three to five numbers two lines apart where the scale has the room,
// else one line apart, else as many as stand a line apart; the step's decimals for all.
TEST(ChartsWhole, ValueScaleStep) {
  const struct {
    double lower, top, pixels;
    double step;
    int decimals, count;
  } cases[] = {
      {0, 1100, 200, 250, 0, 5},            // five, two lines apart
      {0, 1.65e6, 150, 500000, 0, 4},       // large values in plain digits
      {247.5, 1235.234, 150, 200, 0, 5},    // a scale that does not start at 0
      {0, 5.5, 45, 2.5, 1, 3},              // only one line apart: as few as fit
      {0, 0.5, 100, 0.2, 1, 3},             // fractions
      {0, 1100, 100, 500, 0, 3},            // fewer where five would not stand two lines apart
      {0, 1, 20, 1, 0, 2},                  // too short for three: as many as fit
  };
  for (const auto& c : cases) {
    const shell::ValueStep step = shell::ChooseValueStep(c.lower, c.top, c.pixels, 13);
    EXPECT_DOUBLE_EQ(step.size, c.step) << c.top << " over " << c.pixels;
    EXPECT_EQ(step.decimals, c.decimals) << c.top;
    EXPECT_EQ(step.count, c.count) << c.top;
  }
  EXPECT_EQ(shell::ValueText(1500000, 0), "1500000");
  EXPECT_EQ(shell::ValueText(2.5, 2), "2.50");
  EXPECT_EQ(shell::ValueText(-0.001, 1), "0.0");
}

// The count of value-scale numbers read off a saved picture (as the workbook test reads its
// pictures) is the count the kit drew.
TEST(ChartsWhole, ValueScaleNumbersReadOffASavedPicture) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("chart.jpg"));
  for (int benchmark = 0; benchmark < 4; ++benchmark) {
    for (const QSize size : {QSize(525, 263), QSize(1328, 482)}) {
      results::ChartRequest request;
      request.benchmark = benchmark;
      request.width = size.width();
      request.height = size.height();
      const shell::ChartDescription chart = results::DescribeResultChart(request, ResultStore(benchmark, 6));
      QCustomPlot plot;
      ASSERT_TRUE(shell::DrawChartPicture(plot, chart).save(path, "JPG", 90));
      const std::vector<shell::ChartTickLabel> numbers = shell::DrawnTickLabels(plot.yAxis);
      EXPECT_EQ(testing::ValueAxisNumbers(QImage(path)), static_cast<int>(numbers.size()))
          << benchmark << " " << size.width();
    }
  }
}

}  // namespace
}  // namespace qo::reports
