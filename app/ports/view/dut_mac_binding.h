#pragma once
// The DUT MAC look-up in the program: its port over the view's hardware calls (receive
// capture on, NIC-mode sends, capture off), the asking port's MAC and IPv4 address from
// its record, and the protocol grid's answer in demo mode and with a chassis.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "qo/model/address.h"
#include "qo/platform/timing.h"
#include "qo/ports/dut_mac_lookup.h"
#include "state/shared_test_data.h"
#include "state/view_hardware.h"

namespace qo::ports {

namespace Timing {
// Demo mode answers after this pumped wait.
inline constexpr qo::platform::TimingConstant kDemoDutMacWait{"DemoDutMacWait", 500};
}  // namespace Timing

// What demo mode finds behind every port.
inline constexpr char kDemoDutMacText[] = "06D4B1FFEEDD";

class ViewDutMacLookup final : public ArpPort {
 public:
  // `wait` waits the given milliseconds while the GUI thread's events (and with them the
  // receive callback) keep flowing. Binds the program's look-up to this object.
  ViewDutMacLookup(view::SharedTestData& data, view::ViewHardware& hardware, std::function<void(double ms)> wait);
  ~ViewDutMacLookup() override;
  ViewDutMacLookup(const ViewDutMacLookup&) = delete;
  ViewDutMacLookup& operator=(const ViewDutMacLookup&) = delete;

  // GUI thread: the MAC of the device behind the port for its gateway, all zero when none
  // answered. Demo mode's answer is made up; a look-up asked during another finds nothing.
  model::MacAddr Find(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port, const model::IPv4Addr& gateway);

  // The query of a port of Port_Info; nothing for an unknown port, or one without an IPv4
  // address or gateway.
  std::optional<ArpQuery> QueryFor(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                   const IPv4Address& gateway) const;

  // ArpPort
  bool StartCapture(const ArpQuery& query) override;
  bool SendFrame(const ArpQuery& query, std::span<const std::uint8_t> frame) override;
  void StopCapture(const ArpQuery& query) override;
  void Wait(double ms) override;

 private:
  view::SharedTestData& data_;
  view::ViewHardware& hardware_;
  std::function<void(double)> wait_;
  bool busy_ = false;
};

}  // namespace qo::ports
