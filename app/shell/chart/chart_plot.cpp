#include "chart/chart_plot.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qo::shell {
namespace {

constexpr int kJpegQuality = 90;
// Bar labels: the smallest size they step down to, the step, and the free pixels between
// neighbours and above the tallest label.
constexpr double kBarLabelFloor = 5;
constexpr double kBarLabelStep = 0.5;
constexpr int kBarLabelGap = 2;
// The pixels texts keep from the chart's edge, and the layout's rounds of making room.
constexpr int kEdgeGap = 3;
constexpr int kFitRounds = 4;
// The least height of the value scale, in lines of its numbers: three numbers a line apart fit
// whatever the step.
constexpr double kLeastScaleLines = 4;
const QSize kLegendIconSize(16, 10);

QLinearGradient Vertical(ChartColor top, ChartColor bottom, double height) {
  QLinearGradient gradient(0, 0, 0, height);
  gradient.setColorAt(0, ToQColor(top));
  gradient.setColorAt(1, ToQColor(bottom));
  return gradient;
}

QString Qt8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The value axis' numbers, from the scale's bottom to its top (the room above the top stays
// bare): a step of 1, 2, 2.5 or 5 times a power of ten that gives three to five numbers, as
// many as stand two text lines apart, else as few as stand one line apart; every number in
// plain digits with the step's decimals, so that one axis never mixes notations.
class ValueTicker final : public QCPAxisTicker {
 public:
  explicit ValueTicker(double top) : top_(top) {}
  // The scale's height in pixels and the height of one of its numbers.
  void SetRoom(double scalePixels, double line) {
    scalePixels_ = scalePixels;
    line_ = line;
  }
  void generate(const QCPRange& range, const QLocale&, QChar, int, QVector<double>& ticks, QVector<double>* subTicks,
                QVector<QString>* tickLabels) override {
    ticks.clear();
    if (subTicks != nullptr) subTicks->clear();
    if (tickLabels != nullptr) tickLabels->clear();
    const double lower = range.lower;
    const double top = std::min(range.upper, top_);
    const ValueStep step = ChooseValueStep(lower, top, scalePixels_, line_);
    if (step.size <= 0) return;
    for (long long k = static_cast<long long>(std::ceil(lower / step.size - 1e-9));; ++k) {
      const double value = static_cast<double>(k) * step.size;
      if (value > top + step.size * 1e-9) break;
      ticks.push_back(value);
      if (tickLabels != nullptr) tickLabels->push_back(ValueText(value, step.decimals));
    }
  }

 private:
  double top_;
  double scalePixels_ = 0;
  double line_ = 0;
};

// The kit's axis painter, noting where each tick label lands: the layout asks where a label
// would lie, and every drawing keeps the labels as drawn (the kit leaves out a label that would
// cross the chart's edge).
class ChartAxisPainter final : public QCPAxisPainterPrivate {
 public:
  explicit ChartAxisPainter(QCustomPlot* plot) : QCPAxisPainterPrivate(plot) {}

  // Where a label would lie, from the anchor point the kit places it by.
  QRectF LabelBounds(const QString& text) const {
    const TickLabelData data = getTickLabelData(tickLabelFont, text);
    return QRectF(getTickLabelDrawOffset(data) + data.rotatedTotalBounds.topLeft(), data.rotatedTotalBounds.size());
  }
  const std::vector<ChartTickLabel>& Drawn() const { return drawn_; }

  void draw(QCPPainter* painter) override {
    drawn_.clear();
    QCPAxisPainterPrivate::draw(painter);
  }

 protected:
  void placeTickLabel(QCPPainter* painter, double position, int distanceToAxis, const QString& text,
                      QSize* tickLabelsSize) override {
    if (!text.isEmpty()) {
      QPointF anchor;
      switch (type) {
        case QCPAxis::atLeft: anchor = QPointF(axisRect.left() - distanceToAxis - offset, position); break;
        case QCPAxis::atRight: anchor = QPointF(axisRect.right() + distanceToAxis + offset, position); break;
        case QCPAxis::atTop: anchor = QPointF(position, axisRect.top() - distanceToAxis - offset); break;
        case QCPAxis::atBottom: anchor = QPointF(position, axisRect.bottom() + distanceToAxis + offset); break;
      }
      const TickLabelData data = getTickLabelData(painter->font(), text);
      const QRectF rect(anchor + getTickLabelDrawOffset(data) + data.rotatedTotalBounds.topLeft(),
                        data.rotatedTotalBounds.size());
      // The kit's own test for a label it leaves out.
      const bool across = QCPAxis::orientation(type) == Qt::Horizontal;
      const bool clipped = tickLabelSide == QCPAxis::lsOutside &&
                           (across ? rect.left() + rect.width() > viewportRect.right() || rect.left() < viewportRect.left()
                                   : rect.top() + rect.height() > viewportRect.bottom() || rect.top() < viewportRect.top());
      drawn_.push_back({text, rect, !clipped});
    }
    QCPAxisPainterPrivate::placeTickLabel(painter, position, distanceToAxis, text, tickLabelsSize);
  }

 private:
  std::vector<ChartTickLabel> drawn_;
};

// An axis drawn by the painter above.
class ChartAxis final : public QCPAxis {
 public:
  ChartAxis(QCPAxisRect* rect, AxisType axisType) : QCPAxis(rect, axisType) {
    // The paddings are all the axis set on its own painter while it was made.
    const int tickPadding = tickLabelPadding();
    const int titlePadding = labelPadding();
    delete mAxisPainter;
    mAxisPainter = new ChartAxisPainter(parentPlot());
    mAxisPainter->type = axisType;
    setTickLabelPadding(tickPadding);
    setLabelPadding(titlePadding);
  }
  const ChartAxisPainter& Painter() const { return *static_cast<const ChartAxisPainter*>(mAxisPainter); }
};

// The plot's bottom and left axes become chart axes (once per plot).
void UseChartAxes(QCustomPlot& plot) {
  QCPAxisRect* rect = plot.axisRect();
  for (const QCPAxis::AxisType type : {QCPAxis::atBottom, QCPAxis::atLeft}) {
    QCPAxis* old = rect->axis(type);
    if (dynamic_cast<ChartAxis*>(old) != nullptr) continue;
    auto* axis = new ChartAxis(rect, type);
    rect->removeAxis(old);
    rect->addAxis(type, axis);
    axis->setLayer(QStringLiteral("axes"));
    axis->grid()->setLayer(QStringLiteral("grid"));
    axis->grid()->setVisible(true);
    if (type == QCPAxis::atBottom) plot.xAxis = axis;
    else plot.yAxis = axis;
  }
}

const ChartAxis* AsChartAxis(const QCPAxis* axis) { return dynamic_cast<const ChartAxis*>(axis); }

constexpr char kMarkProperty[] = "qoChartMark";

double ScaleTop(const ChartDescription& chart) { return chart.yMax > chart.yMin ? chart.yMax : chart.yMin + 1; }

void SetUpAxes(QCustomPlot& plot, const ChartDescription& chart, int categories) {
  QCPAxis* x = plot.xAxis;
  QCPAxis* y = plot.yAxis;
  auto ticker = QSharedPointer<QCPAxisTickerText>::create();
  const int step = std::max(chart.xLabelStep, 1);
  for (int i = 0; i < categories; i += step) {
    ticker->addTick(i, Qt8(chart.xLabels[static_cast<std::size_t>(i)]));
  }
  x->setTicker(ticker);
  x->setTickLabelRotation(chart.xLabelAngle);
  const double pad = chart.xMargin > 0 ? 0.5 + chart.xMargin / 100.0 : 0.5;
  x->setRange(-pad, std::max(categories, 1) - 1 + pad);
  y->setTicker(QSharedPointer<ValueTicker>::create(ScaleTop(chart)));
  y->setRange(chart.yMin, ScaleTop(chart));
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

// The layer of the bar labels, over the marks and the bars, so that no line crosses their digits.
QString BarLabelLayer(QCustomPlot& plot) {
  const QString name = QStringLiteral("qoBarLabels");
  if (plot.layer(name) == nullptr) plot.addLayer(name, plot.layer(QStringLiteral("main")), QCustomPlot::limAbove);
  return name;
}

void AddBars(QCustomPlot& plot, const ChartDescription& chart, int categories) {
  if (chart.bars.empty()) return;
  const QString labelLayer = BarLabelLayer(plot);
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
      const double value = set.values[static_cast<std::size_t>(i)];
      if (std::isnan(value)) continue;  // no bar
      keys.push_back(i);
      values.push_back(value);
    }
    bars->setData(keys, values, true);
    const double offset = -width * static_cast<double>(chart.bars.size()) / 2 + width * (static_cast<double>(j) + 0.5);
    for (int i = 0; i < categories && static_cast<std::size_t>(i) < set.values.size() &&
                    static_cast<std::size_t>(i) < set.labels.size();
         ++i) {
      const double value = set.values[static_cast<std::size_t>(i)];
      auto* label = new ChartBarLabel(&plot, Qt8(set.labels[static_cast<std::size_t>(i)]), labelFont, i + offset,
                                      std::isnan(value) ? chart.yMin : value, width);
      label->setLayer(labelLayer);
    }
  }
}

void AddMark(QCustomPlot& plot, const ChartDescription& chart, int categories) {
  if (!chart.mark) return;
  // One horizontal segment per category, the segments parted by gaps.
  auto* mark = new QCPGraph(plot.xAxis, plot.yAxis);
  mark->setProperty(kMarkProperty, true);
  mark->setName(QStringLiteral("Maximum Performance Value"));
  mark->setLineStyle(QCPGraph::lsLine);
  mark->setScatterStyle(QCPScatterStyle::ssNone);
  QPen pen(ToQColor(chart.mark->color), chart.mark->lineWidth);
  pen.setCapStyle(Qt::FlatCap);
  mark->setPen(pen);
  mark->setAntialiased(false);
  const double half = (1 - chart.mark->dataGap) / 2;
  QVector<double> keys;
  QVector<double> values;
  for (int i = 0; i < categories && static_cast<std::size_t>(i) < chart.mark->values.size(); ++i) {
    const double m = chart.mark->values[static_cast<std::size_t>(i)];
    keys << i - half << i + half << i + 0.5;
    values << m << m << std::numeric_limits<double>::quiet_NaN();  // the gap to the next category
  }
  mark->setData(keys, values, true);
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
      if (std::isnan(layer.high[k])) continue;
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

// Back to the plot's one axis rect: the legend taken out of its place, title and legend rows
// deleted.
void ResetLayout(QCustomPlot& plot) {
  QCPLayoutGrid* layout = plot.plotLayout();
  if (plot.legend->layout() != nullptr) plot.legend->layout()->take(plot.legend);
  plot.legend->clearItems();
  for (int i = layout->elementCount() - 1; i >= 0; --i) {
    QCPLayoutElement* element = layout->elementAt(i);
    if (element != nullptr && element != plot.axisRect()) layout->removeAt(i);
  }
  layout->simplify();
}

// The most keys per row that keep every key whole within `width`.
int LegendColumns(const QCPLegend& legend, const std::vector<int>& keyWidths, int width) {
  const int count = static_cast<int>(keyWidths.size());
  const QMargins m = legend.margins();
  for (int columns = count; columns > 1; --columns) {
    std::vector<int> widths(static_cast<std::size_t>(columns), 0);
    for (int k = 0; k < count; ++k) {
      int& w = widths[static_cast<std::size_t>(k % columns)];
      w = std::max(w, keyWidths[static_cast<std::size_t>(k)]);
    }
    int total = m.left() + m.right() + (columns - 1) * legend.columnSpacing();
    for (int w : widths) total += w;
    if (total <= width) return columns;
  }
  return 1;
}

void AddLegend(QCustomPlot& plot, const ChartDescription& chart) {
  QCPLegend* legend = plot.legend;
  legend->setVisible(!chart.legend.empty());
  if (chart.legend.empty()) return;
  legend->setFont(ChartQFont(chart.legendFont));
  legend->setTextColor(Qt::black);
  legend->setBrush(ToQColor(0xE8F0F8));
  legend->setBorderPen(QPen(ToQColor(0x445566)));
  legend->setRowSpacing(0);
  legend->setIconSize(kLegendIconSize);
  legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, false);
  // The keys are measured before they are placed, so that the rows are known first.
  std::vector<ChartLegendItem*> items;
  std::vector<int> widths;
  for (const ChartLegendKey& key : chart.legend) {
    auto* item = new ChartLegendItem(legend, Qt8(key.text), ToQColor(key.color), key.lineWidth);
    items.push_back(item);
    widths.push_back(static_cast<const QCPLayoutElement*>(item)->minimumOuterSizeHint().width());
  }
  const int room = std::max(chart.width, 1) - chart.packLeft - chart.packRight;
  legend->setWrap(LegendColumns(*legend, widths, room));
  for (ChartLegendItem* item : items) legend->addItem(item);

  // Bottom centre: a row under the plot, the legend between two stretching spacers.
  QCPLayoutGrid* layout = plot.plotLayout();
  auto* row = new QCPLayoutGrid;
  const int r = layout->rowCount();
  layout->addElement(r, 0, row);
  layout->setRowStretchFactor(r, 0.001);
  row->setMargins(QMargins(0, chart.legendGap, 0, 0));
  row->addElement(0, 0, new QCPLayoutElement(&plot));
  row->addElement(0, 1, legend);
  row->addElement(0, 2, new QCPLayoutElement(&plot));
  // The spare width goes to the spacers so that the legend's centre is the chart's.
  const double width = std::max(chart.width, 1);
  const double half = static_cast<const QCPLayoutElement*>(legend)->minimumOuterSizeHint().width() / 2.0;
  row->setColumnStretchFactors({std::max(width / 2 - chart.packLeft - half, 0.001), 0.001,
                                std::max(width / 2 - chart.packRight - half, 0.001)});
}

// Places every element in a chart of `size` as a replot would.
void LayOut(QCustomPlot& plot, const QSize& size) {
  QCPLayoutGrid* layout = plot.plotLayout();
  layout->setOuterRect(QRect(QPoint(0, 0), size.expandedTo(QSize(1, 1))));
  layout->update(QCPLayoutElement::upPreparation);
  layout->update(QCPLayoutElement::upMargins);
  layout->update(QCPLayoutElement::upLayout);
}

std::vector<ChartBarLabel*> BarLabels(QCustomPlot& plot) {
  std::vector<ChartBarLabel*> labels;
  for (int i = 0; i < plot.itemCount(); ++i) {
    if (auto* label = dynamic_cast<ChartBarLabel*>(plot.item(i))) labels.push_back(label);
  }
  return labels;
}

// Every category label lies inside the chart: where the rotated labels at the ends would cross
// its edge (or reach into the drop shadow), the plot area leaves them the room.
void KeepCategoryLabelsInside(QCustomPlot& plot, const ChartDescription& chart) {
  const ChartAxis* axis = AsChartAxis(plot.xAxis);
  if (axis == nullptr) return;
  const QRect view = plot.viewport();
  const double left = view.left() + kEdgeGap;
  const double right = view.left() + view.width() - std::max(chart.shadowOffset, 0) - kEdgeGap;
  QCPAxisRect* rect = plot.axisRect();
  for (int round = 0; round < kFitRounds; ++round) {
    LayOut(plot, view.size());
    const QVector<double> ticks = plot.xAxis->tickVector();
    const QVector<QString> texts = plot.xAxis->tickVectorLabels();
    double over = 0;
    double under = 0;
    for (qsizetype i = 0; i < std::min(ticks.size(), texts.size()); ++i) {
      if (texts[i].isEmpty()) continue;
      const QRectF bounds = axis->Painter().LabelBounds(texts[i]).translated(plot.xAxis->coordToPixel(ticks[i]), 0);
      over = std::max(over, bounds.right() - right);
      under = std::max(under, left - bounds.left());
    }
    if (over <= 0 && under <= 0) return;
    QMargins minimum = rect->minimumMargins();
    const QMargins now = rect->margins();
    if (over > 0) minimum.setRight(now.right() + static_cast<int>(std::ceil(over)));
    if (under > 0) minimum.setLeft(now.left() + static_cast<int>(std::ceil(under)));
    rect->setMinimumMargins(minimum);
  }
}

// Above the scale's top the plot area keeps yTopMargin pixels, or what the bar labels need
// over their bars, but never so much that the scale has less than four lines of height (room
// for three numbers a line apart): the labels then step down (upright, smaller) to the room
// they have. The value axis' numbers are chosen for the scale's height.
void FitValueAxis(QCustomPlot& plot, const ChartDescription& chart) {
  LayOut(plot, plot.viewport().size());
  const double line = QFontMetricsF(plot.yAxis->tickLabelFont()).height();
  const double height = plot.axisRect()->height();
  const double top = ScaleTop(chart);
  const double span = top - chart.yMin;
  // The part of the scale above a label's bar.
  const auto above = [&](const ChartBarLabel* label) { return std::clamp((top - label->Value()) / span, 0.0, 1.0); };
  const std::vector<ChartBarLabel*> labels = BarLabels(plot);
  double need = chart.yTopMargin;
  for (ChartBarLabel* label : labels) {
    label->SetRise(std::numeric_limits<double>::infinity());
    label->Fit();
    const double f = above(label);
    if (!label->Shown() || f >= 1) continue;
    // The margin m that leaves the label its height over the bar: m + f (height - m).
    need = std::max(need, (label->DrawnRect().height() + kBarLabelGap - f * height) / (1 - f));
  }
  const double margin = std::clamp(std::ceil(need), 0.0, std::max(height - kLeastScaleLines * line, 0.0));
  if (margin < need) {
    for (ChartBarLabel* label : labels) {
      const double f = above(label);
      label->SetRise(margin + f * (height - margin) - kBarLabelGap);
      label->Fit();
    }
  }
  const double scale = height - margin;
  plot.yAxis->setRangeUpper(scale > 0 ? top + span * margin / scale : top);
  if (auto ticker = plot.yAxis->ticker().dynamicCast<ValueTicker>()) ticker->SetRoom(scale, line);
}

// Box blur of a premultiplied image, horizontal then vertical, `radius` pixels each way.
void BoxBlur(QImage& image, int radius) {
  if (radius <= 0) return;
  const int w = image.width();
  const int h = image.height();
  std::vector<QRgb> line;
  const auto pass = [&](int count, int length, auto at) {
    line.resize(static_cast<std::size_t>(length));
    for (int i = 0; i < count; ++i) {
      for (int k = 0; k < length; ++k) line[static_cast<std::size_t>(k)] = *at(i, k);
      for (int k = 0; k < length; ++k) {
        int sum[4] = {0, 0, 0, 0};
        const int from = std::max(0, k - radius);
        const int to = std::min(length - 1, k + radius);
        for (int j = from; j <= to; ++j) {
          const QRgb c = line[static_cast<std::size_t>(j)];
          sum[0] += qAlpha(c);
          sum[1] += qRed(c);
          sum[2] += qGreen(c);
          sum[3] += qBlue(c);
        }
        const int n = 2 * radius + 1;  // outside the image counts as transparent
        *at(i, k) = qRgba(sum[1] / n, sum[2] / n, sum[3] / n, sum[0] / n);
      }
    }
  };
  pass(h, w, [&](int y, int x) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
  pass(w, h, [&](int x, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
}

}  // namespace

QImage ChartFrameImage(const ChartDescription& chart) {
  const int w = std::max(chart.width, 1);
  const int h = std::max(chart.height, 1);
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(ToQColor(chart.frameColor));
  const int offset = std::max(chart.shadowOffset, 0);
  const QRectF box(0, 0, w - offset, h - offset);
  const double radius = std::max(chart.frameRadius, 0);
  if (offset > 0) {
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
      QPainter p(&shadow);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(ToQColor(chart.shadowColor));
      p.drawRoundedRect(box.translated(offset, offset), radius, radius);
    }
    BoxBlur(shadow, chart.shadowBlur);
    QPainter p(&image);
    p.drawImage(0, 0, shadow);
  }
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ToQColor(chart.edgeColor), 1));
  p.setBrush(QBrush(Vertical(chart.backgroundTop, chart.backgroundBottom, h / 2.0)));
  p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  return image;
}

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
  ResetLayout(plot);
  plot.clearPlottables();
  plot.clearItems();
  UseChartAxes(plot);
  plot.axisRect()->setMinimumMargins(QMargins());
  plot.setAutoAddPlottableToLegend(false);
  const int categories = static_cast<int>(chart.xLabels.size());
  plot.setBackground(QBrush(ToQColor(chart.frameColor)));
  plot.setBackground(QPixmap::fromImage(ChartFrameImage(chart)), true, Qt::IgnoreAspectRatio);
  QCPLayoutGrid* layout = plot.plotLayout();
  layout->setRowSpacing(0);
  layout->setMargins(QMargins(chart.packLeft, chart.title.empty() ? chart.packTop : 0, chart.packRight,
                              chart.legend.empty() ? chart.packBottom : chart.legendBottom));
  if (!chart.title.empty()) {
    layout->insertRow(0);
    auto* title = new QCPTextElement(&plot, Qt8(chart.title), ChartQFont(chart.titleFont));
    title->setMargins(QMargins(0, 10, 0, 10));
    layout->addElement(0, 0, title);
    layout->setRowStretchFactor(0, 0.001);
  }
  SetUpAxes(plot, chart, categories);
  AddBars(plot, chart, categories);
  AddMark(plot, chart, categories);
  AddHloc(plot, chart, categories);
  AddLines(plot, chart, categories);
  AddLegend(plot, chart);
  // The value axis' numbers change the plot area's width, which moves the category labels.
  for (int pass = 0; pass < 2; ++pass) {
    KeepCategoryLabelsInside(plot, chart);
    FitValueAxis(plot, chart);
  }
  LayOut(plot, plot.viewport().size());
  plot.setToolTip({});
}

QImage DrawChartPicture(QCustomPlot& plot, const ChartDescription& chart) {
  const int w = std::max(chart.width, 1);
  const int h = std::max(chart.height, 1);
  plot.resize(w, h);
  plot.setViewport(QRect(0, 0, w, h));
  BuildChartPlot(plot, chart);
  return plot.toPixmap(w, h, 1.0).toImage();
}

bool WriteChartJpeg(const ChartDescription& chart, const QString& path) {
  QCustomPlot plot;
  return DrawChartPicture(plot, chart).save(path, "JPG", kJpegQuality);
}

std::vector<ChartTickLabel> DrawnTickLabels(const QCPAxis* axis) {
  const ChartAxis* chartAxis = AsChartAxis(axis);
  return chartAxis != nullptr ? chartAxis->Painter().Drawn() : std::vector<ChartTickLabel>{};
}

ValueStep ChooseValueStep(double lower, double top, double pixels, double line) {
  const double span = top - lower;
  if (!(span > 0) || !std::isfinite(span)) return {};
  std::vector<ValueStep> steps;  // ascending
  const int magnitude = static_cast<int>(std::floor(std::log10(span)));
  for (int e = magnitude - 2; e <= magnitude + 1; ++e) {
    for (const double m : {1.0, 2.0, 2.5, 5.0}) {
      ValueStep step;
      step.size = m * std::pow(10.0, e);
      step.decimals = std::max(0, -e + (m == 2.5 ? 1 : 0));
      const double first = std::ceil(lower / step.size - 1e-9);
      step.count = static_cast<int>(std::floor(top / step.size + 1e-9) - first) + 1;
      steps.push_back(step);
    }
  }
  const auto apart = [&](const ValueStep& step) { return step.size / span * pixels; };
  // Three to five numbers two lines apart: as many as there are.
  for (const ValueStep& step : steps) {
    if (step.count >= 3 && step.count <= 5 && apart(step) >= 2 * line) return step;
  }
  // Else three to five one line apart: as few as there are.
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if (it->count >= 3 && it->count <= 5 && apart(*it) >= line) return *it;
  }
  // Else as many as stand a line apart (a span no step of three to five fits takes six).
  for (const ValueStep& step : steps) {
    if (step.count >= 3 && apart(step) >= line) return step;
  }
  for (const ValueStep& step : steps) {
    if (apart(step) >= line) return step;
  }
  return steps.back();
}

QString ValueText(double value, int decimals) {
  decimals = std::max(decimals, 0);
  // A value that rounds to zero is written "0", never "-0".
  if (std::abs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
  return QString::number(value, 'f', decimals);
}

BarLabelFit FitBarLabel(const QFont& font, const QString& text, double slot, double rise) {
  const auto size = [&text](QFont f, double points) {
    f.setPointSizeF(points);
    return QFontMetrics(f).boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignCenter, text).size();
  };
  const double points = font.pointSizeF();
  const QSize whole = size(font, points);
  if (whole.width() <= slot && whole.height() <= rise) return {points, false};
  for (double p = points; p >= kBarLabelFloor; p -= kBarLabelStep) {
    const QSize shown = size(font, p);
    // Upright, the label stands on its padding.
    if (shown.height() <= slot && shown.width() + kBarLabelGap <= rise) return {p, true};
  }
  return {};
}

ChartBarLabel::ChartBarLabel(QCustomPlot* plot, const QString& text, const QFont& font, double key, double value,
                             double barWidth)
    : QCPItemText(plot), font_(font), key_(key), barWidth_(barWidth) {
  // A label over the tallest bar may reach into the margin above the plot area.
  setClipToAxisRect(false);
  position->setCoords(key, value);
  setText(text);
  setFont(font);
  setTextAlignment(Qt::AlignCenter);
  setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
}

void ChartBarLabel::Fit() {
  const QCPAxis* axis = position->keyAxis();
  if (axis == nullptr) return;
  const double slot =
      std::abs(axis->coordToPixel(key_ + barWidth_ / 2) - axis->coordToPixel(key_ - barWidth_ / 2)) - kBarLabelGap;
  const BarLabelFit fit = FitBarLabel(font_, text(), slot, rise_);
  shown_ = fit.points > 0;
  if (!shown_) return;
  QFont font = font_;
  font.setPointSizeF(fit.points);
  setFont(font);
  // Upright text reads upwards from the bar's top.
  setRotation(fit.upright ? -90 : 0);
  setPositionAlignment(fit.upright ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignHCenter | Qt::AlignBottom);
  setPadding(fit.upright ? QMargins(kBarLabelGap, 0, 0, 0) : QMargins());
}

QRectF ChartBarLabel::DrawnRect() const {
  if (!shown_) return {};
  return QRectF(topLeft->pixelPosition(), bottomRight->pixelPosition()).normalized();
}

void ChartBarLabel::draw(QCPPainter* painter) {
  Fit();
  if (shown_) QCPItemText::draw(painter);
}

bool IsChartMark(const QCPAbstractPlottable* plottable) {
  return plottable != nullptr && plottable->property(kMarkProperty).toBool();
}

ChartLegendItem::ChartLegendItem(QCPLegend* legend, QString text, QColor color, int lineWidth)
    : QCPAbstractLegendItem(legend), text_(std::move(text)), color_(std::move(color)), lineWidth_(lineWidth) {}

QRect ChartLegendItem::TextRect() const {
  const QSize icon = mParentLegend->iconSize();
  const QRect bounds = QFontMetrics(mFont).boundingRect(0, 0, 0, icon.height(), Qt::TextDontClip, text_);
  const int x = mRect.x() + icon.width() + mParentLegend->iconTextPadding();
  return QRect(x, mRect.y(), bounds.width(), std::max(bounds.height(), icon.height()));
}

void ChartLegendItem::draw(QCPPainter* painter) {
  painter->setFont(mFont);
  painter->setPen(QPen(mTextColor));
  const QRect text = TextRect();
  painter->drawText(text, Qt::TextDontClip, text_);
  const QSize size = mParentLegend->iconSize();
  const QRect icon(mRect.x(), mRect.y() + (text.height() - size.height()) / 2, size.width(), size.height());
  painter->save();
  painter->setClipRect(icon);
  if (lineWidth_ > 0) {
    QPen pen(color_, lineWidth_);
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    const double y = icon.center().y() + 0.5;
    painter->drawLine(QLineF(icon.left(), y, icon.right() + 1, y));
  } else {
    painter->setPen(Qt::NoPen);
    painter->setBrush(color_);
    painter->drawRect(icon);
  }
  painter->restore();
}

QSize ChartLegendItem::minimumOuterSizeHint() const {
  // The swatch and the text as drawn, from the item's left edge.
  const QRect text = TextRect();
  QSize size(text.right() + 1 - mRect.x(), text.height());
  size.rwidth() += mMargins.left() + mMargins.right();
  size.rheight() += mMargins.top() + mMargins.bottom();
  return size;
}

}  // namespace qo::shell
