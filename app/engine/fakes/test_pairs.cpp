/*
 * Builds a pair record from two port records, taking the position and addresses of each end from
 * its port and remembering the indexes of both ports.
 */
#include "engine/fakes/test_pairs.h"

namespace qo::engine::fakes {

model::PortRelation_T PairBetween(const model::PortInfo_T& source, int sourceIndex, const model::PortInfo_T& destination,
                                  int destinationIndex) {
  model::PortRelation_T pair;
  pair.S_Chassis = source.Chassis_ID;
  pair.S_Slot = source.Board_ID;
  pair.S_Port = source.Port_ID;
  pair.S_MAC = source.SMAC;
  pair.S_IPv4 = source.Addr_IPv4;
  pair.S_IPv6 = source.Addr_IPv6;
  pair.D_Chassis = destination.Chassis_ID;
  pair.D_Slot = destination.Board_ID;
  pair.D_Port = destination.Port_ID;
  pair.D_MAC = destination.SMAC;
  pair.D_IPv4 = destination.Addr_IPv4;
  pair.D_IPv6 = destination.Addr_IPv6;
  // The source index comes first. Both are narrowed to eight bits, so they must lie between 0 and
  // 255 to lead back to the right ports.
  pair.Infoid = {static_cast<std::uint8_t>(sourceIndex), static_cast<std::uint8_t>(destinationIndex)};
  pair.cur_rate_StoD = 100;
  pair.cur_rate_DtoS = 100;
  return pair;
}

}  // namespace qo::engine::fakes
