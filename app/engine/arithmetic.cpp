/*
 * Computes packet rates, gaps and frame times from a speed code, a frame size and a load, and
 * formats topology names and latencies. The rate functions share one speed table and keep no
 * state. Callers replace frame size 0 through EffectiveFrameSize first, as the formulas take the
 * size literally.
 */
#include "engine/arithmetic.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "qo/model/port_info.h"
#include "qo/model/translatable.h"
#include "state/view_log.h"

namespace qo::engine {
namespace {

struct SpeedRow {
  double bytesPerSecond;
  double frameTimeFactor;  // microseconds per byte, halved: (F + 8) × 2 × factor
};

// Indexed by speed code: 10M, 100M, 1G, 10G, 2.5G, 5G.
constexpr std::array<SpeedRow, 6> kSpeeds = {{
    {1.25e6, 0.4},
    {1.25e7, 0.04},
    {1.25e8, 0.004},
    {1.25e9, 0.0004},
    {3.125e8, 0.004 / 2.5},
    {6.25e8, 0.004 / 5},
}};

const SpeedRow* FindSpeed(std::int16_t code) {
  return code >= 0 && code < static_cast<int>(kSpeeds.size()) ? &kSpeeds[static_cast<std::size_t>(code)] : nullptr;
}

// The sum of kPreamble and kMinimumGapBytes below; the three must change together.
constexpr int kPreambleAndGap = 20;
constexpr int kPreamble = 8;
constexpr int kMinimumGapBytes = 12;
constexpr int kBitsPerByte = 8;

constexpr const char* kTopologyNames[] = {
    QT_TRANSLATE_NOOP("TestEngine", "One to One"), QT_TRANSLATE_NOOP("TestEngine", "One to Many"),
    QT_TRANSLATE_NOOP("TestEngine", "Many to One"), QT_TRANSLATE_NOOP("TestEngine", "Rotate"),
    QT_TRANSLATE_NOOP("TestEngine", "Fully Meshed")};

// The integer part of the value's "%lf" text.
int IntegerPartOfText(double value) {
  char text[512];
  std::snprintf(text, sizeof text, "%lf", value);
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

}  // namespace

std::int16_t EffectiveFrameSize(std::int16_t frameSize, std::uint8_t protocol) {
  if (frameSize != 0) return frameSize;
  return protocol == model::kLayer3IPv6 ? kMixedFrameSizeIPv6 : kMixedFrameSize;
}

double GetLineRateBytes(std::int16_t speedCode) {
  const SpeedRow* row = FindSpeed(speedCode);
  return row != nullptr ? row->bytesPerSecond : 0.0;
}

double CalcPacketRate(std::int16_t speedCode, std::int16_t frameSize, double load) {
  // Rounded down before the load applies: 64 bytes at 1G give 125000000 / 84, so 1488095, and 50 %
  // of that gives 744047.
  const double perSecond = std::floor(GetLineRateBytes(speedCode) / (frameSize + kPreambleAndGap));
  const double share = load / 100.0;
  return std::floor(perSecond * share);
}

int CalcInterFrameGap(std::int16_t speedCode, std::int16_t frameSize, bool byteUnit, double load) {
  const int unit = byteUnit ? 1 : kBitsPerByte;
  if (load >= 100.0) return kMinimumGapBytes * unit;
  const double rate = GetLineRateBytes(speedCode);
  // At 1G, 64 bytes and 50 %, a frame's share of the line is 168 bytes; less 72 for frame and
  // preamble, the gap is 96 bytes. Truncation precedes the unit, so bit gaps are multiples of 8,
  // here 768.
  const double gap = rate / (load * (rate / (frameSize + kPreambleAndGap)) / 100.0) - (frameSize + kPreamble);
  return IntegerPartOfText(gap) * unit;
}

double CalcFrameTime(std::int16_t speedCode, std::int16_t frameSize) {
  const SpeedRow* row = FindSpeed(speedCode);
  return row != nullptr ? (frameSize + kPreamble) * 2 * row->frameTimeFactor : 0.0;
}

int Gcd(int a, int b) { return a % b == 0 ? b : Gcd(b, a % b); }

std::uint64_t PacketCountMultiple(int receiverCount, int burstCount) {
  const int a = receiverCount < 1 ? 1 : receiverCount;
  const int b = burstCount < 1 ? 1 : burstCount;
  const int g = a % b != 0 ? Gcd(b, a % b) : b;
  // Widened before multiplying so the product cannot overflow int. Counts 4 and 6 have the divisor
  // 2 and give 12.
  return static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b) / static_cast<std::uint64_t>(g);
}

const char* GetTopologyName(int topology) {
  const bool known = topology >= 0 && topology < static_cast<int>(std::size(kTopologyNames));
  return known ? kTopologyNames[topology] : "";
}

std::string FormatLatencyValue(double microseconds) {
  if (microseconds >= 510000) return "(n/a)";
  // The branch is chosen before rounding, so 99.999 prints as "100.00".
  if (microseconds < 100) return view::FormatText("%.2f", microseconds);
  if (microseconds < 1000) return view::FormatText("%.1f", microseconds);
  return view::FormatText("%.0f", microseconds);
}

std::string FormatLatencyTriple(double a, double b, double c) {
  return FormatLatencyValue(a) + "/" + FormatLatencyValue(b) + "/" + FormatLatencyValue(c);
}

double DemoLatencyTerm(int frameSize) {
  const int d = frameSize - 64;
  // For 128 bytes d is 64: 6.4 - 0.8 - 0.4 = 5.2.
  return (d / 4) * 0.4 - (d / 32) * 0.4 - (d / 64) * 0.4 - (frameSize >= 1000 ? 0.8 : 0.0);
}

}  // namespace qo::engine
