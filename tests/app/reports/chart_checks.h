#pragma once
// Judges a drawn chart from where the kit drew each text: three or more numbers on its value
// scale, all in plain digits with the same decimals; every entry label the label step shows,
// whole inside the chart; the bar labels inside the chart and over the marks.
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>
#include <qcustomplot.h>

#include <algorithm>
#include <string>

#include "chart/chart_description.h"
#include "chart/chart_plot.h"

namespace qo::reports::testing {

// The labels the step rule leaves to be drawn: every `step`-th, those not empty.
inline QStringList ShownEntryLabels(const shell::ChartDescription& chart) {
  QStringList shown;
  const std::size_t step = static_cast<std::size_t>(std::max(chart.xLabelStep, 1));
  for (std::size_t i = 0; i < chart.xLabels.size(); i += step) {
    if (!chart.xLabels[i].empty()) shown << QString::fromStdString(chart.xLabels[i]);
  }
  return shown;
}

inline std::string Where(const QRectF& rect) {
  return "(" + std::to_string(rect.left()) + ", " + std::to_string(rect.top()) + ") to (" +
         std::to_string(rect.right()) + ", " + std::to_string(rect.bottom()) + ")";
}

// What the last drawing of `plot` lost of what a reader needs, with `room` the part of the
// chart the reader sees (the whole picture, or a viewer's visible part); empty when nothing.
inline std::string LostFrom(QCustomPlot& plot, const shell::ChartDescription& chart, const QRectF& room) {
  std::string lost;

  // The value scale: three numbers or more, drawn whole and apart, in one plain notation.
  static const QRegularExpression kPlain(QStringLiteral("^-?[0-9]+(\\.([0-9]+))?$"));
  int numbers = 0;
  int decimals = -1;
  QRectF above;
  for (const shell::ChartTickLabel& label : shell::DrawnTickLabels(plot.yAxis)) {
    const std::string text = label.text.toStdString();
    if (!label.drawn) {
      lost += "value " + text + " not drawn; ";
      continue;
    }
    ++numbers;
    const QRegularExpressionMatch match = kPlain.match(label.text);
    if (!match.hasMatch()) lost += "value " + text + " not in plain digits; ";
    const int places = static_cast<int>(match.captured(2).size());
    if (decimals >= 0 && places != decimals) lost += "value " + text + " with other decimals; ";
    decimals = places;
    if (!room.contains(label.rect)) lost += "value " + text + " outside at " + Where(label.rect) + "; ";
    if (label.rect.intersects(above)) lost += "value " + text + " overprints the next; ";
    above = label.rect;
  }
  if (numbers < 3) lost += "only " + std::to_string(numbers) + " numbers on the value scale; ";

  // The entry labels, in order, each whole inside the chart.
  QStringList drawn;
  for (const shell::ChartTickLabel& label : shell::DrawnTickLabels(plot.xAxis)) {
    if (!label.drawn) continue;
    drawn << label.text;
    if (!room.contains(label.rect)) {
      lost += "entry label " + label.text.toStdString() + " outside at " + Where(label.rect) + "; ";
    }
  }
  const QStringList expected = ShownEntryLabels(chart);
  if (drawn != expected) {
    lost += "entry labels drawn: " + drawn.join(QLatin1Char(' ')).toStdString() + " of " +
            expected.join(QLatin1Char(' ')).toStdString() + "; ";
  }

  // Bar labels over the marks, whole inside the chart.
  const QCPLayer* markLayer = nullptr;
  for (int i = 0; i < plot.plottableCount(); ++i) {
    if (shell::IsChartMark(plot.plottable(i))) markLayer = plot.plottable(i)->layer();
  }
  for (int i = 0; i < plot.itemCount(); ++i) {
    const auto* label = dynamic_cast<const shell::ChartBarLabel*>(plot.item(i));
    if (label == nullptr || !label->Shown()) continue;
    if (!room.contains(label->DrawnRect())) {
      lost += "bar label " + label->text().toStdString() + " outside at " + Where(label->DrawnRect()) + "; ";
    }
    if (markLayer != nullptr && label->layer()->index() <= markLayer->index()) {
      lost += "bar label " + label->text().toStdString() + " under the mark; ";
    }
  }
  return lost;
}

}  // namespace qo::reports::testing
