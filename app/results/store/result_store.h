#pragma once
// The results of a run: per benchmark one entry per walked value (frame size, or frame size
// and load), each with one value per flow in its arrays and one summary row. The engine
// writes entry ResultSlot on the run worker; pages, charts and report writers read.
//
// Flows: with the benchmark bidirectional, pair p gives flow 2p (source to destination) and
// 2p + 1 (the reverse), else flow p.
//
// The store is built and freed only while no run worker exists. Writers and readers of
// values take Lock() for each access.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "qo/model/benchmark_config.h"
#include "qo/model/linked_list.h"
#include "results/store/result_rows.h"
#include "results/store/trial_values.h"

namespace qo::results {

using model::kBenchmarkCount;

template <class T>
using PerEntry = std::vector<std::vector<T>>;  // [entry][flow]

// Element of `slot`, or null when it lies outside the vector.
template <class T>
T* At(std::vector<T>& values, int slot) {
  return slot >= 0 && static_cast<std::size_t>(slot) < values.size() ? &values[static_cast<std::size_t>(slot)] : nullptr;
}
template <class T>
const T* At(const std::vector<T>& values, int slot) {
  return slot >= 0 && static_cast<std::size_t>(slot) < values.size() ? &values[static_cast<std::size_t>(slot)] : nullptr;
}
// Element [slot][flow], or null when either lies outside.
template <class T>
T* At(PerEntry<T>& values, int slot, int flow) {
  std::vector<T>* flows = At(values, slot);
  return flows != nullptr ? At(*flows, flow) : nullptr;
}
template <class T>
const T* At(const PerEntry<T>& values, int slot, int flow) {
  const std::vector<T>* flows = At(values, slot);
  return flows != nullptr ? At(*flows, flow) : nullptr;
}

// The label of an entry on its chart's axis.
std::string EntryLabel(int benchmark, bool custom, const TrialValue& value);

class ResultStore {
 public:
  ResultStore() = default;
  ResultStore(const ResultStore&) = delete;
  ResultStore& operator=(const ResultStore&) = delete;

  // Builds the benchmark's part of the store: one entry per walked value, flowCount values per
  // entry, zero-filled; EntryCount, ShownEntryCount and ChartScaleCount become the entry count.
  void AllocThroughputResults(const BenchmarkValues& values, int flowCount);
  void AllocLatencyResults(const BenchmarkValues& values, int flowCount);
  void AllocPacketLossResults(const BenchmarkValues& values, int flowCount);
  void AllocBacktobackResults(const BenchmarkValues& values, int flowCount);
  // The one of the four that values.benchmark names.
  void AllocResults(const BenchmarkValues& values, int flowCount);
  // Frees every built part; all ShownEntryCount 0; ChartScaleCount stays. chartPairIndex, the
  // pair whose charts are drawn (the view's, written under its lock by the caller), goes back
  // to 0, so that a run with fewer pairs draws its charts.
  void FreeAllDataMemSpace(int& chartPairIndex);

  // True when slot addresses an entry of the built benchmark.
  bool HasSlot(int benchmark, int slot) const;
  int FlowCount(int benchmark) const { return flowCount_[Index(benchmark)]; }

  std::unique_lock<std::mutex> Lock() const { return std::unique_lock(mutex_); }

  std::array<bool, kBenchmarkCount> ResultsAllocated{};
  std::array<int, kBenchmarkCount> EntryCount{};
  std::array<int, kBenchmarkCount> ShownEntryCount{};
  std::array<int, kBenchmarkCount> ChartScaleCount{};
  std::array<std::vector<std::string>, kBenchmarkCount> EntryLabels;
  // The labels as the chart takes them; the chart may point its first elements elsewhere.
  std::array<std::vector<const char*>, kBenchmarkCount> EntryLabelPointers;

  // Throughput.
  PerEntry<double> dataExpect_tt;
  PerEntry<double> dataThroughput;
  PerEntry<double> dataThroughputPassedLoad;
  PerEntry<std::uint64_t> dataThroughputPassedTxpkt;
  PerEntry<std::uint64_t> dataThroughputPassedRxpkt;
  PerEntry<double> dataThroughputPassedMbps;
  PerEntry<std::uint64_t> dataFrameLossPkts;
  PerEntry<double> dataFrameLossRate;
  std::vector<double> dataThroughputTotalMbps;  // per entry
  std::vector<ThroughputResultRow> throughputRows;

  // Latency.
  PerEntry<model::CDoubleList> dataLatencyCT;
  PerEntry<model::CDoubleList> dataLatencySF;
  PerEntry<model::CDoubleList> dataLatencyJitter;
  std::vector<LatencyResultRow> latencyRows;
  // Latency entries whose per-second lists are stored; the entry at this index is being
  // measured while the benchmark runs.
  int LatencyRowsCompleted = 0;
  // Load and frame size of each latency entry, appended by the latency grid's layout.
  model::CLinkedList<model::_RateFramesize_T> rateFramesizes;

  // Packet loss.
  PerEntry<double> dataPacketLossRate;
  PerEntry<double> dataPacketLossMark;
  std::vector<PacketLossResultRow> packetLossRows;

  // Back-to-back.
  PerEntry<double> dataExpect_bb;
  PerEntry<double> dataBacktobackPassedBurst;
  PerEntry<std::uint64_t> dataBacktobackPassedTxpkt;
  PerEntry<std::uint64_t> dataBacktobackPassedRxpkt;
  std::vector<BacktobackResultRow> backtobackRows;

 private:
  static std::size_t Index(int benchmark) { return static_cast<std::size_t>(benchmark) % kBenchmarkCount; }
  // Walks the values into labels; returns the entry count.
  int BuildEntries(const BenchmarkValues& values, int flowCount);
  void FreeBenchmark(int benchmark);

  std::array<int, kBenchmarkCount> flowCount_{};
  mutable std::mutex mutex_;
};

}  // namespace qo::results
