#pragma once
// Group setup (command 0x0017): chassis and mask as in a reservation, the key at 44.
#include <cstddef>
#include <cstdint>

#include "qo/wire/slot_port_mask.h"

namespace qo::wire {

inline constexpr std::uint16_t kGroupSetupCommand = 0x0017;
inline constexpr std::size_t kGroupSetupLength = 45;
inline constexpr std::size_t kGroupSetupKeyOffset = 44;
// Group headers refuse this key.
inline constexpr std::uint8_t kInvalidGroupKey = 0xFF;

}  // namespace qo::wire
