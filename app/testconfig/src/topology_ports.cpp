#include "qo/testconfig/topology_ports.h"

#include "qo/model/benchmark_config.h"

namespace qo::testconfig {

std::vector<PairEnd> ConfigurationPortEnds(int topology, int pairCount, int meshPortCount) {
  std::vector<PairEnd> ends;
  if (pairCount <= 0) return ends;
  switch (topology) {
    case model::kOneToOne:
      for (int i = 0; i < pairCount; ++i) {
        ends.push_back({i, true});
        ends.push_back({i, false});
      }
      break;
    case model::kOneToMany:
      ends.push_back({0, true});
      for (int i = 0; i < pairCount; ++i) ends.push_back({i, false});
      break;
    case model::kManyToOne:
      ends.push_back({0, false});
      for (int i = 0; i < pairCount; ++i) ends.push_back({i, true});
      break;
    case model::kRotate:
      for (int i = 0; i < pairCount; ++i) ends.push_back({i, true});
      break;
    case model::kFullyMeshed: {
      // A mesh of one port has no pairs; stepping by at least 1 keeps a damaged count finite.
      const int step = meshPortCount >= 2 ? meshPortCount - 1 : 1;
      for (int i = 0; i < pairCount; i += step) ends.push_back({i, true});
      break;
    }
    default: break;
  }
  return ends;
}

}  // namespace qo::testconfig
