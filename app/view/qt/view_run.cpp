/*
 * Assembles the test engine with its services and ties it to the view's pages. The engine works
 * from context_, which LoadPageValues fills from the configuration page just before a run.
 * ConnectResults gives the engine its grids and the receive callback, through which demo mode's
 * counter tables come back like real messages. ConnectPage works the other way, letting the page
 * ask the engine for its pair lines and re-learning flag.
 */
#include "view/qt/view_run.h"

#include "results/display/demo_counters.h"
#include "results/display/live_monitor.h"
#include "results/qt/results_ui.h"
#include "testconfig/qt/test_setting_page.h"

namespace qo::view {

ViewRun::ViewRun(SharedTestData& data, ViewLog& log, QWidget* dialogParent, engine::QtEngineUi::Hooks hooks)
    : data_(data),
      hardware_(data),
      waiter_(data.TestRunning, engine::GuiThreadPump()),
      ui_(std::make_unique<engine::QtEngineUi>(dialogParent, std::move(hooks))) {
  // The engine gets references to members of this object, so those must be declared before engine_
  // to outlive it. media_ has no grid yet and answers 0 until one is set. The lambdas read engine_
  // when called, by which time it is assigned.
  engine_ = std::make_unique<engine::TestEngine>(
      engine::EngineServices{data, context_, hardware_, *ui_, waiter_, timers_, log, media_,
                             [this](std::int16_t frameSize) { ShowDemoCounters(frameSize); },
                             [this] { engine_->ShowLiveRates(); }});
  timers_.SetTickHandler([this](int timer) { engine_->OnTimer(timer); });
  worker_ = std::make_unique<engine::RunWorker>(*engine_);
}

// The destructor body runs before any member is destroyed, so the engine, its interface and the
// context are still there while the worker ends.
ViewRun::~ViewRun() {
  // The worker's last calls wait for the GUI thread: end it while that thread still pumps.
  worker_->Stop(engine::GuiThreadPump());
}

void ViewRun::ConnectResults(results::ResultsUi& results,
                             const std::function<void(const std::uint8_t*, std::size_t)>& receive) {
  if (results::CRFC2544Report* report = results.Report()) {
    // The benchmark index is used directly as the EngineGrid value, so that enum's values must
    // follow the benchmark order. An existing report must already have its pages.
    for (int b = 0; b < model::kBenchmarkCount; ++b) {
      ui_->SetGrid(static_cast<engine::EngineGrid>(b), report->ResultPage(b)->Grid());
    }
    ui_->SetGrid(engine::EngineGrid::kLiveMonitor, report->CounterPage()->Grid());
  }
  // The interface holds a pointer to each grid; without this it would go on using a control that
  // has been replaced.
  results.onGridReplaced = [this](int grid, shell::GridCtrl* control) {
    ui_->SetGrid(static_cast<engine::EngineGrid>(grid), control);
  };
  // The results object is captured by reference here and must outlive the worker's use of this
  // handler.
  worker_->layoutReportGrid = [this, &results](int benchmark) { results.InitReportGrid(engine_->ValuesOf(benchmark)); };
  engine_->showDemoSendingTable = [this](std::int16_t frameSize) {
    // The settings are read at call time, so the table follows the values of the current run.
    results::MonitorSettings settings;
    settings.topology = context_.topology;
    settings.protocol = context_.protocol;
    settings.bidirectional = context_.SelectBidirect(engine_->RunningBenchmark());
    settings.meshPortCount = context_.meshPortCount;
    results::ShowDemoSendingTable(data_, *ui_, engine_->Services().log, settings,
                                  static_cast<std::uint16_t>(frameSize));
  };
  receive_ = receive;
}

void ViewRun::ShowDemoCounters(std::int16_t frameSize) {
  // Without a receive callback there is nowhere to deliver the synthetic reports.
  if (!receive_) return;
  results::DemoCounterSettings settings;
  const int benchmark = engine_->RunningBenchmark();
  settings.topology = context_.topology;
  settings.bidirectional = context_.SelectBidirect(benchmark);
  settings.meshPortCount = context_.meshPortCount;
  settings.duration = context_.Config(benchmark).Duration;
  settings.protocol = context_.protocol;
  {
    // The lock covers just this read and is released before the reports go out, so the receive
    // callback doesn't run under it.
    auto lock = data_.Lock();
    settings.burstCount = data_.m_nLoopCnt;
  }
  // The cast restores sizes above 32767: 40000 arrives as -25536 in 16 signed bits and becomes
  // 40000 again.
  results::ShowDemoCounterTable(
      data_, engine_->Services().log, settings,
      [this](std::span<const std::uint8_t> message, std::size_t) { receive_(message.data(), message.size()); },
      static_cast<std::uint16_t>(frameSize));
}

// Values are copied, so edits on the page during a run don't change the loaded test
// configurations.
void ViewRun::LoadPageValues(testconfig::CRFC2544TestSettingDlg& page) {
  const testconfig::BenchmarkSettings settings = page.Benchmarks();
  context_.topology = page.TestTopology();
  context_.protocol = page.TestProtocol();
  context_.meshPortCount = page.MeshPortCount();
  context_.TestConfigs = settings.configs;
  context_.customThroughput = settings.customThroughput;
  context_.customLoads = settings.customLoad;
  const testconfig::PairingModel& pairing = page.Pairing();
  context_.pairList.lines = pairing.PairLines().lines;
  context_.pairList.selected = pairing.PairLines().selected;
  context_.pairList.multiPortCount = pairing.ManyList().Size();
  context_.pairList.rotateGroupCount = pairing.Groups().Size();
  // The pair list has one direction flag, taken from the throughput benchmark's setting.
  context_.pairList.biDirectionChecked = page.SelectBidirect(model::kThroughput);
}

testconfig::PortList ViewRun::RefreshPairList(int topology, bool biDirection, int selected) {
  // During a run the engine keeps the topology it was loaded with.
  if (data_.TestRunning.load() == 0) context_.topology = topology;
  // Direction and selection are updated even during a run; they must be set before the refresh,
  // which takes no arguments and works from the context.
  context_.pairList.biDirectionChecked = biDirection;
  context_.pairList.selected = selected;
  engine_->RefreshPairList();
  // Read back after the refresh, so the page gets the list and selection as the engine left them.
  return {context_.pairList.lines, context_.pairList.selected};
}

void ViewRun::ConnectPage(testconfig::CRFC2544TestSettingDlg& page) {
  page.SetRelearnFlag([this] { return context_.RelearnEnabled(); });
  // The topology is asked of the page at each refresh, not fixed now. Both handlers capture this
  // object, so it must outlive the page's use of them.
  page.SetPairListRefresh([this, &page](bool biDirection, int selected) {
    return RefreshPairList(page.TestTopology(), biDirection, selected);
  });
}

}  // namespace qo::view
