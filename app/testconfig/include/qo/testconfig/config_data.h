#pragma once
// Plain data that the configuration file writer reads and the loader hands on.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "qo/model/benchmark_config.h"
#include "qo/model/card_types.h"
#include "qo/model/port_info.h"
#include "qo/model/port_relation.h"

namespace qo::testconfig {

using model::CustomLoadEntry;
using model::CustomThroughputEntry;
using model::PortInfo_T;
using model::PortRelation_T;
using model::TestConfig;

// Counts of paired ports per media kind, index = PortCountKind - 1.
using ConfigPortCountArray = std::array<std::int32_t, model::kPortCountKinds>;

// Index of the three load lists in BenchmarkSettings::customLoad.
enum CustomLoadList : int { kCustomLatency = 0, kCustomPacketLoss = 1, kCustomBackToBack = 2 };

// The four benchmark records and custom frame-size lists of the test configuration page, with
// the page's defaults: every list starts with its seven entries (Layer 2 sizes).
struct BenchmarkSettings {
  std::array<TestConfig, model::kBenchmarkCount> configs = model::DefaultTestConfigs();
  std::vector<CustomThroughputEntry> customThroughput = model::DefaultCustomThroughputList(model::kLayer2);
  std::array<std::vector<CustomLoadEntry>, 3> customLoad = {model::DefaultCustomLoadList(model::kLayer2),
                                                            model::DefaultCustomLoadList(model::kLayer2),
                                                            model::DefaultCustomLoadList(model::kLayer2)};
  bool operator==(const BenchmarkSettings&) const = default;
};

// Everything a saved configuration holds, as the view and the pages have it.
struct ConfigSnapshot {
  std::string dutName = "New_DUT_Device";
  std::string testerName = "NewTester";
  int topology = model::kOneToOne;  // TestTopology
  int meshPortCount = 0;            // Fully Meshed: ticked ports
  ConfigPortCountArray configPortCounts{};
  std::int16_t burstCount = 1;  // m_nLoopCnt
  std::uint8_t enableUDP = 0;
  std::uint8_t testProtocol = model::kLayer2;
  std::vector<PortInfo_T> portInfo;            // Port_Info
  std::vector<PortRelation_T> relations;       // Ports_Relation
  std::int32_t benchmarkMask = 0;
  BenchmarkSettings benchmarks;
};

// A port of the configuration as the Select Config dialog lists it.
struct PortMap_T {
  std::uint16_t chassis = 0;
  std::uint8_t slot = 0;
  std::uint8_t port = 0;
  std::uint16_t cardType = 0;  // as the file gives it for that pair end
  std::uint16_t newChassis = 0;
  std::uint8_t newSlot = 0;
  std::uint8_t newPort = 0;
  std::uint8_t remapped = 0;
  bool operator==(const PortMap_T&) const = default;
};

// What the loader read of the pairs and ports, for applying the configuration.
struct LoadedConfig {
  int portNumber = 0;  // Port_Number
  int topology = 0;    // TestTopology in force while loading
  std::vector<PortRelation_T> relationsLoad;  // Ports_Relation_Load: addresses and group only
  std::vector<PortInfo_T> configPorts;        // ConfigPorts
  std::vector<PortMap_T> configList;          // ConfigList
  std::vector<PortMap_T> remapList;           // RemapList
  std::vector<PortMap_T> candidateList;       // CandidateList: what the remapping page offers
  int remapCount = 0;                         // configuration ports still to remap
};

// Bounds on counts read from a file: a chassis holds 16 test slots of up to 8 ports, and
// the custom frame-size dialog at most 50 rows.
inline constexpr int kMaxConfigPorts = 16 * 8;
inline constexpr int kMaxConfigPairs = kMaxConfigPorts * (kMaxConfigPorts - 1);
inline constexpr int kMaxCustomEntries = 50;
inline constexpr std::size_t kMaxConfigFileBytes = 64u << 20;

}  // namespace qo::testconfig
