/*
 * Builds the inputs of the configuration file tests and records what the loader does with them.
 * MakeChassis makes the port list; the pair and count helpers refer to ports by their index in
 * that list, so the list must keep its order while indexes into it are in use. RecordingHost
 * serves the chassis to the loader and stores each setting in a public field, which a test can
 * preset before the load and compare afterwards.
 */
#pragma once
// Chassis pictures, configuration snapshots and a recording host for the configuration
// file tests.
#include <optional>
#include <string>
#include <vector>

#include "qo/model/port_helpers.h"
#include "qo/testconfig/config_loader.h"

namespace qo::testconfig::testing {

using model::PortInfo_T;
using model::PortRelation_T;

// Chassis 1 with the given card type in each slot from 2 up, ports 1 to 4 each.
inline std::vector<PortInfo_T> MakeChassis(std::initializer_list<std::uint16_t> cardTypes, int protocol = 0) {
  // Ports are appended slot by slot, four to a card, so a port's index is (slot - 2) * 4 + (port -
  // 1): slot 3 port 1 is index 4, and slot 3 port 3 is index 6. Tests use such indexes directly.
  // The record is dereferenced without a check, so each card type must be one that NewPortRecord
  // accepts.
  std::vector<PortInfo_T> ports;
  std::uint8_t slot = 2;
  for (std::uint16_t cardType : cardTypes) {
    for (std::uint8_t port = 1; port <= 4; ++port) {
      ports.push_back(*model::NewPortRecord({1, slot, port, cardType, 0}, static_cast<std::int16_t>(protocol)));
    }
    ++slot;
  }
  return ports;
}

// Compares slot and port but not the chassis number, which is enough for lists from MakeChassis.
// Returns -1 when no port matches, so check the result before using it as an index.
inline int IndexOf(const std::vector<PortInfo_T>& ports, int slot, int port) {
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (ports[i].Board_ID == slot && ports[i].Port_ID == port) return static_cast<int>(i);
  }
  return -1;
}

// A pair as the test configuration page makes it: addresses, Infoid and group.
inline PortRelation_T MakePair(const std::vector<PortInfo_T>& ports, int sourceIndex, int destinationIndex,
                               std::uint8_t group = 0) {
  PortRelation_T pair;
  const PortInfo_T& s = ports[static_cast<std::size_t>(sourceIndex)];
  const PortInfo_T& d = ports[static_cast<std::size_t>(destinationIndex)];
  pair.S_Chassis = s.Chassis_ID;
  pair.S_Slot = s.Board_ID;
  pair.S_Port = s.Port_ID;
  pair.D_Chassis = d.Chassis_ID;
  pair.D_Slot = d.Board_ID;
  pair.D_Port = d.Port_ID;
  // The indexes are stored as bytes, so only values up to 255 come through unchanged.
  pair.Infoid = {static_cast<std::uint8_t>(sourceIndex), static_cast<std::uint8_t>(destinationIndex)};
  pair.Group_ID = group;
  return pair;
}

// The pairs of a full mesh over the given Port_Info indexes, source by source.
inline std::vector<PortRelation_T> MakeMesh(const std::vector<PortInfo_T>& ports, const std::vector<int>& members) {
  // n members give n * (n - 1) pairs, and each source fills n - 1 neighbouring entries: {0, 1, 4,
  // 5} gives 12 pairs, the first three from port 0.
  std::vector<PortRelation_T> pairs;
  for (int a : members) {
    for (int b : members) {
      if (a != b) pairs.push_back(MakePair(ports, a, b));
    }
  }
  return pairs;
}

// Counts of paired ports by kind, as the page keeps them.
inline ConfigPortCountArray CountConfigPorts(const std::vector<PortInfo_T>& ports, const std::vector<int>& used) {
  ConfigPortCountArray counts{};
  for (int index : used) {
    const PortInfo_T& p = ports[static_cast<std::size_t>(index)];
    const model::PortCountKind kind = model::PortCountClass(p.Cardtype, p.Port_ID);
    // Kinds count from 1 while the array counts from 0, hence the - 1; kCountNone has no entry and
    // must be skipped first. An index listed twice is counted twice.
    if (kind != model::kCountNone) ++counts[static_cast<std::size_t>(kind - 1)];
  }
  return counts;
}

// A host that keeps what the loader gives it, with the view's defaults.
class RecordingHost : public ConfigLoadHost {
 public:
  explicit RecordingHost(std::vector<PortInfo_T> chassis) : chassis_(std::move(chassis)) {
    benchmarks.customThroughput = model::DefaultCustomThroughputList(model::kLayer2);
    for (auto& list : benchmarks.customLoad) list = model::DefaultCustomLoadList(model::kLayer2);
  }

  const std::vector<PortInfo_T>& PortInfo() const override { return chassis_; }
  // Counted anew on each call, so ports locked or changed through Chassis() show up in the next
  // answer.
  model::FreePortCountArray FreePortCounts() const override { return model::CountFreePorts(chassis_); }
  void SetDutName(const std::string& name) override { dutName = name; }
  void SetTesterName(const std::string& name) override { testerName = name; }
  void SetConfigPortCounts(const ConfigPortCountArray& counts) override { configPortCounts = counts; }
  void SetBurstCount(std::int16_t count) override { burstCount = count; }
  void SetEnableUDP(std::uint8_t enable) override { enableUDP = enable; }
  void SetBenchmarkMask(std::int32_t mask) override { benchmarkMask = mask; }
  void SelectTopology(int value) override {
    // A refused request is counted too, so a test can tell a refusal from a topology that was
    // never requested.
    ++topologySelections;
    if (!refuseTopologyChange) topology = value;
  }
  int TestTopology() const override { return topology; }
  void SelectProtocol(int value) override { protocol = value; }
  BenchmarkSettings Benchmarks() const override { return benchmarks; }
  void SetBenchmarks(const BenchmarkSettings& settings) override { benchmarks = settings; }
  // Keeps a copy, so tests can look at the configuration after the load has returned. An empty
  // optional means that the loader never got this far.
  void ApplyLoadedConfiguration(LoadedConfig& config) override { loaded = config; }
  void FinishLoad() override { ++finishCount; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  std::vector<PortInfo_T>& Chassis() { return chassis_; }

  std::string dutName = "New_DUT_Device";
  std::string testerName = "NewTester";
  ConfigPortCountArray configPortCounts{};
  std::int16_t burstCount = 1;
  std::uint8_t enableUDP = 0;
  std::int32_t benchmarkMask = 0;
  int topology = 0;
  int topologySelections = 0;
  bool refuseTopologyChange = false;
  int protocol = 0;
  BenchmarkSettings benchmarks;
  std::optional<LoadedConfig> loaded;
  int finishCount = 0;
  std::vector<std::string> messages;

 private:
  std::vector<PortInfo_T> chassis_;
};

}  // namespace qo::testconfig::testing
