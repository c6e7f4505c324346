/*
 * Sets up an engine over fakes and fills the shared data that its tests run on. The constructor
 * passes the fakes and three callbacks to the engine; the port and pair builders then append to
 * data.Port_Info and data.Ports_Relation and return the new index. A pair names its ports by
 * index, so both ports must exist first. The topology builders set context.topology and append
 * without clearing, and Run finally marks a benchmark as running.
 */
#include "engine_fixture.h"

#include <sstream>

#include "engine/fakes/test_pairs.h"

namespace qo::engine::testing {

std::vector<std::string> CapturingLog::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(text_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

EngineTest::EngineTest()
    : engine(EngineServices{data, context, hardware, ui, waiter, timers, log, media,
                            [this](std::int16_t frameSize) {
                              demoTables.push_back(frameSize);
                              if (onDemoTable) onDemoTable(frameSize);
                            },
                            [this] {
                              ++liveRates;
                              if (onLiveRates) onLiveRates();
                            },
                            [this] { return wallSeconds; }}) {
  // Ticks can be routed only once the engine is constructed, hence here in the body.
  timers.SetTickHandler([this](int timer) { engine.OnTimer(timer); });
  // Chassis 1 is the sole one listed, matching the Chassis_ID that AddPort gives its ports.
  data.ChassisIdList.fill(view::kNoChassis);
  data.ChassisIdList[0] = 1;
  data.ChassisType = view::kVz5S6G;
}

int EngineTest::AddPort(std::uint8_t slot, std::uint8_t port, std::int16_t speed) {
  PortInfo_T p;
  p.Chassis_ID = 1;
  p.Board_ID = slot;
  p.Port_ID = port;
  p.Cardtype = 53;
  p.Rate = speed;
  p.SMAC.bytes = {0x00, 0x00, 0x00, 0x00, slot, port};
  p.Addr_IPv4.bytes = {192, 168, slot, port};
  p.Gateway_IPv4.bytes = {192, 168, slot, 254};
  p.MASK_v4.bytes = {255, 255, 255, 0};
  p.Addr_IPv6.groups = {0x2001, 0x0db8, 0, 0, 0, 0, slot, port};
  p.Gateway_IPv6.groups = {0x2001, 0x0db8, 0, 0, 0, 0, slot, 0xFE};
  p.MASK_v6 = 64;
  p.TTL = 64;
  p.TypeLen = {0xFF, 0xFF};
  // Slot 2 port 1 gives 1000 + 20 + 1 = 1021; numbers stay distinct while ports are below 10.
  p.UDP_Port = static_cast<std::uint16_t>(1000 + slot * 10 + port);
  data.Port_Info.push_back(p);
  return static_cast<int>(data.Port_Info.size()) - 1;
}

int EngineTest::AddPair(int source, int destination) {
  data.Ports_Relation.push_back(fakes::PairBetween(PortAt(source), source, PortAt(destination), destination));
  return static_cast<int>(data.Ports_Relation.size()) - 1;
}

namespace {

// Index 5 falls in slot 2 + 5 / 4 = 3, on port 1 + 5 % 4 = 2.
std::uint8_t SlotOf(int i) { return static_cast<std::uint8_t>(2 + i / 4); }
std::uint8_t PortOf(int i) { return static_cast<std::uint8_t>(1 + i % 4); }

}  // namespace

void EngineTest::MakeOneToOne(int pairs) {
  context.topology = model::kOneToOne;
  for (int i = 0; i < pairs; ++i) {
    const int s = AddPort(SlotOf(2 * i), PortOf(2 * i));
    const int d = AddPort(SlotOf(2 * i + 1), PortOf(2 * i + 1));
    AddPair(s, d);
  }
}

void EngineTest::MakeOneToMany(int pairs) {
  context.topology = model::kOneToMany;
  const int source = AddPort(SlotOf(0), PortOf(0));
  for (int i = 1; i <= pairs; ++i) AddPair(source, AddPort(SlotOf(i), PortOf(i)));
}

void EngineTest::MakeManyToOne(int pairs) {
  context.topology = model::kManyToOne;
  const int destination = AddPort(SlotOf(0), PortOf(0));
  for (int i = 1; i <= pairs; ++i) AddPair(AddPort(SlotOf(i), PortOf(i)), destination);
}

void EngineTest::MakeRotate(int ports) {
  context.topology = model::kRotate;
  for (int i = 0; i < ports; ++i) AddPort(SlotOf(i), PortOf(i));
  // The loop index serves as port index, so Port_Info must be empty beforehand. Three ports give 0
  // to 1, 1 to 2 and 2 to 0.
  for (int i = 0; i < ports; ++i) AddPair(i, (i + 1) % ports);
}

void EngineTest::MakeFullyMeshed(int ports) {
  context.topology = model::kFullyMeshed;
  context.meshPortCount = ports;
  for (int i = 0; i < ports; ++i) AddPort(SlotOf(i), PortOf(i));
  // Pairs come out grouped by source: four ports give 12 pairs, the first three sent by port 0.
  for (int s = 0; s < ports; ++s) {
    for (int d = 0; d < ports; ++d) {
      if (d != s) AddPair(s, d);
    }
  }
}

void EngineTest::Run(int benchmark) {
  data.TestRunning = 1;
  // The lock covers the CurrentTestIndex write and is released on return; TestRunning is set
  // before it is taken.
  auto lock = data.Lock();
  data.CurrentTestIndex = benchmark;
}

void EngineTest::SetBidirectional(bool on) {
  for (int k = 0; k < model::kBenchmarkCount; ++k) context.SetSelectBidirect(k, on);
}

std::vector<std::string> EngineTest::Names() const {
  std::vector<std::string> names;
  for (const auto& call : hardware.Calls()) names.push_back(call.name);
  return names;
}

std::string Call(const char* name, int chassis, int slot, int port) {
  return std::string(name) + "(" + std::to_string(chassis) + ", " + std::to_string(slot) + ", " +
         std::to_string(port) + ")";
}

}  // namespace qo::engine::testing
