#pragma once
// Reads a test configuration file into the program. The loader acts only through the host,
// which the view and the pages implement, so it runs and is tested without them.
#include <string>
#include <string_view>

#include "qo/model/port_helpers.h"
#include "qo/testconfig/config_data.h"

namespace qo::testconfig {

class ConfigLoadHost {
 public:
  virtual ~ConfigLoadHost() = default;

  // The chassis ports (Port_Info) and their free counts (FreePortCounts).
  virtual const std::vector<PortInfo_T>& PortInfo() const = 0;
  virtual model::FreePortCountArray FreePortCounts() const = 0;

  virtual void SetDutName(const std::string& name) = 0;
  virtual void SetTesterName(const std::string& name) = 0;
  virtual void SetConfigPortCounts(const ConfigPortCountArray& counts) = 0;
  // m_nLoopCnt, 1 to 30; the port settings page then shows it.
  virtual void SetBurstCount(std::int16_t count) = 0;
  // EnableUDP and the UDP cell of the protocol grid's row 0.
  virtual void SetEnableUDP(std::uint8_t enable) = 0;
  // BenchmarkMask and the ticks of the navigation tree.
  virtual void SetBenchmarkMask(std::int32_t mask) = 0;

  // Selects the topology on the test configuration page and runs its change handler, which
  // may keep the previous topology (results question); TestTopology() is then in force.
  virtual void SelectTopology(int topology) = 0;
  virtual int TestTopology() const = 0;
  // Selects the protocol radio and runs its handler (0 Layer 2, 1 IPv4, 2 IPv6).
  virtual void SelectProtocol(int protocol) = 0;

  // The page's records and custom lists; after SetBenchmarks the page shows the throughput
  // record on its first tab.
  virtual BenchmarkSettings Benchmarks() const = 0;
  virtual void SetBenchmarks(const BenchmarkSettings& settings) = 0;

  // Remapping, copying the port settings, rebuilding the pairs and reserving the ports.
  virtual void ApplyLoadedConfiguration(LoadedConfig& loaded) = 0;
  // Last step of every load that got past the chassis checks: the pair list refresh.
  virtual void FinishLoad() = 0;

  virtual void ShowMessage(const std::string& text) = 0;
};

enum class LoadOutcome {
  NotOurFile,      // root element missing, or the file is unreadable, empty or not XML
  Damaged,         // a count in the file is beyond what a chassis or the dialog can hold
  NoPairs,         // Port_Number 0 or not a number
  NotEnoughPorts,  // more ports than the chassis has free
  ShortOfKinds,    // one or more media kinds short
  Loaded,
};

LoadOutcome LoadConfigFile(const std::string& path, ConfigLoadHost& host);
LoadOutcome LoadConfigText(std::string_view text, ConfigLoadHost& host);

inline constexpr const char* kNotOurFileMessage =
    "This Configuration File is not belong to QoApps-2544-Kd, Please select the correct file or Create New Testing "
    "Configuration.";
inline constexpr const char* kNoPairsMessage =
    "No any Test Port Pair exist in this configuration file!\nPlease Open another Configuration file or Create New "
    "Testing Configuration";
inline constexpr const char* kNotEnoughPortsMessage = "Avaliable ports are not enough !";

}  // namespace qo::testconfig
