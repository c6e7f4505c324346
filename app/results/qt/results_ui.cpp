/*
 * Joins the result store and the shared test data to the report's pages, charts and stream
 * windows. MakeReport builds the report and hands it callbacks, and the gridReplaced handlers
 * carry the grid wiring over to a replacement grid. Charts are drawn by the painter, which asks
 * Context for the pair, size and colour to use. Callers may be on another thread, so widgets are
 * reached on the painter's thread or through shell::GridCall. The store and the test data have
 * separate locks, which are taken here one after the other, not nested.
 */
#include "results/qt/results_ui.h"

#include <QApplication>
#include <QDir>
#include <QPalette>

#include <algorithm>
#include <filesystem>

#include "grid/grid_updates.h"
#include "results/display/store_views.h"
#include "results/qt/stream_chart_window.h"

namespace qo::results {

// The mutex guards only the pointer, so a grid can be swapped while another thread is asking for
// cells.
void CounterGridMonitor::SetGrid(shell::GridCtrl* grid) {
  std::lock_guard guard(mutex_);
  grid_ = grid;
}

// Hands out a copy, so the mutex is already free when the caller enters GridCall. Holding it there
// could block a SetGrid on the very thread the call is waiting for. The copy turns null by itself
// if the grid is destroyed in between.
QPointer<shell::GridCtrl> CounterGridMonitor::Grid() {
  std::lock_guard guard(mutex_);
  return grid_;
}

int CounterGridMonitor::RowCount() {
  // Stays 0 if the lambda is not run. The lambda writes to this local by reference, so GridCall
  // must be finished with it before returning; CellText relies on the same.
  int rows = 0;
  shell::GridCall(Grid(), [&rows](shell::GridCtrl& g) {
    rows = g.Model().GetNumberRows();
    return true;
  });
  return rows;
}

std::string CounterGridMonitor::CellText(int column, int row) {
  std::string text;
  shell::GridCall(Grid(), [&](shell::GridCtrl& g) {
    text = g.Model().QuickGetText(column, row).toStdString();
    return true;
  });
  return text;
}

void CounterGridMonitor::SetText(int column, int row, const std::string& text) {
  const QString value = QString::fromStdString(text);
  shell::GridCall(Grid(), [&](shell::GridCtrl& g) { return shell::GridApplyText(g, column, row, value); });
}

void CounterGridMonitor::RedrawAll() {
  shell::GridCall(Grid(), [](shell::GridCtrl& g) { return shell::GridApplyRedraw(g, shell::kRedrawAll, 0); });
}

namespace {

// The stream chart windows' points: the store's lists once a row is complete, the pair's live
// samples while it is measured.
class StoreStreamSource final : public StreamChartSource {
 public:
  // Keeps references only, so the store, the test data and the config must outlive every chart
  // window that shares this source.
  StoreStreamSource(ResultStore& store, view::SharedTestData& data, const view::TestConfigPage& config,
                    std::function<int()> duration)
      : store_(store), data_(data), config_(config), duration_(std::move(duration)) {}

  // After a run every entry counts as completed; one that was never measured shows zeros.
  int CompletedRows() {
    auto lock = store_.Lock();
    const int entries = store_.EntryCount[model::kLatency];
    if (data_.TestRunning.load() == 0) return entries;
    // Keeps the count within the entries that exist. With 3 entries and 1 completed during a run,
    // State gives row 0 as completed, row 1 as measuring and row 2 as not started; once the run
    // ends, all 3 are completed.
    return std::clamp(store_.LatencyRowsCompleted, 0, entries);
  }

  RowState State(int row) override {
    const int done = CompletedRows();
    if (row < done) return RowState::kCompleted;
    return row == done ? RowState::kMeasuring : RowState::kNotStarted;
  }

  int Duration() override { return duration_ ? duration_() : 0; }

  StreamPoints Points(int row, int pair, int stream) override {
    // Read before any lock is taken, because the duration callback may lock the store itself.
    const int duration = Duration();
    switch (State(row)) {
      case RowState::kCompleted: {
        auto lock = store_.Lock();
        // At may give null for a row or stream without a list; an empty vector then stands in for
        // it.
        model::CDoubleList* ct = At(store_.dataLatencyCT, row, stream);
        model::CDoubleList* sf = At(store_.dataLatencySF, row, stream);
        return CompletedPoints(duration, ct != nullptr ? ListValues(*ct) : std::vector<double>{},
                               sf != nullptr ? ListValues(*sf) : std::vector<double>{});
      }
      case RowState::kMeasuring: {
        std::vector<double> samples;
        double frameTime = 0;
        int offsetPort = 0;
        {
          auto lock = data_.Lock();
          if (pair < 0 || static_cast<std::size_t>(pair) >= data_.Ports_Relation.size()) return ZeroPoints(duration);
          model::PortRelation_T& relation = data_.Ports_Relation[static_cast<std::size_t>(pair)];
          const StreamPorts ports = StreamDirection(relation.Infoid[0], relation.Infoid[1],
                                                    config_.SelectBidirect(model::kLatency), stream);
          // Each pair keeps one sample list per direction, and StreamDirection decides which of
          // them this stream reads. The values are copied under the lock, so the points can be
          // worked out after it is released.
          samples = ListValues(ports.reverse ? relation.S_latencyy : relation.D_latency);
          frameTime = relation.frame_time;
          offsetPort = ports.offsetPort;
        }
        const double offset = data_.GetPortLatencyOffset(static_cast<std::uint8_t>(offsetPort));
        return LivePoints(duration, samples, offset, frameTime);
      }
      case RowState::kNotStarted: break;
    }
    return ZeroPoints(duration);
  }

  std::string Caption(int row, int pair, int stream) override {
    double load = 0;
    unsigned size = 0;
    {
      // The store lock ends with this block, before the test data is locked. If the row has no
      // entry, load and size stay 0 in the caption.
      auto lock = store_.Lock();
      if (const model::_RateFramesize_T* entry = store_.rateFramesizes.GetNode(row)) {
        load = entry->Rate;
        size = entry->FrameSize;
      }
    }
    auto lock = data_.Lock();
    if (pair < 0 || static_cast<std::size_t>(pair) >= data_.Ports_Relation.size()) return {};
    const model::PortRelation_T& relation = data_.Ports_Relation[static_cast<std::size_t>(pair)];
    const StreamPorts ports =
        StreamDirection(relation.Infoid[0], relation.Infoid[1], config_.SelectBidirect(model::kLatency), stream);
    const auto port = [this](int index) {
      // A negative index becomes a huge value in the cast, so it fails the same test as one past
      // the end, and both yield a default port.
      return static_cast<std::size_t>(index) < data_.Port_Info.size() ? data_.Port_Info[static_cast<std::size_t>(index)]
                                                                       : model::PortInfo_T{};
    };
    const model::PortInfo_T s = port(ports.source);
    const model::PortInfo_T d = port(ports.destination);
    return StreamCaption(s.Chassis_ID, s.Board_ID, s.Port_ID, d.Chassis_ID, d.Board_ID, d.Port_ID, size, load);
  }

 private:
  ResultStore& store_;
  view::SharedTestData& data_;
  const view::TestConfigPage& config_;
  std::function<int()> duration_;
};

}  // namespace

// store_ may bind to *ownStore_ and painter_ takes store_, so the class must declare these members
// in that order, whatever the order written here. The painter's callback captures this, so the
// object must stay at its address.
ResultsUi::ResultsUi(view::SharedTestData& data, const view::TestConfigPage& config, ResultStore* store)
    : data_(data),
      config_(config),
      ownStore_(store == nullptr ? std::make_unique<ResultStore>() : nullptr),
      store_(store != nullptr ? *store : *ownStore_),
      painter_(std::make_unique<ResultChartPainter>(store_, [this](int b) { return Context(b); })) {}

// A pending picture request overrides the selected pair and the on-screen size. Returns nothing
// when the pair index is outside the relation list, for example when no pair exists.
std::optional<ChartContext> ResultsUi::Context(int benchmark) {
  ChartContext context;
  {
    auto lock = data_.Lock();
    const int p = pictureRequest_ ? pictureRequest_->pair : data_.SelectedPairIndex;
    if (p < 0 || static_cast<std::size_t>(p) >= data_.Ports_Relation.size()) return std::nullopt;
    const model::PortRelation_T& pair = data_.Ports_Relation[static_cast<std::size_t>(p)];
    context.pairIndex = p;
    context.source = {pair.S_Chassis, pair.S_Slot, pair.S_Port};
    context.destination = {pair.D_Chassis, pair.D_Slot,
                           pair.D_Port};
    context.width = pictureRequest_ ? pictureRequest_->width : data_.ChartWidth;
    context.height = pictureRequest_ ? pictureRequest_->height : data_.ChartHeight;
    context.reportFolder = data_.ReportPath;
  }
  context.bidirectional = config_.SelectBidirect(benchmark);
  const QColor back = QApplication::palette().color(QPalette::Window);
  // Drops the alpha byte and keeps red, green and blue: 0xFFF0F0F0 becomes 0xF0F0F0.
  context.frameColor = static_cast<shell::ChartColor>(back.rgb() & 0xFFFFFF);
  return context;
}

// Returns the picture's path, or an empty string when Context finds no such pair.
std::string ResultsUi::WriteChartPicture(int benchmark, int pair, int width, int height) {
  std::string file;
  const auto draw = [&] {
    // Set and cleared on the painter's thread, around the drawing. While it is set, Context
    // describes the requested picture; if it were left set, later screen redraws would use its
    // pair and size too.
    pictureRequest_ = PictureRequest{pair, width, height};
    const std::optional<ChartContext> context = Context(benchmark);
    if (context) {
      painter_->DrawResultChart(benchmark, false, true);
      // Where the painter wrote it.
      file = QDir(QString::fromStdString(context->reportFolder))
                 .filePath(QString::fromStdString(ChartPictureName(benchmark)))
                 .toStdString();
    }
    pictureRequest_.reset();
  };
  // A blocking queued call to one's own thread would deadlock, so the drawing is called directly
  // there. From other threads the call must block, since draw writes to this function's locals.
  if (QThread::currentThread() == painter_->thread()) {
    draw();
  } else {
    QMetaObject::invokeMethod(painter_.get(), draw, Qt::BlockingQueuedConnection);
  }
  return file;
}

// Returns the existing report while report_ still points to one; otherwise builds a new one
// without a parent widget.
CRFC2544Report* ResultsUi::MakeReport() {
  if (report_) return report_;
  ResultPageServices services;
  services.store = &store_;
  services.startupComplete = [this] { return data_.StartupComplete != 0; };
  services.setChartSize = [this](int width, int height) {
    data_.ChartWidth = width;
    data_.ChartHeight = height;
  };
  services.redrawChart = [this](int b) { painter_->DrawResultChart(b, false, false); };
  services.debugLog = [this](const std::string& text) {
    if (debugLog) debugLog(text);
  };
  auto* report = new CRFC2544Report(data_.MonitorAutoScroll, services);
  report_ = report;
  CRFC2544PageCntrpt* counter = report->CounterPage();
  // The signal reports only later replacements, so the first grid is handed over here.
  monitor_.SetGrid(counter->Grid());
  QObject::connect(counter, &CRFC2544PageCntrpt::gridReplaced, counter, [this](CGridCntrpt* grid) {
    monitor_.SetGrid(grid);
    if (onGridReplaced) onGridReplaced(kCounterPage, grid);
  });
  // Shared by the latency grid's chart factory and the windows it makes, so replacing the grid
  // does not end the source.
  auto source = std::make_shared<StoreStreamSource>(store_, data_, config_, [this] { return LatencyDuration(); });
  // The hooks sit on the grid object itself, so a replacement starts without them and this has to
  // run again for it.
  const auto latencyGrid = [this, source](CRFC2544GridReport* grid) {
    grid->latencyShape = [this] {
      CRFC2544GridReport::LatencyShape shape;
      auto lock = store_.Lock();
      shape.entryCount = store_.EntryCount[model::kLatency];
      shape.flows = store_.FlowCount(model::kLatency);
      shape.headerRows = latencyHeaderRows;
      shape.bidirectional = config_.SelectBidirect(model::kLatency);
      return shape;
    };
    grid->describeCell = [this](const StreamCell& cell) {
      // Held until the log text is built, because LatencyCellLog is given the store's own lists.
      // The empty list replaces a missing one.
      auto lock = store_.Lock();
      model::CDoubleList none;
      model::CDoubleList* ct = At(store_.dataLatencyCT, cell.entry, cell.flow);
      model::CDoubleList* sf = At(store_.dataLatencySF, cell.entry, cell.flow);
      return LatencyCellLog(cell, ct != nullptr ? *ct : none, sf != nullptr ? *sf : none);
    };
    grid->makeStreamChart = [source](const StreamCell& cell) {
      return new CDlgStreamLTChart(source, cell.entry, cell.pair, cell.flow);
    };
  };
  latencyGrid(report->ResultPage(model::kLatency)->Grid());
  for (int b = 0; b < 4; ++b) {
    CRFC2544PageResult* page = report->ResultPage(b);
    painter_->SetViewer(b, page->Viewer());
    QObject::connect(page, &CRFC2544PageResult::gridReplaced, page, [this, b, latencyGrid](CRFC2544GridReport* grid) {
      if (b == model::kLatency) latencyGrid(grid);
      if (onGridReplaced) onGridReplaced(b, grid);
    });
  }
  return report;
}

// Disables pages 0 to 3 and then shows the counter page, so no disabled page remains in front.
// Does nothing without a report.
void ResultsUi::LockResultPages() {
  CRFC2544Report* report = report_.data();
  if (report == nullptr) return;
  for (int p = 0; p < kCounterPage; ++p) report->Sheet().EnablePage(p, false);
  report->Sheet().SetActivePage(kCounterPage);
}

void ResultsUi::ClearAndResetAllGrid() {
  CRFC2544Report* report = report_.data();
  if (report == nullptr) return;
  const auto log = [this](const char* text) {
    if (debugLog) debugLog(text);
  };
  for (int p = 0; p < 4; ++p) report->Sheet().EnablePage(p, false);
  // Indexed by benchmark, so the order must match the page order. Each name is logged before its
  // grid is rebuilt.
  static const char* const kGridNames[] = {"m_rgrid_tt->", "m_rgrid_lt->", "m_rgrid_pl->", "m_rgrid_bb->"};
  for (int b = 0; b < 4; ++b) {
    log(kGridNames[b]);
    report->ResultPage(b)->RecreateGrid();
  }
  log("reset m_grid_cntrpt\n");
  report->CounterPage()->RecreateGrid();
}

void ResultsUi::InitReportGrid(const BenchmarkValues& values) {
  LayoutInput input;
  input.benchmark = values.benchmark;
  input.config = values.config;
  input.customThroughput = values.customThroughput;
  input.customLoad = values.customLoads;
  input.topology = config_.TestTopology();
  {
    // The pairs are copied out, so the layout below runs without holding the test data's lock.
    auto lock = data_.Lock();
    for (const model::PortRelation_T& pair : data_.Ports_Relation) {
      input.pairs.push_back({{pair.S_Chassis, pair.S_Slot, pair.S_Port}, {pair.D_Chassis, pair.D_Slot, pair.D_Port}});
    }
  }
  // The throughput grid is laid out only during a run; the other benchmarks go on regardless.
  if (input.benchmark == model::kThroughput && data_.TestRunning.load() == 0) return;
  QPointer<CRFC2544GridReport> grid;
  // The report's widgets are looked up on the painter's thread. The call must block because it
  // fills the local grid pointer, and must be direct when already on that thread. The pointer
  // stays null if there is no report.
  QMetaObject::invokeMethod(
      painter_.get(),
      [this, &grid, b = values.benchmark] {
        if (report_ && report_->ResultPage(b) != nullptr) grid = report_->ResultPage(b)->Grid();
      },
      QThread::currentThread() == painter_->thread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
  ReportGridSinkQt sink(grid.data());
  const std::vector<LayoutEntry> entries = LayOutReportGrid(input, sink);
  if (input.benchmark != model::kLatency) return;
  // Kept for the latency grid's latencyShape callback, which reports it along with the entry and
  // flow counts.
  latencyHeaderRows = HeaderRowCount(input);
  auto lock = store_.Lock();
  // Caption finds a row's load and frame size by its position in this list. Entries are appended,
  // so the list must be empty beforehand for positions to match rows.
  for (const LayoutEntry& e : entries) store_.rateFramesizes.AddTail({e.load, e.frameSize});
}

// The latencyDuration callback wins if set. Otherwise the longest list in dataLatencyCT decides:
// lists of 10, 0 and 30 values give 30, and no lists give 0.
int ResultsUi::LatencyDuration() {
  if (latencyDuration) return latencyDuration();
  std::size_t longest = 0;
  auto lock = store_.Lock();
  for (auto& flows : store_.dataLatencyCT) {
    for (model::CDoubleList& list : flows) longest = std::max(longest, static_cast<std::size_t>(list.Count()));
  }
  return static_cast<int>(longest);
}

}  // namespace qo::results
