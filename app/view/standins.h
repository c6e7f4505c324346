#pragma once
// Stand-ins for the pages and windows that do not exist yet: they keep the view's data
// flowing and do nothing visible. Each goes when its real page lands.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "view/live_monitor_rows.h"
#include "view/reservation_flow.h"
#include "view/shared_test_data.h"
#include "view/view_windows.h"

namespace qo::view {

class StandInViewWindows : public ViewWindows {
 public:
  void ShowServerMessage(const std::string&) override {}
  void ShowServerDisconnected() override {}
  void SetModuleLockState(std::uint8_t, bool) override {}
  void MacLookupReceive(std::span<const std::uint8_t>) override {}
  void ModuleVersionReport(std::span<const std::uint8_t>) override {}
  void ModuleEepromReport(std::span<const std::uint8_t>) override {}
};

}  // namespace qo::view
