#pragma once
// The chart viewer of the result pages: shows a chart description, keeps a horizontal view
// port (left and width as fractions of the whole range) that drag scrolling moves, and
// tells its owner when the view port changed. Hovering a series shows its tool tip.
#include <qcustomplot.h>

#include "chart/chart_description.h"

namespace qo::shell {

class ChartViewer : public QCustomPlot {
  Q_OBJECT

 public:
  enum MouseUsage : int { kMouseDefault = 0, kMouseScroll = 1, kMouseZoomIn = 3, kMouseZoomOut = 4 };

  explicit ChartViewer(QWidget* parent = nullptr);

  // Shows the chart, drawn at the viewer's size (again whenever that changes).
  void SetChart(const ChartDescription& chart);
  const ChartDescription& Chart() const { return chart_; }
  int ChartCount() const { return chartCount_; }

  double ViewPortLeft() const { return left_; }
  double ViewPortWidth() const { return width_; }
  void SetViewPortLeft(double left);
  void SetViewPortWidth(double width);
  void SetMouseUsage(int usage) { usage_ = usage; }
  int MouseUsage() const { return usage_; }
  // Validates the view port and tells the owner (viewPortChanged).
  void UpdateViewPort(bool needUpdateChart, bool needUpdateImageMap);

  // The tool tip at a widget position, empty over no series.
  QString ToolTipAt(const QPoint& position) const;

 signals:
  void viewPortChanged(bool needUpdateChart, bool needUpdateImageMap);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Draw();

  ChartDescription chart_;
  int chartCount_ = 0;
  double left_ = 0;
  double width_ = 1;
  int usage_ = kMouseDefault;
  bool dragging_ = false;
  QPoint dragFrom_;
  double dragLeft_ = 0;
};

}  // namespace qo::shell
