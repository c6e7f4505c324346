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
  shell::BuildChartPlot(plot, DescribeSummaryChart(MakeSnapshot(3), 1, 800, 320));
  int bars = 0;
  int hloc = 0;
  for (int i = 0; i < plot.plottableCount(); ++i) {
    bars += qobject_cast<QCPBars*>(plot.plottable(i)) != nullptr ? 1 : 0;
    hloc += qobject_cast<QCPFinancial*>(plot.plottable(i)) != nullptr ? 1 : 0;
  }
  EXPECT_EQ(bars, 6);
  EXPECT_EQ(hloc, 2);
  EXPECT_DOUBLE_EQ(plot.yAxis->range().upper, 22);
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
