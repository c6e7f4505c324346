#pragma once
// What the view reads of the test configuration page: the topology, the test protocol, the
// meshed port count and the per-benchmark switches of the running test. Read on the GUI
// thread and, for the demo counters, on the run worker: the values are set before a run and
// stay put while it runs.
#include <cstdint>

#include "qo/model/benchmark_config.h"
#include "qo/model/port_info.h"

namespace qo::view {

using model::kFullyMeshed;
using model::kManyToOne;
using model::kOneToMany;
using model::kOneToOne;
using model::kRotate;

class TestConfigPage {
 public:
  virtual ~TestConfigPage() = default;
  virtual int TestTopology() const = 0;  // model::TestTopology
  virtual std::uint8_t TestProtocol() const = 0;  // model::TestProtocol
  virtual int MeshPortCount() const = 0;
  // `Select_Bidirect` of the benchmark (0 to 3).
  virtual bool SelectBidirect(int benchmark) const = 0;
  // Learning frames are re-sent during long trials.
  virtual bool RelearnEnabled() const = 0;
};

}  // namespace qo::view
