#pragma once
// The values a benchmark walks: frame sizes, and for latency, packet loss and back-to-back
// also the offered loads of each size. The drivers call their trial loop once per value, and
// the result store keeps one entry per value, so both take them from this one walk.
#include <cstdint>
#include <functional>
#include <vector>

#include "qo/model/benchmark_config.h"

namespace qo::results {

using model::CustomLoadEntry;
using model::CustomThroughputEntry;
using model::TestConfig;

struct TrialValue {
  std::uint16_t frameSize = 0;  // 0: the custom lists' short-long size
  // Latency, packet loss, back-to-back: the load in percent; lastLoadAdded marks the load
  // Rate_Max added after a walk that stepped over it.
  double load = 0;
  bool lastLoadAdded = false;
  // Throughput: the search's values.
  double initialLoad = 0;
  double maxLoad = 0;
  double minLoad = 0;
  double resolution = 0;
  std::uint64_t acceptLoss = 0;
};

// What a walk reads: the benchmark's record and, when it selects its custom list, that list.
struct BenchmarkValues {
  int benchmark = model::kThroughput;
  TestConfig config;
  std::vector<CustomThroughputEntry> customThroughput;  // throughput only
  std::vector<CustomLoadEntry> customLoads;             // the benchmark's own list
};

// Calls visit with every value in walk order; stops early when visit returns false. Value k of
// a walk is start + k × step; a load within a millionth of the step of the last load is that
// load, so fractional steps end once.
// A step of 0 or less (or not a number) walks only the first value of its range, so a bad
// record cannot walk for ever.
void WalkTrialValues(const BenchmarkValues& values, const std::function<bool(const TrialValue&)>& visit);

std::vector<TrialValue> TrialValues(const BenchmarkValues& values);

}  // namespace qo::results
