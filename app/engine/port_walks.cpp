/*
 * Turns a topology and a pair count into lists of pair ends, in the order the engine visits them.
 * One list covers the ports of per-port steps, the other the ports that send; both take the mesh
 * sources from the same helper. The functions keep no state, and a topology they do not know gives
 * an empty list.
 */
#include "engine/port_walks.h"

#include "qo/model/benchmark_config.h"

namespace qo::engine {
namespace {

// Pairs 0, step, 2 × step ... below the count: the first pair of each meshed source.
void AddMeshSources(std::vector<PairEnd>& walk, int meshPortCount, std::size_t pairCount) {
  // Four ports make 12 pairs, three per source, so the walk takes pairs 0, 3, 6 and 9.
  const int step = meshPortCount - 1;
  // A step of 0 would also keep the loop below from ever advancing.
  if (step < 1) return;  // a mesh needs two ports
  for (std::size_t i = 0; i < pairCount; i += static_cast<std::size_t>(step)) {
    walk.push_back({static_cast<int>(i), kSourceEnd});
  }
}

}  // namespace

std::vector<PairEnd> TestPortWalk(const WalkShape& shape, std::size_t pairCount) {
  std::vector<PairEnd> walk;
  if (shape.topology == model::kFullyMeshed) {
    AddMeshSources(walk, shape.meshPortCount, pairCount);
    return walk;
  }
  for (std::size_t i = 0; i < pairCount; ++i) {
    const int pair = static_cast<int>(i);
    switch (shape.topology) {
      case model::kOneToOne:
        walk.push_back({pair, kSourceEnd});
        walk.push_back({pair, kDestinationEnd});
        break;
      case model::kOneToMany:
        // The pairs share one source, so it is listed with pair 0 only: three pairs give source 0,
        // then destinations 0, 1 and 2.
        if (i == 0) walk.push_back({pair, kSourceEnd});
        walk.push_back({pair, kDestinationEnd});
        break;
      case model::kManyToOne:
        walk.push_back({pair, kSourceEnd});
        if (i == 0) walk.push_back({pair, kDestinationEnd});
        break;
      case model::kRotate:
        walk.push_back({pair, kSourceEnd});
        break;
      default:
        return walk;
    }
  }
  return walk;
}

std::vector<PairEnd> TransmittingPortWalk(const WalkShape& shape, std::size_t pairCount) {
  std::vector<PairEnd> walk;
  switch (shape.topology) {
    case model::kOneToOne:
      for (std::size_t i = 0; i < pairCount; ++i) {
        walk.push_back({static_cast<int>(i), kSourceEnd});
        if (shape.bidirectional) walk.push_back({static_cast<int>(i), kDestinationEnd});
      }
      break;
    case model::kOneToMany:
      if (pairCount > 0) walk.push_back({0, kSourceEnd});
      break;
    case model::kManyToOne:
    case model::kRotate:
      for (std::size_t i = 0; i < pairCount; ++i) walk.push_back({static_cast<int>(i), kSourceEnd});
      break;
    case model::kFullyMeshed:
      AddMeshSources(walk, shape.meshPortCount, pairCount);
      break;
    default:
      break;
  }
  return walk;
}

std::uint64_t StartMaskBit(std::uint8_t slot, std::uint8_t port) {
  // Slot 3 port 2 gives bit 5. Slot 1 port 1 gives -4 and so a mask of 0, because shifting by a
  // negative amount or by 64 and more is undefined.
  const int bit = slot * 4 + port - 9;
  return bit >= 0 && bit < 64 ? std::uint64_t{1} << bit : 0;
}

int ReceiverCount(const WalkShape& shape, std::size_t pairCount) {
  int count = 1;
  if (shape.topology == model::kOneToMany) count = static_cast<int>(pairCount);
  if (shape.topology == model::kFullyMeshed) count = shape.meshPortCount - 1;
  // Needed for One to Many without pairs and for a mesh of fewer than two ports.
  return count < 1 ? 1 : count;
}

}  // namespace qo::engine
