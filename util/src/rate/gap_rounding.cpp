// Rounding of gaps to the hardware's gap step, and the line rates the step allows.
#include <cmath>
#include <cstdint>

#include "qoapi_hardwarecheck.h"
#include "rate_arithmetic.h"

using namespace qo::util::rate;

namespace {

// A gap of 96 bit times (the 12-byte minimum) is always kept as it is.
constexpr uint64_t kStandardGapBits = 96;

uint64_t StepBelow(uint64_t gap, uint32_t step) { return gap - gap % step; }

// The next multiple of the step above the gap, one step lower when that lies past max
// (or past the top of u64).
uint64_t StepAboveWithin(uint64_t gap, uint32_t step, uint64_t max) {
  const uint64_t add = step - gap % step;
  if (gap > UINT64_MAX - add) return StepBelow(gap, step);
  const uint64_t c = gap + add;
  return c > max ? c - step : c;
}

uint64_t Distance(uint64_t a, uint64_t b) { return a > b ? a - b : b - a; }

// Steps 1 to 3 of the three rounding operations; true when they settle the result.
// A step of 0 means there is no step to round to: the gap is kept within min..max.
bool SettleWithoutStep(uint64_t& gap, uint32_t step, uint64_t min, uint64_t max) {
  if (gap < min) {
    gap = min;
    return true;
  }
  if (gap > max) gap = max;
  return gap == kStandardGapBits || gap == min || step == 0 || gap % step == 0;
}

}  // namespace

extern "C" {

QOHC_EXPORT uint64_t QoAPI_CorrectIFG_Down(uint64_t gap, uint32_t step, uint64_t min, uint64_t max) {
  if (SettleWithoutStep(gap, step, min, max)) return gap;
  uint64_t c = StepBelow(gap, step);
  if (c < min) c = min;
  if (c > max) c -= step;
  return c;
}

QOHC_EXPORT uint64_t QoAPI_CorrectIFG_Up(uint64_t gap, uint32_t step, uint64_t min, uint64_t max) {
  if (SettleWithoutStep(gap, step, min, max)) return gap;
  uint64_t c = StepAboveWithin(gap, step, max);
  // No multiple of the step lies within min..max: the gap must not fall below min.
  if (c < min) c = min;
  return c;
}

QOHC_EXPORT uint64_t QoAPI_CorrectIFG(uint64_t gap, uint32_t step, uint64_t min, uint64_t max) {
  if (gap < min) return min;
  if (gap > max) gap = max;
  if (gap == kStandardGapBits || gap == min) return gap;
  if (min < gap && gap < kStandardGapBits) return kStandardGapBits - gap < gap - min ? kStandardGapBits : min;
  if (step == 0 || gap % step == 0) return gap;
  uint64_t up = StepAboveWithin(gap, step, max);
  uint64_t down = StepBelow(gap, step);
  if (up < min) up = min;
  if (down < min) down = min;
  if (down > max) down -= step;
  return Distance(gap, down) < Distance(gap, up) ? down : up;
}

QOHC_EXPORT double QoAPI_CorrectLineRate_Capped(uint32_t speed, uint32_t length, double rate) {
  if (!IsSupportedSpeed(speed)) return speed;
  const double frame = ClampFrameLength(length);
  const uint64_t line = LineBytesPerSecond(speed);
  const uint64_t want = BytesPerSecond(rate);
  // Under one byte per second asks for the longest gap; above the line's reach the formula
  // gives a negative gap, which the lower bound turns into the minimum gap.
  double gap = want == 0 ? static_cast<double>(kMaxGapBytes)
                         : std::trunc((frame + 20) * static_cast<double>(line) / static_cast<double>(want) - frame - 8);
  if (gap < static_cast<double>(kMinGeneratedGapBytes)) gap = static_cast<double>(kMinGeneratedGapBytes);
  if (gap > static_cast<double>(kMaxGapBytes)) gap = static_cast<double>(kMaxGapBytes);
  const double result = (frame + 20) / ((frame + 8 + gap) / static_cast<double>(line)) * 8 / 1e6;
  return result > speed ? speed : result;
}

QOHC_EXPORT double QoAPI_GetAutoProperMinLineRate(uint32_t speed, uint32_t length) {
  if (!IsSupportedSpeed(speed)) return speed;
  // 1250 bytes per second is 0.01 Mbit/s, the lowest rate a generator is asked for.
  constexpr uint64_t kMinRateBytes = 1250;
  const uint64_t frame = length;
  uint64_t fps = kMinRateBytes / (frame + kFrameOverheadBytes);
  if (fps == 0) fps = 1;
  const uint64_t slot = kMinRateBytes / fps;
  // Unsigned on purpose: a slot shorter than the frame counts as a gap past the limit.
  if (slot - frame - kPreambleBytes > kMaxGapBytes) {
    fps = (LineBytesPerSecond(speed) + kMaxGapBytes) / (frame + kPreambleBytes + kMaxGapBytes);
  }
  return static_cast<double>(fps * (frame + kFrameOverheadBytes)) * 8 / 1e6;
}

}  // extern "C"
