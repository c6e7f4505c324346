#pragma once
// Which pair ends stand for the ports of a configuration, by topology: the writer writes
// one port element for each, the loader checks each against the chassis.
#include <vector>

namespace qo::testconfig {

struct PairEnd {
  int pair;
  bool source;
};

// pairCount pairs; meshPortCount is the number of Fully Meshed ports (pairs ordered by
// source, meshPortCount - 1 per source). Unknown topologies have no ports.
std::vector<PairEnd> ConfigurationPortEnds(int topology, int pairCount, int meshPortCount);

}  // namespace qo::testconfig
