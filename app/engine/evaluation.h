#pragma once
// The arithmetic of the evaluations, apart from the engine's state: frame loss, the loss
// percentage, the throughput and burst searches, the expected counts and the latency lists.
#include <cstdint>
#include <string>
#include <vector>

namespace qo::engine {

struct FrameLoss {
  std::uint64_t count = 0;
  double rate = 0;  // percent
};

// Nothing sent, or more received than sent: no loss.
FrameLoss CalcFrameLoss(std::uint64_t tx, std::uint64_t rx);
// "%.06g" for 0 < rate < 0.000001, else "%.06lf".
std::string FormatLossRate(double rate);
// "%llu/ %.04g" for 0 < rate < 0.0001, else "%llu/ %.04lf%".
std::string FormatLossCountRate(std::uint64_t count, double rate);
// The packet-loss figure: 100 when nothing was sent, five decimals, and a loss above 0 never
// shown as less than 0.00001.
double PacketLossPercentage(std::uint64_t tx, std::uint64_t rx);

// Throughput: failed when nothing was sent or more than `accept` frames were lost.
bool ThroughputFailed(std::uint64_t tx, std::uint64_t rx, std::uint64_t accept);
// Back-to-back: failed when nothing was sent or any frame was lost.
bool BurstFailed(std::uint64_t tx, std::uint64_t rx);

// One direction's load bracket of the throughput search.
struct RateBracket {
  double cur = 0;
  double upper = 0;
  double lower = 0;
  bool more = false;  // another iteration is needed
};
struct RateSearch {
  double initial = 0;
  double max = 0;
  double min = 0;
  double resolution = 0;
};
// Moves the bracket after an iteration at b.cur; the next load is rounded to three decimals.
// On a pass the caller keeps b.cur (before the call) as the passed load. The search also ends
// when the next load would be the one just tried.
void ThroughputStep(RateBracket& b, bool failed, bool firstIteration, const RateSearch& search);

// One direction's burst bracket of the back-to-back search.
struct BurstBracket {
  std::uint64_t cur = 0;
  std::uint64_t upper = 0;
  std::uint64_t lower = 1;
  bool more = false;
};
void BurstStep(BurstBracket& b, bool failed);

// Frames a source sends at packetRate for `seconds`, cut to a multiple of the receivers and
// the burst count, per receiver.
std::uint64_t ExpectedFrames(double packetRate, int seconds, int receivers, int burstCount);

// Latency lists of one direction: the samples less the port's correction (negatives 0),
// fitted to `duration` values by repeating the last or dropping the tail; store-and-forward
// less the frame time; jitter between consecutive cut-through values. No samples: empty.
struct LatencyLists {
  std::vector<double> cutThrough;
  std::vector<double> storeForward;
  std::vector<double> jitter;
};
LatencyLists FitLatency(const std::vector<double>& samples, double correction, double frameTime, int duration);

struct Statistics {
  double max = 0;
  double min = 0;
  double average = 0;
};
// Zeros for an empty list.
Statistics StatisticsOf(const std::vector<double>& values);

}  // namespace qo::engine
