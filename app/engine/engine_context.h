#pragma once
// The test configuration page's values that the engine runs on: topology, protocol, meshed
// port count, the four benchmark records, the custom lists and the page's pair lists. The
// receive callback reads the same values through TestConfigPage.
//
// Set on the GUI thread before a run; during a run only the engine changes them (the
// bidirectional switches through SetSelectBidirect, which the callback may read meanwhile).
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "qo/model/benchmark_config.h"
#include "state/test_page.h"

namespace qo::engine {

using model::CustomLoadEntry;
using model::CustomThroughputEntry;
using model::TestConfig;

// The "Test Port Pair" list of One to One (lines and selected line) with its "Bi-Direction"
// check box, and the sizes of the other topologies' port lists.
struct PairListState {
  std::vector<std::string> lines;
  int selected = -1;             // -1: none
  bool biDirectionChecked = false;
  int multiPortCount = 0;        // One to Many and Many to One members
  int rotateGroupCount = 0;      // Rotate group
};

class EngineContext final : public view::TestConfigPage {
 public:
  EngineContext() : TestConfigs(model::DefaultTestConfigs()) {}

  int TestTopology() const override { return topology; }
  std::uint8_t TestProtocol() const override { return protocol; }
  int MeshPortCount() const override { return meshPortCount; }
  bool SelectBidirect(int benchmark) const override;
  bool RelearnEnabled() const override { return relearnEnabled.load(std::memory_order_relaxed) != 0; }

  void SetSelectBidirect(int benchmark, bool on);
  // The running benchmark's record; the throughput record when none runs.
  const TestConfig& Config(int benchmark) const;

  int topology = model::kOneToOne;
  std::uint8_t protocol = model::kLayer2;
  int meshPortCount = 0;
  std::array<TestConfig, model::kBenchmarkCount> TestConfigs;
  std::vector<CustomThroughputEntry> customThroughput;
  std::array<std::vector<CustomLoadEntry>, model::kBenchmarkCount - 1> customLoads;  // latency, loss, back-to-back
  PairListState pairList;
  std::atomic<std::uint8_t> relearnEnabled{0};
};

}  // namespace qo::engine
