#pragma once
// Draws a chart description with QCustomPlot: into a plot widget (the page viewer) or into a
// JPEG file. GUI thread only.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <qcustomplot.h>

#include <limits>
#include <vector>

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

// How a bar's value label fits a slot `slot` pixels wide with `rise` pixels above its bar:
// across at its own size when it fits, else upright, stepping down in size until it fits; not
// drawn (points 0) when even the smallest size does not fit.
struct BarLabelFit {
  double points = 0;
  bool upright = false;
};
BarLabelFit FitBarLabel(const QFont& font, const QString& text, double slot,
                        double rise = std::numeric_limits<double>::infinity());

// A bar's value label over its bar (on the axis for a bar without a value). It fits itself to
// its bar's width every time it is drawn, so that the labels of neighbouring bars never
// overprint each other.
class ChartBarLabel final : public QCPItemText {
 public:
  // key and barWidth in category units: the bar's centre and width.
  ChartBarLabel(QCustomPlot* plot, const QString& text, const QFont& font, double key, double value, double barWidth);
  // Fits the label to its bar at the plot's present layout.
  void Fit();
  // The most pixels the label may take above its bar (no limit by default).
  void SetRise(double rise) { rise_ = rise; }
  double Value() const { return position->coords().y(); }
  bool Shown() const { return shown_; }
  // Where the text lies at the last fit; empty when it is not drawn.
  QRectF DrawnRect() const;

 protected:
  void draw(QCPPainter* painter) override;

 private:
  QFont font_;
  double key_;
  double barWidth_;
  double rise_ = std::numeric_limits<double>::infinity();
  bool shown_ = true;
};

// True for the mark layer's plottable.
bool IsChartMark(const QCPAbstractPlottable* plottable);

// Clears the plot and builds the chart's layers, axes, titles and legend in it, laid out for
// the plot's viewport (the size it is shown at, which its owner makes the chart's size):
// title on top, legend bottom centre, the plot area packed between.
void BuildChartPlot(QCustomPlot& plot, const ChartDescription& chart);
// Builds the chart in `plot` at the chart's size and renders it: the picture the files get.
QImage DrawChartPicture(QCustomPlot& plot, const ChartDescription& chart);
// Renders the chart at its size into a JPEG file; false when the file cannot be written.
bool WriteChartJpeg(const ChartDescription& chart, const QString& path);

// A tick label of an axis as the kit placed it in the last drawing.
struct ChartTickLabel {
  QString text;
  QRectF rect;
  bool drawn = false;  // false: the kit left it out, as it would cross the chart's edge
};
// The tick labels of the bottom or left axis of a plot that BuildChartPlot built, as drawn by
// its last replot or picture.
std::vector<ChartTickLabel> DrawnTickLabels(const QCPAxis* axis);

// The step of the value axis' numbers for a scale from `lower` to `top`, `pixels` high, whose
// numbers are `line` high: 1, 2, 2.5 or 5 times a power of ten, giving three to five numbers
// two lines apart (as many as fit), else one line apart (as few as fit). Decimals: those of
// the step, the same for every number.
struct ValueStep {
  double size = 0;
  int decimals = 0;
  int count = 0;
};
ValueStep ChooseValueStep(double lower, double top, double pixels, double line);
// A number of the value axis: plain digits, `decimals` of them after the point.
QString ValueText(double value, int decimals);

}  // namespace qo::shell
