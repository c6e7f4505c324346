// Summary charts drawn: the label step reaches the axis, latency's layers, the JPEG's size.
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <cmath>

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

// The bar labels as drawn in a chart laid out at its size.
struct DrawnLabels {
  QStringList texts;
  std::vector<QRectF> rects;
};

DrawnLabels DrawLabels(QCustomPlot& plot, const shell::ChartDescription& chart) {
  const QSize size(chart.width, chart.height);
  plot.resize(size);
  plot.setViewport(QRect(QPoint(0, 0), size));
  shell::BuildChartPlot(plot, chart);
  plot.replot();
  DrawnLabels labels;
  for (int i = 0; i < plot.itemCount(); ++i) {
    auto* label = dynamic_cast<shell::ChartBarLabel*>(plot.item(i));
    if (label == nullptr) continue;
    labels.texts << label->text();
    labels.rects.push_back(label->DrawnRect());
  }
  return labels;
}

// A label across its bar while it fits, then upright at its size, then upright and smaller;
// not drawn when the bar is thinner than the smallest size's line.
TEST(SummaryChartPlotTest, BarLabelTurnsUprightThenStepsDown) {
  const QFont font = shell::ChartQFont({"arial.ttf", 8});
  const QString text = QStringLiteral("133928");
  const QSize size = QFontMetrics(font).boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignCenter, text).size();
  const struct {
    double slot;
    bool upright;
    bool smaller;
    bool drawn;
  } cases[] = {{size.width() + 1.0, false, false, true},
               {size.width() - 1.0, true, false, true},
               {size.height() + 0.0, true, false, true},
               {size.height() - 2.0, true, true, true},
               {2, false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const shell::BarLabelFit fit = shell::FitBarLabel(font, text, c.slot);
    EXPECT_EQ(fit.points > 0, c.drawn);
    if (!c.drawn) continue;
    EXPECT_EQ(fit.upright, c.upright);
    EXPECT_EQ(fit.points < 8, c.smaller);
    QFont fitted = font;
    fitted.setPointSizeF(fit.points);
    const QSize drawn = QFontMetrics(fitted).boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignCenter, text).size();
    EXPECT_LE(fit.upright ? drawn.height() : drawn.width(), c.slot);
  }
}

// Three series of six 6-digit values, in the PDF's and the workbook's sizes: every label is
// drawn, whole inside the chart, over its own bar, and no two overprint.
TEST(SummaryChartPlotTest, SixDigitBarLabelsNeverOverprint) {
  ReportSnapshot snapshot = MakeSnapshot(6);
  for (std::size_t i = 0; i < snapshot.backtobackRows.size(); ++i) {
    results::BacktobackResultRow& row = snapshot.backtobackRows[i];
    row.bbmax = 133928 + 1000.0 * static_cast<double>(i);
    row.bbmin = 133928;
    row.bbavg = 133928 + 500.0 * static_cast<double>(i);
  }
  for (const QSize size : {QSize(800, 320), QSize(618, 280)}) {
    SCOPED_TRACE(size.width());
    QCustomPlot plot;
    const DrawnLabels labels = DrawLabels(plot, DescribeSummaryChart(snapshot, 3, size.width(), size.height()));
    ASSERT_EQ(labels.rects.size(), 18u);
    const QRectF whole(0, 0, size.width(), size.height());
    for (std::size_t a = 0; a < labels.rects.size(); ++a) {
      const QRectF& rect = labels.rects[a];
      ASSERT_FALSE(rect.isEmpty()) << a;
      EXPECT_TRUE(whole.contains(rect)) << a;
      // Over the plot area, never into the title above it.
      EXPECT_GE(rect.top(), plot.axisRect()->top()) << a;
      for (std::size_t b = a + 1; b < labels.rects.size(); ++b) {
        EXPECT_FALSE(rect.intersects(labels.rects[b]))
            << labels.texts[static_cast<int>(a)].toStdString() << " " << a << " and " << b;
      }
    }
    // The labels' room leaves a shorter scale; its labels still stand apart.
    const QVector<double> ticks = plot.yAxis->tickVector();
    const double line = QFontMetricsF(plot.yAxis->tickLabelFont()).height();
    for (int t = 1; t < ticks.size(); ++t) {
      EXPECT_GE(std::abs(plot.yAxis->coordToPixel(ticks[t]) - plot.yAxis->coordToPixel(ticks[t - 1])), line) << t;
    }
  }
}

// A latency row without samples: no bar and no mark over its entry, "n/a" in each label's
// place on the axis; the other rows keep their bars and values.
TEST(SummaryChartPlotTest, LatencyRowWithoutSamplesShowsNotAvailable) {
  ReportSnapshot snapshot = MakeSnapshot(3);
  results::LatencyResultRow& empty = snapshot.latencyRows[1];
  empty.noSamples = true;
  empty.ctmax = empty.ctmin = empty.ctavg = empty.sfmax = empty.sfmin = empty.sfavg = 0;
  QCustomPlot plot;
  const DrawnLabels labels = DrawLabels(plot, DescribeSummaryChart(snapshot, 1, 800, 320));
  ASSERT_EQ(labels.texts.size(), 18);
  for (int s = 0; s < 6; ++s) {
    SCOPED_TRACE(s);
    EXPECT_NE(labels.texts[s * 3], "n/a");
    EXPECT_EQ(labels.texts[s * 3 + 1], "n/a");
    EXPECT_NE(labels.texts[s * 3 + 2], "n/a");
    // The label sits on the axis.
    EXPECT_NEAR(labels.rects[static_cast<std::size_t>(s * 3 + 1)].bottom(), plot.yAxis->coordToPixel(0), 1);
  }
  for (int i = 0; i < plot.plottableCount(); ++i) {
    if (auto* bars = qobject_cast<QCPBars*>(plot.plottable(i))) {
      ASSERT_EQ(bars->data()->size(), 2) << i;
      EXPECT_EQ(bars->data()->at(0)->key, 0);
      EXPECT_EQ(bars->data()->at(1)->key, 2);
    }
    if (auto* marks = qobject_cast<QCPFinancial*>(plot.plottable(i))) {
      ASSERT_EQ(marks->data()->size(), 2) << i;
      EXPECT_EQ(marks->data()->at(1)->key, 2);
    }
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
