#pragma once
// Payloads that a port's own command and the group command of the same name send alike:
// the transmit entry's descriptor, the transmit configuration, the transmit start and the
// stream counter set-up. Layouts read a record from its port address on (s+0).
#include <cstdint>

#include "packet_encoder.h"

namespace qo::api {

// Descriptor of a transmit entry, s+4..s+107 to P+24..P+161; the header-mode word at P+100
// is written by EncodeTxEntryDescriptor.
inline constexpr FieldCopy kTxEntryLayout[] = {Be32(4, 24, 5),      Be16(24, 44, 27),   Be16(78, 98),
                                               Be16(82, 102),       Fill(0xFF, 104, 16), Be16(100, 120, 4),
                                               Fill(0xFF, 128, 32), Mark(160)};
// The mode byte at s+24 is sent as it stands: callers put it through TxConfigMode first.
inline constexpr FieldCopy kTxConfigLayout[] = {Raw(4, 24, 24), Be32(28, 48, 4), Be16(44, 64, 8), Fill(0xFF, 80, 32),
                                                Mark(112)};
inline constexpr FieldCopy kStartTxLayout[] = {Be16(4, 24, 2), Be64(8, 28), Be32(16, 36), Be16(20, 40, 2), Mark(44)};
inline constexpr FieldCopy kStreamCounterLayout[] = {Be32(4, 24, 2),   Raw(12, 32, 64),  Raw(76, 96, 64),
                                                     Raw(652, 672, 4), Raw(656, 676, 1), Mark(678)};

inline constexpr std::uint16_t kTxEntryModeOffset = 80;
inline constexpr std::uint16_t kTxEntryParameterOffset = 81;
inline constexpr std::uint16_t kTxConfigModeOffset = 24;

// Header-mode conversion: 3 gives ((parameter clamped to 2..8) - 2) | 8, 4 gives 3, 255 gives
// 0xFFFF, any other mode itself.
std::uint16_t ConvertHeaderMode(std::uint8_t mode, std::uint16_t parameter);
// The transmit configuration's mode goes out only as 0 or 1, else as 0xFF.
constexpr std::uint8_t TxConfigMode(std::uint8_t mode) { return mode <= 1 ? mode : 0xFF; }

// `record` is laid out from s+0 like the port command's record.
void EncodeTxEntryDescriptor(const std::uint8_t* record, std::uint8_t* packet);

}  // namespace qo::api
