// Feeds arbitrary bytes through the configuration loader against a host with a full chassis.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "qo/model/port_helpers.h"
#include "qo/testconfig/config_loader.h"
#include "qo/testconfig/config_writer.h"

namespace {

using namespace qo;

class FuzzHost : public testconfig::ConfigLoadHost {
 public:
  // The chassis is made once; Reset puts back what an input may have changed.
  FuzzHost() {
    static constexpr std::uint16_t kCards[] = {53, 54, 52, 68, 66, 67, 89, 84, 88, 55, 147, 148, 57, 100, 53, 54};
    std::uint8_t slot = 2;
    for (std::uint16_t card : kCards) {
      for (std::uint8_t port = 1; port <= 4; ++port) {
        const std::uint8_t status = (slot + port) % 7 == 0 ? 1 : 0;
        ports_.push_back(*model::NewPortRecord({1, slot, port, card, status}, 0));
      }
      ++slot;
    }
  }
  const std::vector<model::PortInfo_T>& PortInfo() const override { return ports_; }
  model::FreePortCountArray FreePortCounts() const override { return model::CountFreePorts(ports_); }
  void SetDutName(const std::string&) override {}
  void SetTesterName(const std::string&) override {}
  void SetConfigPortCounts(const testconfig::ConfigPortCountArray&) override {}
  void SetBurstCount(std::int16_t count) override {
    if (count < 1 || count > 30) __builtin_trap();
  }
  void SetEnableUDP(std::uint8_t enable) override {
    if (enable > 1) __builtin_trap();
  }
  void SetBenchmarkMask(std::int32_t) override {}
  void SelectTopology(int topology) override {
    if (topology < 0 || topology > 4) __builtin_trap();
    topology_ = topology;
  }
  int TestTopology() const override { return topology_; }
  void SelectProtocol(int protocol) override {
    if (protocol < 0 || protocol > 2) __builtin_trap();
  }
  testconfig::BenchmarkSettings Benchmarks() const override { return settings_; }
  void SetBenchmarks(const testconfig::BenchmarkSettings& settings) override {
    for (const auto& list : settings.customLoad) {
      if (list.size() > testconfig::kMaxCustomEntries) __builtin_trap();
    }
    settings_ = settings;
  }
  void ApplyLoadedConfiguration(testconfig::LoadedConfig& loaded) override {
    if (loaded.configPorts.size() != 2 * loaded.relationsLoad.size()) __builtin_trap();
  }
  void FinishLoad() override {}
  void ShowMessage(const std::string&) override {}

  void Reset() {
    topology_ = 0;
    settings_ = defaults_;
  }

 private:
  std::vector<model::PortInfo_T> ports_;
  int topology_ = 0;
  const testconfig::BenchmarkSettings defaults_;
  testconfig::BenchmarkSettings settings_;
};

// A written configuration of two pairs, for inputs that edit a sound file instead of
// making one from nothing: the fuzzer then reaches the deep steps from an empty corpus.
const std::string& Template() {
  static const std::string text = [] {
    testconfig::ConfigSnapshot s;
    for (std::uint8_t port = 1; port <= 4; ++port) s.portInfo.push_back(*model::NewPortRecord({1, 2, port, 54, 0}, 0));
    for (int i = 0; i < 2; ++i) {
      model::PortRelation_T pair;
      pair.S_Chassis = pair.D_Chassis = 1;
      pair.S_Slot = pair.D_Slot = 2;
      pair.S_Port = static_cast<std::uint8_t>(1 + 2 * i);
      pair.D_Port = static_cast<std::uint8_t>(2 + 2 * i);
      pair.Infoid = {static_cast<std::uint8_t>(2 * i), static_cast<std::uint8_t>(2 * i + 1)};
      s.relations.push_back(pair);
    }
    s.configPortCounts[0] = 2;
    s.configPortCounts[1] = 2;
    s.benchmarks.customThroughput.resize(2);
    s.benchmarks.customLoad[0].resize(2);
    return testconfig::BuildConfigDocument(s);
  }();
  return text;
}

}  // namespace

// Input: either a whole file, or (first byte odd) an edit of the template: two bytes of
// offset, one byte of length to replace, then the replacement.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzHost host;
  host.Reset();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (size >= 4 && (data[0] & 1) != 0) {
    static std::string text;
    text = Template();
    const std::size_t offset = static_cast<std::size_t>(data[1] << 8 | data[2]) % text.size();
    text.replace(offset, data[3], input.substr(4));
    testconfig::LoadConfigText(text, host);
  } else {
    testconfig::LoadConfigText(input, host);
  }
  return 0;
}
