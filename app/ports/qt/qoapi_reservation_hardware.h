/*
 * Declares a ReservationHardware that keeps no state of its own, so what a lock, unlock or clear
 * call touches depends only on the chassis number and words given to it.
 */
#pragma once
// The reservation's library calls through QoAPI.
#include "ports/port_lock_workers.h"

namespace qo::ports {

class QoApiReservationHardware final : public ReservationHardware {
 public:
  std::uint32_t LockPorts(std::uint16_t chassis, const ReservationWords& words) override;
  std::uint32_t ForceUnlockPorts(std::uint16_t chassis, const ReservationWords& words) override;
  std::uint32_t ClearTimeStamps(const TimeStampClearCall& call, std::uint16_t chassis) override;
  std::uint32_t QueryClientCount() override;
  int TerminateProcess() override;
};

}  // namespace qo::ports
