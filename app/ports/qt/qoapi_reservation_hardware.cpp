/*
 * Hands reservation requests to QoAPI functions and returns their results; clearing time stamps
 * first picks the function by chassis kind, and an unlisted kind returns 0 without a call.
 */
#include "ports/qt/qoapi_reservation_hardware.h"

#include "qo/model/card_types.h"
#include "qoapi.h"

namespace qo::ports {

std::uint32_t QoApiReservationHardware::LockPorts(std::uint16_t chassis, const ReservationWords& w) {
  return Qo_LockPortStatus(chassis, w[0], w[1], w[2], w[3]);
}

std::uint32_t QoApiReservationHardware::ForceUnlockPorts(std::uint16_t chassis, const ReservationWords& w) {
  return Qo_ForceUnLockPortStatus(chassis, w[0], w[1], w[2], w[3]);
}

std::uint32_t QoApiReservationHardware::ClearTimeStamps(const TimeStampClearCall& call, std::uint16_t chassis) {
  switch (call.chassisKind) {
    case model::kVz5S6G:
      // The two halves form one 64-bit mask: high 1 and low 0x80000000 give 0x180000000. The cases
      // below pass low alone.
      return Qo_Vz5S6G_GlobalCmd_ClearTS(chassis, (std::uint64_t{call.high} << 32) | call.low);
    case model::kVz5S73:
      return Qo_Vz5S73_GlobalCmd_ClearTS(chassis, call.low);
    case model::kVz9S9GS:
      return Qo_Vz9S9GS_GlobalCmd_ClearTS(chassis, call.low, 0);
    default:
      return 0;
  }
}

std::uint32_t QoApiReservationHardware::QueryClientCount() { return Qo_SYS_QueryNumOfClient(); }

int QoApiReservationHardware::TerminateProcess() { return Qo_SYS_TerminateProcess(); }

}  // namespace qo::ports
