/*
 * Carries a loaded configuration into the program through the host, which owns the pages and the
 * port state. With nothing to remap, the port settings are copied, the pairs rebuilt and the
 * reservation page run at once. Otherwise the remap page comes first, and the step the host
 * reports afterwards decides how much of the rest happens.
 */
#include "qo/testconfig/apply_step.h"

#include <algorithm>

namespace qo::testconfig {

void ApplyLoadedConfigurationStep(LoadedConfig& loaded, ApplyConfigHost& host) {
  if (loaded.remapCount == 0) {
    host.CopyPortSettingsAndRefresh(loaded);
    host.RebuildPairs(loaded);
    if (!host.DemoMode()) host.RunReservationPage();
    if (host.ConfigPageStep() > 0 && !host.OpenFromMenu()) host.CloseSelectConfig();
    return;
  }
  host.Log("Remap nums: " + std::to_string(loaded.remapCount) + "\n");
  // Filled before the remap page runs, since that page receives the candidates inside `loaded`.
  loaded.candidateList = CandidatePorts(host.ChassisPorts(), loaded.configList);
  host.RunRemapPage(loaded);
  if (host.ConfigPageStep() == 0) return;  // "Back": nothing applied, Select Config stays
  if (host.OpenExistingMode()) {
    host.CopyPortSettingsAndRefresh(loaded);
    host.RebuildPairs(loaded);
  }
  // Taken before the reservation page runs, so the closing decision rests on the state from before
  // it.
  const bool firstReservation = host.FirstReservation();
  if (host.ConfigPageStep() > 0) {
    host.RunReservationPage();
    if (firstReservation || !host.OpenFromMenu()) host.CloseSelectConfig();
  }
}

std::vector<PortMap_T> CandidatePorts(const std::vector<PortInfo_T>& portInfo, const std::vector<PortMap_T>& configList) {
  std::vector<PortMap_T> candidates;
  for (const PortInfo_T& p : portInfo) {
    // All four fields must agree: a port at the same position with another card type still counts
    // as a candidate.
    const bool used = std::any_of(configList.begin(), configList.end(), [&](const PortMap_T& m) {
      return m.chassis == p.Chassis_ID && m.slot == p.Board_ID && m.port == p.Port_ID && m.cardType == p.Cardtype;
    });
    if (!used) candidates.push_back({p.Chassis_ID, p.Board_ID, p.Port_ID, p.Cardtype, 0, 0, 0, 0});
  }
  return candidates;
}

}  // namespace qo::testconfig
