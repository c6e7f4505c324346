#pragma once
// The hardware calls the view makes itself (the engine has its own). Each returns the
// library's result; the view logs its low 16 bits and acts on the answers that come back
// through the receive callback.
#include <cstdint>
#include <span>

#include "state/port_config_record.h"

namespace qo::view {

class ViewHardware {
 public:
  virtual ~ViewHardware() = default;
  virtual std::uint32_t LinkStatus(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) = 0;
  virtual std::uint32_t PortConfig(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                   const PortConfigRecord& record) = 0;
  // The port settings page's calls; 0 (not acknowledged) where a hardware has none.
  virtual std::uint32_t MediaTypeChange(std::uint16_t /*chassis*/, std::uint8_t /*slot*/, std::uint8_t /*port*/,
                                        std::uint16_t /*media*/, std::uint16_t /*capability*/,
                                        std::uint16_t /*masterSlave*/) {
    return 0;
  }
  // Starts the receive capture the DHCP client needs: every frame the port receives.
  virtual std::uint32_t StartRxCapture(std::uint16_t /*chassis*/, std::uint8_t /*slot*/, std::uint8_t /*port*/) {
    return 0;
  }
  virtual std::uint32_t StopRxCapture(std::uint16_t /*chassis*/, std::uint8_t /*slot*/, std::uint8_t /*port*/) {
    return 0;
  }
  // Sends one frame (at most 1514 bytes) out of the port.
  virtual std::uint32_t NICModeSend(std::uint16_t /*chassis*/, std::uint8_t /*slot*/, std::uint8_t /*port*/,
                                    std::span<const std::uint8_t> /*frame*/) {
    return 0;
  }
};

}  // namespace qo::view
