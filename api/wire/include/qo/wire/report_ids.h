#pragma once
// Ids of the server reports that reach the program's receive callback and that the core
// itself does not act on (the others are in protocol.h).
#include <cstdint>

namespace qo::wire::msg {

inline constexpr std::uint16_t kCapturedPacketReport = 0x0200;
inline constexpr std::uint16_t kVersionReport = 0x0500;
inline constexpr std::uint16_t kPingReport = 0x0700;
inline constexpr std::uint16_t kReport0B00 = 0x0B00;
inline constexpr std::uint16_t kReport8004 = 0x8004;

}  // namespace qo::wire::msg
