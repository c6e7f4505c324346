// Counter and stream-counter reports: the measured data of a trial.
#include <vector>

#include "view/server_event_decoder.h"
#include "view/server_messages.h"

namespace qo::view {
namespace {

constexpr std::size_t kSource = model::kInfoidSource;
constexpr std::size_t kDestination = model::kInfoidDestination;

// The Port_Info record a pair end names, if the index is in range.
const PortInfo_T* PairPort(const SharedTestData& data, const PortRelation_T& pair, std::size_t end) {
  // The pointer returned below leads into Port_Info, so it may be used only while the data lock is
  // held and the vector is unchanged.
  const std::size_t index = pair.Infoid[end];
  return index < data.Port_Info.size() ? &data.Port_Info[index] : nullptr;
}

bool PairEndIs(const SharedTestData& data, const PortRelation_T& pair, std::size_t end, const PortAddress& port) {
  const PortInfo_T* p = PairPort(data, pair, end);
  return p != nullptr && AddressOf(*p) == port;
}

// Demo mode has no stream counters: the received frames stand for the pairs' tagged frames.
void TakeDemoPairCounts(SharedTestData& data, const PortAddress& port, std::uint64_t received, int topology,
                        int meshPorts, bool bidirectional) {
  auto& pairs = data.Ports_Relation;
  // With traffic both ways the first pair that has the port at either end takes the whole count:
  // frames received at the destination belong to the forward stream, those received at the source
  // to the reverse one.
  if (bidirectional) {
    for (PortRelation_T& pair : pairs) {
      if (PairEndIs(data, pair, kDestination, port)) {
        pair.D_cur_rxxtag_pkts = received;
        return;
      }
      if (PairEndIs(data, pair, kSource, port)) {
        pair.S_cur_rxxtag_pkts = received;
        return;
      }
    }
    return;
  }
  // With 900 frames received, many-to-one over 3 pairs gives each pair 300, and a full mesh of 4
  // ports also gives 300, one share for each of the 3 peers. Other topologies pass on all 900. The
  // division drops any remainder.
  std::uint64_t share = received;
  if (topology == kManyToOne) {
    if (pairs.empty()) return;
    share = received / pairs.size();
  } else if (topology == kFullyMeshed) {
    if (meshPorts < 2) return;  // no meshed pairs to share among
    share = received / static_cast<std::uint64_t>(meshPorts - 1);
  }
  // In these two topologies a port can be the destination of several pairs, so the loop must go on
  // after a match; otherwise the first match ends it.
  const bool everyPair = topology == kManyToOne || topology == kFullyMeshed;
  for (PortRelation_T& pair : pairs) {
    if (!PairEndIs(data, pair, kDestination, port)) continue;
    pair.D_cur_rxxtag_pkts = share;
    if (!everyPair) return;
  }
}

// Uses the addresses stored in the pair itself rather than the Port_Info records behind Infoid, so
// no index has to be checked.
PairPorts EndsOf(const PortRelation_T& pair) {
  return {{pair.S_Chassis, pair.S_Slot, pair.S_Port}, {pair.D_Chassis, pair.D_Slot, pair.D_Port}};
}

}  // namespace

// Stores the port's totals, in demo mode also the pairs' counts, then refreshes the live monitor.
// The page is read before the lock is taken and the monitor is filled after it is released, so the
// lock covers only the work on shared records.
void HandleCounterReport(const ServerMessage& m, SharedTestData& data, const ViewServices& s) {
  if (data.TestRunning == 0 || data.CounterReportEnable == 0) return;
  const auto subcommand = m.stored.U16BE(wire::offset::kSubcmd);
  if (!subcommand || *subcommand != 0) return;
  // A record cut short would give counts of zero that look like lost frames: ignore it.
  const auto bytes = m.stored.Slice(layout::kCounterRecord, layout::kCounterRecordSize);
  if (bytes.empty()) return;
  const bool demo = data.DemoMode != 0;
  // Demo reports carry the record in the host's byte order, so the decoder has to be told which
  // kind it is given.
  const CounterRecord record = CounterRecord::FromReport(bytes, demo);
  const std::uint64_t received = record.U64(CounterRecord::kReceivedFrames);

  const TestConfigPage& page = s.testPage;
  const int topology = page.TestTopology();
  const int meshPorts = page.MeshPortCount();
  const bool bidirectional = RunningBenchmarkBidirectional(data, page);
  std::vector<PairPorts> pairEnds;
  {
    auto lock = data.Lock();
    const int index = FindPortIndex(data.Port_Info, m.address);
    // A port that is not in the table only loses its totals; the monitor is still filled below.
    if (index >= 0) {
      PortInfo_T& port = data.Port_Info[static_cast<std::size_t>(index)];
      port.RX = received;
      port.TX = record.U64(CounterRecord::kTransmittedFrames);
    }
    if (demo) TakeDemoPairCounts(data, m.address, received, topology, meshPorts, bidirectional);
    // The ends are copied because the monitor is filled without the lock, when Ports_Relation may
    // already be changing.
    pairEnds.reserve(data.Ports_Relation.size());
    for (const PortRelation_T& pair : data.Ports_Relation) pairEnds.push_back(EndsOf(pair));
  }
  const int monitorRows = data.MonitorRowCount;
  const MonitorLayout layout{topology, monitorRows, meshPorts};
  const CounterRowRules rules{topology, monitorRows, page.RelearnEnabled(), bidirectional, false};
  FillLiveMonitor(s.liveMonitor, layout, rules, pairEnds, m.address, record);
}

// Each used entry describes one stream received at the message's port: the sender's Port_Info
// index, a frame count and a latency. The pairs are updated in place, so the lock is held for the
// whole walk.
void HandleStreamCounterReport(const ServerMessage& m, SharedTestData& data, const ViewServices& s) {
  if (data.StreamCounterEnable == 0) return;
  const bool bidirectional = RunningBenchmarkBidirectional(data, s.testPage);
  auto lock = data.Lock();
  for (std::size_t k = 0; k < layout::kStreamEntryMax; ++k) {
    const std::size_t e = layout::kStreamEntries + k * layout::kStreamEntrySize;
    // An entry is read only when its fields lie inside the message.
    const auto marker = m.stored.U8(e);
    const auto source = m.stored.U8(e + layout::kStreamSource);
    const auto high = m.stored.U16BE(e + layout::kStreamCountWords);
    const auto middle = m.stored.U16BE(e + layout::kStreamCountWords + 2);
    const auto low = m.stored.U16BE(e + layout::kStreamCountWords + 4);
    const auto latency = m.stored.U32BE(e + layout::kStreamLatency);
    // Later entries lie further on, so the first one that does not fit ends the walk. An unused
    // entry is only skipped, since used ones may follow.
    if (!marker || !source || !high || !middle || !low || !latency) break;
    if (*marker != layout::kStreamEntryUsed) continue;
    // Three 16-bit words form a 48-bit count: 1, 2, 3 give 0x000100020003. The high word must be
    // widened before the shift, as shifting an int by 32 bits is undefined.
    const std::uint64_t count = (std::uint64_t{*high} << 32) | (std::uint64_t{*middle} << 16) | *low;

    // Forward: the pair sent by `source` and received here. Reverse (bidirectional): the pair
    // whose destination sent it and whose source received it.
    PortRelation_T* forward = nullptr;
    PortRelation_T* reverse = nullptr;
    // The first matching pair wins in each direction, and one entry may update a forward and a
    // reverse pair.
    for (PortRelation_T& pair : data.Ports_Relation) {
      const PairPorts ends = EndsOf(pair);
      if (!forward && pair.Infoid[kSource] == *source && ends.destination == m.address) forward = &pair;
      if (bidirectional && !reverse && pair.Infoid[kDestination] == *source && ends.source == m.address) {
        reverse = &pair;
      }
    }
    // A latency of zero adds no sample. Otherwise the receiving end decides: the sample is kept
    // only if that port, the destination going forward and the source in reverse, has a positive
    // latency offset.
    if (*latency != 0) {
      const double us = *latency * layout::kStreamLatencyUnitUs;
      if (forward && data.GetPortLatencyOffset(forward->Infoid[kDestination]) > 0) forward->D_latency.AddTail(us);
      if (reverse && data.GetPortLatencyOffset(reverse->Infoid[kSource]) > 0) reverse->S_latencyy.AddTail(us);
    }
    // A zero count leaves the pair's previous count standing instead of erasing it.
    if (count != 0) {
      if (forward) forward->D_cur_rxxtag_pkts = count;
      if (reverse) reverse->S_cur_rxxtag_pkts = count;
    }
  }
}

}  // namespace qo::view
