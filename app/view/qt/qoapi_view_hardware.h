/*
 * Lets code written against ViewHardware reach the real ports, each override forwarding to one
 * library function and returning its 32-bit result.
 */
#pragma once
// The view's hardware calls through the library.
#include "state/view_hardware.h"

namespace qo::view {

class QoApiViewHardware final : public ViewHardware {
 public:
  std::uint32_t LinkStatus(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) override;
  // The record is raw bytes in the layout of the library's own struct.
  std::uint32_t PortConfig(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                           const PortConfigRecord& record) override;
  std::uint32_t MediaTypeChange(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port, std::uint16_t media,
                                std::uint16_t capability, std::uint16_t masterSlave) override;
  std::uint32_t StartRxCapture(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) override;
  std::uint32_t StopRxCapture(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) override;
  // The frame is copied into a local record before the library call, so the span need only stay
  // valid until this returns.
  std::uint32_t NICModeSend(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                            std::span<const std::uint8_t> frame) override;
};

}  // namespace qo::view
