/*
 * Separates the chart window from its data: an abstract source answers by row, pair and stream,
 * and the dialog asks it at construction, on timer ticks and on showing. The row's state decides
 * whether the dialog goes on polling or fetches one last time and stops. The dialog keeps the
 * fetched points, so zooming and scrolling need no new fetch.
 */
#pragma once
// The per-stream latency chart window: one stream of one latency row, second by second,
// cut-through and store-and-forward. While its row is measured it refreshes every second.
#include <QDialog>
#include <QTimer>

#include <memory>
#include <string>

#include "qo/platform/timing.h"
#include "results/display/stream_latency_chart.h"

class QPushButton;
class QScrollBar;

namespace qo::shell {
class ChartViewer;
}

namespace qo::results {

// Milliseconds; both the timer's period and the delay before the last reload.
inline constexpr platform::TimingConstant kStreamChartRefresh{"StreamChartRefresh", 1000};

// Where a window's points come from.
class StreamChartSource {
 public:
  enum class RowState { kNotStarted, kMeasuring, kCompleted };
  virtual ~StreamChartSource() = default;
  virtual RowState State(int row) = 0;
  // Read once, in the window's constructor; a later change does not reach an existing window.
  virtual int Duration() = 0;
  virtual StreamPoints Points(int row, int pair, int stream) = 0;
  virtual std::string Caption(int row, int pair, int stream) = 0;
  // Asked again at each draw.
  virtual shell::ChartColor FrameColor() { return 0xF0F0F0; }
};

class CDlgStreamLTChart final : public QDialog {
  Q_OBJECT

 public:
  CDlgStreamLTChart(std::shared_ptr<StreamChartSource> source, int row, int pair, int stream);
  ~CDlgStreamLTChart() override;

  int Row() const { return row_; }
  int Pair() const { return pair_; }
  int Stream() const { return stream_; }
  // What the grid's window list looks a window up by.
  int ChartRow() const { return row_; }
  int ChartStream() const { return stream_; }
  int PointCount() const { return points_; }
  int Visible() const { return visible_; }
  bool ZoomMode() const { return zoom_; }
  // Already false while the last single-shot reload is pending.
  bool RefreshRunning() const { return timer_.isActive(); }
  QPushButton* ZoomInButton() const { return zoomIn_; }
  QPushButton* ZoomOutButton() const { return zoomOut_; }
  QScrollBar* ScrollBar() const { return scroll_; }
  shell::ChartViewer* Viewer() const { return viewer_; }

  void OnZoomIn();
  void OnZoomOut();
  void Reload();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // Hides without setting QDialog's result code or emitting accepted().
  void accept() override { hide(); }

 private:
  void PlaceControls();
  void UpdateControls();
  void Draw();
  void OnTimer();

  // Shared ownership keeps the source alive for as long as the window may poll it.
  std::shared_ptr<StreamChartSource> source_;
  int row_;
  int pair_;
  int stream_;
  int points_ = 0;
  // Points in view; stays -1 when the constructor rejects its arguments.
  int visible_ = -1;
  // Set once from the point count; resizing and zooming leave it alone.
  bool zoom_ = false;
  StreamPoints data_;
  shell::ChartViewer* viewer_;
  QPushButton* zoomIn_;
  QPushButton* zoomOut_;
  QScrollBar* scroll_;
  QTimer timer_;
};

}  // namespace qo::results
