#pragma once
// Draws a chart description with QCustomPlot: into a plot widget (the page viewer) or into a
// JPEG file. GUI thread only.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <qcustomplot.h>

#include "chart/chart_description.h"

namespace qo::shell {

QColor ToQColor(ChartColor color);
// "arial.ttf" → Liberation Sans, "arialbd.ttf" → its bold, "timesbi.ttf" → Liberation Serif
// bold italic; other names the default family.
QFont ChartQFont(const ChartFont& font);

// The chart's ground at its size: the frame colour outside the rounded corners, the drop
// shadow, and the background box (vertical gradient, edge line).
QImage ChartFrameImage(const ChartDescription& chart);

// One key of a chart's legend: a swatch (a line when lineWidth > 0) and its text, never cut.
class ChartLegendItem final : public QCPAbstractLegendItem {
 public:
  ChartLegendItem(QCPLegend* legend, QString text, QColor color, int lineWidth);
  const QString& Text() const { return text_; }
  // Where the text is drawn (valid once the chart is laid out).
  QRect TextRect() const;

 protected:
  void draw(QCPPainter* painter) override;
  QSize minimumOuterSizeHint() const override;

 private:
  QString text_;
  QColor color_;
  int lineWidth_;
};

// True for the mark layer's plottable.
bool IsChartMark(const QCPAbstractPlottable* plottable);

// Clears the plot and builds the chart's layers, axes, titles and legend in it, laid out for
// the plot's viewport (the size it is shown at, which its owner makes the chart's size):
// title on top, legend bottom centre, the plot area packed between.
void BuildChartPlot(QCustomPlot& plot, const ChartDescription& chart);
// Renders the chart at its size into a JPEG file; false when the file cannot be written.
bool WriteChartJpeg(const ChartDescription& chart, const QString& path);

}  // namespace qo::shell
