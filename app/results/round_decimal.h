#pragma once
// Rounding of figures to a number of decimals, half away from zero.
#include <cmath>

namespace qo::results {

inline double RoundDecimal(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

}  // namespace qo::results
