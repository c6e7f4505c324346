#pragma once
// An engine over the shared fakes: recording hardware and user interface, a fake clock, and
// small builders of ports and pairs per topology.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/fakes/fake_clock.h"
#include "engine/fakes/recording_hardware.h"
#include "engine/fakes/recording_ui.h"
#include "engine/test_engine.h"

namespace qo::engine::testing {

class CapturingLog final : public view::ViewLog {
 public:
  void Write(std::string_view text) override { text_ += text; }
  const std::string& Text() const { return text_; }
  std::vector<std::string> Lines() const;
  bool Contains(const std::string& needle) const { return text_.find(needle) != std::string::npos; }

 private:
  std::string text_;
};

// Media requests that only note the ports asked.
class NotingPortMedia final : public view::PortMediaGrid {
 public:
  int ApplyDesiredMediatype(int portIndex) override {
    asked.push_back(portIndex);
    return 1;
  }
  std::vector<int> asked;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();

  // A 1G port of chassis 1; returns its Port_Info index. MAC 00 00 00 00 slot port,
  // IPv4 192.168.<slot>.<port>/24, gateway .254, IPv6 2001:db8::<slot>:<port>/64.
  int AddPort(std::uint8_t slot, std::uint8_t port, std::int16_t speed = 2);
  // A pair of two Port_Info records, its addresses copied from them as the run worker does.
  int AddPair(int source, int destination);

  // Topologies over ports in slots 2 onward (four ports a slot).
  void MakeOneToOne(int pairs);
  void MakeOneToMany(int pairs);
  void MakeManyToOne(int pairs);
  void MakeRotate(int ports);
  void MakeFullyMeshed(int ports);

  // A benchmark running: TestRunning set and CurrentTestIndex = benchmark.
  void Run(int benchmark = model::kThroughput);
  void SetBidirectional(bool on);

  PortInfo_T& PortAt(int index) { return data.Port_Info[static_cast<std::size_t>(index)]; }
  PortRelation_T& PairAt(int index) { return data.Ports_Relation[static_cast<std::size_t>(index)]; }

  // "name(chassis, slot, port)" of every call, in order.
  std::vector<std::string> Traces() const { return hardware.Traces(); }
  std::vector<std::string> Names() const;

  view::SharedTestData data;
  EngineContext context;
  fakes::FakeClock clock;
  fakes::FakeWaiter waiter{clock, data.TestRunning};
  fakes::RecordingHardware hardware{&clock};
  fakes::RecordingUi ui{&clock};
  fakes::FakeTimerHost timers;
  CapturingLog log;
  NotingPortMedia media;
  std::vector<std::int16_t> demoTables;
  // Runs after each demo counter table is noted (the demo's counters).
  std::function<void(std::int16_t)> onDemoTable;
  int liveRates = 0;
  // Runs after each live latency refresh is counted (the view shows the figures).
  std::function<void()> onLiveRates;
  // The wall clock's second the demo latency samples are seeded with.
  std::int64_t wallSeconds = 1'700'000'000;
  TestEngine engine;
};

// "name(c, s, p)" of port calls.
std::string Call(const char* name, int chassis, int slot, int port);

}  // namespace qo::engine::testing
