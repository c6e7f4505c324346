#pragma once
// The Vz traffic modules as both sides of the connection see them: their card types, and
// the start command's mode, which starts the transmission at once.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace qo::wire::vz {

inline constexpr std::array<std::uint8_t, 13> kTrafficCardTypes = {1, 2, 3, 8, 9, 10, 18, 21, 22, 23, 29, 33, 41};
inline constexpr std::size_t kStartModeOffset = 24;  // kStartTx: be32 start mode

constexpr bool IsTrafficCard(std::uint8_t cardType) {
  return std::find(kTrafficCardTypes.begin(), kTrafficCardTypes.end(), cardType) != kTrafficCardTypes.end();
}

}  // namespace qo::wire::vz
