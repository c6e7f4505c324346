#pragma once
// Rounding of figures to a number of decimals, half away from zero: the magnitude scaled,
// raised by one half and truncated in 64 bits, the sign put back.
#include <cmath>
#include <cstdint>

namespace qo::results {

// decimals < 0, NaN, infinities and magnitudes whose scaled value does not fit a signed
// 64-bit integer come back unchanged.
inline double RoundDecimal(double value, int decimals) {
  if (decimals < 0 || !std::isfinite(value)) return value;
  const double scale = std::pow(10.0, decimals);
  const double scaled = std::fabs(value) * scale + 0.5;
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!std::isfinite(scaled) || scaled >= kLimit) return value;
  const double magnitude = static_cast<double>(static_cast<std::int64_t>(scaled)) / scale;
  return std::signbit(value) ? -magnitude : magnitude;
}

}  // namespace qo::results
