#pragma once
// DrawResultChart: a benchmark's chart from the result store, into its page's viewer or into
// its picture file in the report folder. Charts are built and drawn on the GUI thread only;
// a call from another thread waits for the GUI thread to draw (holding no lock meanwhile).
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "chart/chart_viewer.h"
#include "results/display/result_charts.h"
#include "results/store/result_store.h"

namespace qo::results {

// The view's side of one drawing, read on the GUI thread.
struct ChartContext {
  int width = 610;
  int height = 280;
  shell::ChartColor frameColor = 0;
  bool bidirectional = false;
  int pairIndex = 0;
  ChartPortTriple source;
  ChartPortTriple destination;
  std::string reportFolder;
};

// The chart's fixed texts (titles, axis titles, legend words, tool tips) in the interface
// language, for a chart shown on screen; pictures for the reports keep them in English.
void ShowChartTextsInLanguage(shell::ChartDescription& chart);

class ResultChartPainter final : public QObject {
  Q_OBJECT

 public:
  // context: nothing when there is no pair at the chart pair index (then nothing is drawn).
  using ContextSource = std::function<std::optional<ChartContext>(int benchmark)>;
  ResultChartPainter(ResultStore& store, ContextSource context, QObject* parent = nullptr);

  void SetViewer(int benchmark, shell::ChartViewer* viewer);
  void DrawResultChart(int benchmark, bool initialChart, bool writePicture);
  int ChartFirstEntry() const { return firstEntry_; }

 private:
  void Draw(int benchmark, bool initialChart, bool writePicture);

  ResultStore& store_;
  ContextSource context_;
  std::array<QPointer<shell::ChartViewer>, 4> viewers_{};
  int firstEntry_ = 0;
};

}  // namespace qo::results
