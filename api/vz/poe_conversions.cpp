// The load modules' value conversions. Every rounding step is an explicit cast; the file is built with
// -ffp-contract=off so that no product is fused into a sum.
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "poe_traits.h"

namespace qo::api::poe {

namespace {

// Truncation toward zero; a value the integer cannot hold (or NaN) gives the type's lowest value, as the processor's
// conversion does, instead of undefined behaviour.
template <typename Int>
Int Truncate(double value) {
  constexpr double kLow = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double kHigh = -kLow;  // 2^31 or 2^63, itself out of range
  if (!(value > kLow - 1.0 && value < kHigh)) return std::numeric_limits<Int>::min();
  return static_cast<Int>(value);
}

struct LoadPoint {
  float x;
  int code;
};

constexpr std::array<LoadPoint, 22> kLoadCodes{
    {{0.8f, 0},    {1.0f, 7},    {2.0f, 21},   {3.0f, 34},   {4.0f, 48},   {5.0f, 61},   {6.0f, 74},   {7.0f, 87},
     {8.0f, 101},  {9.0f, 114},  {10.0f, 127}, {11.0f, 140}, {12.0f, 154}, {13.0f, 166}, {14.0f, 178}, {15.0f, 191},
     {16.0f, 204}, {17.0f, 217}, {18.0f, 229}, {19.0f, 241}, {20.0f, 254}, {20.1f, 255}}};

}  // namespace

std::int32_t ScaleRounded(float value) {
  const double product = static_cast<double>(value) * 10.0;
  return Truncate<std::int32_t>(static_cast<double>(static_cast<float>(product)));
}

std::int64_t ScaleTruncated(float value) { return Truncate<std::int64_t>(static_cast<double>(value) * 10.0); }

std::int32_t ConnectCode(std::uint16_t level, bool numeratorSingle) {
  const double x = static_cast<double>(level);
  double numerator = 25549.0 * x - 261621760.0;
  if (numeratorSingle) numerator = static_cast<double>(static_cast<float>(numerator));
  const double denominator = 12267520.0 - 200.0 * x;
  return Truncate<std::int32_t>(numerator / denominator);
}

std::int32_t LoadCodeFromReal(float value) {
  if (value == kLoadCodes.front().x) return 0;
  std::size_t i = 0;
  while (i < kLoadCodes.size() && kLoadCodes[i].x < value) ++i;
  // Above the last point, below the first (nothing to interpolate from) and NaN: 0.
  if (i == kLoadCodes.size() || i == 0 || std::isnan(value)) return 0;
  const double xa = kLoadCodes[i - 1].x, ya = kLoadCodes[i - 1].code;
  const double xb = kLoadCodes[i].x, yb = kLoadCodes[i].code;
  const double x = value;
  const double y = (xb * ya - xa * yb) / (xb - xa) + x * (yb - ya) / (xb - xa);
  return Truncate<std::int32_t>(static_cast<double>(static_cast<float>(y)));
}

}  // namespace qo::api::poe
