#pragma once
// Which pair ends stand for the ports of a configuration, by topology: the writer writes
// one port element for each, the loader checks each against the chassis.
#include <vector>

namespace qo::testconfig {

struct PairEnd {
  int pair;
  bool source;
};

// How many ports the configuration has ("Port_Number"): One to One 2 x pairs, One to Many
// and Many to One pairs + 1, Rotate pairs, Fully Meshed the meshed ports; -1 for an unknown
// topology.
int ConfigurationPortCount(int topology, int pairCount, int meshPortCount);

// Fully Meshed pairs come source by source, meshPortCount - 1 per source: the pairs whose
// index is a multiple of this step start a new source. A mesh of one port has no pairs;
// a step of at least 1 keeps a damaged count finite.
int MeshSourceStep(int meshPortCount);

// pairCount pairs; meshPortCount is the number of Fully Meshed ports (pairs ordered by
// source, meshPortCount - 1 per source). Unknown topologies have no ports.
std::vector<PairEnd> ConfigurationPortEnds(int topology, int pairCount, int meshPortCount);

}  // namespace qo::testconfig
