#pragma once
// Stand-ins for the pages and windows that do not exist yet: they keep the view's data
// flowing and do nothing visible. Each goes when its real page lands.
#include <cstdint>

#include "view/live_monitor_rows.h"
#include "view/shared_test_data.h"
#include "view/test_page.h"
#include "view/view_windows.h"

namespace qo::view {

// The test configuration page's values before the page exists: One to One, Layer 2.
class StandInTestConfigPage : public TestConfigPage {
 public:
  int TestTopology() const override { return topology; }
  std::uint8_t TestProtocol() const override { return protocol; }
  int MeshPortCount() const override { return meshPortCount; }
  bool SelectBidirect(int benchmark) const override {
    return benchmark >= 0 && benchmark < model::kBenchmarkCount && bidirectional[benchmark];
  }
  bool RelearnEnabled() const override { return relearn; }

  int topology = kOneToOne;
  std::uint8_t protocol = model::kLayer2;
  int meshPortCount = 0;
  bool bidirectional[model::kBenchmarkCount] = {};
  bool relearn = false;
};

class StandInViewWindows : public ViewWindows {
 public:
  void ShowServerMessage(const std::string&) override {}
  void ShowServerDisconnected() override {}
  void SetModuleLockState(std::uint8_t, bool) override {}
  void MacLookupReceive(std::span<const std::uint8_t>) override {}
  void ModuleVersionReport(std::span<const std::uint8_t>) override {}
  void ModuleEepromReport(std::span<const std::uint8_t>) override {}
};

// A live monitor without rows: nothing is written.
class StandInLiveMonitor : public LiveMonitorGrid {
 public:
  int RowCount() override { return -1; }
  std::string CellText(int, int) override { return {}; }
  void SetText(int, int, const std::string&) override {}
  void RedrawAll() override {}
};

}  // namespace qo::view
