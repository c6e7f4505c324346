// Writing and loading the configuration of a full chassis (16 slots x 8 ports, 64 pairs),
// each against a plain baseline of the same document: serialising a ready XML tree, and
// parsing the text with the XML library alone. Target: under 20 ms per file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <pugixml.hpp>

#include "qo/model/port_helpers.h"
#include "qo/testconfig/config_loader.h"
#include "qo/testconfig/config_writer.h"

namespace {

using namespace qo;

testconfig::ConfigSnapshot FullChassis() {
  testconfig::ConfigSnapshot s;
  // Slots 2 to 17 with ports 1 to 8 give 128 records, the count BM_LoadConfig expects back, so a
  // change to either loop must change that check too.
  for (std::uint8_t slot = 2; slot <= 17; ++slot) {
    for (std::uint8_t port = 1; port <= 8; ++port) {
      s.portInfo.push_back(*model::NewPortRecord({1, slot, port, 53, 0}, model::kLayer3IPv4));
      s.portInfo.back().Alias = "port alias";
    }
  }
  // Pairs neighbouring records without reuse: 0 with 1, 2 with 3, up to 126 with 127, which makes
  // 64 pairs. The bound i + 1 keeps b inside the list if the count is ever odd.
  for (std::size_t i = 0; i + 1 < s.portInfo.size(); i += 2) {
    model::PortRelation_T pair;
    const model::PortInfo_T& a = s.portInfo[i];
    const model::PortInfo_T& b = s.portInfo[i + 1];
    pair.S_Chassis = a.Chassis_ID;
    pair.S_Slot = a.Board_ID;
    pair.S_Port = a.Port_ID;
    pair.D_Chassis = b.Chassis_ID;
    pair.D_Slot = b.Board_ID;
    pair.D_Port = b.Port_ID;
    // The pair also holds its ports' positions in portInfo. They are narrowed to 8 bits, which
    // fits the 128 records here and would fit up to 256.
    pair.Infoid = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i + 1)};
    s.relations.push_back(pair);
  }
  s.configPortCounts[model::kCount1GCopper - 1] = static_cast<std::int32_t>(s.portInfo.size());
  s.benchmarks.customThroughput = model::DefaultCustomThroughputList(model::kLayer3IPv4);
  for (auto& list : s.benchmarks.customLoad) list = model::DefaultCustomLoadList(model::kLayer3IPv4);
  return s;
}

// Takes the application's place while a configuration loads. It offers the ports it was built
// with, gives back the topology and benchmark settings last set, and ignores names, counts and
// masks, so the timing is mainly the loader's work.
class BenchHost : public testconfig::ConfigLoadHost {
 public:
  explicit BenchHost(std::vector<model::PortInfo_T> chassis) : ports_(std::move(chassis)) {}
  const std::vector<model::PortInfo_T>& PortInfo() const override { return ports_; }
  model::FreePortCountArray FreePortCounts() const override { return model::CountFreePorts(ports_); }
  void SetDutName(const std::string&) override {}
  void SetTesterName(const std::string&) override {}
  void SetConfigPortCounts(const testconfig::ConfigPortCountArray&) override {}
  void SetBurstCount(std::int16_t) override {}
  void SetEnableUDP(std::uint8_t) override {}
  void SetBenchmarkMask(std::int32_t) override {}
  void SelectTopology(int topology) override { topology_ = topology; }
  int TestTopology() const override { return topology_; }
  void SelectProtocol(int) override {}
  testconfig::BenchmarkSettings Benchmarks() const override { return settings_; }
  void SetBenchmarks(const testconfig::BenchmarkSettings& settings) override { settings_ = settings; }
  // Keeps just the number of ports, which BM_LoadConfig uses to tell a complete load.
  void ApplyLoadedConfiguration(testconfig::LoadedConfig& loaded) override { ports = loaded.configPorts.size(); }
  void FinishLoad() override {}
  void ShowMessage(const std::string&) override { ++messages; }
  std::size_t ports = 0;
  int messages = 0;

 private:
  std::vector<model::PortInfo_T> ports_;
  int topology_ = 0;
  testconfig::BenchmarkSettings settings_;
};

const testconfig::ConfigSnapshot& Snapshot() {
  // Built on the first call and then shared, so later calls do not pay for the construction.
  static const testconfig::ConfigSnapshot snapshot = FullChassis();
  return snapshot;
}

const std::string& Document() {
  static const std::string text = testconfig::BuildConfigDocument(Snapshot());
  return text;
}

class StringWriter : public pugi::xml_writer {
 public:
  // The XML library may hand over its output in several pieces, so each one is appended.
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
  std::string text;
};

void SerialiseDocument() {
  // The tree is parsed once and kept for the life of the process, so later calls time the
  // serialising alone.
  static const pugi::xml_document* tree = [] {
    auto* document = new pugi::xml_document;
    document->load_buffer(Document().data(), Document().size());
    return document;
  }();
  StringWriter writer;
  tree->save(writer, "", pugi::format_indent | pugi::format_no_empty_element_tags);
  benchmark::DoNotOptimize(writer.text.data());
}

void ParseDocument() {
  pugi::xml_document document;
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;  // as the loader parses
  // load_buffer parses a copy, so the shared text stays intact for the next run.
  benchmark::DoNotOptimize(document.load_buffer(Document().data(), Document().size(), options));
}

// Milliseconds per run of work, timed over a fixed number of runs.
template <class Work>
double MsPerRun(Work work) {
  constexpr int kRuns = 20;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i) work();
  // The total is divided by the 20 runs: 50 ms in all gives 2.5 ms per run.
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

// The time per file, and how many times the plain baseline it takes, measured side by side.
template <class Work, class Baseline>
void ReportAgainst(benchmark::State& state, Work work, Baseline baseline) {
  // Both are timed afresh, outside the benchmark's own loop, so the number of runs behind the
  // counters does not depend on its iteration count. Work of 3 ms against a baseline of 2 ms gives
  // x_baseline 1.5; a baseline of 0 reports 0 and avoids the division.
  const double baselineMs = MsPerRun(baseline);
  const double workMs = MsPerRun(work);
  state.counters["ms_per_file"] = workMs;
  state.counters["x_baseline"] = baselineMs > 0 ? workMs / baselineMs : 0;
  state.counters["kbytes"] = static_cast<double>(Document().size()) / 1024.0;
}

void WriteDocument() {
  std::string text = testconfig::BuildConfigDocument(Snapshot());
  benchmark::DoNotOptimize(text.data());
}

void BM_SerialiseBaseline(benchmark::State& state) {
  for (auto _ : state) SerialiseDocument();
}
BENCHMARK(BM_SerialiseBaseline)->Unit(benchmark::kMillisecond);

void BM_WriteConfig(benchmark::State& state) {
  for (auto _ : state) WriteDocument();
  ReportAgainst(state, WriteDocument, SerialiseDocument);
}
BENCHMARK(BM_WriteConfig)->Unit(benchmark::kMillisecond);

void BM_ParseBaseline(benchmark::State& state) {
  for (auto _ : state) ParseDocument();
}
BENCHMARK(BM_ParseBaseline)->Unit(benchmark::kMillisecond);

void BM_LoadConfig(benchmark::State& state) {
  // The host holds the same ports the document names and is made once, before the timed loop.
  BenchHost host(Snapshot().portInfo);
  for (auto _ : state) {
    const testconfig::LoadOutcome outcome = testconfig::LoadConfigText(Document(), host);
    // host.ports keeps its value from the previous load, so the outcome has to be checked as well
    // as the count.
    if (outcome != testconfig::LoadOutcome::Loaded || host.ports != 128) {
      state.SkipWithError("the configuration did not load");
      return;
    }
  }
  // The result is ignored here because the loop above has already checked the same load.
  ReportAgainst(state, [&] { testconfig::LoadConfigText(Document(), host); }, ParseDocument);
}
BENCHMARK(BM_LoadConfig)->Unit(benchmark::kMillisecond);

}  // namespace
