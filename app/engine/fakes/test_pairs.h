#pragma once
// A test's pair between two Port_Info records, its addresses copied from the ports as a run
// copies them before it starts, and both directions at 100 % load.
#include "qo/model/port_info.h"
#include "qo/model/port_relation.h"

namespace qo::engine::fakes {

model::PortRelation_T PairBetween(const model::PortInfo_T& source, int sourceIndex, const model::PortInfo_T& destination,
                                  int destinationIndex);

}  // namespace qo::engine::fakes
