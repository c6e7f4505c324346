#include "results/qt/result_chart_painter.h"

#include <QFile>
#include <QThread>

#include "chart/chart_plot.h"
#include "results/display/store_views.h"

namespace qo::results {

ResultChartPainter::ResultChartPainter(ResultStore& store, ContextSource context, QObject* parent)
    : QObject(parent), store_(store), context_(std::move(context)) {}

void ResultChartPainter::SetViewer(int benchmark, shell::ChartViewer* viewer) {
  if (benchmark >= 0 && benchmark < 4) viewers_[static_cast<std::size_t>(benchmark)] = viewer;
}

void ResultChartPainter::DrawResultChart(int benchmark, bool initialChart, bool writePicture) {
  if (benchmark < 0 || benchmark > 3) return;
  if (QThread::currentThread() == thread()) {
    Draw(benchmark, initialChart, writePicture);
    return;
  }
  QMetaObject::invokeMethod(
      this, [this, benchmark, initialChart, writePicture] { Draw(benchmark, initialChart, writePicture); },
      Qt::BlockingQueuedConnection);
}

void ResultChartPainter::Draw(int benchmark, bool initialChart, bool writePicture) {
  const std::optional<ChartContext> context = context_ ? context_(benchmark) : std::nullopt;
  if (!context) return;
  shell::ChartViewer* viewer = viewers_[static_cast<std::size_t>(benchmark)];
  ChartRequest request;
  request.benchmark = benchmark;
  request.initialChart = initialChart;
  request.width = context->width;
  request.height = context->height;
  request.frameColor = context->frameColor;
  request.viewPortLeft = viewer != nullptr ? viewer->ViewPortLeft() : 0;
  request.bidirectional = context->bidirectional;
  request.pairIndex = context->pairIndex;
  request.source = context->source;
  request.destination = context->destination;
  const ChartStoreView store = ChartSnapshot(store_, benchmark);
  const int shown = store.allocated ? store.shownEntryCount : 0;
  firstEntry_ = results::ChartFirstEntry(store.chartScaleCount, shown, request.viewPortLeft);
  const shell::ChartDescription chart = DescribeResultChart(request, store);
  if (writePicture) {
    const QString path = QString::fromStdString(context->reportFolder + ChartPictureName(benchmark));
    QFile::remove(path);
    shell::WriteChartJpeg(chart, path);
    return;
  }
  if (viewer != nullptr) viewer->SetChart(chart);
}

}  // namespace qo::results
