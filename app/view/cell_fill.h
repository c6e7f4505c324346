#pragma once
// What the port value fill dialogs work with, apart from the widgets: the start and step
// texts of each value kind, the ports they list and the port an item's text names.
#include <string>
#include <string_view>
#include <vector>

#include "qo/model/port_info.h"

namespace qo::view {

enum FillKind : int { kFillMac = 0, kFillIPv4 = 1, kFillIPv6 = 2 };

struct FillDefaults {
  const char* minimum;  // start of an ascending fill
  const char* maximum;  // start of a descending fill
  const char* step;
  int maxLength;  // of the start and step texts
};

// The defaults of kind 0, 1 or 2; any other kind is taken as a MAC address.
FillDefaults FillDefaultsFor(int kind);

// "(chassis, slot, port)".
std::string PortItemText(const model::PortInfo_T& port);
// Indices of the records the dialogs list: all in demo mode, else the remapped or selected.
std::vector<int> ListedPorts(const std::vector<model::PortInfo_T>& ports, bool demo);
// The first record with the chassis, slot and port of an item text; 0 when none has them.
int PortIndexOfItemText(const std::vector<model::PortInfo_T>& ports, std::string_view text);

}  // namespace qo::view
