/*
 * Carries a loaded configuration over to the ports present on the chassis. Ports are matched by
 * chassis, slot and port number, never by their place in a list, since those places may differ
 * from when the file was saved. CopyPortSettings updates matching ports, and RebuildRelations
 * makes pairs that point into the current port list.
 */
#include "qo/testconfig/loaded_config_apply.h"

#include <cstdio>
#include <limits>
#include <optional>

#include "qo/model/port_helpers.h"

namespace qo::testconfig {

using model::FindPortIndex;

// Fields are copied one by one so that what describes the hardware, such as card type and lock
// state, stays as the chassis reports it. Records without a matching port are skipped.
void CopyPortSettings(const std::vector<PortInfo_T>& configPorts, std::vector<PortInfo_T>& portInfo) {
  for (const PortInfo_T& c : configPorts) {
    const std::optional<std::size_t> index = FindPortIndex(portInfo, c.Chassis_ID, c.Board_ID, c.Port_ID);
    if (!index) continue;
    PortInfo_T& p = portInfo[*index];
    p.Rate = c.Rate;
    p.Duplex = c.Duplex;
    p.Protocol = c.Protocol;
    p.SMAC = c.SMAC;
    p.flowcontrol = c.flowcontrol;
    p.autonegotiation = c.autonegotiation;
    p.master = c.master;  // saved and read back, so it is applied too
    p.Is8023Enable = c.Is8023Enable;
    p.MDI_X = c.MDI_X;
    p.SFP_Mode = c.SFP_Mode;
    p.ElongatedCtrl = c.ElongatedCtrl;
    p.Enable_VLAN = c.Enable_VLAN;
    p.vlanpriority = c.vlanpriority;
    p.CFI = c.CFI;
    p.Vlan_ID = c.Vlan_ID;
    p.TypeLen = c.TypeLen;
    p.TTL = c.TTL;
    p.Addr_IPv4 = c.Addr_IPv4;
    p.Gateway_IPv4 = c.Gateway_IPv4;
    p.MASK_v4 = c.MASK_v4;
    p.Addr_IPv6 = c.Addr_IPv6;
    p.Gateway_IPv6 = c.Gateway_IPv6;
    p.MASK_v6 = c.MASK_v6;
    p.UDP_Port = c.UDP_Port;
    p.Alias = c.Alias;
    p.DHCP = c.DHCP;
  }
}

std::vector<PortRelation_T> RebuildRelations(const std::vector<PortRelation_T>& relationsLoad,
                                             const std::vector<PortInfo_T>& portInfo,
                                             const std::function<void(const std::string&)>& log) {
  // Infoid stores a port index in 8 bits, so 255 is the largest that fits. Without this limit,
  // index 256 would be stored as 0 and point to another port.
  constexpr std::size_t kInfoidLimit = std::numeric_limits<std::uint8_t>::max() + 1;
  std::vector<PortRelation_T> relations;
  for (const PortRelation_T& q : relationsLoad) {
    const auto source = FindPortIndex(portInfo, q.S_Chassis, q.S_Slot, q.S_Port);
    const auto destination = FindPortIndex(portInfo, q.D_Chassis, q.D_Slot, q.D_Port);
    // A pair is dropped as a whole if either end fails, so the result can be shorter than the
    // input but keeps its order.
    if (!source || !destination || *source >= kInfoidLimit || *destination >= kInfoidLimit) {
      char line[128];
      std::snprintf(line, sizeof line, "(LoadConfig) pair (%d, %d, %d)-->(%d, %d, %d) skipped: port not on the chassis",
                    q.S_Chassis, q.S_Slot, q.S_Port, q.D_Chassis, q.D_Slot, q.D_Port);
      // Calling an empty std::function would throw, so a caller may pass none.
      if (log) log(line);
      continue;
    }
    PortRelation_T pair;
    pair.S_Chassis = q.S_Chassis;
    pair.S_Slot = q.S_Slot;
    pair.S_Port = q.S_Port;
    pair.D_Chassis = q.D_Chassis;
    pair.D_Slot = q.D_Slot;
    pair.D_Port = q.D_Port;
    pair.Group_ID = q.Group_ID;
    pair.Infoid = {static_cast<std::uint8_t>(*source), static_cast<std::uint8_t>(*destination)};
    relations.push_back(std::move(pair));
  }
  return relations;
}

}  // namespace qo::testconfig
