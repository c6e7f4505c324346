// Address learning: ping, learning frames, the address-resolution replies, and the start of a
// port's transmission.
#include <cstring>

#include "engine/engine_texts.h"
#include "engine/module_records.h"
#include "engine/test_engine.h"
#include "engine/timing.h"

namespace qo::engine {
namespace {

// Writes all eight groups in full, without the usual shortening of zeros: 2001:db8::1 becomes
// (2001:0DB8:0000:0000:0000:0000:0000:0001). The bytes are taken in network order, so the text
// reads the same on any machine.
std::string IPv6Text(const model::IPv6Addr& address) {
  std::uint8_t b[16];
  address.WriteNetworkOrder(b, 0);
  return view::FormatText("(%02X%02X:%02X%02X:%02X%02X:%02X%02X:%02X%02X:%02X%02X:%02X%02X:%02X%02X)", b[0], b[1],
                          b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

// Rounds down and pads to three characters, so 1 of 3 gives " 33". The total must not be zero; the
// callers see to that with a check or by looping over the list whose size they pass.
std::string Percent(std::size_t done, std::size_t total) {
  return view::FormatText("%3d", static_cast<int>(done * 100 / total));
}

}  // namespace

// Sends one ping request from one port to another and then pauses. Other protocols than IPv4 and
// IPv6, or an unknown port, end it early with neither ping nor pause. It returns no outcome:
// LearnByPing reads the pair's resolved flags instead.
void TestEngine::RFC2544Ping(int from, int to, std::uint16_t retries) {
  view::LogPrintf(s_.log, "RFC2544Ping(%d,%d), retries=%d\n", from, to, retries);
  const std::uint8_t protocol = s_.context.protocol;
  if (protocol != model::kLayer3IPv4 && protocol != model::kLayer3IPv6) return;
  const std::optional<PortInfo_T> a = PortCopy(from);
  const std::optional<PortInfo_T> b = PortCopy(to);
  if (!a || !b) return;
  const PortAddress address = AddressOf(*a);
  if (protocol == model::kLayer3IPv4) {
    KdModule_PING_T record;
    BuildPingRecord(*a, *b, retries, record);
    view::LogPrintf(s_.log, "ping:(%s) -> (%s)\n", a->Addr_IPv4.ToString(0).c_str(), b->Addr_IPv4.ToString(0).c_str());
    Logged("Qo_KdModule_Ping", address, s_.hardware.KdModule_Ping(address, record));
  } else {
    KdModule_PINGV6_T record;
    BuildPingV6Record(*a, *b, retries, record);
    view::LogPrintf(s_.log, "ping:\n%s\n -> \n%s\n", IPv6Text(a->Addr_IPv6).c_str(), IPv6Text(b->Addr_IPv6).c_str());
    Logged("Qo_KdModule_Pingv6", address, s_.hardware.KdModule_Pingv6(address, record));
  }
  // The pause follows whatever result the call gave, which leaves time for the answer and spaces
  // out successive pings.
  Wait(Timing::kPingSettle);
}

// Chooses among three ways of learning. Outside a full mesh it pings only the directions still
// unresolved; in a full mesh it pings every pair, or just the listed ones when a relearn was asked
// for. The mesh paths do not look at the resolved flags and ping from source to destination only.
void TestEngine::LearnByPing(std::uint16_t retries) {
  struct PairState {
    int source = 0;
    int destination = 0;
    bool forwardResolved = false;
    bool reverseResolved = false;
  };
  // Copies one pair's state under the lock and releases it on return, so the lock is not held
  // through a ping and its pause.
  const auto pairAt = [this](std::size_t i) {
    auto lock = s_.data.Lock();
    PairState state;
    if (i >= s_.data.Ports_Relation.size()) return state;
    const PortRelation_T& pair = s_.data.Ports_Relation[i];
    // Forward means source to destination, so it counts as resolved once the destination's MAC is
    // known; reverse depends on the source's MAC.
    state = {pair.Infoid[model::kInfoidSource], pair.Infoid[model::kInfoidDestination], pair.D_mac_resolved != 0,
             pair.S_mac_resolved != 0};
    return state;
  };
  const std::size_t pairs = PairCount();
  if (s_.context.topology != model::kFullyMeshed) {
    const bool bidirectional = Bidirectional();
    for (std::size_t i = 0; i < pairs; ++i) {
      PairState pair = pairAt(i);
      if (!pair.forwardResolved) RFC2544Ping(pair.source, pair.destination, retries);
      // Read again because the first ping and its pause take time, in which the reverse direction
      // may have been resolved; the second ping is then spared.
      pair = pairAt(i);
      if (bidirectional && !pair.reverseResolved) RFC2544Ping(pair.destination, pair.source, retries);
    }
    return;
  }
  if (!RelearnListedOnly) {
    const int mesh = s_.context.meshPortCount;
    // A full mesh has one pair for each ordered choice of two ports: 4 ports give 3 * 4 = 12, so
    // the third ping reports 25 percent. Fewer than two ports give 0, which turns the progress
    // text off and avoids dividing by zero.
    const std::size_t total = mesh > 1 ? static_cast<std::size_t>((mesh - 1) * mesh) : 0;
    for (std::size_t i = 0; i < pairs; ++i) {
      const PairState pair = pairAt(i);
      RFC2544Ping(pair.source, pair.destination, retries);
      if (total > 0) Status(texts::kLearningProgress, {Percent(i + 1, total)});
    }
    return;
  }
  // Works on a copy, so the loop and its percentages do not depend on changes to the member list
  // during the pings.
  const std::vector<int> listed = RelearnPairList;
  for (std::size_t done = 0; done < listed.size(); ++done) {
    const PairState pair = pairAt(static_cast<std::size_t>(listed[done]));
    RFC2544Ping(pair.source, pair.destination, retries);
    Status(texts::kRelearningProgress, {Percent(done + 1, listed.size())});
  }
  // Flag and list are reset together, so the next full-mesh learning covers all pairs again unless
  // a new relearn is set up.
  RelearnListedOnly = false;
  RelearnPairList.clear();
}

// An unknown port leaves the record untouched. The engine:: prefix is needed because this method's
// name hides the free function of the same name.
void TestEngine::BuildLearningFrame(int port, KdModule_TXENTRY_T& record) const {
  const std::optional<PortInfo_T> info = PortCopy(port);
  if (info) engine::BuildLearningFrame(*info, s_.context.protocol, record);
}

void TestEngine::SendLearningFrames() {
  KdModule_TXENTRY_T entry;
  KdModule_STARTTX_T start;
  for (const int port : TestPorts()) {
    const PortAddress address = PortAddressOf(port);
    // Each frame starts from zeros: a longer header of the port before must not show through.
    std::memset(&entry, 0, sizeof entry);
    BuildLearningFrame(port, entry);
    Logged("Qo_KdModule_FillTxPkt_AddEntry", address, s_.hardware.KdModule_FillTxPkt_AddEntry(address, entry));
    // One frame was filled in for the port, so the last entry index is 0. The 1 is the start-now
    // flag, so each port's learning frames need no separate start command.
    BuildStartTxRecord(address, 0, kLearningFrameCount, 1, start);
    Logged("Qo_KdModule_StartTxPkt", address, s_.hardware.KdModule_StartTxPkt(address, start));
  }
}

void TestEngine::StartPortTxPkt(int port, std::uint64_t count) {
  // Holds the index of the last entry to send, counted from 0. One-to-many with 5 pairs gives 4;
  // in a mesh of 4 ports each sends to 3 others, which gives 2; otherwise the single entry 0 is
  // used.
  std::uint16_t lastEntry = 0;
  if (s_.context.topology == model::kOneToMany && PairCount() > 0) {
    lastEntry = static_cast<std::uint16_t>(PairCount() - 1);
  } else if (s_.context.topology == model::kFullyMeshed && s_.context.meshPortCount >= 2) {
    lastEntry = static_cast<std::uint16_t>(s_.context.meshPortCount - 2);
  }
  // Only the latency benchmark sets the start-now flag here; for the others the record carries 0.
  const std::uint16_t startNow = RunningBenchmark() == model::kLatency ? 1 : 0;
  const PortAddress address = PortAddressOf(port);
  KdModule_STARTTX_T record;
  BuildStartTxRecord(address, lastEntry, count, startNow, record);
  const std::uint32_t result = s_.hardware.KdModule_StartTxPkt(address, record);
  // The log shows the low 16 bits of the result and the low 32 bits of the count, while the record
  // is built from the full 64-bit count.
  view::LogPrintfStamped(s_.log, "%s(%u, %u, %u) = %u, pktcnt:%u\n", "Qo_KdModule_StartTxPkt", address.chassis,
                         address.slot, address.port, result & 0xFFFF, static_cast<std::uint32_t>(count));
}

// Hands the port's own record to the hardware so that it can answer address requests; an unknown
// port is skipped without a call.
void TestEngine::SetupAutoArpReply(int port) {
  const std::optional<PortInfo_T> info = PortCopy(port);
  if (!info) return;
  KdModule_AUTOARP_T record;
  BuildAutoArpRecord(*info, s_.context.protocol, record);
  const PortAddress address = AddressOf(*info);
  Logged("Qo_KdModule_StartAutoARPReply", address, s_.hardware.KdModule_StartAutoARPReply(address, record));
}

}  // namespace qo::engine
