#pragma once
// Draws a chart description with QCustomPlot: into a plot widget (the page viewer) or into a
// JPEG file. GUI thread only.
#include <QColor>
#include <QFont>
#include <QString>

#include "chart/chart_description.h"

class QCustomPlot;

namespace qo::shell {

QColor ToQColor(ChartColor color);
// "arial.ttf" → Liberation Sans, "arialbd.ttf" → its bold, "timesbi.ttf" → Liberation Serif
// bold italic; other names the default family.
QFont ChartQFont(const ChartFont& font);

// Clears the plot and builds the chart's layers, axes, titles and legend in it.
void BuildChartPlot(QCustomPlot& plot, const ChartDescription& chart);
// Renders the chart at its size into a JPEG file; false when the file cannot be written.
bool WriteChartJpeg(const ChartDescription& chart, const QString& path);

}  // namespace qo::shell
