/*
 * Draws chart pictures as JPEG files on the GUI thread for callers on any thread, and names the
 * summary chart's file or returns an empty path when drawing failed.
 */
#include "reports/qt/chart_pictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include "chart/chart_plot.h"
#include "reports/summary_chart.h"

namespace qo::reports {

bool WriteChartPictureOnGuiThread(const shell::ChartDescription& chart, const std::string& path) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  const QString file = QString::fromStdString(path);
  const auto draw = [&chart, &file] {
    QFile::remove(file);
    return shell::WriteChartJpeg(chart, file);
  };
  // A blocking queued call to the caller's own thread would wait for itself forever, so the GUI
  // thread draws directly.
  if (QThread::currentThread() == app->thread()) return draw();
  bool written = false;
  // Capturing written and draw by reference works because this call returns only after the lambda
  // has run.
  QMetaObject::invokeMethod(app, [&] { written = draw(); }, Qt::BlockingQueuedConnection);
  return written;
}

std::string DrawSummaryChartPicture(const ReportSnapshot& snapshot, int benchmark, int width, int height,
                                    bool forExcel) {
  CSumrptChart chart(snapshot, WriteChartPictureOnGuiThread);
  if (!chart.Draw(static_cast<std::uint16_t>(benchmark), width, height, forExcel)) {
    // A picture written part-way is not left behind.
    QFile::remove(QString::fromStdString(chart.PicturePath()));
    return {};
  }
  return chart.PicturePath();
}

}  // namespace qo::reports
