/*
 * Drives one test run on a worker thread, from clamping the settings to announcing the end. Start
 * sets TestRunning and launches RFC2544_Thread_RunTask, which builds the result store, copies
 * addresses into the pairs, checks and configures the ports and then runs the selected benchmarks.
 * TestRunning is the cooperative stop signal: Stop, the destructor and the port check clear it,
 * and the worker tests it between steps. active_ tells other threads whether the worker is still
 * inside its procedure. The shared data's lock covers short copies and updates, not waits or
 * hardware calls.
 */
#include "engine/run_worker.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "engine/engine_texts.h"
#include "engine/module_records.h"
#include "engine/timing.h"
#include "state/port_helpers.h"

namespace qo::engine {
namespace {

constexpr int kCounterPage = 4;
constexpr int kTimeColumn = 4;
constexpr int kTimeRow = 6;
constexpr int kLeftAlign = 1;
constexpr std::int32_t kShortestDuration = 1;
constexpr std::int32_t kLongestDuration = 300000;
constexpr double kLowestLoad = 0.01;
constexpr double kHighestLoad = 100;
// Also the value a NaN step becomes. A sweep that adds zero would never reach its end.
constexpr double kFinestStep = 0.01;
constexpr std::int16_t kFewestBursts = 1;
constexpr std::int16_t kMostBursts = 30;

// The port configuration every test port gets before the benchmarks: all fields left as they
// are but the two the run sets, the address put in per port.
KdModule_PORTCONFIG_T RunPortConfig(std::uint8_t protocol) {
  // Filling with 0xFF marks each field as unchanged, so the fields to set must be written after
  // it. The address still holds 0xFF on return; ConfigurePorts puts it in for each port before
  // sending.
  KdModule_PORTCONFIG_T record;
  std::memset(&record, 0xFF, sizeof record);
  std::memset(record.reserved, 0, sizeof record.reserved);
  record.extra_words[1] = 0x8000;
  record.extra_words[2] = protocol == model::kLayer3IPv6 ? 2 : 1;
  return record;
}

// Limits a setting in place and logs only when it changes: a Rate_Max of 250 becomes 100. NaN must
// be replaced by the caller first, because comparisons with it are false and std::clamp would hand
// it back.
template <class T>
void Clamp(T& value, T low, T high, const char* name, view::ViewLog& log) {
  const T clamped = std::clamp(value, low, high);
  if (clamped == value) return;
  view::LogPrintf(log, "Run setting %s = %s clamped to %s\n", name, std::to_string(value).c_str(),
                  std::to_string(clamped).c_str());
  value = clamped;
}

void ClampStep(double& value, const char* name, view::ViewLog& log) {
  if (std::isnan(value)) value = kFinestStep;
  Clamp(value, kFinestStep, kHighestLoad, name, log);
}

// A NaN load becomes the full 100, whereas ClampStep turns a NaN step into the smallest one.
void ClampLoad(double& value, const char* name, view::ViewLog& log) {
  if (std::isnan(value)) value = kHighestLoad;
  Clamp(value, kLowestLoad, kHighestLoad, name, log);
}

// Seconds and milliseconds come from the same clock reading, so they belong together. localtime_r
// writes into a local struct and so avoids the static buffer that localtime shares between
// threads. tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become 2024 and 3.
TestEngine::LocalTime NowLocal() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto u16 = [](long v) { return static_cast<std::uint16_t>(v); };
  return {u16(local.tm_year + 1900), u16(local.tm_mon + 1), u16(local.tm_wday), u16(local.tm_mday),
          u16(local.tm_hour),        u16(local.tm_min),     u16(local.tm_sec),  u16(ms)};
}

// Gives for example "2024/03/05-09:07:02 ~ ", open after the tilde.
std::string StartTimeText(const TestEngine::LocalTime& t) {
  return view::FormatText("%4d/%02d/%02d-%02d:%02d:%02d ~ ", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace

// Destroying a joinable std::thread ends the program, so a worker still running is told to stop
// and waited for. No events are pumped during this wait.
RunWorker::~RunWorker() {
  if (thread_.joinable()) {
    engine_.Services().data.TestRunning = 0;
    thread_.join();
  }
}

bool RunWorker::Start() {
  if (active_.load()) return false;
  // The previous worker may have finished without being joined, and assigning to a joinable
  // std::thread would end the program.
  if (thread_.joinable()) thread_.join();
  EngineServices s = engine_.Services();
  s.data.TestRunning = 1;
  {
    auto lock = s.data.Lock();
    engine_.Results().FreeAllDataMemSpace(s.data.SelectedPairIndex);
  }
  view::LogPrintf(s.log, "FreeAllDataMemSpace()\n");
  // Set before the thread exists, so that a second Start or a Join right after this one already
  // sees the worker as active.
  active_ = true;
  thread_ = std::thread([this] {
    RFC2544_Thread_RunTask();
    // Cleared last: Join leaves its polling loop on this, and the join that follows then waits
    // just for the thread to exit.
    active_ = false;
  });
  return true;
}

int RunWorker::Stop(const std::function<void()>& pump) {
  view::SharedTestData& data = engine_.Services().data;
  int benchmark = view::kNoTestIndex;
  {
    // Read before TestRunning is cleared, because the stopping worker resets the index in
    // FinishRun.
    auto lock = data.Lock();
    benchmark = data.CurrentTestIndex;
  }
  data.TestRunning = 0;
  // Traffic and counters are stopped from the calling thread at once, without waiting for the
  // worker to reach its next check of TestRunning.
  if (active_.load()) {
    engine_.TestProc_StartStopTx(false, true);
    engine_.TestProc_StopCounter();
  }
  Join(pump);
  return benchmark;
}

void RunWorker::Join(const std::function<void()>& pump) {
  // Polls instead of joining directly, so that pump keeps running the caller's events while the
  // worker finishes; a plain join would block them.
  while (active_.load()) {
    if (pump) pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (thread_.joinable()) thread_.join();
  // Whatever the worker posted on its way out is delivered before the caller goes on.
  if (pump) pump();
}

void RunWorker::ClampRunSettings() {
  EngineServices s = engine_.Services();
  EngineContext& context = s.context;
  for (int k = 0; k < model::kBenchmarkCount; ++k) {
    TestConfig& c = context.TestConfigs[static_cast<std::size_t>(k)];
    Clamp(c.Duration, kShortestDuration, kLongestDuration, "Duration", s.log);
    ClampLoad(c.Rate_Init, "Rate_Init", s.log);
    ClampLoad(c.Rate_Max, "Rate_Max", s.log);
    // Rate_Min has two meanings: for throughput it is a load, for the other benchmarks a step. A
    // NaN therefore becomes 100 in the first case and 0.01 in the second.
    if (k == model::kThroughput) {
      ClampLoad(c.Rate_Min, "Rate_Min", s.log);
    } else {
      ClampStep(c.Rate_Min, "Rate_Min", s.log);
    }
    // NaN needs its own test because NaN < 0.01 is false. Only the lower end is limited here.
    if (std::isnan(c.Rate_Resolution) || c.Rate_Resolution < kFinestStep) {
      view::LogPrintf(s.log, "Run setting Rate_Resolution clamped to %.2f\n", kFinestStep);
      c.Rate_Resolution = kFinestStep;
    }
    if (c.FrameSize_Step == 0) {
      view::LogPrintf(s.log, "Run setting FrameSize_Step clamped to 1\n");
      c.FrameSize_Step = 1;
    }
  }
  for (CustomThroughputEntry& e : context.customThroughput) {
    ClampLoad(e.Initial_Rate, "Initial_Rate", s.log);
    ClampLoad(e.Min_Rate, "Min_Rate", s.log);
    ClampLoad(e.Max_Rate, "Max_Rate", s.log);
    if (std::isnan(e.Resolution_Rate) || e.Resolution_Rate < kFinestStep) {
      view::LogPrintf(s.log, "Run setting Resolution_Rate clamped to %.2f\n", kFinestStep);
      e.Resolution_Rate = kFinestStep;
    }
  }
  for (auto& list : context.customLoads) {
    for (CustomLoadEntry& e : list) {
      ClampLoad(e.Initial_Rate, "Initial_Rate", s.log);
      ClampLoad(e.Max_Rate, "Max_Rate", s.log);
      ClampStep(e.Step_Rate, "Step_Rate", s.log);
    }
  }
  // The burst count lives in the shared data, unlike the settings above, which belong to the
  // context; hence the lock just for this value.
  auto lock = s.data.Lock();
  Clamp(s.data.m_nLoopCnt, kFewestBursts, kMostBursts, "Test_BurstCount", s.log);
}

void RunWorker::PrepareResults() {
  EngineServices s = engine_.Services();
  int mask = 0;
  std::size_t pairs = 0;
  {
    // Mask and pair count are copied together, then the lock is released before the store is built
    // and the layout callback runs.
    auto lock = s.data.Lock();
    mask = s.data.BenchmarkMask;
    pairs = s.data.Ports_Relation.size();
  }
  for (int k = 0; k < model::kBenchmarkCount; ++k) {
    if ((mask & (1 << k)) == 0) continue;
    // The drivers clear the bidirectional switch on every topology but One to One.
    const bool bidirectional = s.context.topology == model::kOneToOne && s.context.SelectBidirect(k);
    // Each direction has its own entry: three One to One pairs need 6 entries when bidirectional
    // and 3 otherwise. The grid is laid out afterwards because it relies on this part of the
    // store.
    engine_.Results().AllocResults(engine_.ValuesOf(k), static_cast<int>(bidirectional ? 2 * pairs : pairs));
    if (layoutReportGrid) layoutReportGrid(k);
  }
}

// Refreshes each pair's addresses from its two port records. The frame builder later compares a
// transmitter's IP address with the pair's source address to find the direction, so both must
// agree before frames are built. An index outside Port_Info leaves that end of the pair as it was.
void RunWorker::CopyPairAddresses() {
  view::SharedTestData& data = engine_.Services().data;
  auto lock = data.Lock();
  for (PortRelation_T& pair : data.Ports_Relation) {
    const std::size_t source = pair.Infoid[model::kInfoidSource];
    const std::size_t destination = pair.Infoid[model::kInfoidDestination];
    if (source < data.Port_Info.size()) {
      const PortInfo_T& port = data.Port_Info[source];
      pair.S_IPv4 = port.Addr_IPv4;
      pair.S_IPv6 = port.Addr_IPv6;
      pair.S_MAC = port.SMAC;
    }
    if (destination < data.Port_Info.size()) {
      const PortInfo_T& port = data.Port_Info[destination];
      pair.D_IPv4 = port.Addr_IPv4;
      pair.D_IPv6 = port.Addr_IPv6;
      pair.D_MAC = port.SMAC;
    }
  }
}

void RunWorker::CheckPortsLockedAndReserved() {
  EngineServices s = engine_.Services();
  const bool demo = s.data.DemoMode.load() != 0;
  const std::vector<int> ports = engine_.TestPorts();
  // Lists the test ports whose chosen flag is zero, as in "(1,2,3), ". An empty text means that no
  // port failed the check; indexes without a port record are skipped.
  const auto listPorts = [&](auto flagOf) {
    std::string text;
    for (const int index : ports) {
      const std::optional<PortInfo_T> port = engine_.PortCopy(index);
      if (port && flagOf(*port) == 0) {
        text += view::FormatText("(%d,%d,%d), ", port->Chassis_ID, port->Board_ID, port->Port_ID);
      }
    }
    return text;
  };
  std::string text = listPorts([](const PortInfo_T& p) { return p.PortLocked; });
  // Demo mode skips both complaints. Otherwise clearing TestRunning here makes the worker pass
  // over configuration and the benchmarks, yet still reach FinishRun.
  if (!demo && !text.empty()) {
    s.ui.MessageOk(text + UiString(s.ui, texts::kPortsNotLocked));
    s.data.TestRunning = 0;
  }
  if (s.data.TestRunning.load() == 0) return;
  text += listPorts([](const PortInfo_T& p) { return p.SelectedForTest; });
  if (!demo && !text.empty()) {
    s.ui.MessageOk(text + UiString(s.ui, texts::kPortsNotReserved));
    s.data.TestRunning = 0;
  }
}

void RunWorker::ConfigurePorts() {
  EngineServices s = engine_.Services();
  const bool demo = s.data.DemoMode.load() != 0;
  // Asked anew before each stage, since a stop can arrive during the media check or a wait.
  const auto running = [&s] { return s.data.TestRunning.load() != 0; };
  if (running()) {
    s.ui.SetStatusText(UiString(s.ui, texts::kSettingMedia), kStatusPane);
    if (demo) {
      s.waiter.Wait(Timing::kDemoMedia);
    } else if (s.data.PassMedia.load() == 0) {
      engine_.CheckMediaType();
      s.waiter.Wait(Timing::kMediaSettle);
    }
  }
  const std::vector<int> ports = engine_.TestPorts();
  // Address resolution replies are needed only when the frames carry a Layer 3 protocol.
  if (running() && !demo && s.context.protocol != model::kLayer2) {
    for (const int port : ports) engine_.SetupAutoArpReply(port);
  }
  if (running() && !demo) {
    KdModule_PORTCONFIG_T record = RunPortConfig(s.context.protocol);
    // One record serves all ports with just the address replaced. The stop flag is not tested
    // inside the loop, so once begun, the loop goes through every port.
    for (const int port : ports) {
      const PortAddress a = engine_.PortAddressOf(port);
      record.addr = {a.chassis, a.slot, a.port};
      const std::uint32_t result = s.hardware.KdModule_PortConfig(a, record);
      view::LogPrintfStamped(s.log, "%s(%u, %u, %u) = %u\n", "Qo_KdModule_PortConfig", a.chassis, a.slot, a.port,
                             result & 0xFFFF);
      s.waiter.Wait(Timing::kPortConfigPause);
    }
  }
}

void RunWorker::RunSelectedBenchmarks() {
  EngineServices s = engine_.Services();
  for (int k = 0; k < model::kBenchmarkCount; ++k) {
    // The mask is read again for every benchmark, so a change during the run affects those not yet
    // reached. Bit k selects benchmark k: a mask of 5 runs 0 and 2.
    int mask = 0;
    {
      auto lock = s.data.Lock();
      mask = s.data.BenchmarkMask;
    }
    if (s.data.TestRunning.load() != 0 && (mask & (1 << k)) != 0) {
      s.data.ReportSaved = 0;
      s.ui.SetStatusText(UiString(s.ui, texts::kStartingBenchmark[k]), kStatusPane);
      s.waiter.Wait(Timing::kRunStepPause);
      {
        auto lock = s.data.Lock();
        // Must precede RunBenchmark, because the engine finds the running configuration and
        // direction setting through this index.
        s.data.CurrentTestIndex = k;
      }
      s.ui.ShowTestDescription(k);
      const EngineGrid grid = static_cast<EngineGrid>(k);
      const TestEngine::LocalTime start = NowLocal();
      engine_.SetBenchmarkStartTime(start);
      s.ui.GridSendText(grid, kTimeColumn, kTimeRow, StartTimeText(start));
      s.ui.GridSendAlign(grid, kTimeColumn, kTimeRow, kLeftAlign);
      s.ui.EnableReportPage(k, true);
      s.ui.SelectReportPage(k);
      engine_.RunBenchmark(k);
      s.ui.SetStatusText(UiString(s.ui, texts::kBenchmarkCompleted[k]), kStatusPane);
      s.waiter.Wait(Timing::kRunStepPause);
    }
    // Reset even for a skipped benchmark, so the next one starts counting from zero.
    engine_.ElapsedSeconds = 0;
  }
}

// Runs after a complete run, a stop and a failed port check alike, so the timer and the user
// interface are brought back in each case.
void RunWorker::FinishRun() {
  EngineServices s = engine_.Services();
  s.ui.StopRunTimer();
  s.ui.SendRunFinished();
  {
    auto lock = s.data.Lock();
    s.data.CurrentTestIndex = view::kNoTestIndex;
  }
  // The description of what the test configuration page shows now, not when Run was pressed.
  s.ui.ShowTestDescription(s.ui.ShownBenchmarkTab());
  view::LogPrintf(s.log, "EndThread(0)\n");
}


// The order matters: settings are clamped before anything is sized or run from them, and the
// addresses are copied before ports are configured. A stop skips the port steps, but preparation
// and FinishRun still take place.
void RunWorker::RFC2544_Thread_RunTask() {
  EngineServices s = engine_.Services();
  view::LogCurrentThreadInfo(s.log, "RFC2544_Thread_RunTask");
  engine_.ResetRunState();
  s.data.MonitorRowCount = 0;
  engine_.ElapsedSeconds = 0;
  ClampRunSettings();
  PrepareResults();
  s.ui.ShowReportPage();
  s.ui.SelectReportPage(kCounterPage);
  CopyPairAddresses();
  if (s.data.TestRunning.load() != 0) CheckPortsLockedAndReserved();
  if (s.data.TestRunning.load() != 0) ConfigurePorts();
  // Called without a check, as it tests TestRunning before each benchmark itself.
  RunSelectedBenchmarks();
  FinishRun();
}

}  // namespace qo::engine
