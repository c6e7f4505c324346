// The counter dump of the debug log and the "Test Port Pair" list of One to One.
#include "engine/test_engine.h"

namespace qo::engine {

// Gathers the whole text while holding the data lock and writes it after the inner block has
// released it, so logging does not prolong the lock. The benchmark, direction and port list are
// fetched before the lock is taken.
void TestEngine::DumpCounters() {
  if (!s_.log.Enabled()) return;
  const bool latency = RunningBenchmark() == model::kLatency;
  const bool bidirectional = Bidirectional();
  const std::vector<int> ports = TestPorts();
  std::string text;
  {
    auto lock = s_.data.Lock();
    auto& pairs = s_.data.Ports_Relation;
    const auto lastSample = [&text](const char* name, unsigned pair, model::CDoubleList& samples) {
      // The newest sample is the last node; an empty list adds no line, as n - 1 would be -1.
      const int n = samples.Count();
      if (n > 0) text += view::FormatText("Ports_Relation[%u] %s(%d) = %.02lf\n", pair, name, n - 1, *samples.GetNode(n - 1));
    };
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const auto index = static_cast<unsigned>(i);
      text += view::FormatText("Ports_Relation[%u] D_cur_rxxtag_pkts = %llu\n", index,
                               static_cast<unsigned long long>(pairs[i].D_cur_rxxtag_pkts));
      if (latency) lastSample("D_latency", index, pairs[i].D_latency);
      if (bidirectional) {
        text += view::FormatText("Ports_Relation[%u] S_cur_rxxtag_pkts = %llu\n", index,
                                 static_cast<unsigned long long>(pairs[i].S_cur_rxxtag_pkts));
        if (latency) lastSample("S_latencyy", index, pairs[i].S_latencyy);
      }
    }
    for (const int port : ports) {
      // The cast turns a negative port into a huge index, so this one test skips both ends.
      if (static_cast<std::size_t>(port) >= s_.data.Port_Info.size()) continue;
      const PortInfo_T& info = s_.data.Port_Info[static_cast<std::size_t>(port)];
      text += view::FormatText("Port_Info[%2u] TX = %llu, RX = %llu\n", static_cast<unsigned>(port),
                               static_cast<unsigned long long>(info.TX), static_cast<unsigned long long>(info.RX));
    }
  }
  s_.log.Write(text);
}

// Rebuilds the lines from the relations under the data lock; with another topology the old list
// stays untouched.
void TestEngine::RefreshPairList() {
  if (s_.context.topology != model::kOneToOne) return;
  PairListState& list = s_.context.pairList;
  const int remembered = list.selected;
  list.lines.clear();
  {
    auto lock = s_.data.Lock();
    for (const PortRelation_T& pair : s_.data.Ports_Relation) {
      list.lines.push_back(view::FormatText("(%d, %d, %d)%s(%d, %d, %d)", pair.S_Chassis, pair.S_Slot, pair.S_Port,
                                            list.biDirectionChecked ? "<->" : "-->", pair.D_Chassis, pair.D_Slot,
                                            pair.D_Port));
    }
  }
  // The selection survives by position, not by pair: index 2 is kept with three lines, even if
  // another pair now stands there, and becomes -1 with two.
  const bool keep = remembered >= 0 && remembered < static_cast<int>(list.lines.size());
  list.selected = keep ? remembered : -1;
}

}  // namespace qo::engine
