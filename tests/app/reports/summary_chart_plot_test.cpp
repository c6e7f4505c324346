// Summary charts drawn: the label step reaches the axis, latency's layers, the JPEG's size.
#include <QImage>
#include <QTemporaryDir>
#include <qcustomplot.h>

#include <gtest/gtest.h>

#include "chart/chart_plot.h"
#include "qo/platform/timing.h"
#include "report_fixture.h"
#include "reports/qt/chart_pictures.h"
#include "reports/summary_chart.h"

namespace qo::reports {
namespace {

using testing::MakeSnapshot;

TEST(SummaryChartPlotTest, AxisLabelsEveryStepEntries) {
  const struct {
    int points;
    QStringList labels;
  } cases[] = {{12, {"64", "256", "448", "640"}}, {41, {"64", "704", "1344", "1984", "2624"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    QCustomPlot plot;
    shell::BuildChartPlot(plot, DescribeSummaryChart(MakeSnapshot(c.points), 0, 800, 320));
    auto ticker = plot.xAxis->ticker().dynamicCast<QCPAxisTickerText>();
    ASSERT_TRUE(ticker);
    EXPECT_EQ(QStringList(ticker->ticks().values()), c.labels);
  }
}

TEST(SummaryChartPlotTest, LatencyHasSixBarSetsAndTwoMarkLayers) {
  QCustomPlot plot;
  plot.setViewport(QRect(0, 0, 800, 320));
  shell::BuildChartPlot(plot, DescribeSummaryChart(MakeSnapshot(3), 1, 800, 320));
  plot.replot();
  int bars = 0;
  int hloc = 0;
  for (int i = 0; i < plot.plottableCount(); ++i) {
    bars += qobject_cast<QCPBars*>(plot.plottable(i)) != nullptr ? 1 : 0;
    hloc += qobject_cast<QCPFinancial*>(plot.plottable(i)) != nullptr ? 1 : 0;
  }
  EXPECT_EQ(bars, 6);
  EXPECT_EQ(hloc, 2);
  // The scale ends at the largest cut-through value, 20 pixels under the plot area's top.
  EXPECT_NEAR(plot.yAxis->coordToPixel(22) - plot.yAxis->coordToPixel(plot.yAxis->range().upper), 20, 0.01);
  EXPECT_LE(plot.yAxis->tickVector().last(), 22);
}

// Eight legend keys in a chart narrower than one row of them: the legend wraps under the plot
// area and every key's text is drawn whole.
TEST(SummaryChartPlotTest, LatencyLegendWrapsAndKeepsEveryKeyWhole) {
  for (const QSize size : {QSize(618, 280), QSize(800, 320)}) {
    SCOPED_TRACE(size.width());
    const shell::ChartDescription chart = DescribeSummaryChart(MakeSnapshot(3), 1, size.width(), size.height());
    ASSERT_EQ(chart.legend.size(), 8u);
    QCustomPlot plot;
    plot.resize(size);
    plot.setViewport(QRect(QPoint(0, 0), size));
    shell::BuildChartPlot(plot, chart);
    plot.replot();
    const QRect whole(QPoint(0, 0), size);
    const QRect legend = plot.legend->outerRect();
    EXPECT_TRUE(whole.contains(legend));
    EXPECT_FALSE(legend.intersects(plot.axisRect()->outerRect()));
    EXPECT_GE(plot.legend->rowCount(), 2);
    QStringList texts;
    for (int i = 0; i < plot.legend->itemCount(); ++i) {  // the last row may have empty cells
      auto* key = dynamic_cast<shell::ChartLegendItem*>(plot.legend->item(i));
      if (key == nullptr) continue;
      texts << key->Text();
      const QRect text = key->TextRect();
      EXPECT_TRUE(plot.legend->rect().contains(text)) << key->Text().toStdString();
      EXPECT_GE(text.width(), QFontMetrics(key->font()).horizontalAdvance(key->Text())) << key->Text().toStdString();
    }
    EXPECT_EQ(texts, (QStringList{"Cut-Through", "Store-and-Forward", "Cut-Through Max.", "Cut-Through Min.",
                                  "Cut-Through Avg.", "Store-Forward Max.", "Store-Forward Min.", "Store-Forward Avg."}));
  }
}

TEST(SummaryChartPlotTest, PictureHasTheAskedSize) {
  platform::SetTimeScale(0.01);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ReportSnapshot snapshot = MakeSnapshot(3);
  snapshot.reportFolder = dir.path().toStdString() + "/";
  const std::string path = DrawSummaryChartPicture(snapshot, 2, 618, 280, true);
  EXPECT_EQ(path, snapshot.reportFolder + "sumrpt_pl_xls.jpg");
  const QImage image(QString::fromStdString(path));
  EXPECT_EQ(image.size(), QSize(618, 280));
}

}  // namespace
}  // namespace qo::reports
