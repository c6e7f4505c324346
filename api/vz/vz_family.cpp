/*
 * Helpers shared by the Vz operations: the two argument-free commands, both sent through Run, and
 * the small steps that adjust a value before sending or pause after a success.
 */
#include "vz_traits.h"

namespace qo::api::vz {

std::uint32_t PauseAfterSuccess(const TimingConstant* pause) {
  // A null pointer means success is reported without a pause.
  if (pause != nullptr) Pause(pause->Ms());
  return 1;
}

std::uint32_t LowHalfOneAsTwo(std::uint32_t value) {
  const std::uint32_t low = value & 0xFFFF;
  // The upper half is already gone here: 0x00050001 becomes 2 and 0x00050000 becomes 0.
  return low == 1 ? 2 : low;
}

std::uint32_t HeaderOnly(const VzTraits& t, std::uint16_t command, std::uint16_t chassis, std::uint8_t slot,
                         std::uint8_t port) {
  return Run<24>(t, command, 0, chassis, slot, port, [](std::uint8_t*) { return 24u; });
}

std::uint32_t MarkerOnly(const VzTraits& t, std::uint16_t command, std::uint16_t chassis, std::uint8_t slot,
                         std::uint8_t port) {
  return Run<26>(t, command, 0, chassis, slot, port, [&](std::uint8_t* packet) {
    PutMarker(packet, 24, t.marker);
    return 26u;
  });
}

}  // namespace qo::api::vz
