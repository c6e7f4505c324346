#pragma once
// The test engine as the view runs it: the engine's copy of the test configuration page, its
// hardware (the library, or nothing in demo mode), waits, timers on the GUI thread, its user
// interface over the report page's grids, and the run worker. The view makes it before its
// report page, which shows the engine's result store.
#include <functional>
#include <memory>

#include "engine/engine_context.h"
#include "engine/hardware.h"
#include "engine/qt/qt_engine_ui.h"
#include "engine/qt/qt_timer_host.h"
#include "engine/run_worker.h"
#include "engine/test_engine.h"
#include "engine/waiter.h"
#include "qo/testconfig/pairing.h"
#include "state/port_media.h"
#include "state/shared_test_data.h"
#include "state/view_log.h"

namespace qo::testconfig {
class CRFC2544TestSettingDlg;
}
namespace qo::results {
class ResultsUi;
}

namespace qo::view {

// Every call goes to the library, or in demo mode nowhere (taken as acknowledged).
class RunHardware final : public engine::IHardware {
 public:
  explicit RunHardware(const SharedTestData& data) : data_(data) {}
#define QO_RUN_HARDWARE_CALL(name, parameters, arguments) \
  std::uint32_t name parameters override {                 \
    if (data_.DemoMode.load() != 0) {                      \
      Ignore arguments;                                    \
      return 1;                                            \
    }                                                      \
    return Qo_##name arguments;                            \
  }
  QO_ENGINE_HARDWARE_CALLS(QO_RUN_HARDWARE_CALL)
#undef QO_RUN_HARDWARE_CALL

 private:
  template <class... Values>
  static void Ignore(const Values&...) {}
  const SharedTestData& data_;
};

// The media grid of the port settings page, known once that page exists.
class LatePortMedia final : public PortMediaGrid {
 public:
  void Set(PortMediaGrid* grid) { grid_ = grid; }
  int ApplyDesiredMediatype(int portIndex) override { return grid_ != nullptr ? grid_->ApplyDesiredMediatype(portIndex) : 0; }

 private:
  PortMediaGrid* grid_ = nullptr;
};

class ViewRun {
 public:
  // GUI thread. `dialogParent` owns the engine's message boxes.
  ViewRun(SharedTestData& data, ViewLog& log, QWidget* dialogParent, engine::QtEngineUi::Hooks hooks);
  ViewRun(const ViewRun&) = delete;
  ViewRun& operator=(const ViewRun&) = delete;
  ~ViewRun();

  engine::TestEngine& Engine() { return *engine_; }
  engine::RunWorker& Worker() { return *worker_; }
  engine::QtEngineUi& Ui() { return *ui_; }
  engine::EngineContext& Context() { return context_; }
  engine::IHardware& Hardware() { return hardware_; }
  LatePortMedia& Media() { return media_; }
  engine::ITimerHost& Timers() { return timers_; }

  // Connects the report page's grids, layouts and charts, and demo mode's synthetic tables
  // (the counter reports go to `receive`, the receive callback).
  void ConnectResults(results::ResultsUi& results, const std::function<void(const std::uint8_t*, std::size_t)>& receive);
  // The engine's copy of the page's values, taken just before a run.
  void LoadPageValues(testconfig::CRFC2544TestSettingDlg& page);
  // The page's pair lines by the engine's refresh (One to One; any other topology leaves the
  // engine's list as it is).
  testconfig::PortList RefreshPairList(int topology, bool biDirection, int selected);
  // Hands the page the engine's pair-list refresh and re-learning flag.
  void ConnectPage(testconfig::CRFC2544TestSettingDlg& page);

 private:
  void ShowDemoCounters(std::int16_t frameSize);

  SharedTestData& data_;
  std::function<void(const std::uint8_t*, std::size_t)> receive_;
  engine::EngineContext context_;
  RunHardware hardware_;
  engine::RunWaiter waiter_;
  engine::QtTimerHost timers_;
  std::unique_ptr<engine::QtEngineUi> ui_;
  LatePortMedia media_;
  std::unique_ptr<engine::TestEngine> engine_;
  std::unique_ptr<engine::RunWorker> worker_;
};

}  // namespace qo::view
