// The engine's steps through libQoAPI.so against the emulator, as the program runs them: the
// engine on a worker, the library's deliveries on this (owner) thread feeding the receive
// callback, which fills the shared test data the steps read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/fakes/fake_clock.h"
#include "engine/fakes/recording_ui.h"
#include "engine/hardware.h"
#include "engine/test_engine.h"
#include "iteration_steps.h"
#include "qo/platform/timing.h"
#include "qoapi.h"
#include "qoemu/emulator.h"
#include "view/server_event_decoder.h"
#include "view/standins.h"

namespace qo::engine {
namespace {

view::ServerEventDecoder* g_decoder = nullptr;

void OnPacket(std::uint8_t* packet, std::uint32_t length) {
  if (g_decoder != nullptr) g_decoder->OnServerMessage(packet, length);
}

class NullLog final : public view::ViewLog {
 public:
  void Write(std::string_view) override {}
  bool Enabled() const override { return false; }
};

constexpr std::uint8_t kController = 49;  // the chassis-wide start of the Vz5S73 family
constexpr std::uint8_t kGigabitModule = 53;
constexpr std::uint8_t kSlot = 2;

class EngineOverLibrary : public ::testing::Test {
 protected:
  EngineOverLibrary()
      : standInMedia(data, log,
                     [this](const PortAddress& port, std::uint16_t code, std::uint16_t capability,
                            std::uint16_t masterSlave) {
                       KdModule_MEDIACHANGE_T record{};
                       record.addr = {port.chassis, port.slot, port.port};
                       record.med = code;
                       record.cap = capability;
                       record.manu = masterSlave;
                       return hardware.KdModule_MediaTypeChange(port, record);
                     }),
        decoder(data, view::ViewServices{log, context, portPage, windows, monitor}),
        engine(EngineServices{data, context, hardware, ui, waiter, timers, log, standInMedia, {}, {}}) {
    portPage.media = &standInMedia;
  }

  // The emulator with one module of `ports` ports; the program connected, the ports locked.
  void Connect(qoemu::ChassisConfig chassis) {
    emulator = std::make_unique<qoemu::Emulator>(std::move(chassis));
    std::string error;
    ASSERT_TRUE(emulator->Start(&error)) << error;
    std::string ports;
    for (std::uint16_t p : emulator->DiscoveryPorts()) ports += (ports.empty() ? "" : ",") + std::to_string(p);
    ::setenv("QO_DISCOVERY_PORTS", ports.c_str(), 1);
    g_decoder = &decoder;
    Qo_SYS_Init(OnPacket, 255);
    std::uint32_t connected = 8;
    for (int attempt = 0; attempt < 5 && connected == 8; ++attempt) connected = Qo_SYS_ConnectToServer("127.0.0.1") & 0xFFFF;
    ASSERT_EQ(connected, 1u);
    ASSERT_TRUE(PumpUntil([this] {
      auto lock = data.Lock();
      return !data.Port_Info.empty();
    }));
    std::uint32_t mask = 0;
    {
      auto lock = data.Lock();
      for (const PortInfo_T& port : data.Port_Info) mask |= 1u << ((port.Board_ID - 2) * 8 + port.Port_ID - 1);
    }
    ASSERT_EQ(Qo_LockPortStatus(1, mask, 0, 0, 0) & 0xFFFF, 1u);
    ASSERT_TRUE(PumpUntil([this] {
      auto lock = data.Lock();
      return std::all_of(data.Port_Info.begin(), data.Port_Info.end(), [](const PortInfo_T& p) { return p.PortLocked != 0; });
    }));
  }

  void TearDown() override {
    if (emulator) Qo_SYS_TerminateProcess();
    g_decoder = nullptr;
  }

  // One pair per two ports in Port_Info order, as the run worker copies their addresses.
  void PairUp(int pairs) {
    context.topology = model::kOneToOne;
    auto lock = data.Lock();
    for (int i = 0; i < pairs; ++i) {
      const PortInfo_T& s = data.Port_Info.at(static_cast<std::size_t>(2 * i));
      const PortInfo_T& d = data.Port_Info.at(static_cast<std::size_t>(2 * i + 1));
      PortRelation_T pair;
      pair.S_Chassis = s.Chassis_ID;
      pair.S_Slot = s.Board_ID;
      pair.S_Port = s.Port_ID;
      pair.D_Chassis = d.Chassis_ID;
      pair.D_Slot = d.Board_ID;
      pair.D_Port = d.Port_ID;
      pair.S_MAC = s.SMAC;
      pair.D_MAC = d.SMAC;
      pair.S_IPv4 = s.Addr_IPv4;
      pair.D_IPv4 = d.Addr_IPv4;
      pair.S_IPv6 = s.Addr_IPv6;
      pair.D_IPv6 = d.Addr_IPv6;
      pair.Infoid = {static_cast<std::uint8_t>(2 * i), static_cast<std::uint8_t>(2 * i + 1)};
      pair.cur_rate_StoD = 100;
      pair.cur_rate_DtoS = 100;
      data.Ports_Relation.push_back(pair);
    }
  }

  void StartBenchmark(int benchmark) {
    data.TestRunning = 1;
    auto lock = data.Lock();
    data.CurrentTestIndex = benchmark;
  }

  // Runs `steps` on a worker while this thread lets the library deliver.
  void OnWorker(const std::function<void()>& steps) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
      steps();
      done = true;
    });
    PumpUntil([&done] { return done.load(); }, 120000);
    worker.join();
  }

  static bool PumpUntil(const std::function<bool()>& ready, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!ready()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Qo_SYS_Sleep(2);
    }
    return true;
  }

  PortInfo_T PortCopy(std::size_t index) {
    auto lock = data.Lock();
    return data.Port_Info.at(index);
  }
  PortRelation_T PairCopy(std::size_t index) {
    auto lock = data.Lock();
    return data.Ports_Relation.at(index);
  }

  view::SharedTestData data;
  EngineContext context;
  NullLog log;
  QoApiHardware hardware;
  fakes::RecordingUi ui;
  RunWaiter waiter{data.TestRunning};
  fakes::FakeTimerHost timers;
  view::StandInPortMedia standInMedia;
  view::StandInPortSettingsPage portPage;
  view::StandInViewWindows windows;
  view::StandInLiveMonitor monitor;
  view::ServerEventDecoder decoder;
  TestEngine engine;
  std::unique_ptr<qoemu::Emulator> emulator;
};

TEST_F(EngineOverLibrary, Layer2IterationLandsCountersAndStreamCounts) {
  qoemu::ChassisConfig chassis = qoemu::MakeChassis(1, kController, {{kSlot, kGigabitModule, 2}});
  for (auto& p : chassis.ports) {
    if (p.address == qoemu::PortAddress{1, kSlot, 1}) p.peer = qoemu::PortAddress{1, kSlot, 2};
    if (p.address == qoemu::PortAddress{1, kSlot, 2}) p.peer = qoemu::PortAddress{1, kSlot, 1};
  }
  Connect(std::move(chassis));
  PairUp(1);
  context.TestConfigs[0].Duration = 1;
  StartBenchmark(model::kThroughput);
  int answer = -1;
  OnWorker([&] { answer = testing::RunThroughputIteration(engine, waiter, 64); });
  const std::uint64_t sent = 1488095;  // one second at line rate
  EXPECT_EQ(answer, kAnswerNone);
  EXPECT_EQ(PortCopy(0).TX, sent);
  EXPECT_EQ(PortCopy(1).RX, sent);
  EXPECT_EQ(PairCopy(0).D_cur_rxxtag_pkts, sent);
  EXPECT_EQ(data.TestRunning.load(), 1);
}

TEST_F(EngineOverLibrary, LinkDownBringsItsQuestionAndNoEndsTheRun) {
  Connect(qoemu::MakeChassis(1, kController, {{kSlot, kGigabitModule, 2}}));
  PairUp(1);
  emulator->SetLinkCode({1, kSlot, 2}, 255);
  engine.QueryLinkStatus();  // on the owner thread, as the start-up's queries are
  ASSERT_TRUE(PumpUntil([this] { return PortCopy(1).LinkDown != 0; }));
  StartBenchmark(model::kThroughput);
  ui.yesNo = [](const std::string&) { return false; };
  OnWorker([this] { engine.CheckMediaType(); });
  EXPECT_EQ(ui.Questions(),
            (std::vector<std::string>{"Following port(s)\n(1, 2, 2)\nis link down! Would you want to continue?"}));
  EXPECT_EQ(data.TestRunning.load(), 0);
}

}  // namespace
}  // namespace qo::engine
