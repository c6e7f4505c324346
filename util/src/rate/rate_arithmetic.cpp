/*
 * Supplies the limits, unit conversions and list checks for rate calculations, with rates in
 * Mbit/s turned into whole bytes per second before frames are counted.
 */
#include "rate_arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qo::util::rate {
namespace {

constexpr std::array<std::uint32_t, 6> kSupportedSpeeds{10, 100, 1000, 2500, 5000, 10000};
constexpr double kTwoTo64 = 18446744073709551616.0;

}  // namespace

bool IsSupportedSpeed(std::uint32_t speed) {
  return std::find(kSupportedSpeeds.begin(), kSupportedSpeeds.end(), speed) != kSupportedSpeeds.end();
}

std::uint64_t Trunc(double x) {
  // The negated test also catches NaN, which fails every comparison; converting it, or a value
  // past the range, to an integer would be undefined.
  if (!(x > 0.0)) return 0;
  if (x >= kTwoTo64) return UINT64_MAX;
  return static_cast<std::uint64_t>(x);
}

std::uint64_t BytesPerSecond(double rateMbps) { return Trunc(rateMbps * 1e6 / 8); }

// Widened before multiplying, since 10000 x 1000000 does not fit 32 bits.
std::uint64_t LineBytesPerSecond(std::uint32_t speed) { return static_cast<std::uint64_t>(speed) * 1000000 / 8; }

std::uint64_t PpsForRate(std::uint32_t length, double rate) {
  const std::uint64_t fps = BytesPerSecond(rate) / (static_cast<std::uint64_t>(length) + kFrameOverheadBytes);
  return fps == 0 ? 1 : fps;
}

std::uint32_t ClampFrameLength(std::uint32_t length) { return std::clamp(length, kMinFrameLength, kMaxFrameLength); }

double ClampRate(double rate, std::uint32_t speed) {
  if (rate < kMinRate) rate = kMinRate;
  if (rate > speed) rate = speed;
  return rate;
}

std::uint16_t CutCount(StreamRateList* list) {
  if (list == nullptr) return 0;
  // The cut is stored in the caller's list, so later loops over its count stay in bounds.
  if (list->count > kMaxRecords) list->count = kMaxRecords;
  return list->count;
}

std::uint64_t BurstCycleBits(const StreamRateList& list, std::uint16_t count) {
  // Unsigned wrap-around is intended: a record with no frames subtracts its gap1, and the
  // sum comes out right whenever the true sum is not negative.
  std::uint64_t bits = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    const StreamRateRecord r = list.records[i];
    // The last frame of a burst is followed by gap2 instead of gap1. Two frames of 100 bytes with
    // gaps 96 and 200 take 2 x 960 - 96 + 200 = 2024 bits.
    bits += static_cast<std::uint64_t>(r.framesPerBurst) * (8ull * r.frameLength + 64 + r.interFrameGap) -
            r.interFrameGap + r.interBurstGap;
  }
  return bits;
}

}  // namespace qo::util::rate
