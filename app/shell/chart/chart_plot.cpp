#include "chart/chart_plot.h"

#include <qcustomplot.h>

#include <algorithm>

namespace qo::shell {
namespace {

QLinearGradient Vertical(ChartColor top, ChartColor bottom, double height) {
  QLinearGradient gradient(0, 0, 0, height);
  gradient.setColorAt(0, ToQColor(top));
  gradient.setColorAt(1, ToQColor(bottom));
  return gradient;
}

QString Qt8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void SetUpAxes(QCustomPlot& plot, const ChartDescription& chart, int categories) {
  QCPAxis* x = plot.xAxis;
  QCPAxis* y = plot.yAxis;
  auto ticker = QSharedPointer<QCPAxisTickerText>::create();
  for (int i = 0; i < categories; ++i) {
    ticker->addTick(i, Qt8(chart.xLabels[static_cast<std::size_t>(i)]));
  }
  x->setTicker(ticker);
  x->setTickLabelRotation(chart.xLabelAngle);
  const double pad = chart.xMargin > 0 ? 0.5 + chart.xMargin / 100.0 : 0.5;
  x->setRange(-pad, std::max(categories, 1) - 1 + pad);
  y->setRange(chart.yMin, chart.yMax > chart.yMin ? chart.yMax : chart.yMin + 1);
  x->setLabel(Qt8(chart.xTitle));
  y->setLabel(Qt8(chart.yTitle));
  const QFont font = ChartQFont(chart.axisFont);
  for (QCPAxis* axis : {x, y}) {
    axis->setLabelFont(font);
    axis->setTickLabelFont(font);
    axis->setBasePen(QPen(Qt::black, 2));
    QPen grid(ToQColor(chart.gridColor));
    grid.setStyle(Qt::DotLine);
    axis->grid()->setPen(grid);
  }
  plot.axisRect()->setBackground(QBrush(Vertical(chart.plotTop, chart.plotBottom, std::max(chart.height, 1))));
}

void AddBars(QCustomPlot& plot, const ChartDescription& chart, int categories) {
  if (chart.bars.empty()) return;
  auto* group = new QCPBarsGroup(&plot);
  group->setSpacingType(QCPBarsGroup::stAbsolute);
  group->setSpacing(0);
  const double width = (1 - chart.barGap) / static_cast<double>(chart.bars.size());
  const QFont labelFont = ChartQFont(chart.barLabelFont);
  for (std::size_t j = 0; j < chart.bars.size(); ++j) {
    const ChartBarSet& set = chart.bars[j];
    auto* bars = new QCPBars(plot.xAxis, plot.yAxis);
    bars->setName(Qt8(set.name));
    bars->setWidth(width);
    bars->setPen(Qt::NoPen);
    bars->setBrush(ToQColor(set.color));
    bars->setBarsGroup(group);
    QVector<double> keys;
    QVector<double> values;
    for (int i = 0; i < categories && static_cast<std::size_t>(i) < set.values.size(); ++i) {
      keys.push_back(i);
      values.push_back(set.values[static_cast<std::size_t>(i)]);
    }
    bars->setData(keys, values, true);
    const double offset = -width * static_cast<double>(chart.bars.size()) / 2 + width * (static_cast<double>(j) + 0.5);
    for (int i = 0; i < keys.size() && static_cast<std::size_t>(i) < set.labels.size(); ++i) {
      auto* label = new QCPItemText(&plot);
      label->setClipToAxisRect(true);
      label->position->setCoords(keys[i] + offset, values[i]);
      label->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
      label->setFont(labelFont);
      label->setText(Qt8(set.labels[static_cast<std::size_t>(i)]));
    }
  }
}

void AddMark(QCustomPlot& plot, const ChartDescription& chart, int categories) {
  if (!chart.mark) return;
  auto* box = new QCPStatisticalBox(plot.xAxis, plot.yAxis);
  box->setName(QStringLiteral("Maximum Performance Value"));
  box->setWidth(1 - chart.mark->dataGap);
  box->setWhiskerWidth(0);
  box->setBrush(Qt::NoBrush);
  box->setMedianPen(QPen(ToQColor(chart.mark->color), chart.mark->lineWidth));
  box->setPen(Qt::NoPen);
  box->setWhiskerPen(Qt::NoPen);
  box->setWhiskerBarPen(Qt::NoPen);
  for (int i = 0; i < categories && static_cast<std::size_t>(i) < chart.mark->values.size(); ++i) {
    const double m = chart.mark->values[static_cast<std::size_t>(i)];
    box->addData(i, m, m, m, m, m);
  }
}

void AddHloc(QCustomPlot& plot, const ChartDescription& chart, int categories) {
  for (const ChartHlocLayer& layer : chart.hloc) {
    auto* financial = new QCPFinancial(plot.xAxis, plot.yAxis);
    financial->setName(Qt8(layer.name));
    financial->setChartStyle(QCPFinancial::csOhlc);
    financial->setWidth(1 - layer.dataGap);
    financial->setTwoColored(false);
    financial->setPen(QPen(ToQColor(layer.color), layer.lineWidth));
    for (int i = 0; i < categories && static_cast<std::size_t>(i) < layer.high.size(); ++i) {
      const auto k = static_cast<std::size_t>(i);
      financial->addData(i, layer.open[k], layer.high[k], layer.low[k], layer.close[k]);
    }
  }
}

void AddLines(QCustomPlot& plot, const ChartDescription& chart, int categories) {
  for (const ChartLineSet& line : chart.lines) {
    QCPGraph* graph = plot.addGraph(plot.xAxis, plot.yAxis);
    graph->setName(Qt8(line.name));
    graph->setPen(QPen(ToQColor(line.color), 1));
    for (int i = 0; i < categories && static_cast<std::size_t>(i) < line.values.size(); ++i) {
      graph->addData(i, line.values[static_cast<std::size_t>(i)]);
    }
  }
}

}  // namespace

QColor ToQColor(ChartColor color) {
  return QColor(static_cast<int>(color >> 16 & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                static_cast<int>(color & 0xFF), ChartAlpha(color));
}

QFont ChartQFont(const ChartFont& font) {
  QFont q;
  if (font.file == "arial.ttf" || font.file == "arialbd.ttf") {
    q.setFamily(QStringLiteral("Liberation Sans"));
    q.setBold(font.file == "arialbd.ttf");
  } else if (font.file == "timesbi.ttf") {
    q.setFamily(QStringLiteral("Liberation Serif"));
    q.setBold(true);
    q.setItalic(true);
  }
  q.setPointSizeF(font.points);
  return q;
}

void BuildChartPlot(QCustomPlot& plot, const ChartDescription& chart) {
  plot.clearPlottables();
  plot.clearItems();
  if (plot.plotLayout()->rowCount() > 1) {
    plot.plotLayout()->remove(plot.plotLayout()->element(0, 0));
    plot.plotLayout()->simplify();
  }
  const int categories = static_cast<int>(chart.xLabels.size());
  plot.setBackground(QBrush(Vertical(chart.backgroundTop, chart.backgroundBottom, chart.height / 2.0)));
  if (!chart.title.empty()) {
    plot.plotLayout()->insertRow(0);
    auto* title = new QCPTextElement(&plot, Qt8(chart.title), ChartQFont(chart.titleFont));
    title->setMargins(QMargins(0, 10, 0, 10));
    plot.plotLayout()->addElement(0, 0, title);
  }
  SetUpAxes(plot, chart, categories);
  AddBars(plot, chart, categories);
  AddMark(plot, chart, categories);
  AddHloc(plot, chart, categories);
  AddLines(plot, chart, categories);
  plot.legend->setVisible(plot.plottableCount() > 0);
  plot.legend->setFont(ChartQFont(chart.legendFont));
  plot.legend->setBrush(ToQColor(0xE8F0F8));
  plot.legend->setBorderPen(QPen(ToQColor(0x445566)));
  plot.axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignBottom | Qt::AlignHCenter);
  plot.legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
  plot.setToolTip({});
}

bool WriteChartJpeg(const ChartDescription& chart, const QString& path) {
  QCustomPlot plot;
  plot.resize(std::max(chart.width, 1), std::max(chart.height, 1));
  BuildChartPlot(plot, chart);
  return plot.saveJpg(path, std::max(chart.width, 1), std::max(chart.height, 1));
}

}  // namespace qo::shell
