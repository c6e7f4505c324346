#include <QImage>
#include <QTemporaryDir>
#include <qcustomplot.h>

#include <gtest/gtest.h>

#include "chart/chart_plot.h"
#include "chart/chart_viewer.h"
#include "results/display/result_charts.h"

namespace qo::results {
namespace {

ChartStoreView Store(int entries, int flows) {
  ChartStoreView store;
  store.allocated = true;
  store.shownEntryCount = entries;
  store.chartScaleCount = entries;
  for (int e = 0; e < entries; ++e) store.labels.push_back(std::to_string(64 * (e + 1)));
  store.values.assign(static_cast<std::size_t>(entries), std::vector<ChartFlowValues>(static_cast<std::size_t>(flows)));
  for (auto& flowValues : store.values) {
    for (auto& v : flowValues) v = {.bar = 500, .mark = 900, .load = 50, .ctMax = 12, .ctMin = 8, .ctAvg = 10,
                                    .sfMax = 11, .sfMin = 7, .sfAvg = 9};
  }
  return store;
}

template <class T>
int CountOf(QCustomPlot& plot) {
  int count = 0;
  for (int i = 0; i < plot.plottableCount(); ++i) count += qobject_cast<T*>(plot.plottable(i)) != nullptr ? 1 : 0;
  return count;
}

TEST(ResultChartPlot, LayersPerBenchmark) {
  const struct {
    int benchmark;
    bool bidirectional;
    int bars, marks, hloc;
  } cases[] = {{0, true, 2, 1, 0}, {0, false, 1, 1, 0}, {2, true, 2, 1, 0},
               {3, false, 1, 1, 0}, {1, false, 0, 0, 2}, {1, true, 0, 0, 4}};
  for (const auto& c : cases) {
    ChartRequest request;
    request.benchmark = c.benchmark;
    request.bidirectional = c.bidirectional;
    QCustomPlot plot;
    shell::BuildChartPlot(plot, DescribeResultChart(request, Store(3, 2)));
    EXPECT_EQ(CountOf<QCPBars>(plot), c.bars) << c.benchmark;
    EXPECT_EQ(CountOf<QCPStatisticalBox>(plot), c.marks) << c.benchmark;
    EXPECT_EQ(CountOf<QCPFinancial>(plot), c.hloc) << c.benchmark;
    // Building again replaces the layers.
    shell::BuildChartPlot(plot, DescribeResultChart(request, Store(3, 2)));
    EXPECT_EQ(plot.plottableCount(), c.bars + c.marks + c.hloc);
  }
}

TEST(ResultChartPlot, WritesJpegsOfTheChartSize) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (int b = 0; b < 4; ++b) {
    ChartRequest request;
    request.benchmark = b;
    request.width = 525;
    request.height = 263;
    const QString path = dir.filePath(QString::fromStdString(ChartPictureName(b)));
    ASSERT_TRUE(shell::WriteChartJpeg(DescribeResultChart(request, Store(4, 1)), path));
    const QImage image(path);
    EXPECT_EQ(image.size(), QSize(525, 263)) << b;
  }
}

TEST(ResultChartPlot, ViewerKeepsItsViewPortAndToolTips) {
  shell::ChartViewer viewer;
  viewer.resize(600, 300);
  int changes = 0;
  QObject::connect(&viewer, &shell::ChartViewer::viewPortChanged, [&changes](bool, bool) { ++changes; });
  viewer.SetViewPortWidth(0.25);
  viewer.SetViewPortLeft(0.9);
  viewer.UpdateViewPort(true, false);
  EXPECT_DOUBLE_EQ(viewer.ViewPortLeft(), 0.75);
  EXPECT_EQ(changes, 1);
  ChartRequest request;
  viewer.SetChart(DescribeResultChart(request, Store(2, 1)));
  viewer.replot();
  const QPointF bar(viewer.xAxis->coordToPixel(0), viewer.yAxis->coordToPixel(250));
  EXPECT_EQ(viewer.ToolTipAt(bar.toPoint()), QStringLiteral("(0,0,0)->(0,0,0) : 500 pkts/sec"));
}

}  // namespace
}  // namespace qo::results
