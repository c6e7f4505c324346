#pragma once
// The orders in which engine steps address the test ports, over the test's pairs, and the
// number of destinations that share one source's transmission.
#include <cstdint>
#include <span>
#include <vector>

#include "qo/model/port_relation.h"

namespace qo::engine {

using model::PortRelation_T;

enum PairEndSide : int { kSourceEnd = model::kInfoidSource, kDestinationEnd = model::kInfoidDestination };

// One visited port: a pair and one of its ends.
struct PairEnd {
  int pair = 0;
  int end = kSourceEnd;

  friend bool operator==(const PairEnd&, const PairEnd&) = default;
};

struct WalkShape {
  int topology = 0;
  int meshPortCount = 0;
  bool bidirectional = false;  // the transmitting walk of One to One
};

// Every test port once: the ports of every per-port step.
std::vector<PairEnd> TestPortWalk(const WalkShape& shape, std::size_t pairCount);
// The ports that send test traffic in an iteration.
std::vector<PairEnd> TransmittingPortWalk(const WalkShape& shape, std::size_t pairCount);
// Pairs in One to Many, MeshPortCount - 1 in Fully Meshed, else 1; never below 1.
int ReceiverCount(const WalkShape& shape, std::size_t pairCount);

// The port's bit of the chassis-wide start mask: slot × 4 + port - 9, so slot 2 port 1 is bit
// 0 and each slot owns four bits; 0 when the bit falls outside 0 to 63.
std::uint64_t StartMaskBit(std::uint8_t slot, std::uint8_t port);

// The Port_Info index of a visited port.
inline int PortIndexOf(const PairEnd& stop, std::span<const PortRelation_T> pairs) {
  return pairs[static_cast<std::size_t>(stop.pair)].Infoid[static_cast<std::size_t>(stop.end)];
}

}  // namespace qo::engine
