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

// The reservation and remapping pages before they exist: every free port counts as
// reserved (the start-up locks them), and a configuration's ports are taken as they are.
class StandInReservationFlow final : public ReservationFlow {
 public:
  // `offered`: a reserved port's text goes to the test configuration page.
  StandInReservationFlow(SharedTestData& data, std::function<void(const std::string&)> offered)
      : data_(data), offered_(std::move(offered)) {}
  void RunReservationPage() override {
    std::vector<std::string> texts;
    {
      auto lock = data_.Lock();
      for (PortInfo_T& port : data_.Port_Info) {
        if (port.PortLocked != 0) continue;
        port.SelectedForTest = 1;
        texts.push_back("(" + std::to_string(port.Chassis_ID) + ", " + std::to_string(port.Board_ID) + ", " +
                        std::to_string(port.Port_ID) + ")");
      }
    }
    data_.ConfigPageStep = 1;
    data_.FirstReservation = 0;
    if (offered_) {
      for (const std::string& text : texts) offered_(text);
    }
  }
  void RunRemapPage(testconfig::LoadedConfig&) override {}
  void ReleaseReservedPorts() override {}

 private:
  SharedTestData& data_;
  std::function<void(const std::string&)> offered_;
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

}  // namespace qo::view
