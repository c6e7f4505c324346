/*
 * Builds and frees the result arrays of each benchmark. An Alloc method takes the mutex, lets
 * BuildEntries free the old part and walk the trial values into labels, and sizes its arrays by
 * the resulting entry count and the flow count. FreeBenchmark undoes this for one benchmark and
 * FreeAllDataMemSpace for all built ones. The mutex is not recursive: BuildEntries and
 * FreeBenchmark expect it to be held, while the Alloc methods must not be called by a thread that
 * holds Lock().
 */
#include "results/store/result_store.h"

#include <cstdio>

namespace qo::results {

namespace {

// Clearing first makes resize create each element anew, so no value of an earlier run survives.
template <class T>
void Build(PerEntry<T>& values, int entries, int flows) {
  values.clear();
  values.resize(static_cast<std::size_t>(entries));
  for (std::vector<T>& flowValues : values) flowValues.resize(static_cast<std::size_t>(flows));
}

// Swapping with an empty temporary gives the memory back; clear() would keep a vector's capacity.
template <class T>
void Free(T& values) {
  T{}.swap(values);
}

}  // namespace

std::string EntryLabel(int benchmark, bool custom, const TrialValue& value) {
  char text[64] = "";
  // Size 0 means short-long only in a custom selection; otherwise it is printed as the number 0.
  const bool shortLong = custom && value.frameSize == 0;
  switch (benchmark) {
    case model::kThroughput:
      if (shortLong) return "Short Long";
      std::snprintf(text, sizeof text, "%d", value.frameSize);
      break;
    case model::kLatency:
      // Size 64 at load 50 reads "64/50.00%".
      if (!shortLong) std::snprintf(text, sizeof text, "%d/%.2f%%", value.frameSize, value.load);
      else std::snprintf(text, sizeof text, value.lastLoadAdded ? "S.L./%.2f%%" : "S.L./%.2f%%\n", value.load);
      break;
    case model::kPacketLoss:
      if (!shortLong) std::snprintf(text, sizeof text, "%d/%.2f%%", value.frameSize, value.load);
      else std::snprintf(text, sizeof text, value.lastLoadAdded ? "S.L./%.2f%%" : "S.L/%.2f%%", value.load);
      break;
    case model::kBackToBack:
      if (!shortLong) std::snprintf(text, sizeof text, "%u/%.2lf%%", unsigned{value.frameSize}, value.load);
      else std::snprintf(text, sizeof text, "S.L./%.2lf%%", value.load);
      break;
    default:
      break;
  }
  return text;
}

int ResultStore::BuildEntries(const BenchmarkValues& values, int flowCount) {
  const std::size_t b = Index(values.benchmark);
  // Empties the labels too, so the count taken after the walk covers only the new entries.
  FreeBenchmark(values.benchmark);
  const bool custom = values.config.Select_Custom != 0;
  std::vector<std::string>& labels = EntryLabels[b];
  WalkTrialValues(values, [&](const TrialValue& value) {
    labels.push_back(EntryLabel(values.benchmark, custom, value));
    return true;
  });
  const int entries = static_cast<int>(labels.size());
  // Throughput's chart makes its own label pointers for each drawing.
  if (values.benchmark != model::kThroughput) {
    // Runs only after the last label is stored: push_back may move the strings as the vector
    // grows, which would leave earlier c_str() pointers dangling.
    for (const std::string& label : labels) EntryLabelPointers[b].push_back(label.c_str());
  }
  // A negative count would become a huge size once cast in Build.
  flowCount_[b] = flowCount < 0 ? 0 : flowCount;
  EntryCount[b] = entries;
  ShownEntryCount[b] = entries;
  ChartScaleCount[b] = entries;
  // Set before the arrays exist; the calling Alloc method builds them under the same lock.
  ResultsAllocated[b] = true;
  return entries;
}

void ResultStore::AllocThroughputResults(const BenchmarkValues& values, int flowCount) {
  std::lock_guard lock(mutex_);
  BenchmarkValues v = values;
  // The copy is forced to this benchmark, so labels and counts land in its slot whatever
  // values.benchmark says.
  v.benchmark = model::kThroughput;
  const int n = BuildEntries(v, flowCount);
  // Read back rather than taken from the parameter, because BuildEntries has raised a negative
  // count to 0.
  const int f = flowCount_[model::kThroughput];
  for (auto* array : {&dataExpect_tt, &dataThroughput, &dataThroughputPassedLoad, &dataThroughputPassedMbps,
                      &dataFrameLossRate}) {
    Build(*array, n, f);
  }
  // A loop of its own because these arrays hold integers, and one braced list cannot mix pointer
  // types.
  for (auto* array : {&dataThroughputPassedTxpkt, &dataThroughputPassedRxpkt, &dataFrameLossPkts}) Build(*array, n, f);
  dataThroughputTotalMbps.assign(static_cast<std::size_t>(n), 0.0);
  throughputRows.assign(static_cast<std::size_t>(n), ThroughputResultRow{});
}

void ResultStore::AllocLatencyResults(const BenchmarkValues& values, int flowCount) {
  std::lock_guard lock(mutex_);
  BenchmarkValues v = values;
  v.benchmark = model::kLatency;
  // This also empties rateFramesizes and sets LatencyRowsCompleted to 0, so the loads and frame
  // sizes have to be appended after this call.
  const int n = BuildEntries(v, flowCount);
  const int f = flowCount_[model::kLatency];
  for (auto* array : {&dataLatencyCT, &dataLatencySF, &dataLatencyJitter}) Build(*array, n, f);
  latencyRows.assign(static_cast<std::size_t>(n), LatencyResultRow{});
}

void ResultStore::AllocPacketLossResults(const BenchmarkValues& values, int flowCount) {
  std::lock_guard lock(mutex_);
  BenchmarkValues v = values;
  v.benchmark = model::kPacketLoss;
  const int n = BuildEntries(v, flowCount);
  const int f = flowCount_[model::kPacketLoss];
  // Both arrays get the same shape, so one slot and flow address the rate and its mark.
  for (auto* array : {&dataPacketLossRate, &dataPacketLossMark}) Build(*array, n, f);
  packetLossRows.assign(static_cast<std::size_t>(n), PacketLossResultRow{});
}

void ResultStore::AllocBacktobackResults(const BenchmarkValues& values, int flowCount) {
  std::lock_guard lock(mutex_);
  BenchmarkValues v = values;
  v.benchmark = model::kBackToBack;
  const int n = BuildEntries(v, flowCount);
  const int f = flowCount_[model::kBackToBack];
  for (auto* array : {&dataExpect_bb, &dataBacktobackPassedBurst}) Build(*array, n, f);
  for (auto* array : {&dataBacktobackPassedTxpkt, &dataBacktobackPassedRxpkt}) Build(*array, n, f);
  // One row per entry, not per flow; assign replaces whatever rows were there.
  backtobackRows.assign(static_cast<std::size_t>(n), BacktobackResultRow{});
}

// Takes no lock itself, as the chosen method does. An unknown benchmark changes nothing, not even
// what is already built.
void ResultStore::AllocResults(const BenchmarkValues& values, int flowCount) {
  switch (values.benchmark) {
    case model::kThroughput: AllocThroughputResults(values, flowCount); break;
    case model::kLatency: AllocLatencyResults(values, flowCount); break;
    case model::kPacketLoss: AllocPacketLossResults(values, flowCount); break;
    case model::kBackToBack: AllocBacktobackResults(values, flowCount); break;
    default: break;
  }
}

// ShownEntryCount and ChartScaleCount keep their values here; BuildEntries overwrites both, and
// FreeAllDataMemSpace zeroes only the first.
void ResultStore::FreeBenchmark(int benchmark) {
  const std::size_t b = Index(benchmark);
  switch (benchmark) {
    case model::kThroughput:
      for (auto* array : {&dataExpect_tt, &dataThroughput, &dataThroughputPassedLoad, &dataThroughputPassedMbps,
                          &dataFrameLossRate}) {
        Free(*array);
      }
      for (auto* array : {&dataThroughputPassedTxpkt, &dataThroughputPassedRxpkt, &dataFrameLossPkts}) Free(*array);
      Free(dataThroughputTotalMbps);
      Free(throughputRows);
      break;
    case model::kLatency:
      for (auto* array : {&dataLatencyCT, &dataLatencySF, &dataLatencyJitter}) Free(*array);
      Free(latencyRows);
      LatencyRowsCompleted = 0;
      rateFramesizes.RemoveAll();
      break;
    case model::kPacketLoss:
      for (auto* array : {&dataPacketLossRate, &dataPacketLossMark}) Free(*array);
      Free(packetLossRows);
      break;
    case model::kBackToBack:
      for (auto* array : {&dataExpect_bb, &dataBacktobackPassedBurst}) Free(*array);
      for (auto* array : {&dataBacktobackPassedTxpkt, &dataBacktobackPassedRxpkt}) Free(*array);
      Free(backtobackRows);
      break;
    default:
      // Index wraps an out-of-range number onto a real benchmark, so going on would drop that
      // one's labels and counts.
      return;
  }
  Free(EntryLabels[b]);
  // These pointers lead into the label strings just freed, so the two must go together.
  Free(EntryLabelPointers[b]);
  EntryCount[b] = 0;
  flowCount_[b] = 0;
  ResultsAllocated[b] = false;
}

void ResultStore::FreeAllDataMemSpace(int& chartPairIndex) {
  {
    std::lock_guard lock(mutex_);
    for (int b = 0; b < kBenchmarkCount; ++b) {
      if (ResultsAllocated[static_cast<std::size_t>(b)]) FreeBenchmark(b);
    }
    // Also empties the list when latency was not built and the loop skipped it.
    rateFramesizes.RemoveAll();
    ShownEntryCount.fill(0);
  }
  // Not part of the store's state, so it is set after the store's lock is released.
  chartPairIndex = 0;
}

bool ResultStore::HasSlot(int benchmark, int slot) const {
  // Tested on the raw number, since Index would wrap a bad one into range. The method takes no
  // lock, so it can be called with Lock() held.
  if (benchmark < 0 || benchmark >= kBenchmarkCount) return false;
  const std::size_t b = static_cast<std::size_t>(benchmark);
  return ResultsAllocated[b] && slot >= 0 && slot < EntryCount[b];
}

}  // namespace qo::results
