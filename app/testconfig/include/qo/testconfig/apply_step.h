#pragma once
// Applying a loaded configuration after the file was read: the remapping page where some
// ports cannot be used as they are, the port settings onto the chassis ports, the pairs on
// the test configuration page, the reservation page, and whether Select Config closes.
#include <string>
#include <vector>

#include "qo/testconfig/config_data.h"

namespace qo::testconfig {

class ApplyConfigHost {
 public:
  virtual ~ApplyConfigHost() = default;
  virtual bool DemoMode() const = 0;
  virtual bool OpenExistingMode() const = 0;  // ConfigLoading
  virtual bool FirstReservation() const = 0;
  virtual bool OpenFromMenu() const = 0;
  virtual int ConfigPageStep() const = 0;
  // A copy of Port_Info.
  virtual std::vector<PortInfo_T> ChassisPorts() const = 0;
  // The port settings onto Port_Info, then the port grids refreshed.
  virtual void CopyPortSettingsAndRefresh(const LoadedConfig& loaded) = 0;
  // The pairs on the test configuration page and in Ports_Relation.
  virtual void RebuildPairs(const LoadedConfig& loaded) = 0;
  virtual void RunRemapPage(LoadedConfig& loaded) = 0;
  virtual void RunReservationPage() = 0;
  virtual void CloseSelectConfig() = 0;
  virtual void Log(const std::string& line) = 0;
};

void ApplyLoadedConfigurationStep(LoadedConfig& loaded, ApplyConfigHost& host);

// Chassis ports (address and card type) that no configuration port names: what the
// remapping page may offer.
std::vector<PortMap_T> CandidatePorts(const std::vector<PortInfo_T>& portInfo, const std::vector<PortMap_T>& configList);

}  // namespace qo::testconfig
