// The configuration page's timers: seconds of a trial (1), demo latency samples (2) and the
// learning frames sent again during long trials (100). They tick on the GUI thread.
#include <chrono>
#include <cstring>
#include <random>

#include "engine/arithmetic.h"
#include "engine/engine_texts.h"
#include "engine/module_records.h"
#include "engine/test_engine.h"

namespace qo::engine {
namespace {

constexpr int kMeshWithoutLiveRates = 13;  // ports from which the latency grid is not refreshed live
constexpr int kDemoSampleValues = 10;

}  // namespace

void TestEngine::OnTimer(int timer) {
  switch (timer) {
    case kTrialTimer: OnTrialSecond(); break;
    case kDemoLatencyTimer: AddDemoLatencySamples(); break;
    case kRelearnTimer: SendRelearningFrames(); break;
    default: break;
  }
}

void TestEngine::OnTrialSecond() {
  const int benchmark = RunningBenchmark();
  if (!Running() || benchmark < 0 || benchmark >= model::kBenchmarkCount) return;
  const int seconds = ++ElapsedSeconds;
  if (seconds > s_.context.Config(benchmark).Duration) {
    s_.timers.KillTimer(kTrialTimer);
    return;
  }
  Status(texts::kPerformTesting, {std::to_string(seconds)});
  const bool largeMesh =
      s_.context.topology == model::kFullyMeshed && s_.context.meshPortCount >= kMeshWithoutLiveRates;
  if (benchmark == model::kLatency && !largeMesh) {
    if (s_.showLiveRates) {
      s_.showLiveRates();
    } else {
      ShowLiveRates();
    }
  }
  DumpCounters();
}

void TestEngine::AddDemoLatencySamples() {
  if (!Running() || !Demo()) return;
  // A mixed-size trial's samples follow the size its frame time is taken for.
  const double term = DemoLatencyTerm(EffectiveFrameSize(LatencyFrameSize.load(), s_.context.protocol));
  // Seeded with the current second, as the demo's samples always were.
  const std::int64_t second =
      s_.clockSeconds ? s_.clockSeconds()
                      : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                            .count();
  std::mt19937 random(static_cast<unsigned>(second));
  const auto sample = [&] {
    int sum = 0;
    for (int i = 0; i < kDemoSampleValues; ++i) sum += 40 + static_cast<int>(random() % 6);
    return static_cast<double>(sum) / kDemoSampleValues / 5 + term;
  };
  auto lock = s_.data.Lock();
  for (PortRelation_T& pair : s_.data.Ports_Relation) {
    pair.D_latency.AddTail(sample());
    pair.S_latencyy.AddTail(sample());
  }
}

void TestEngine::SendRelearningFrames() {
  if (!Running() || !s_.context.RelearnEnabled()) return;
  std::vector<int> destinations;
  {
    auto lock = s_.data.Lock();
    for (const PortRelation_T& pair : s_.data.Ports_Relation) destinations.push_back(pair.Infoid[model::kInfoidDestination]);
  }
  KdModule_TXENTRY_T entry;
  KdModule_STARTTX_T start;
  for (const int port : destinations) {
    const std::optional<PortInfo_T> info = PortCopy(port);
    if (!info) continue;
    std::memset(&entry, 0, sizeof entry);
    engine::BuildLearningFrame(*info, s_.context.protocol, entry);
    // Addressed to the port's own address.
    std::memcpy(entry.header, info->SMAC.bytes.data(), info->SMAC.bytes.size());
    const PortAddress address = AddressOf(*info);
    Logged("Qo_KdModule_FillTxPkt_AddEntry", address, s_.hardware.KdModule_FillTxPkt_AddEntry(address, entry));
    BuildStartTxRecord(address, 0, kLearningFrameCount, 1, start);
    Logged("Qo_KdModule_StartTxPkt", address, s_.hardware.KdModule_StartTxPkt(address, start));
  }
}

}  // namespace qo::engine
