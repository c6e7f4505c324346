#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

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
    int marks = 0;
    for (int i = 0; i < plot.plottableCount(); ++i) marks += shell::IsChartMark(plot.plottable(i)) ? 1 : 0;
    EXPECT_EQ(marks, c.marks) << c.benchmark;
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

// The ground under a result chart: frame colour past the rounded corners, the edge line, the
// gradient box and its blurred shadow on the right and bottom; the stream chart has no shadow.
TEST(ResultChartPlot, RoundedFrameAndDropShadow) {
  ChartRequest request;
  request.width = 525;
  request.height = 263;
  request.frameColor = 0x102030;
  const shell::ChartDescription chart = DescribeResultChart(request, Store(2, 1));
  const QImage ground = shell::ChartFrameImage(chart);
  ASSERT_EQ(ground.size(), QSize(525, 263));
  const auto near = [](QRgb pixel, QRgb expected) {
    return std::abs(qRed(pixel) - qRed(expected)) <= 6 && std::abs(qGreen(pixel) - qGreen(expected)) <= 6 &&
           std::abs(qBlue(pixel) - qBlue(expected)) <= 6;
  };
  const QRgb frame = 0xFF102030;
  EXPECT_EQ(ground.pixel(0, 0), frame);  // outside the top left corner
  EXPECT_EQ(ground.pixel(524, 0), frame);
  EXPECT_TRUE(near(ground.pixel(262, 0), 0xAEBFD7));  // the edge
  EXPECT_TRUE(near(ground.pixel(262, 3), 0xE8F0F8));  // the gradient's top
  const QRgb shadow = ground.pixel(522, 131);  // right of the box, over the shadow
  EXPECT_GT(qRed(shadow), qRed(frame) + 40);
  EXPECT_LT(qRed(shadow), 0xAA);
  EXPECT_GT(qRed(ground.pixel(262, 261)), qRed(frame) + 40);  // under the box

  shell::ChartDescription flat = chart;
  flat.shadowOffset = 0;
  EXPECT_TRUE(near(shell::ChartFrameImage(flat).pixel(522, 131), 0xD2D6DF));  // the box reaches the side

  QCustomPlot plot;
  plot.resize(525, 263);
  shell::BuildChartPlot(plot, chart);
  EXPECT_FALSE(plot.background().isNull());
  // The plot packed in from the sides and above the legend; the legend 15 pixels over the bottom.
  EXPECT_EQ(plot.plotLayout()->margins(), QMargins(10, 0, 15, 15));
}

// A chart with rising bars and marks of their own heights, entries of one flow.
ChartStoreView RisingStore(int benchmark) {
  ChartStoreView store = Store(4, 1);
  const double scale = benchmark == 2 ? 0.1 : 10;  // loss rates stay under 100 %
  for (int e = 0; e < 4; ++e) {
    ChartFlowValues& v = store.values[static_cast<std::size_t>(e)][0];
    v.bar = (300 + 200 * e) * scale;  // the last bar is the tallest
    v.mark = (400 + 150 * e) * scale;
    v.load = 100;
  }
  return store;
}

// On screen the mark colour itself; in a JPEG picture, whose colours are compressed, a pixel
// far greener than its red and blue (nothing else of the chart is).
bool MarkColour(QRgb pixel, bool compressed) {
  if (!compressed) return (pixel & 0xFFFFFF) == 0x00AA00;
  return qGreen(pixel) - qRed(pixel) >= 60 && qGreen(pixel) - qBlue(pixel) >= 40;
}

// The mark colour within two pixels of height y, a little right of the category's centre
// (clear of the bar labels).
bool MarkAt(const QImage& image, double x, double y, bool compressed = false) {
  for (int dy = -2; dy <= 2; ++dy) {
    const int row = static_cast<int>(std::lround(y)) + dy;
    if (row >= 0 && row < image.height() && MarkColour(image.pixel(static_cast<int>(x), row), compressed)) return true;
  }
  return false;
}

std::string Column(const QImage& image, double x, double y) {
  std::string text;
  for (int dy = -3; dy <= 3; ++dy) {
    const QRgb p = image.pixel(static_cast<int>(x), static_cast<int>(std::lround(y)) + dy);
    text += " " + std::to_string(qRed(p)) + "," + std::to_string(qGreen(p)) + "," + std::to_string(qBlue(p));
  }
  return text;
}

QRectF LabelRect(QCPItemText* label) {
  return QRectF(label->topLeft->pixelPosition(), label->bottomRight->pixelPosition()).normalized();
}

// Every mark is drawn at its entry's height, on screen and in the picture; the legend lies
// under the plot area; the tallest bar's label is whole inside the picture.
TEST(ResultChartPlot, MarksLegendAndTallestLabelAreDrawnWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  constexpr int kWidth = 610;
  constexpr int kHeight = 280;
  for (int benchmark : {0, 2, 3}) {
    SCOPED_TRACE(benchmark);
    ChartRequest request;
    request.benchmark = benchmark;
    request.width = kWidth;
    request.height = kHeight;
    const ChartStoreView store = RisingStore(benchmark);
    const shell::ChartDescription chart = DescribeResultChart(request, store);

    // The viewer as a page shows it: laid out by itself, grabbed as it is on screen.
    shell::ChartViewer viewer;
    viewer.resize(kWidth, kHeight);
    viewer.show();
    viewer.SetChart(chart);
    QApplication::processEvents();
    const QImage screen = viewer.grab().toImage();
    ASSERT_EQ(screen.size(), QSize(kWidth, kHeight));
    const QString path = dir.filePath(QString::fromStdString(ChartPictureName(benchmark)));
    ASSERT_TRUE(shell::WriteChartJpeg(chart, path));
    const QImage picture(path);
    ASSERT_EQ(picture.size(), QSize(kWidth, kHeight));

    for (int e = 0; e < 4; ++e) {
      const double mark = store.values[static_cast<std::size_t>(e)][0].mark;
      const double x = viewer.xAxis->coordToPixel(e + 0.35);
      const double y = viewer.yAxis->coordToPixel(mark);
      EXPECT_TRUE(MarkAt(screen, x, y)) << "screen, entry " << e << Column(screen, x, y);
      EXPECT_TRUE(MarkAt(picture, x, y, true)) << "picture, entry " << e << Column(picture, x, y);
      // Nothing of the mark colour away from the mark.
      EXPECT_FALSE(MarkAt(screen, x, y + 12)) << e;
      EXPECT_FALSE(MarkAt(picture, x, y + 12, true)) << e;
    }

    const QRect whole(0, 0, kWidth, kHeight);
    const QRect legend = viewer.legend->outerRect();
    EXPECT_TRUE(viewer.legend->visible());
    EXPECT_TRUE(whole.contains(legend));
    EXPECT_FALSE(legend.intersects(viewer.axisRect()->rect()));
    EXPECT_FALSE(legend.intersects(viewer.axisRect()->outerRect()));
    EXPECT_EQ(legend.bottom() + 1, kHeight - 15);
    EXPECT_NEAR(legend.center().x(), kWidth / 2, 2);

    QCPItemText* tallest = nullptr;
    for (int i = 0; i < viewer.itemCount(); ++i) {
      auto* label = qobject_cast<QCPItemText*>(viewer.item(i));
      if (label != nullptr && (tallest == nullptr || label->position->coords().y() > tallest->position->coords().y())) {
        tallest = label;
      }
    }
    ASSERT_NE(tallest, nullptr);
    const QRectF label = LabelRect(tallest);
    EXPECT_TRUE(QRectF(whole).contains(label)) << label.top() << " " << label.bottom();
    const QFontMetricsF metrics(tallest->font());
    const int lines = benchmark == 0 ? 2 : 1;  // throughput: rate over load
    EXPECT_EQ(tallest->text().count('\n') + 1, lines);
    EXPECT_GE(label.height() + 0.5, lines * metrics.height());
    EXPECT_GE(label.width() + 0.5, metrics.horizontalAdvance(tallest->text().section('\n', 0, 0)));
  }
}

// The viewer draws every chart laid out for the size it is shown at, whatever size the chart
// was described for and when the viewer's size changes later: the legend over the bottom
// edge, the plot area and its axis above it, the scale's top 20 pixels under the plot area's
// top (more where the bar labels need it), the marks at their heights.
TEST(ResultChartPlot, ViewerLaysItsChartOutForTheSizeItIsShownAt) {
  const ChartStoreView store = RisingStore(0);
  shell::ChartViewer viewer;
  const auto expectLaidOutFor = [&](const QSize& size) {
    QApplication::processEvents();
    const QImage screen = viewer.grab().toImage();
    ASSERT_EQ(screen.size(), size);
    const QRect legend = viewer.legend->outerRect();
    EXPECT_EQ(legend.bottom() + 1, size.height() - 15);
    EXPECT_NEAR(legend.center().x(), size.width() / 2, 2);
    const QRect plot = viewer.axisRect()->rect();
    EXPECT_LT(plot.bottom() + viewer.axisRect()->margins().bottom(), legend.top());
    // Every label inside the plot area; the scale's top 20 pixels under the plot area's top, or
    // more where a bar label needs it, and then the highest label reaches up to the top.
    double highest = plot.bottom();
    for (int i = 0; i < viewer.itemCount(); ++i) {
      if (auto* label = qobject_cast<QCPItemText*>(viewer.item(i)); label != nullptr && label->visible()) {
        const QRectF rect = LabelRect(label);
        EXPECT_TRUE(QRectF(plot).adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect)) << rect.top() << " " << plot.top();
        highest = std::min(highest, rect.top());
      }
    }
    const double margin = viewer.yAxis->coordToPixel(viewer.Chart().yMax) - plot.top();
    EXPECT_GE(margin, 19);
    if (margin > 21) EXPECT_NEAR(highest - plot.top(), 2, 1.5) << margin;
    for (int e = 0; e < 4; ++e) {
      const double x = viewer.xAxis->coordToPixel(e + 0.35);
      const double y = viewer.yAxis->coordToPixel(store.values[static_cast<std::size_t>(e)][0].mark);
      EXPECT_TRUE(MarkAt(screen, x, y)) << e << Column(screen, x, y);
    }
  };
  const QSize shown(610, 280);
  viewer.resize(shown);
  viewer.show();
  for (const QSize described : {QSize(610, 280), QSize(610, 453), QSize(500, 230)}) {
    SCOPED_TRACE(described.height());
    ChartRequest request;
    request.width = described.width();
    request.height = described.height();
    viewer.SetChart(DescribeResultChart(request, store));
    expectLaidOutFor(shown);
  }
  for (const QSize size : {QSize(800, 470), QSize(500, 230)}) {
    SCOPED_TRACE(size.height());
    viewer.resize(size);
    expectLaidOutFor(size);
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
  const QPointF mark(viewer.xAxis->coordToPixel(1.3), viewer.yAxis->coordToPixel(900));
  EXPECT_EQ(viewer.ToolTipAt(mark.toPoint()), QStringLiteral("900 pkts/sec"));
}

}  // namespace
}  // namespace qo::results
