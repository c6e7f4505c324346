#pragma once
// The latency a port's own hardware adds, by card type and speed: the correction the
// program subtracts again from the latency it reads.
#include <cstdint>

namespace qoemu {

// Microseconds; -1 when no correction is known. `speedCode` as in card_types.h; `fibre`
// is the port's fibre side being active (card type 55 only).
double LatencyOffsetUs(std::uint8_t cardType, std::uint8_t port, std::uint8_t speedCode, bool fibre);

}  // namespace qoemu
