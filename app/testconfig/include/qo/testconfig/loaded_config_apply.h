#pragma once
// The data side of applying a loaded configuration, for the pages that apply it: the port
// settings go onto the chassis ports, and the pairs are rebuilt against Port_Info.
#include <functional>
#include <string>
#include <vector>

#include "qo/testconfig/config_data.h"

namespace qo::testconfig {

// Copies the settings of each configuration port onto the first chassis port with its
// chassis, slot and port; configuration ports without one are skipped. Card type,
// counters and state flags stay the chassis port's own.
void CopyPortSettings(const std::vector<PortInfo_T>& configPorts, std::vector<PortInfo_T>& portInfo);

// For every topology but Fully Meshed (whose pairs the page builds from its port tree):
// one pair per loaded pair (addresses, group, Infoid of both ends). A pair with an end
// that has no chassis port is left out and logged, rather than pointing at another port.
std::vector<PortRelation_T> RebuildRelations(const std::vector<PortRelation_T>& relationsLoad,
                                             const std::vector<PortInfo_T>& portInfo,
                                             const std::function<void(const std::string&)>& log);

}  // namespace qo::testconfig
