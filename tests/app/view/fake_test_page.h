#pragma once
// The test configuration page's values as a test sets them: One to One, Layer 2 unless
// changed.
#include "state/test_page.h"

namespace qo::view {

class FakeTestConfigPage : public TestConfigPage {
 public:
  int TestTopology() const override { return topology; }
  std::uint8_t TestProtocol() const override { return protocol; }
  int MeshPortCount() const override { return meshPortCount; }
  bool SelectBidirect(int benchmark) const override {
    return benchmark >= 0 && benchmark < model::kBenchmarkCount && bidirectional[benchmark];
  }
  bool RelearnEnabled() const override { return relearn; }

  int topology = kOneToOne;
  std::uint8_t protocol = model::kLayer2;
  int meshPortCount = 0;
  bool bidirectional[model::kBenchmarkCount] = {};
  bool relearn = false;
};

}  // namespace qo::view
