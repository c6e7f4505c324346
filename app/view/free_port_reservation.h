#pragma once
// The reservation the program makes while it has no reservation page of its own: every free
// port (the start-up locks them) is reserved for the test and offered to the test
// configuration page, and a configuration's ports are taken as they are.
#include <functional>
#include <string>
#include <vector>

#include "view/reservation_flow.h"
#include "view/shared_test_data.h"

namespace qo::view {

class FreePortReservation final : public ReservationFlow {
 public:
  // `offered`: a reserved port's text goes to the test configuration page.
  FreePortReservation(SharedTestData& data, std::function<void(const std::string&)> offered)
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

}  // namespace qo::view
