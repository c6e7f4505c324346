/*
 * Pulls the points of one stream from a shared source and draws a movable window of them. The
 * constructor fixes the point count and the layout, then either draws once or starts the timer.
 * Timer ticks and showing go through Reload, which fetches the points again and calls Draw;
 * zooming, scrolling, resizing and a language switch redraw the points already held. Draw does
 * nothing while points_ is 0, its value when the constructor rejects its arguments.
 */
#include "results/qt/stream_chart_window.h"

#include <QPushButton>
#include <QScrollBar>

#include "chart/chart_viewer.h"
#include "results/qt/result_chart_painter.h"
#include "results/qt/result_pages.h"

namespace qo::results {

CDlgStreamLTChart::CDlgStreamLTChart(std::shared_ptr<StreamChartSource> source, int row, int pair, int stream)
    : QDialog(nullptr),
      source_(std::move(source)),
      row_(row),
      pair_(pair),
      stream_(stream),
      viewer_(new shell::ChartViewer(this)),
      zoomIn_(new QPushButton(QStringLiteral("+"), this)),
      zoomOut_(new QPushButton(QStringLiteral("-"), this)),
      scroll_(new QScrollBar(Qt::Horizontal, this)) {
  // Closing only hides the window, so the same object can be shown again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setMinimumSize(480, 170);
  connect(zoomIn_, &QPushButton::clicked, this, &CDlgStreamLTChart::OnZoomIn);
  connect(zoomOut_, &QPushButton::clicked, this, &CDlgStreamLTChart::OnZoomOut);
  connect(scroll_, &QScrollBar::valueChanged, this, [this] { Draw(); });
  connect(&timer_, &QTimer::timeout, this, &CDlgStreamLTChart::OnTimer);
  // A rejected window still exists but stays blank: no title, no timer, and points_ at 0 stops
  // Reload and Draw.
  if (!source_ || row_ < 0 || pair_ < 0 || stream_ < 0) return;
  setWindowTitle(QString::fromStdString(source_->Caption(row_, pair_, stream_)));
  // One point more than the duration: 60 gives 61 points.
  points_ = source_->Duration() + 1;
  data_ = source_->Points(row_, pair_, stream_);
  visible_ = points_;
  zoom_ = points_ > kStreamChartZoomAbove;
  resize(560, 240);
  // A hidden widget gets its resize event only when it is shown, so the children are placed here
  // for the first Draw, which reads the viewer's size.
  PlaceControls();
  UpdateControls();
  if (source_->State(row_) == StreamChartSource::RowState::kCompleted) {
    Draw();
  } else {
    timer_.start(static_cast<int>(kStreamChartRefresh.Ms()));
  }
}

CDlgStreamLTChart::~CDlgStreamLTChart() = default;

void CDlgStreamLTChart::PlaceControls() {
  const QRect r = rect();
  // At 560 by 240, right() is 559 and bottom() 239: with zoom the viewer ends at 526 and 215,
  // beside the buttons and above the bar, without zoom at 551 and 231.
  const int right = zoom_ ? r.right() - 33 : r.right() - 8;
  const int bottom = zoom_ ? r.bottom() - 24 : r.bottom() - 8;
  viewer_->setGeometry(QRect(QPoint(r.left() + 8, r.top() + 30), QPoint(right, bottom)));
  zoomIn_->setVisible(zoom_);
  zoomOut_->setVisible(zoom_);
  scroll_->setVisible(zoom_);
  if (zoom_) {
    zoomIn_->setGeometry(QRect(QPoint(r.right() - 33, r.top() + 30), QPoint(r.right() - 8, r.top() + 55)));
    zoomOut_->setGeometry(QRect(QPoint(r.right() - 33, r.top() + 57), QPoint(r.right() - 8, r.top() + 82)));
    scroll_->setGeometry(QRect(QPoint(r.left() + 8, r.bottom() - 24), QPoint(r.right() - 8, r.bottom() - 8)));
  }
}

void CDlgStreamLTChart::UpdateControls() {
  zoomIn_->setEnabled(visible_ > kStreamChartMinPoints);
  zoomOut_->setEnabled(visible_ < points_);
  const bool scrolls = visible_ < points_;
  scroll_->setEnabled(scrolls);
  if (scrolls) {
    // setRange may clamp the value and emit valueChanged, which would draw an extra time; the zoom
    // handlers draw right after this call. With 61 points and 20 visible the range is 0 to 41.
    const QSignalBlocker block(scroll_);
    scroll_->setRange(0, points_ - visible_);
    scroll_->setPageStep(visible_);
  }
}

void CDlgStreamLTChart::Draw() {
  if (points_ <= 0) return;
  const int start = StreamWindowStart(scroll_->value(), visible_, points_);
  shell::ChartDescription chart = DescribeStreamChart(data_, start, visible_, viewer_->width(), viewer_->height(),
                                                      source_->FrameColor(), row_, stream_);
  ShowChartTextsInLanguage(chart);
  viewer_->SetChart(chart);
}

void CDlgStreamLTChart::OnZoomIn() {
  visible_ = StreamZoomIn(visible_);
  UpdateControls();
  Draw();
}

void CDlgStreamLTChart::OnZoomOut() {
  visible_ = StreamZoomOut(visible_, points_);
  UpdateControls();
  Draw();
}

void CDlgStreamLTChart::Reload() {
  if (!source_ || points_ <= 0) return;
  data_ = source_->Points(row_, pair_, stream_);
  Draw();
}

void CDlgStreamLTChart::OnTimer() {
  switch (source_->State(row_)) {
    // The timer keeps running, so the window notices when its row starts.
    case StreamChartSource::RowState::kNotStarted: return;
    case StreamChartSource::RowState::kCompleted:
      // The last refresh once the stored lists are complete: a single shot instead of a pumped wait.
      timer_.stop();
      // With this as the context object, a pending shot is dropped if the window is destroyed
      // first.
      QTimer::singleShot(static_cast<int>(kStreamChartRefresh.Ms()), this, &CDlgStreamLTChart::Reload);
      return;
    case StreamChartSource::RowState::kMeasuring: Reload(); return;
  }
}

void CDlgStreamLTChart::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (points_ <= 0) return;
  // Placement comes first because Draw sizes the chart from the viewer.
  PlaceControls();
  Draw();
}

// The chart's texts follow a language switch at once, not at the next refresh.
void CDlgStreamLTChart::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) Draw();
}

void CDlgStreamLTChart::paintEvent(QPaintEvent*) { PaintGridPage(*this, viewer_); }

void CDlgStreamLTChart::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A completed row has no running timer, so showing the window again is what fetches its points
  // anew.
  Reload();
}

}  // namespace qo::results
