/*
 * Builds ready-made configurations, one function per topology, on a common base that fills in the
 * chassis ports, the default custom lists and the benchmark mask. Each function then overrides
 * fields on its own copy and returns it by value, so a test can damage one without affecting the
 * next. Pairs, meshes and port counts name ports by their index in portInfo, so the chassis must
 * be in place before they are built.
 */
#pragma once
// Configuration snapshots of each topology, shared by the golden-file and round-trip tests.
#include "config_fixtures.h"
#include "qo/model/address_text.h"
#include "qo/testconfig/config_data.h"

namespace qo::testconfig::testing {

// Settings shared by the snapshots; each snapshot varies what its case is about.
inline ConfigSnapshot BaseSnapshot(std::vector<PortInfo_T> chassis) {
  ConfigSnapshot s;
  s.portInfo = std::move(chassis);
  // The lists follow the snapshot's initial protocol, because callers set testProtocol only after
  // this returns. A snapshot that needs another protocol's lists has to build them again, as
  // FullyMeshed does.
  s.benchmarks.customThroughput = model::DefaultCustomThroughputList(s.testProtocol);
  for (auto& list : s.benchmarks.customLoad) list = model::DefaultCustomLoadList(s.testProtocol);
  s.benchmarkMask = 15;
  return s;
}

inline ConfigSnapshot OneToOneTwoPairs() {
  ConfigSnapshot s = BaseSnapshot(MakeChassis({53, 54, 66}, model::kLayer3IPv4));
  // The angle brackets, ampersand and quotes make the writer escape text for XML.
  s.dutName = "Core <switch> & \"edge\"";
  s.testerName = "Lab 2";
  s.topology = model::kOneToOne;
  s.testProtocol = model::kLayer3IPv4;
  s.enableUDP = 1;
  s.burstCount = 3;
  // 5 is binary 101: bits 0 and 2 of the four that the base value 15 sets.
  s.benchmarkMask = 5;
  PortInfo_T& first = s.portInfo[0];
  first.Alias = "uplink";
  first.Enable_VLAN = 1;
  first.Vlan_ID = 100;
  first.vlanpriority = 5;
  first.CFI = 1;
  first.TypeLen = {0x08, 0x00};
  first.UDP_Port = 5001;
  first.flowcontrol = 1;
  first.master = 0;
  first.DHCP = 1;
  model::IPv6TextToGroups(first.Addr_IPv6, "2001:db8::12");
  s.portInfo[5].ElongatedCtrl = 0;
  s.relations = {MakePair(s.portInfo, 0, 4), MakePair(s.portInfo, 1, 6)};
  s.configPortCounts = CountConfigPorts(s.portInfo, {0, 4, 1, 6});
  s.benchmarks.customLoad[kCustomLatency] = {{80, 12.5, 2.25, 99.0}, {0, 100.0, 10.0, 100.0}};
  // Above 2147483647, so a path through a signed 32-bit integer would turn it into -1294967296.
  s.benchmarks.customThroughput[0].AcceptLoss_Rate = 3000000000u;
  s.benchmarks.customThroughput[1].Resolution_Rate = 0.5;
  model::TestConfig& throughput = s.benchmarks.configs[model::kThroughput];
  throughput.Rate_Resolution = 0.5;
  throughput.Value_Accept = 3000000000u;
  throughput.Select_Custom = 1;
  throughput.Select_Bidirect = 1;
  model::TestConfig& latency = s.benchmarks.configs[model::kLatency];
  latency.Duration = 30;
  latency.Rate_Init = 12.5;
  latency.Learn_Mode = model::kLearnEveryTrial;
  latency.Select_Router = 1;
  latency.Select_Nexthop = 1;
  latency.DTAL = 2.75;
  return s;
}

inline ConfigSnapshot OneToMany() {
  ConfigSnapshot s = BaseSnapshot(MakeChassis({53, 68, 52}));
  s.topology = model::kOneToMany;
  s.relations = {MakePair(s.portInfo, 0, 4), MakePair(s.portInfo, 0, 5), MakePair(s.portInfo, 0, 8)};
  // Port 0 is in all three pairs but is listed once, so four ports count.
  s.configPortCounts = CountConfigPorts(s.portInfo, {0, 4, 5, 8});
  s.portInfo[4].Alias = "100M";
  s.benchmarks.configs[model::kBackToBack].Trail_Number = 50;
  return s;
}

inline ConfigSnapshot FullyMeshed() {
  ConfigSnapshot s = BaseSnapshot(MakeChassis({147, 89}, model::kLayer3IPv6));
  s.topology = model::kFullyMeshed;
  s.testProtocol = model::kLayer3IPv6;
  // Built again now that the protocol is IPv6; the base made its lists before testProtocol was
  // set.
  s.benchmarks.customThroughput = model::DefaultCustomThroughputList(s.testProtocol);
  for (auto& list : s.benchmarks.customLoad) list = model::DefaultCustomLoadList(s.testProtocol);
  for (auto& config : s.benchmarks.configs) config.FrameSize_Start = 80;
  s.portInfo[0].ElongatedCtrl = 3;
  s.meshPortCount = 3;
  s.relations = MakeMesh(s.portInfo, {0, 1, 4});
  s.configPortCounts = CountConfigPorts(s.portInfo, {0, 1, 4});
  s.benchmarkMask = 2;
  return s;
}

inline ConfigSnapshot Rotate() {
  ConfigSnapshot s = BaseSnapshot(MakeChassis({53, 53}));
  s.topology = model::kRotate;
  // Group 1 is the ring 0, 1, 2 and back to 0; group 2 is the ring 4, 5 and back to 4. Each of the
  // five ports is a source once and a destination once.
  s.relations = {MakePair(s.portInfo, 0, 1, 1), MakePair(s.portInfo, 1, 2, 1), MakePair(s.portInfo, 2, 0, 1),
                 MakePair(s.portInfo, 4, 5, 2), MakePair(s.portInfo, 5, 4, 2)};
  s.configPortCounts = CountConfigPorts(s.portInfo, {0, 1, 2, 4, 5});
  return s;
}

inline ConfigSnapshot ManyToOne() {
  ConfigSnapshot s = BaseSnapshot(MakeChassis({55, 84}));
  s.topology = model::kManyToOne;
  s.testProtocol = model::kLayer2;
  s.relations = {MakePair(s.portInfo, 0, 4), MakePair(s.portInfo, 1, 4), MakePair(s.portInfo, 2, 4)};
  s.configPortCounts = CountConfigPorts(s.portInfo, {0, 1, 2, 4});
  s.portInfo[4].ElongatedCtrl = 7;
  return s;
}

}  // namespace qo::testconfig::testing
