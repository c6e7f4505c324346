/*
 * Turns sent and received counts into loss figures and verdicts, and uses the verdicts to narrow a
 * bracket around the highest load or burst that passes. A caller judges an iteration with
 * ThroughputFailed or BurstFailed and hands the verdict to ThroughputStep or BurstStep, which
 * replaces cur with the next value to try and sets more while another try is needed. Nothing is
 * kept between calls, so the bracket lives with the caller.
 */
#include "engine/evaluation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/arithmetic.h"
#include "results/store/round_decimal.h"
#include "state/view_log.h"

namespace qo::engine {

namespace {

constexpr double kFirstStepDown = 0.8;
constexpr double kSmallestShownLoss = 0.00001;
constexpr int kLoadDecimals = 3;
constexpr int kLossDecimals = 5;

}  // namespace

FrameLoss CalcFrameLoss(std::uint64_t tx, std::uint64_t rx) {
  if (tx == 0 || rx > tx) return {};
  const std::uint64_t count = tx - rx;
  return {count, static_cast<double>(count) * 100.0 / static_cast<double>(tx)};
}

std::string FormatLossRate(double rate) {
  if (rate > 0 && rate < 0.000001) return view::FormatText("%.06g", rate);
  return view::FormatText("%.06lf", rate);
}

std::string FormatLossCountRate(std::uint64_t count, double rate) {
  const auto c = static_cast<unsigned long long>(count);
  if (rate > 0 && rate < 0.0001) return view::FormatText("%llu/ %.04g", c, rate);
  return view::FormatText("%llu/ %.04lf%%", c, rate);
}

double PacketLossPercentage(std::uint64_t tx, std::uint64_t rx) {
  if (tx == 0) return 100.0;
  if (rx >= tx) return 0.0;
  const double raw = static_cast<double>(tx - rx) / static_cast<double>(tx) * 100.0;
  // One frame lost of 1,000,000,000 is 0.0000001 %, which rounds to 0 and is raised to 0.00001, so
  // that it still shows as a loss.
  return std::max(results::RoundDecimal(raw, kLossDecimals), kSmallestShownLoss);
}

bool ThroughputFailed(std::uint64_t tx, std::uint64_t rx, std::uint64_t accept) {
  if (tx == 0) return true;
  // More received than sent passes; the test also keeps the unsigned subtraction below from
  // wrapping.
  if (tx < rx) return false;
  return tx - rx > accept;
}

bool BurstFailed(std::uint64_t tx, std::uint64_t rx) { return tx == 0 || tx > rx; }

// With a minimum of 10 and a first load of 100, a failure leads to 80, a second failure to 45, and
// a pass there to 62.5, halfway between 45 and 80.
void ThroughputStep(RateBracket& b, bool failed, bool firstIteration, const RateSearch& s) {
  const double tried = b.cur;
  if (failed) {
    b.upper = b.cur;
    if (b.lower == b.cur) {
      b.more = false;
    } else if (firstIteration) {
      b.cur = std::max(b.cur * kFirstStepDown, b.lower);
      b.more = true;
    } else if (b.cur - b.lower > s.resolution) {
      b.cur = (b.cur + b.lower) / 2;
      b.more = true;
    } else if (b.lower == s.min && s.min < s.initial) {
      b.cur = b.lower;  // one try at the minimum
      b.more = true;
    } else {
      b.more = false;
    }
  } else {
    b.lower = b.cur;
    if (b.upper == b.cur) {
      b.more = false;
    } else if (b.upper - b.cur > s.resolution) {
      b.cur = (b.cur + b.upper) / 2;
      b.more = true;
    } else if (b.upper == s.max && s.max > s.initial) {
      b.cur = b.upper;  // one try at the maximum
      b.more = true;
    } else {
      b.more = false;
    }
  }
  b.cur = results::RoundDecimal(b.cur, kLoadDecimals);
  // A bracket narrower than the rounding would try the same load for ever.
  if (b.more && b.cur == tried) b.more = false;
}

void BurstStep(BurstBracket& b, bool failed) {
  if (failed) {
    b.upper = b.cur;
    if (b.cur == b.lower) {
      b.more = false;
    } else if (b.cur > b.lower && b.cur - b.lower > 1) {
      // Whole frames only: with lower 1 and cur 100 the next burst is 1 + 49 = 50.
      b.cur = b.lower + (b.cur - b.lower) / 2;
      b.more = true;
    } else if (b.lower == 1) {
      b.cur = 1;  // one try with a single frame
      b.more = true;
    } else {
      b.more = false;
    }
  } else {
    b.lower = b.cur;
    if (b.cur == b.upper) {
      b.more = false;
    } else if (b.upper > b.cur && b.upper - b.cur > 1) {
      b.cur = b.cur + (b.upper - b.cur) / 2;
      b.more = true;
    } else {
      b.more = false;
    }
  }
}

std::uint64_t ExpectedFrames(double packetRate, int seconds, int receivers, int burstCount) {
  // The rate is cut to whole frames before it is multiplied: 1000.7 over 3 seconds counts as 3000,
  // not 3002.
  const auto rate = static_cast<std::uint64_t>(packetRate > 0 ? packetRate : 0);
  const std::uint64_t x = rate * static_cast<std::uint64_t>(seconds > 0 ? seconds : 0);
  const std::uint64_t multiple = PacketCountMultiple(receivers, burstCount);
  return (x - x % multiple) / static_cast<std::uint64_t>(receivers > 0 ? receivers : 1);
}

LatencyLists FitLatency(const std::vector<double>& samples, double correction, double frameTime, int duration) {
  LatencyLists lists;
  for (const double sample : samples) lists.cutThrough.push_back(std::max(sample - correction, 0.0));
  const std::size_t wanted = static_cast<std::size_t>(duration > 0 ? duration : 0);
  // Samples 3 and 5 become 3, 5, 5, 5 for a duration of 4, and just 3 for a duration of 1.
  if (!lists.cutThrough.empty()) lists.cutThrough.resize(wanted, lists.cutThrough.back());
  for (const double ct : lists.cutThrough) lists.storeForward.push_back(std::max(ct - frameTime, 0.0));
  // Starts at 1 because each value needs a predecessor; a single value leaves the jitter list
  // empty.
  for (std::size_t k = 1; k < lists.cutThrough.size(); ++k) {
    lists.jitter.push_back(std::fabs(lists.cutThrough[k] - lists.cutThrough[k - 1]));
  }
  return lists;
}

Statistics StatisticsOf(const std::vector<double>& values) {
  if (values.empty()) return {};
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  return {*high, *low, std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size())};
}

}  // namespace qo::engine
