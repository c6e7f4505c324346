#pragma once
// What the view reads of the test configuration page: the topology, the test protocol, the
// meshed port count and the per-benchmark switches of the running test.
#include <cstdint>

#include "qo/model/port_info.h"

namespace qo::view {

enum TestTopologyKind : int { kOneToOne = 0, kOneToMany = 1, kManyToOne = 2, kRotate = 3, kFullyMeshed = 4 };

class TestConfigPage {
 public:
  virtual ~TestConfigPage() = default;
  virtual int TestTopology() const = 0;
  virtual std::uint8_t TestProtocol() const = 0;  // model::TestProtocol
  virtual int MeshPortCount() const = 0;
  // `Select_Bidirect` of the benchmark (0 to 3).
  virtual bool SelectBidirect(int benchmark) const = 0;
  // Learning frames are re-sent during long trials.
  virtual bool RelearnEnabled() const = 0;
};

}  // namespace qo::view
