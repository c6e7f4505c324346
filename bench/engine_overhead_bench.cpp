// The engine's own time in one throughput trial of a 16-port Fully Meshed IPv4 test (240
// pairs): the waits the design specifies run on a virtual clock and are only added up, so
// the wall time of the trial is what the engine spends beyond them. "overhead_pct" is that
// time over the trial's specified waits (goal: below 5), once with the recording hardware
// and once through libQoAPI.so against the emulator.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "quiet_port_settings.h"
#include "engine/fakes/fake_clock.h"
#include "engine/fakes/recording_hardware.h"
#include "engine/fakes/recording_ui.h"
#include "engine/fakes/test_pairs.h"
#include "engine/test_engine.h"
#include "qo/platform/timing.h"
#include "qoapi.h"
#include "qoemu/emulator.h"
#include "view/server_event_decoder.h"
#include "view/standins.h"

namespace qo::engine {
namespace {

using Clock = std::chrono::steady_clock;

// A live monitor without rows: the counter reports write nothing.
class NoMonitorRows final : public view::LiveMonitorGrid {
 public:
  int RowCount() override { return 0; }
  std::string CellText(int, int) override { return {}; }
  void SetText(int, int, const std::string&) override {}
  void RedrawAll() override {}
};

constexpr int kMeshPorts = 16;
constexpr int kPortsPerModule = 4;
constexpr std::uint8_t kController = 49;
constexpr std::uint8_t kGigabitModule = 53;

// Waits that return at once and add their design time up. The end-of-transmission poll may
// also pass its scaled time for real, so that a device's reports arrive; that time is kept
// apart and is not the engine's.
class VirtualWaiter final : public IWaiter {
 public:
  explicit VirtualWaiter(const std::atomic<std::uint8_t>& running) : running_(running) {}
  WaitEnd Wait(const platform::TimingConstant& step, double count = 1.0) override {
    if (running_.load() == 0) return WaitEnd::kStopped;
    totalMs += step.designMs * count;
    if (realTxEndPoll && std::string_view(step.name) == "TxEndPoll") {
      const auto start = Clock::now();
      std::this_thread::sleep_for(std::chrono::milliseconds(platform::ScaledMs(static_cast<std::uint32_t>(step.designMs * count))));
      sleptMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    return WaitEnd::kElapsed;
  }
  double totalMs = 0;
  double sleptMs = 0;
  bool realTxEndPoll = false;

 private:
  const std::atomic<std::uint8_t>& running_;
};

class NullLog final : public view::ViewLog {
 public:
  void Write(std::string_view) override {}
};

class NullMedia final : public view::PortMediaGrid {
 public:
  int ApplyDesiredMediatype(int) override { return 1; }
};

view::ServerEventDecoder* g_decoder = nullptr;
void OnPacket(std::uint8_t* packet, std::uint32_t length) {
  if (g_decoder != nullptr) g_decoder->OnServerMessage(packet, length);
}

// One engine over a hardware, set up for a Fully Meshed IPv4 throughput trial of one
// iteration (the search starts and ends at 100 %).
struct Rig {
  explicit Rig(IHardware& hardware)
      : engine(EngineServices{data, context, hardware, ui, waiter, timers, log, media, {}, {}}) {
    data.ChassisIdList.fill(view::kNoChassis);
    data.ChassisIdList[0] = 1;
    context.topology = model::kFullyMeshed;
    context.protocol = model::kLayer3IPv4;
    context.meshPortCount = kMeshPorts;
    TestConfig& c = context.TestConfigs[model::kThroughput];
    c.Learn_Mode = model::kLearnNever;
    c.Rate_Init = c.Rate_Min = c.Rate_Max = 100;
  }

  void AddPorts() {
    for (int i = 0; i < kMeshPorts; ++i) {
      PortInfo_T p;
      p.Chassis_ID = 1;
      p.Board_ID = static_cast<std::uint8_t>(2 + i / kPortsPerModule);
      p.Port_ID = static_cast<std::uint8_t>(1 + i % kPortsPerModule);
      p.Cardtype = kGigabitModule;
      p.Rate = 2;
      p.Addr_IPv4.bytes = {192, 168, p.Board_ID, p.Port_ID};
      data.Port_Info.push_back(p);
    }
  }

  void MakePairs() {
    auto lock = data.Lock();
    data.Ports_Relation.clear();
    for (int s = 0; s < kMeshPorts; ++s) {
      for (int d = 0; d < kMeshPorts; ++d) {
        if (d == s) continue;
        data.Ports_Relation.push_back(fakes::PairBetween(data.Port_Info.at(static_cast<std::size_t>(s)), s,
                                                         data.Port_Info.at(static_cast<std::size_t>(d)), d));
      }
    }
  }

  // Wall time of the trial and its specified waits, in milliseconds.
  std::pair<double, double> Trial() {
    waiter.totalMs = 0;
    waiter.sleptMs = 0;
    data.TestRunning = 1;
    {
      auto lock = data.Lock();
      data.CurrentTestIndex = model::kThroughput;
    }
    const auto start = Clock::now();
    engine.ThroughputTestCore(64, 100, 100, 100, 1, 0);
    const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() - waiter.sleptMs;
    return {wallMs, waiter.totalMs};
  }

  view::SharedTestData data;
  EngineContext context;
  fakes::RecordingUi ui;
  VirtualWaiter waiter{data.TestRunning};
  fakes::FakeTimerHost timers;
  NullLog log;
  NullMedia media;
  TestEngine engine;
};

void Report(benchmark::State& state, double wallMs, double waitMs, int trials) {
  state.counters["overhead_pct"] = waitMs > 0 ? wallMs / waitMs * 100 : 0;
  state.counters["engine_ms"] = wallMs / trials;
  state.counters["specified_wait_ms"] = waitMs / trials;
}

void BM_EngineOverheadRecordingFake(benchmark::State& state) {
  fakes::RecordingHardware hardware;
  Rig rig(hardware);
  rig.AddPorts();
  rig.MakePairs();
  // The device: the chassis-wide start ends every transmission at once.
  hardware.onCall = [&rig](const fakes::HardwareCall& call) {
    if (call.name.find("GlobalCmd_StartTx") == std::string::npos) return;
    auto lock = rig.data.Lock();
    for (PortInfo_T& port : rig.data.Port_Info) port.TxEnd = 1;
  };
  double wall = 0;
  double waits = 0;
  int trials = 0;
  for (auto _ : state) {
    hardware.Clear();
    const auto [w, s] = rig.Trial();
    wall += w;
    waits += s;
    ++trials;
  }
  Report(state, wall, waits, trials);
}
BENCHMARK(BM_EngineOverheadRecordingFake)->Unit(benchmark::kMillisecond);

void BM_EngineOverheadLibrary(benchmark::State& state) {
  std::vector<qoemu::ModuleSpec> modules;
  for (int m = 0; m < kMeshPorts / kPortsPerModule; ++m) {
    modules.push_back({static_cast<std::uint8_t>(2 + m), kGigabitModule, static_cast<std::uint8_t>(kPortsPerModule)});
  }
  platform::SetTimeScale(0.01);
  qoemu::Emulator emulator(qoemu::MakeChassis(1, kController, modules));
  std::string error;
  if (!emulator.Start(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::string ports;
  for (std::uint16_t p : emulator.DiscoveryPorts()) ports += (ports.empty() ? "" : ",") + std::to_string(p);
  ::setenv("QO_DISCOVERY_PORTS", ports.c_str(), 1);

  QoApiHardware hardware;
  Rig rig(hardware);
  rig.waiter.realTxEndPoll = true;
  view::QuietPortSettingsPage portPage;
  view::StandInViewWindows windows;
  NoMonitorRows monitor;
  view::ServerEventDecoder decoder(rig.data, view::ViewServices{rig.log, rig.context, portPage, windows, monitor});
  g_decoder = &decoder;
  Qo_SYS_Init(OnPacket, 255);
  std::uint32_t connected = 8;
  for (int attempt = 0; attempt < 5 && connected == 8; ++attempt) connected = Qo_SYS_ConnectToServer("127.0.0.1") & 0xFFFF;
  const auto pumpUntil = [](const std::function<bool()>& ready, int seconds = 10) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!ready() && Clock::now() < end) Qo_SYS_Sleep(2);
    return ready();
  };
  const bool tableIn = connected == 1 && pumpUntil([&rig] {
                         auto lock = rig.data.Lock();
                         return rig.data.Port_Info.size() == static_cast<std::size_t>(kMeshPorts);
                       });
  if (!tableIn) {
    state.SkipWithError("no connection to the emulator");
    Qo_SYS_TerminateProcess();
    g_decoder = nullptr;
    return;
  }
  std::uint32_t mask = 0;
  {
    auto lock = rig.data.Lock();
    for (const PortInfo_T& port : rig.data.Port_Info) mask |= 1u << ((port.Board_ID - 2) * 8 + port.Port_ID - 1);
  }
  Qo_LockPortStatus(1, mask, 0, 0, 0);
  pumpUntil([&rig] {
    auto lock = rig.data.Lock();
    return std::all_of(rig.data.Port_Info.begin(), rig.data.Port_Info.end(),
                       [](const PortInfo_T& p) { return p.PortLocked != 0; });
  });
  rig.MakePairs();

  double wall = 0;
  double waits = 0;
  int trials = 0;
  for (auto _ : state) {
    std::atomic<bool> done{false};
    std::pair<double, double> trial;
    std::thread worker([&] {
      trial = rig.Trial();
      done = true;
    });
    pumpUntil([&done] { return done.load(); }, 600);
    worker.join();
    wall += trial.first;
    waits += trial.second;
    ++trials;
  }
  Report(state, wall, waits, trials);
  Qo_SYS_TerminateProcess();
  g_decoder = nullptr;
}
BENCHMARK(BM_EngineOverheadLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qo::engine
