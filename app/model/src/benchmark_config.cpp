/*
 * Supplies the names of the benchmarks and the settings a new test starts with, where the smallest
 * frame size depends on the test protocol.
 */
#include "qo/model/benchmark_config.h"

#include "qo/model/port_info.h"
#include "qo/model/translatable.h"

namespace qo::model {

namespace {

// The 64 here is a placeholder for the protocol's minimum and is replaced when a list is built.
constexpr std::array<std::uint16_t, 7> kDefaultCustomSizes = {64, 128, 256, 512, 1024, 1280, 1518};

template <class Entry>
std::vector<Entry> DefaultCustomList(int testProtocol) {
  std::vector<Entry> list;
  for (std::uint16_t size : kDefaultCustomSizes) {
    Entry entry;
    // With IPv6 the list starts 80, 128, 256; with the other protocols it starts 64, 128, 256. The
    // entry's other fields keep their defaults.
    entry.Frame_Size = size == 64 ? MinFrameSize(testProtocol) : size;
    list.push_back(entry);
  }
  return list;
}

}  // namespace

const char* GetTestItemName(int benchmark) {
  // The position is the benchmark number, so the order must not change.
  static constexpr const char* kNames[kBenchmarkCount] = {
      QT_TRANSLATE_NOOP("TestEngine", "Throughput"), QT_TRANSLATE_NOOP("TestEngine", "Latency"),
      QT_TRANSLATE_NOOP("TestEngine", "Packet Loss"), QT_TRANSLATE_NOOP("TestEngine", "Back-to-back")};
  return benchmark >= 0 && benchmark < kBenchmarkCount ? kNames[benchmark] : "n/a";
}

std::array<TestConfig, kBenchmarkCount> DefaultTestConfigs() { return {}; }

std::uint16_t MinFrameSize(int testProtocol) { return testProtocol == kLayer3IPv6 ? 80 : 64; }

std::vector<CustomThroughputEntry> DefaultCustomThroughputList(int testProtocol) {
  return DefaultCustomList<CustomThroughputEntry>(testProtocol);
}

std::vector<CustomLoadEntry> DefaultCustomLoadList(int testProtocol) {
  return DefaultCustomList<CustomLoadEntry>(testProtocol);
}

}  // namespace qo::model
