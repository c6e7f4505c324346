#include "results/store/trial_values.h"

#include <cmath>

namespace qo::results {

namespace {

// Frame sizes from start in steps while not above stop, each followed by stop when it lies
// less than one step ahead.
bool WalkSizes(int start, int step, int stop, const std::function<bool(int)>& visit) {
  if (step <= 0) return start > stop || visit(start);
  for (int s = start; s <= stop; s += step) {
    if (!visit(s)) return false;
    if (0 < stop - s && stop - s < step && !visit(stop)) return false;
  }
  return true;
}

// Loads init + k × step, each computed from its index, while not above max. A load within a
// millionth of the step of max is max and the last one; when max lies off the grid it follows
// once after the last load below it.
bool WalkLoads(TrialValue value, double init, double step, double max,
               const std::function<bool(const TrialValue&)>& visit) {
  if (!(step > 0)) {
    if (!(init <= max)) return true;
    value.load = init;
    return visit(value);
  }
  const double snap = step * 1e-6;
  for (long long k = 0;; ++k) {
    const double r = init + static_cast<double>(k) * step;
    value.lastLoadAdded = false;
    if (std::fabs(max - r) <= snap) {
      value.load = max;
      return visit(value);
    }
    if (r > max) {
      if (k == 0) return true;
      value.load = max;
      value.lastLoadAdded = true;
      return visit(value);
    }
    value.load = r;
    if (!visit(value)) return false;
  }
}

}  // namespace

void WalkTrialValues(const BenchmarkValues& values, const std::function<bool(const TrialValue&)>& visit) {
  const TestConfig& c = values.config;
  const bool custom = c.Select_Custom != 0;
  if (values.benchmark == model::kThroughput) {
    if (custom) {
      for (const CustomThroughputEntry& e : values.customThroughput) {
        TrialValue v;
        v.frameSize = e.Frame_Size;
        v.initialLoad = e.Initial_Rate;
        v.maxLoad = e.Max_Rate;
        v.minLoad = e.Min_Rate;
        v.resolution = e.Resolution_Rate;
        v.acceptLoss = e.AcceptLoss_Rate;
        if (!visit(v)) return;
      }
      return;
    }
    WalkSizes(c.FrameSize_Start, c.FrameSize_Step, c.FrameSize_Stop, [&](int size) {
      TrialValue v;
      v.frameSize = static_cast<std::uint16_t>(size);
      v.initialLoad = c.Rate_Init;
      v.maxLoad = c.Rate_Max;
      v.minLoad = c.Rate_Min;
      v.resolution = c.Rate_Resolution;
      v.acceptLoss = c.Value_Accept;
      return visit(v);
    });
    return;
  }
  if (custom) {
    for (const CustomLoadEntry& e : values.customLoads) {
      TrialValue v;
      v.frameSize = e.Frame_Size;
      if (!WalkLoads(v, e.Initial_Rate, e.Step_Rate, e.Max_Rate, visit)) return;
    }
    return;
  }
  WalkSizes(c.FrameSize_Start, c.FrameSize_Step, c.FrameSize_Stop, [&](int size) {
    TrialValue v;
    v.frameSize = static_cast<std::uint16_t>(size);
    return WalkLoads(v, c.Rate_Init, c.Rate_Min, c.Rate_Max, visit);
  });
}

std::vector<TrialValue> TrialValues(const BenchmarkValues& values) {
  std::vector<TrialValue> all;
  WalkTrialValues(values, [&](const TrialValue& v) {
    all.push_back(v);
    return true;
  });
  return all;
}

}  // namespace qo::results
