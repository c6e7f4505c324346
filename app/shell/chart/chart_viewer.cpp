/*
 * Keeps a copy of the chart description and rebuilds the whole plot from it for each new chart and
 * each later resize. The view port runs beside that: dragging or UpdateViewPort changes the
 * fractions and emits viewPortChanged, but nothing is redrawn here, so the owner must answer the
 * signal. Tool tips combine both sources, finding the series in the built plot and taking the
 * template from the stored description.
 */
#include "chart/chart_viewer.h"

#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "chart/chart_plot.h"

namespace qo::shell {
namespace {

QString Fill(QString text, const QString& key, const QString& value) { return text.replace(key, value); }

QString Template(const std::string& title) {
  // The templates read "title='...'": the tool tip is the quoted part.
  QString text = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
  // Searching from the first to the last quote keeps apostrophes inside the tip: title='Men's
  // {value}' gives Men's {value}. Text without two quotes is used whole.
  const qsizetype open = text.indexOf('\'');
  const qsizetype close = text.lastIndexOf('\'');
  if (open >= 0 && close > open) text = text.mid(open + 1, close - open - 1);
  return text;
}

}  // namespace

ChartViewer::ChartViewer(QWidget* parent) : QCustomPlot(parent) { setMouseTracking(true); }

void ChartViewer::SetChart(const ChartDescription& chart) {
  chart_ = chart;
  ++chartCount_;
  Draw();
}

void ChartViewer::Draw() {
  // Laid out for the size the viewer has now, also while a pending resize has not reached it.
  setViewport(rect());
  // Only this copy takes the widget's size, so Chart() still returns the size its owner set. An
  // empty widget keeps the description's own size.
  ChartDescription shown = chart_;
  if (!size().isEmpty()) {
    shown.width = width();
    shown.height = height();
  }
  BuildChartPlot(*this, shown);
  replot(QCustomPlot::rpQueuedReplot);
}

void ChartViewer::resizeEvent(QResizeEvent* event) {
  QCustomPlot::resizeEvent(event);
  // Resizes before the first SetChart have no chart to build.
  if (chartCount_ > 0) Draw();
}

void ChartViewer::SetViewPortLeft(double left) { left_ = left; }

void ChartViewer::SetViewPortWidth(double width) { width_ = width; }

void ChartViewer::UpdateViewPort(bool needUpdateChart, bool needUpdateImageMap) {
  // The width must be clamped first, as it bounds the left edge: width 0.4 with left 0.8 moves
  // left to 0.6.
  width_ = std::clamp(width_, 0.0, 1.0);
  left_ = std::clamp(left_, 0.0, 1.0 - width_);
  emit viewPortChanged(needUpdateChart, needUpdateImageMap);
}

QString ChartViewer::ToolTipAt(const QPoint& position) const {
  int index = -1;
  QCPAbstractPlottable* plottable = plottableAt(QPointF(position), false, &index);
  if (plottable == nullptr || index < 0) return {};
  const QString name = plottable->name();
  if (IsChartMark(plottable) && chart_.mark) {
    auto* mark = static_cast<QCPGraph*>(plottable);
    // The mark's keys are category numbers held as doubles, so the key is rounded to index the
    // description's values.
    const long category = std::lround(mark->data()->at(index)->key);
    if (category < 0 || static_cast<std::size_t>(category) >= chart_.mark->values.size()) return {};
    return Fill(Template(chart_.mark->toolTip), "{med}",
                QString::number(chart_.mark->values[static_cast<std::size_t>(category)]));
  }
  QString text = Template(chart_.toolTip);
  text = Fill(text, "{dataSetName}", name);
  if (auto* bars = qobject_cast<QCPBars*>(plottable)) {
    text = Fill(text, "{value}", QString::number(bars->data()->at(index)->value));
  } else if (auto* graph = qobject_cast<QCPGraph*>(plottable)) {
    text = Fill(text, "{value}", QString::number(graph->data()->at(index)->value));
  } else if (auto* financial = qobject_cast<QCPFinancial*>(plottable)) {
    const auto d = financial->data()->at(index);
    const auto key = static_cast<std::size_t>(d->key);
    text = Fill(text, "{xLabel}", key < chart_.xLabels.size() ? QString::fromStdString(chart_.xLabels[key]) : QString());
    text = Fill(text, "{high}", QString::number(d->high));
    text = Fill(text, "{low}", QString::number(d->low));
    text = Fill(text, "{open}", QString::number(d->open));
  }
  return text;
}

void ChartViewer::mousePressEvent(QMouseEvent* event) {
  if (usage_ == kMouseScroll && event->button() == Qt::LeftButton) {
    dragging_ = true;
    dragFrom_ = event->pos();
    // Moves are measured from this starting edge, not from the previous move, so rounding and
    // clamping don't add up during a drag.
    dragLeft_ = left_;
    return;
  }
  QCustomPlot::mousePressEvent(event);
}

void ChartViewer::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && width() > 0) {
    // Pixels become a share of the visible part: on a 400 pixel wide viewer showing 0.25 of the
    // range, dragging 80 pixels left adds 80 / 400 * 0.25 = 0.05.
    const double shift = static_cast<double>(dragFrom_.x() - event->pos().x()) / width() * width_;
    const double left = std::clamp(dragLeft_ + shift, 0.0, 1.0 - width_);
    if (left != left_) {
      left_ = left;
      emit viewPortChanged(true, false);
    }
    return;
  }
  QCustomPlot::mouseMoveEvent(event);
}

void ChartViewer::mouseReleaseEvent(QMouseEvent* event) {
  if (dragging_) {
    dragging_ = false;
    // Moves ask for the chart only; the image map is asked for once, when the drag ends.
    emit viewPortChanged(false, true);
    return;
  }
  QCustomPlot::mouseReleaseEvent(event);
}

bool ChartViewer::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = ToolTipAt(help->pos());
    if (text.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
  }
  return QCustomPlot::event(event);
}

}  // namespace qo::shell
