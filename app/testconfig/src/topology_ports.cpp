/*
 * Turns a topology and its number of port pairs into the ports it uses, as a bare count or as a
 * list of pair index and side flag. A port shared by several pairs is listed once, through the
 * first pair that has it.
 */
#include "qo/testconfig/topology_ports.h"

#include "qo/model/benchmark_config.h"

namespace qo::testconfig {

int ConfigurationPortCount(int topology, int pairCount, int meshPortCount) {
  switch (topology) {
    case model::kOneToOne: return 2 * pairCount;
    case model::kOneToMany:
    case model::kManyToOne: return pairCount + 1;
    case model::kRotate: return pairCount;
    case model::kFullyMeshed: return meshPortCount;
    // An unknown topology gives -1 here but an empty list below.
    default: return -1;
  }
}

int MeshSourceStep(int meshPortCount) { return meshPortCount >= 2 ? meshPortCount - 1 : 1; }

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
      // With 4 mesh ports and 12 pairs the step is 3, so pairs 0, 3, 6 and 9 stand for the four
      // ports. The step is at least 1, or this loop would not end.
      const int step = MeshSourceStep(meshPortCount);
      for (int i = 0; i < pairCount; i += step) ends.push_back({i, true});
      break;
    }
    default: break;
  }
  return ends;
}

}  // namespace qo::testconfig
