#pragma once
// The per-port latency correction in microseconds by card type and speed; -1 when none is
// known (callers treat a result that is not above 0 as no correction).
#include <cstdint>

namespace qo::view {

inline constexpr double kNoLatencyOffset = -1.0;

struct LatencyOffsetPort {
  std::uint16_t cardType = 0;
  std::uint8_t port = 0;
  int rate = 0;  // speed code: 0 10M, 1 100M, 2 1G, 3 10G, 4 2.5G, 5 5G
  bool fibre = false;
};

double LatencyOffsetFor(const LatencyOffsetPort& port);

}  // namespace qo::view
