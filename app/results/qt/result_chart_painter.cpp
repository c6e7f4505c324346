/*
 * Draws a benchmark's chart from the result store, either into the registered viewer or into a
 * JPEG file. DrawResultChart brings the call to the painter's own thread; Draw then asks the
 * context callback for the view's settings, takes a locked snapshot of the store and builds the
 * description from that copy. The picture path ends before translation, and the viewer path
 * translates the texts first. Each drawing that gets a context also records the first shown entry
 * for ChartFirstEntry().
 */
#include "results/qt/result_chart_painter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include "chart/chart_plot.h"
#include "results/display/store_views.h"

namespace qo::results {
namespace {

constexpr char kChartContext[] = "ResultChart";
// Latency legend keys and stream lines: a pair text followed by one of these.
constexpr const char* kLegendSuffixes[] = {"Cut-Through", "Store-and-Forward", "Store-and-Foward"};

std::string Shown(const std::string& text) {
  // An empty text stays empty instead of being looked up as a key.
  if (text.empty()) return text;
  return QCoreApplication::translate(kChartContext, text.c_str()).toStdString();
}

std::string ShownName(const std::string& name) {
  for (const char* suffix : kLegendSuffixes) {
    const std::string word(suffix);
    // Only the ending is translated and the pair text before it is kept. A name that is nothing
    // but the word fails the size test and is looked up whole below.
    if (name.size() > word.size() && name.ends_with(word)) {
      return name.substr(0, name.size() - word.size()) + Shown(word);
    }
  }
  return Shown(name);
}

}  // namespace

void ShowChartTextsInLanguage(shell::ChartDescription& chart) {
  chart.title = Shown(chart.title);
  chart.xTitle = Shown(chart.xTitle);
  chart.yTitle = Shown(chart.yTitle);
  chart.toolTip = Shown(chart.toolTip);
  if (chart.mark) chart.mark->toolTip = Shown(chart.mark->toolTip);
  for (shell::ChartLegendKey& key : chart.legend) key.text = ShownName(key.text);
  for (shell::ChartHlocLayer& layer : chart.hloc) layer.name = ShownName(layer.name);
  for (shell::ChartLineSet& line : chart.lines) line.name = ShownName(line.name);
}

ResultChartPainter::ResultChartPainter(ResultStore& store, ContextSource context, QObject* parent)
    : QObject(parent), store_(store), context_(std::move(context)) {}

void ResultChartPainter::SetViewer(int benchmark, shell::ChartViewer* viewer) {
  // The slot is a QPointer, so it turns null by itself when the viewer is destroyed.
  if (benchmark >= 0 && benchmark < 4) viewers_[static_cast<std::size_t>(benchmark)] = viewer;
}

void ResultChartPainter::DrawResultChart(int benchmark, bool initialChart, bool writePicture) {
  if (benchmark < 0 || benchmark > 3) return;
  // A blocking queued call to the thread one is already on would deadlock, so that case draws
  // directly.
  if (QThread::currentThread() == thread()) {
    Draw(benchmark, initialChart, writePicture);
    return;
  }
  // The caller sleeps until Draw returns, so it must not hold the store's lock, which
  // ChartSnapshot takes on the other thread.
  QMetaObject::invokeMethod(
      this, [this, benchmark, initialChart, writePicture] { Draw(benchmark, initialChart, writePicture); },
      Qt::BlockingQueuedConnection);
}

void ResultChartPainter::Draw(int benchmark, bool initialChart, bool writePicture) {
  // Without a context nothing is drawn and firstEntry_ keeps its last value.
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
  // An unallocated benchmark counts as showing no entries, whatever count the store still holds.
  const int shown = store.allocated ? store.shownEntryCount : 0;
  firstEntry_ = results::ChartFirstEntry(store.chartScaleCount, shown, request.viewPortLeft);
  shell::ChartDescription chart = DescribeResultChart(request, store);
  if (writePicture) {
    const QString path = QDir(QString::fromStdString(context->reportFolder))
                             .filePath(QString::fromStdString(ChartPictureName(benchmark)));
    // The old picture goes first, so a failed write does not leave an outdated one in the report
    // folder.
    QFile::remove(path);
    shell::WriteChartJpeg(chart, path);
    return;
  }
  if (viewer == nullptr) return;
  ShowChartTextsInLanguage(chart);
  viewer->SetChart(chart);
}

}  // namespace qo::results
