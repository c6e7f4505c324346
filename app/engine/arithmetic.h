#pragma once
// Rate and frame arithmetic of the engine and its small helpers: packet rates, inter-frame
// gaps, frame times, the packet-count multiple, topology names and latency texts.
#include <cstdint>
#include <string>

namespace qo::engine {

// Frame size 0 stands for the mixed short and long frames; its rates, counts, gaps and frame
// times are those of this size (the same with or without a VLAN tag).
inline constexpr std::int16_t kMixedFrameSize = 791;
inline constexpr std::int16_t kMixedFrameSizeIPv6 = 799;
// The size the arithmetic uses for a trial's frame size under a test protocol
// (model::TestProtocol): the size itself, or the mixed size for 0.
std::int16_t EffectiveFrameSize(std::int16_t frameSize, std::uint8_t protocol);

// Line rate of a speed code in bytes per second; 0 for an unknown code.
double GetLineRateBytes(std::int16_t speedCode);
// Packets per second at load percent: floor(floor(R / (F + 20)) × (load / 100)).
double CalcPacketRate(std::int16_t speedCode, std::int16_t frameSize, double load);
// The gap between frames at load percent, in bytes (byteUnit) or bit times; 12 bytes at 100 %
// or more. The gap is truncated as its six-decimal text reads.
int CalcInterFrameGap(std::int16_t speedCode, std::int16_t frameSize, bool byteUnit, double load);
// Microseconds to send one frame and its preamble; 0 for an unknown code.
double CalcFrameTime(std::int16_t speedCode, std::int16_t frameSize);
// b when a mod b is 0, else Gcd(b, a mod b); b must not be 0.
int Gcd(int a, int b);
// The least common multiple of the receivers sharing a transmission and the burst count:
// packet counts are cut down to a multiple of it. A burst count below 1 counts as 1.
std::uint64_t PacketCountMultiple(int receiverCount, int burstCount);
// "One to One" ... "Fully Meshed"; the empty text for other values.
const char* GetTopologyName(int topology);
// "(n/a)" from 510000 µs; "%.2f" below 100, "%.1f" below 1000, else "%.0f".
std::string FormatLatencyValue(double microseconds);
std::string FormatLatencyTriple(double a, double b, double c);
// The frame-size term of a demo latency sample, with d = frameSize - 64 and truncating
// divisions: 0.4 (d / 4) - 0.4 (d / 32) - 0.4 (d / 64), less 0.8 from 1000 bytes.
double DemoLatencyTerm(int frameSize);

}  // namespace qo::engine
