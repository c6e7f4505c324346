// The engine's steps through libQoAPI.so against the emulator and its device under test, as
// the program runs them: the engine on a worker, the library's deliveries on this (owner)
// thread feeding the receive callback, which fills the shared test data the steps read.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "../app/view/fake_live_monitor.h"
#include "engine/fakes/fake_clock.h"
#include "engine_e2e_support.h"
#include "engine/fakes/recording_ui.h"
#include "engine/fakes/test_pairs.h"
#include "engine/hardware.h"
#include "engine/test_engine.h"
#include "engine/timing.h"
#include "iteration_steps.h"
#include "qo/platform/timing.h"
#include "qoapi.h"
#include "qoemu/emulator.h"
#include "tshark.h"
#include "view/server_event_decoder.h"
#include "ports/view/port_media_control.h"
#include "quiet_port_settings.h"
#include "view/qt/qoapi_view_hardware.h"
#include "view/standins.h"

namespace qo::engine {
namespace {

view::ServerEventDecoder* g_decoder = nullptr;

void OnPacket(std::uint8_t* packet, std::uint32_t length) {
  if (g_decoder != nullptr) g_decoder->OnServerMessage(packet, length);
}

constexpr std::uint8_t kController = 49;  // the chassis-wide start of the Vz5S73 family
constexpr std::uint8_t kGigabitModule = 53;
constexpr std::uint8_t kSlot = 2;
constexpr std::uint64_t kOneSecondOf64 = 1488095;  // frames of one second at 1G line rate
const model::MacAddr kDeviceMac{{0x06, 0xD4, 0xB1, 0xFF, 0x00, 0x01}};

qoemu::ChassisConfig FourPorts() { return qoemu::MakeChassis(1, kController, {{kSlot, kGigabitModule, 4}}); }

class EngineOverLibrary : public ::testing::Test {
 protected:
  EngineOverLibrary()
      : portMedia(data, log, viewHardware, {}, {}),
        decoder(data, view::ViewServices{log, context, portPage, windows, monitor}),
        engine(EngineServices{data, context, hardware, ui, waiter, timers, log, portMedia, {}, {}}) {
    portPage.mediaReport = [this](int port, int code) {
      portMedia.CheckDesiredMediaReached(port, static_cast<std::uint8_t>(code));
    };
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
    if (HasFailure()) std::cout << "--- debug log ---\n" << log.Text();
    if (emulator) Qo_SYS_TerminateProcess();
    g_decoder = nullptr;
  }

  // One pair per two ports in Port_Info order, as the run worker copies their addresses.
  void PairUp(int pairs, int firstPort = 0) {
    context.topology = model::kOneToOne;
    auto lock = data.Lock();
    data.Ports_Relation.clear();
    for (int i = 0; i < pairs; ++i) {
      const int source = firstPort + 2 * i;
      data.Ports_Relation.push_back(fakes::PairBetween(data.Port_Info.at(static_cast<std::size_t>(source)), source,
                                                       data.Port_Info.at(static_cast<std::size_t>(source + 1)),
                                                       source + 1));
    }
  }

  void SetBidirectional(bool on) {
    for (int k = 0; k < model::kBenchmarkCount; ++k) context.SetSelectBidirect(k, on);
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

  // The run's learning: address-resolution replies for a Layer 3 test (the run worker sets
  // them up before the benchmarks), then the learning step.
  void Learn() {
    OnWorker([this] {
      if (context.protocol != model::kLayer2) {
        for (const int port : engine.TestPorts()) engine.SetupAutoArpReply(port);
      }
      engine.TestProc_Learning();
    });
  }

  int Iterate(std::int16_t frameSize) {
    int answer = -1;
    OnWorker([&] { answer = testing::RunThroughputIteration(engine, waiter, frameSize); });
    return answer;
  }

  // The test ports' link states, as the start-up asks for them.
  void QueryLinks() {
    engine.QueryLinkStatus();
    const std::vector<int> ports = engine.TestPorts();
    ASSERT_TRUE(PumpUntil([this, &ports] {
      auto lock = data.Lock();
      return std::all_of(ports.begin(), ports.end(), [this](int p) { return data.Port_Info.at(p).LinkMode != 0; });
    }));
  }

  PortInfo_T PortCopy(int index) const { return engine.PortCopy(index).value(); }
  PortRelation_T PairCopy(std::size_t index) const {
    auto lock = data.Lock();
    return data.Ports_Relation.at(index);
  }

  view::SharedTestData data;
  EngineContext context;
  KeptLog log;
  QoApiHardware hardware;
  fakes::RecordingUi ui;
  ReportWindowWaiter waiter{data.TestRunning};
  fakes::FakeTimerHost timers;
  view::QoApiViewHardware viewHardware;
  ports::PortMediaControl portMedia;
  view::QuietPortSettingsPage portPage;
  view::StandInViewWindows windows;
  view::testing::FakeLiveMonitor monitor{0};  // no rows: nothing is written
  view::ServerEventDecoder decoder;
  TestEngine engine;
  std::unique_ptr<qoemu::Emulator> emulator;
};

TEST_F(EngineOverLibrary, Layer2IterationLandsCountersAndStreamCounts) {
  Connect(FourPorts());
  PairUp(1);
  context.TestConfigs[0].Duration = 1;
  StartBenchmark(model::kThroughput);
  Learn();  // the device learns both ports from their learning frames
  EXPECT_EQ(Iterate(64), kAnswerNone);
  EXPECT_EQ(PortCopy(0).TX, kOneSecondOf64);
  EXPECT_EQ(PortCopy(1).RX, kOneSecondOf64);
  EXPECT_EQ(PairCopy(0).D_cur_rxxtag_pkts, kOneSecondOf64);
  EXPECT_EQ(data.TestRunning.load(), 1);
  EXPECT_TRUE(ui.Questions().empty());
}

TEST_F(EngineOverLibrary, PingLearningResolvesBothDirectionsThenTrafficIsRouted) {
  Connect(FourPorts());
  context.TestConfigs[0].Duration = 1;
  SetBidirectional(true);
  for (const std::uint8_t protocol : {model::kLayer3IPv4, model::kLayer3IPv6}) {
    SCOPED_TRACE(protocol);
    context.protocol = protocol;
    PairUp(1);
    StartBenchmark(model::kThroughput);
    Learn();
    const PortRelation_T pair = PairCopy(0);
    EXPECT_EQ(pair.D_mac_resolved, 1);
    EXPECT_EQ(pair.S_mac_resolved, 1);
    EXPECT_EQ(pair.D_MAC, kDeviceMac);
    EXPECT_EQ(pair.S_MAC, kDeviceMac);
    EXPECT_TRUE(ui.Questions().empty());
    // Both directions through the device's routing.
    EXPECT_EQ(Iterate(128), kAnswerNone);
    const std::uint64_t sent = 844594;  // one second of 128-byte frames at 1G
    EXPECT_EQ(PairCopy(0).D_cur_rxxtag_pkts, sent);
    EXPECT_EQ(PairCopy(0).S_cur_rxxtag_pkts, sent);
  }
}

TEST_F(EngineOverLibrary, NoPingReplyEndsTheRunWithTheFailure) {
  qoemu::ChassisConfig chassis = FourPorts();
  chassis.device.no_ping_reply = true;
  Connect(std::move(chassis));
  context.protocol = model::kLayer3IPv4;
  PairUp(1);
  StartBenchmark(model::kThroughput);
  Learn();
  EXPECT_EQ(ui.Questions(), (std::vector<std::string>{"Learning of layer 3 is failed!\n\n(1, 2, 1)->(1, 2, 2)"}));
  EXPECT_EQ(data.TestRunning.load(), 0);
}

TEST_F(EngineOverLibrary, LinkDownBringsItsQuestionAndNoEndsTheRun) {
  Connect(FourPorts());
  PairUp(1);
  emulator->SetLinkDown({1, kSlot, 2}, true);
  QueryLinks();
  EXPECT_EQ(PortCopy(1).LinkDown, 1);
  StartBenchmark(model::kThroughput);
  ui.yesNo = [](const std::string&) { return false; };
  OnWorker([this] { engine.CheckMediaType(); });
  EXPECT_EQ(ui.Questions(),
            (std::vector<std::string>{"Following port(s)\n(1, 2, 2)\nis link down! Would you want to continue?"}));
  EXPECT_EQ(data.TestRunning.load(), 0);
}

TEST_F(EngineOverLibrary, MediaReachedEndsTheCheckAndMediaNeverReachedAsks) {
  Connect(FourPorts());
  PairUp(1);
  QueryLinks();
  data.MWT = 1;
  data.MCT = 3;
  StartBenchmark(model::kThroughput);
  // The grid filling records the media each port runs as its desire.
  portMedia.Reload();
  for (int entry = 0; entry < 4; ++entry) ASSERT_TRUE(portMedia.UpdateDesireMediatype(entry));
  // Both ports asked for the media they run: down at once, back after the media delay.
  OnWorker([this] { engine.CheckMediaType(); });
  EXPECT_TRUE(ui.Questions().empty());
  EXPECT_EQ(PortCopy(0).MediaReached, 1);
  EXPECT_EQ(PortCopy(1).MediaReached, 1);

  // The reports of the last check still on their way are taken first. Then the port runs
  // forced 1G full while the program still knows it at auto 1G full, and never gets back to it.
  PumpUntil([] { return false; }, 200);
  emulator->SetLinkCode({1, kSlot, 1}, 9);
  emulator->SetMediaNever({1, kSlot, 1}, true);
  // The user picks auto 1G full again in the grid: the desire is recorded anew.
  portMedia.UpdateDesireMediatype(0);
  {
    auto lock = data.Lock();
    data.Port_Info[0].MediaReached = 0;
  }
  ui.yesNo = [](const std::string&) { return false; };
  OnWorker([this] { engine.CheckMediaType(); });
  EXPECT_EQ(ui.Questions(), (std::vector<std::string>{"Media type change fail! Do you want to continue?"}));
  EXPECT_EQ(ui.EventsOf("PostStopCommand").size(), 1u);
  EXPECT_EQ(PortCopy(0).MediaReached, 0);
}

TEST_F(EngineOverLibrary, CaptureOfTheRunsReadsCleanly) {
  const std::string tshark = qoemu::test::FindTshark();
  if (tshark.empty()) GTEST_SKIP() << "tshark is not installed";
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("engine_capture_" + std::to_string(::getpid()) + ".pcap");
  Connect(FourPorts());
  std::string error;
  ASSERT_TRUE(emulator->SetCaptureFile(file.string(), &error)) << error;
  {
    auto lock = data.Lock();
    for (std::size_t i = 0; i < data.Port_Info.size(); ++i) {
      PortInfo_T& port = data.Port_Info[i];
      port.UDP_Port = static_cast<std::uint16_t>(5000 + i);
      if (i >= 2) {  // the second pair is tagged
        port.Enable_VLAN = 1;
        port.vlanpriority = 5;
        port.Vlan_ID = 100;
      }
    }
    data.Test_EnableUDP = 1;
  }
  context.TestConfigs[0].Duration = 1;
  struct Run {
    std::uint8_t protocol;
    int firstPort;
  };
  for (const Run run : {Run{model::kLayer2, 0}, Run{model::kLayer3IPv4, 2}, Run{model::kLayer3IPv6, 0}}) {
    SCOPED_TRACE(run.protocol);
    context.protocol = run.protocol;
    PairUp(1, run.firstPort);
    StartBenchmark(model::kThroughput);
    Learn();
    ASSERT_EQ(Iterate(run.protocol == model::kLayer3IPv6 ? 128 : 64), kAnswerNone);
    EXPECT_GT(PairCopy(0).D_cur_rxxtag_pkts, 0u);
  }
  emulator->SetCaptureFile("");

  // Per frame: protocols, malformed, expert severities, the IPv4 and ICMP checksum states (1: good).
  const auto lines = qoemu::test::Tshark(tshark, file.string(),
                                         "-o ip.check_checksum:TRUE -T fields -e frame.protocols -e _ws.malformed "
                                         "-e _ws.expert.severity -e ip.checksum.status -e icmp.checksum.status");
  if (std::getenv("QO_KEEP_CAPTURE") == nullptr) std::filesystem::remove(file);
  ASSERT_FALSE(lines.empty());
  std::string protocols;
  for (const std::string& line : lines) {
    const std::vector<std::string> fields = qoemu::test::TsharkFields(line, 5);
    SCOPED_TRACE(line);
    protocols += fields[0] + " ";
    EXPECT_TRUE(fields[1].empty());  // not malformed
    EXPECT_TRUE(qoemu::test::NoExpertError(fields[2]));
    EXPECT_TRUE(fields[3].empty() || fields[3] == "1");  // every IPv4 header checksum good
    EXPECT_TRUE(fields[4].empty() || fields[4] == "1");
  }
  // The learning frames, the tagged IPv4 test frames with UDP, the IPv6 test frames and the
  // ping replies are all there.
  for (const char* expected : {"eth:ethertype:data", "eth:ethertype:vlan:ethertype:ip:udp", "eth:ethertype:ipv6",
                               "eth:ethertype:ip:icmp", "eth:ethertype:ipv6:icmpv6"}) {
    EXPECT_NE(protocols.find(expected), std::string::npos) << expected << " in " << protocols;
  }
}

}  // namespace
}  // namespace qo::engine
