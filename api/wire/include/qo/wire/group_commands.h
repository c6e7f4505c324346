#pragma once
// Group commands: the system address with a group key at byte 19 names every port a client
// gave that key. Sub-commands that the receiving side tells apart.
#include <cstdint>

namespace qo::wire::group {

// Sub-commands of the transmit start (0x04) that carry tables instead of a frame count.
inline constexpr std::uint16_t kStartTxSequence = 2;
inline constexpr std::uint16_t kStartTxMass = 16;
// Sub-commands of the transmit fill (0x03).
inline constexpr std::uint16_t kFillTxEntryTable = 16;
inline constexpr std::uint16_t kFillTxMassEntries = 17;
inline constexpr std::uint16_t kFillTxMassConfig = 18;
// Mass port configuration (0x93) and mass capture (0x08).
inline constexpr std::uint16_t kPortConfigMass = 1;
inline constexpr std::uint16_t kCaptureMass = 1;

}  // namespace qo::wire::group
