// The benchmark drivers, which walk frame sizes and loads, and the trial loops, which run the
// trials of one value through the iteration steps and the evaluations.
#include <algorithm>
#include <ctime>

#include "engine/arithmetic.h"
#include "engine/engine_texts.h"
#include "engine/evaluation.h"
#include "engine/test_engine.h"
#include "engine/timing.h"

namespace qo::engine {
namespace {

// Grid cell in which RunBenchmark notes the time it finished.
constexpr int kTimeColumn = 4;
constexpr int kTimeRow = 6;
// Matches the 120000 ms period of kRelearnTimer: a shorter trial would be over before the first
// relearning tick.
constexpr int kRelearnMinimumSeconds = 120;
// Result columns run from 1 to 7; the next result starts a new block further down.
constexpr int kBlockColumns = 7;

// kDone lets the core evaluate the counters, kStopped makes it return, and kRetry runs the same
// iteration again without evaluating it.
enum class IterationEnd { kDone, kStopped, kRetry };

// Positions a benchmark's result blocks in its grid. The height of a block is the pair rows for
// the direction mode times the pair count, plus blockRowsExtra.
struct DriverRow {
  int standardBlockRow;  // the custom list adds its entry count + 1
  int pairRowsOneWay;
  int pairRowsBidirectional;
  int blockRowsExtra;
};

// Result grid blocks per benchmark: first row, rows per pair and the rows besides.
constexpr DriverRow kDrivers[model::kBenchmarkCount] = {{17, 4, 8, 10}, {16, 3, 6, 10}, {15, 1, 2, 4}, {15, 1, 2, 4}};

// tm_year counts from 1900 and tm_mon from zero, hence the two additions. localtime_r fills the
// local struct instead of a shared buffer, so other threads cannot overwrite it.
std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return view::FormatText("%4d/%02d/%02d-%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

results::BenchmarkValues TestEngine::ValuesOf(int benchmark) const {
  results::BenchmarkValues values;
  values.benchmark = benchmark;
  values.config = s_.context.Config(benchmark);
  if (benchmark == model::kThroughput) {
    values.customThroughput = s_.context.customThroughput;
  } else if (benchmark > 0 && benchmark < model::kBenchmarkCount) {
    // Throughput has its own custom list, so the load lists start with the benchmark after it:
    // benchmark 1 uses index 0.
    values.customLoads = s_.context.customLoads[static_cast<std::size_t>(benchmark - 1)];
  }
  return values;
}

// Besides answering whether there is anything to test, this decides whether learning frames are
// repeated during the trials. It must therefore run before the first iteration, which reads that
// setting to start the relearn timer.
bool TestEngine::BenchmarkHasPairs(int benchmark) {
  const TestConfig& config = s_.context.Config(benchmark);
  const bool longTrials = config.Duration >= kRelearnMinimumSeconds;
  bool any = false;
  bool relearn = false;
  switch (s_.context.topology) {
    case model::kOneToOne:
      any = !s_.context.pairList.lines.empty();
      // One-to-one relearns only when traffic flows one way and a trial lasts at least 120
      // seconds; rotate and fully meshed leave relearning off.
      relearn = longTrials && config.Select_Bidirect == 0;
      break;
    case model::kOneToMany:
    case model::kManyToOne:
      any = s_.context.pairList.multiPortCount > 0;
      relearn = longTrials;
      break;
    case model::kRotate: any = s_.context.pairList.rotateGroupCount > 0; break;
    // A mesh needs at least two ports to form a pair.
    case model::kFullyMeshed: any = s_.context.meshPortCount > 1; break;
    default: break;
  }
  s_.context.relearnEnabled = relearn ? 1 : 0;
  return any;
}

// Moves on to the place of the next trial value. After column 7 it returns to column 1 and drops
// by one block: one-way throughput with 2 pairs moves down 4 * 2 + 10 = 18 rows, from row 17 to
// row 35.
void TestEngine::AdvanceResultCursor(int benchmark) {
  ++ResultSlot;
  if (++ResultColumn > kBlockColumns) {
    ResultColumn = 1;
    const DriverRow& row = kDrivers[benchmark];
    const int pairs = static_cast<int>(PairCount());
    const bool bidirectional = s_.context.SelectBidirect(benchmark);
    ResultBlockRow += (bidirectional ? row.pairRowsBidirectional : row.pairRowsOneWay) * pairs + row.blockRowsExtra;
  }
}

void TestEngine::RunThroughputTest() { RunBenchmark(model::kThroughput); }
void TestEngine::RunLatencyTest() { RunBenchmark(model::kLatency); }
void TestEngine::RunPacketLossTest() { RunBenchmark(model::kPacketLoss); }
void TestEngine::RunBacktobackTest() { RunBenchmark(model::kBackToBack); }

// Walks the frame sizes and loads of one benchmark, runs the matching core for each value and
// moves the result cursor after it. The finish time is written only if the run was not stopped on
// the way.
void TestEngine::RunBenchmark(int k) {
  if (k < 0 || k >= model::kBenchmarkCount) return;
  // Both directions are kept for one-to-one only. The flag is cleared before the configuration is
  // copied and before the cores and the cursor read it.
  if (s_.context.topology != model::kOneToOne) s_.context.SetSelectBidirect(k, false);
  const results::BenchmarkValues values = ValuesOf(k);
  const bool custom = values.config.Select_Custom != 0;
  const int customEntries = static_cast<int>(k == model::kThroughput ? values.customThroughput.size()
                                                                     : values.customLoads.size());
  ResultSlot = 0;
  ResultColumn = 1;
  // The custom list pushes the first block down by its length plus one: latency with 5 custom
  // entries starts at 5 + 16 + 1 = row 22.
  ResultBlockRow = custom ? customEntries + kDrivers[k].standardBlockRow + 1 : kDrivers[k].standardBlockRow;
  s_.ui.DrawResultChart(k, true, false);
  s_.data.TestPhase = kPhaseIdle;
  // The cursor and the chart are reset before this check, so a benchmark without pairs still shows
  // an empty chart.
  if (!BenchmarkHasPairs(k)) return;
  if (!Running()) return;
  static constexpr const UiText* kStartTexts[] = {&texts::kStartThroughput, &texts::kStartLatency,
                                                  &texts::kStartPacketLoss, &texts::kStartBacktoback};
  Status(*kStartTexts[k]);
  if (!Running()) return;
  if (k == model::kThroughput) Status(texts::kStartThroughputRunning);

  bool stopped = false;
  // The back-to-back driver notes in the debug log where each size's load walk ends and when
  // it adds the stop size.
  const bool noteSizes = k == model::kBackToBack && !custom;
  const int stop = values.config.FrameSize_Stop;
  const int start = values.config.FrameSize_Start;
  const int step = values.config.FrameSize_Step;
  // True for a stop size that the steps do not reach by themselves. From 64 to 1518 in steps of
  // 128 the remainder is 46, so 1518 is an addition; from 100 to 500 in steps of 100 the remainder
  // is 0.
  const auto addedStop = [&](int size) { return step > 0 && size == stop && stop > start && (stop - start) % step != 0; };
  // -1 means no size has been walked yet, so the first size does not log an end for a predecessor.
  int lastSize = -1;
  const auto noteSizeEnd = [&] {
    if (lastSize >= 0 && !addedStop(lastSize)) view::LogPrintf(s_.log, "stop %d   i:%d\n", stop - lastSize, lastSize);
  };
  results::WalkTrialValues(values, [&](const results::TrialValue& v) {
    // Returning false ends the walk, and the flag keeps the finish time from being written.
    if (!Running()) {
      stopped = true;
      return false;
    }
    // A new frame size means that the load walk of the previous one is over. The last size has no
    // successor, so its end is noted after the walk.
    if (noteSizes && v.frameSize != lastSize) {
      noteSizeEnd();
      if (addedStop(v.frameSize)) view::LogPrintf(s_.log, "enter\n");
      lastSize = v.frameSize;
    }
    // When set, the probe receives each size and load in place of the trials, while the result
    // cursor still advances.
    if (trialLoopProbe) {
      trialLoopProbe(v.frameSize, k == model::kThroughput ? v.initialLoad : v.load);
    } else {
      switch (k) {
        case model::kThroughput:
          ThroughputTestCore(v.frameSize, v.initialLoad, v.maxLoad, v.minLoad, v.resolution, v.acceptLoss);
          break;
        case model::kLatency: LatencyTestCore(v.frameSize, v.load); break;
        case model::kPacketLoss: PacketLossTestCore(v.frameSize, v.load); break;
        default: BacktobackTestCore(v.frameSize, v.load); break;
      }
    }
    AdvanceResultCursor(k);
    return true;
  });
  if (stopped || !Running()) return;
  if (noteSizes) noteSizeEnd();
  const EngineGrid grid = static_cast<EngineGrid>(k);
  const std::string cell = s_.ui.GridCellText(grid, kTimeColumn, kTimeRow);
  const std::size_t tilde = cell.find('~');
  // Keeps the text up to the tilde and one character after it, so an earlier finish time is
  // replaced and not appended to. A tilde at index 20 keeps 22 characters; without a tilde only
  // the first character stays.
  const std::size_t keep = tilde == std::string::npos ? 1 : tilde + 2;
  s_.ui.GridSendText(grid, kTimeColumn, kTimeRow, cell.substr(0, std::min(keep, cell.size())) + LocalTimeText());
}

// Blocks while SendPause is set and returns whether the run is still on. SendPauseHolding is 1
// just for the time of the hold, so others can see that the engine has really stopped at this
// point.
bool TestEngine::HoldOnSendPause() {
  if (s_.data.SendPause.load() == 0) return Running();
  view::LogPrintf(s_.log, "wait SendPause.");
  s_.data.SendPauseHolding = 1;
  // The run state is checked as well, so that stopping a paused run does not hang here.
  while (s_.data.SendPause.load() != 0 && Running()) {
    view::LogPrintf(s_.log, ".");
    Wait(Timing::kSendPausePoll);
  }
  s_.data.SendPauseHolding = 0;
  view::LogPrintf(s_.log, " Continue!\n");
  return Running();
}

// The frame time follows the speed of the pair's source port and the effective size for the
// protocol. A source index outside the port list is passed on as speed -1.
void TestEngine::SetFrameTimes(std::int16_t frameSize) {
  auto lock = s_.data.Lock();
  for (PortRelation_T& pair : s_.data.Ports_Relation) {
    const std::size_t source = pair.Infoid[model::kInfoidSource];
    const std::int16_t speed = source < s_.data.Port_Info.size() ? s_.data.Port_Info[source].Rate : -1;
    pair.frame_time = CalcFrameTime(speed, EffectiveFrameSize(frameSize, s_.context.protocol));
  }
}

// Gives both directions of each pair the same load. TestProc_PrepareTx and TestProc_StartTx read
// these rates, so this has to happen before the first iteration.
void TestEngine::ResetPairLoads(double load) {
  auto lock = s_.data.Lock();
  for (PortRelation_T& pair : s_.data.Ports_Relation) {
    pair.cur_rate_StoD = load;
    pair.cur_rate_DtoS = load;
  }
}

// One iteration's steps up to the counters read, with its transmit check.
bool TestEngine::TransmitIteration(std::int16_t frameSize, bool latency) {
  const TestConfig& config = RunningConfig();
  const bool relearn = s_.context.RelearnEnabled();
  // Reports are enabled before any traffic and disabled again once the counters have been read.
  s_.data.CounterReportEnable = 1;
  s_.data.StreamCounterEnable = 1;
  SetFrameTimes(frameSize);
  // Stops the ports of both directions before their transmit entries are rewritten.
  if (!Demo()) TestProc_StartStopTx(false, true);
  TestProc_PrepareTx(frameSize);
  if (!Running()) return false;
  // The order differs by benchmark. Latency starts the counters and the trial timer first and then
  // the streams, with no chassis-wide command. The others arm the ports, start the counters and
  // then release all ports together.
  if (latency) {
    TestProc_StartCounter();
    if (!Running()) return false;
    Status(texts::kPerformTesting, {"0"});
    // OnTrialSecond counts up from this value and ends the timer once it exceeds Duration, so it
    // must be zero before the timer starts.
    ElapsedSeconds = 0;
    // The demo sample timer computes its latency term from this size, so it is set before that
    // timer starts.
    LatencyFrameSize = frameSize;
    s_.timers.StartTimer(kTrialTimer, Timing::kTrialTimer);
    TestProc_StartTx(frameSize);
    if (relearn) s_.timers.StartTimer(kRelearnTimer, Timing::kRelearnTimer);
    s_.timers.StartTimer(kDemoLatencyTimer, Timing::kDemoLatencyTimer);
  } else {
    TestProc_StartTx(frameSize);
    if (!Running()) return false;
    TestProc_StartCounter();
    if (!Running()) return false;
    Status(texts::kPerformTesting, {"0"});
    ElapsedSeconds = 0;
    s_.timers.StartTimer(kTrialTimer, Timing::kTrialTimer);
    // Leaves the counters time to run before the first frame leaves.
    Wait(Timing::kStartDelay);
    TestProc_StartStopTx(true, false);
    if (relearn) s_.timers.StartTimer(kRelearnTimer, Timing::kRelearnTimer);
  }
  const bool factoryDemo = Demo() && s_.data.FactoryTest.load() != 0;
  // Waits one second longer than the trial: 10 seconds wait 11. The trial timer stops itself on
  // the tick after Duration, here the eleventh. A factory demo waits a single second.
  Wait(Timing::kTrialSecond, factoryDemo ? 1 : std::max(config.Duration, 0) + 1);
  // The sampling and relearning timers end before the stop, so that they add no samples or frames
  // while the counters are being read.
  if (latency) s_.timers.KillTimer(kDemoLatencyTimer);
  if (relearn) s_.timers.KillTimer(kRelearnTimer);
  if (s_.data.ChassisType == model::kVz9S9GS) Wait(Timing::kStartDelay);
  TestProc_StopTx();
  if (!Running()) return false;
  TestProc_WaitTxEnd();
  if (!Running()) return false;
  TestProc_StopCounter();
  if (!Running()) return false;
  TestProc_ReadCounter(frameSize);
  if (!Running()) return false;
  s_.data.CounterReportEnable = 0;
  s_.data.StreamCounterEnable = 0;
  DumpCounters();
  return true;
}

namespace {

// The steps before the transmission: clear, benchmark line, SendPause hold. Then the
// transmission and the transmit check.
template <class Engine>
IterationEnd RunIteration(Engine& engine, std::int16_t frameSize, int repetition, bool latency,
                          const std::function<bool()>& holdOnPause, const std::function<bool(std::int16_t, bool)>& transmit) {
  // The run state is checked between the steps, since a step can return because the user stopped
  // the run.
  if (!engine.Running()) return IterationEnd::kStopped;
  engine.TestProc_ClearCounter();
  if (!engine.Running()) return IterationEnd::kStopped;
  engine.TestProc_ShowBenchmarkLine(engine.TrialNumber, repetition);
  if (!engine.Running()) return IterationEnd::kStopped;
  if (engine.showDemoSendingTable) engine.showDemoSendingTable(frameSize);
  // Samples and tag counts of the previous iteration would otherwise be mixed into this one. The
  // lock is needed because the demo timer appends to the same lists on the GUI thread.
  if (latency) {
    auto lock = engine.Services().data.Lock();
    for (PortRelation_T& pair : engine.Services().data.Ports_Relation) {
      pair.S_cur_rxxtag_pkts = 0;
      pair.D_cur_rxxtag_pkts = 0;
      pair.S_latencyy.RemoveAll();
      pair.D_latency.RemoveAll();
    }
  }
  // This is the only point where an iteration pauses. A pause requested during a transmission
  // takes effect before the next one.
  if (!holdOnPause()) return IterationEnd::kStopped;
  if (!transmit(frameSize, latency)) return IterationEnd::kStopped;
  switch (engine.TestProc_CheckTxZero()) {
    case kAnswerAbort:
      // Abort ends the whole run and not just this trial, because the other loops test the same
      // flag through Running().
      engine.Services().data.TestRunning = 0;
      return IterationEnd::kStopped;
    case kAnswerRetry: return IterationEnd::kRetry;
    // Covers both an ignored question and the normal case in which each port sent frames.
    default: return engine.Running() ? IterationEnd::kDone : IterationEnd::kStopped;
  }
}

}  // namespace

// Searches for the passing rate of each pair and direction. Each trial starts from the same bounds
// and initial rate, and iterations repeat until no pair has its continue flag set after the check.
void TestEngine::ThroughputTestCore(std::uint16_t frameSize, double initial, double max, double min, double resolution,
                                    std::uint64_t accept) {
  if (!Running()) return;
  const TestConfig config = RunningConfig();
  const auto size = static_cast<std::int16_t>(frameSize);
  const std::int16_t rateSize = EffectiveFrameSize(size, s_.context.protocol);
  // The core runs once per trial value, so learning once means once for each frame size and not
  // once for the whole run.
  if (config.Learn_Mode == model::kLearnOnce) {
    TestProc_Learning();
    if (!Running()) return;
  }
  const bool bidirectional = s_.context.SelectBidirect(model::kThroughput);
  const auto hold = [this] { return HoldOnSendPause(); };
  const auto transmit = [this](std::int16_t f, bool latency) { return TransmitIteration(f, latency); };
  for (int i = 0; i < config.Trail_Number; ++i) {
    if (config.Learn_Mode == model::kLearnEveryTrial) {
      TestProc_Learning();
      if (!Running()) return;
    }
    TrialNumber = static_cast<std::uint16_t>(i + 1);
    Status(texts::kTrialOf, {std::to_string(TrialNumber), std::to_string(config.Trail_Number)});
    // Tells the check that it sees the first iteration of a trial. The flags are cleared only
    // after an evaluated iteration, so they survive a retry.
    bool firstStoD = true;
    bool firstDtoS = true;
    // Both start as true to force a first pass; afterwards they follow the continue flags, and the
    // reverse one becomes false when traffic is one-way.
    bool loopStoD = true;
    bool loopDtoS = true;
    int repetition = 1;
    const int n = ReceiverCount();
    std::int16_t burstCount = 1;
    {
      auto lock = s_.data.Lock();
      burstCount = s_.data.m_nLoopCnt;
      std::uint64_t x = 0;
      const auto speedOf = [this](int port) {
        return static_cast<std::size_t>(port) < s_.data.Port_Info.size() ? s_.data.Port_Info[static_cast<std::size_t>(port)].Rate
                                                                         : std::int16_t{-1};
      };
      // At least 1, because it is a divisor below.
      const int seconds = std::max(config.Duration, 1);
      for (std::size_t j = 0; j < s_.data.Ports_Relation.size(); ++j) {
        PortRelation_T& p = s_.data.Ports_Relation[j];
        // Resets the bounds, the passed results and the continue flags, so nothing carries over
        // from the previous trial or frame size.
        p.upper_rate_StoD = p.upper_rate_DtoS = max;
        p.lower_rate_StoD = p.lower_rate_DtoS = min;
        p.cur_rate_StoD = p.cur_rate_DtoS = initial;
        p.passed_rate_StoD = p.passed_rate_DtoS = 0;
        p.passed_tx_StoD = p.passed_rx_StoD = p.passed_tx_DtoS = p.passed_rx_DtoS = 0;
        p.continue_StoD = p.continue_DtoS = 0;
        // Computed at the first pair of each group of n and reused for the rest, which share its
        // transmitter.
        if (j % static_cast<std::size_t>(n) == 0) {
          const double rate = CalcPacketRate(speedOf(p.Infoid[model::kInfoidSource]), rateSize, max);
          // The expected frames of a trial divided by its seconds, which gives the expectation per
          // second at the maximum load.
          x = ExpectedFrames(rate, seconds, n, burstCount) / static_cast<std::uint64_t>(seconds);
        }
        p.expect_result_StoD = static_cast<std::uint32_t>(x);
        if (bidirectional) {
          p.expect_result_DtoS =
              static_cast<std::uint32_t>(static_cast<std::uint64_t>(CalcPacketRate(speedOf(p.Infoid[model::kInfoidDestination]), rateSize, max)));
        }
      }
    }
    while (loopStoD || loopDtoS) {
      const IterationEnd end = RunIteration(*this, size, repetition, false, hold, transmit);
      if (end == IterationEnd::kStopped) return;
      // A retry repeats the iteration with the same rates and the same repetition number, without
      // an evaluation.
      if (end == IterationEnd::kRetry) continue;
      TestProc_CheckResult_Throughput(firstStoD, firstDtoS, initial, max, min, resolution, accept);
      if (!Running()) return;
      {
        auto lock = s_.data.Lock();
        const auto& pairs = s_.data.Ports_Relation;
        // One unfinished pair keeps the loop going, and the next iteration transmits for all
        // pairs, including those already finished.
        loopStoD = std::any_of(pairs.begin(), pairs.end(), [](const PortRelation_T& p) { return p.continue_StoD != 0; });
        loopDtoS = bidirectional &&
                   std::any_of(pairs.begin(), pairs.end(), [](const PortRelation_T& p) { return p.continue_DtoS != 0; });
      }
      TestProc_ShowResult_Throughput();
      s_.ui.DrawResultChart(model::kThroughput, false, false);
      ++repetition;
      firstStoD = firstDtoS = false;
      if (!Running()) return;
    }
    // Summarized once per trial, after the search has ended for the last pair.
    TestProc_Summary_Throughput(TrialNumber, frameSize, accept);
    s_.data.TestPhase = kPhaseTrialShown;
    if (!Running()) return;
  }
}

void TestEngine::LatencyTestCore(std::uint16_t frameSize, double load) {
  // Logged for latency only, although frame loss shares the same trial loop.
  view::LogPrintf(s_.log, "Learning mode: %u\n", static_cast<unsigned>(RunningConfig().Learn_Mode));
  FixedLoadTrials(model::kLatency, frameSize, load);
}

void TestEngine::PacketLossTestCore(std::uint16_t frameSize, double load) {
  FixedLoadTrials(model::kPacketLoss, frameSize, load);
}

// The trials of latency and frame loss at one frame size and load: each iteration, then the
// benchmark's check, frame loss, summary, chart and grid column.
void TestEngine::FixedLoadTrials(int benchmark, std::uint16_t frameSize, double load) {
  const bool latency = benchmark == model::kLatency;
  const TestConfig config = RunningConfig();
  if (!Running()) return;
  if (config.Learn_Mode == model::kLearnOnce) {
    TestProc_Learning();
    if (!Running()) return;
  }
  // The load stays fixed for all trials of this call; there is no search as in throughput.
  ResetPairLoads(load);
  const auto size = static_cast<std::int16_t>(frameSize);
  const auto hold = [this] { return HoldOnSendPause(); };
  const auto transmit = [this](std::int16_t f, bool latencyFrames) { return TransmitIteration(f, latencyFrames); };
  for (int i = 0; i < config.Trail_Number; ++i) {
    // Starting as kRetry makes the loop run at least once. A retry keeps the trial number, and
    // repeats the learning when it is set for every trial.
    IterationEnd end = IterationEnd::kRetry;
    while (end == IterationEnd::kRetry) {
      if (!Running()) return;
      TrialNumber = static_cast<std::uint16_t>(i + 1);
      Status(texts::kTrialOf, {std::to_string(TrialNumber), std::to_string(config.Trail_Number)});
      if (config.Learn_Mode == model::kLearnEveryTrial) TestProc_Learning();
      end = RunIteration(*this, size, 1, latency, hold, transmit);
    }
    // Without this check, the counters of a stopped iteration would be evaluated.
    if (end == IterationEnd::kStopped || !Running()) return;
    if (latency) {
      TestProc_CheckResult_Latency();
    } else {
      TestProc_CheckResult_Packetloss();
    }
    if (!Running()) return;
    TestProc_ShowFrameLoss();
    if (!Running()) return;
    if (latency) {
      TestProc_Summary_Latency(TrialNumber, frameSize, load);
    } else {
      TestProc_Summary_Packetloss(TrialNumber, frameSize, load);
    }
    s_.ui.DrawResultChart(benchmark, false, false);
    // ResultColumn does not change between trials, because RunBenchmark advances it only after the
    // core returns; all trials of a value therefore refresh the same column.
    s_.ui.GridPostRedraw(latency ? EngineGrid::kLatency : EngineGrid::kPacketLoss, kRedrawColumn, ResultColumn);
    s_.data.TestPhase = kPhaseTrialShown;
    if (!Running()) return;
  }
}

// Searches for a burst length at a fixed load, where throughput searches for a rate. Each trial
// begins with the burst of a full trial, and the loop repeats while any pair's continue flag is
// set.
void TestEngine::BacktobackTestCore(std::uint16_t frameSize, double load) {
  const TestConfig config = RunningConfig();
  if (!Running()) return;
  if (config.Learn_Mode == model::kLearnOnce) {
    TestProc_Learning();
    if (!Running()) return;
  }
  ResetPairLoads(load);
  const auto size = static_cast<std::int16_t>(frameSize);
  const std::int16_t rateSize = EffectiveFrameSize(size, s_.context.protocol);
  const bool bidirectional = s_.context.SelectBidirect(model::kBackToBack);
  const auto hold = [this] { return HoldOnSendPause(); };
  const auto transmit = [this](std::int16_t f, bool latency) { return TransmitIteration(f, latency); };
  for (int i = 0; i < config.Trail_Number; ++i) {
    if (!Running()) return;
    int repetition = 1;
    TrialNumber = static_cast<std::uint16_t>(i + 1);
    Status(texts::kTrialOf, {std::to_string(TrialNumber), std::to_string(config.Trail_Number)});
    const int n = ReceiverCount();
    {
      auto lock = s_.data.Lock();
      const auto speedOf = [this](int port) {
        return static_cast<std::size_t>(port) < s_.data.Port_Info.size() ? s_.data.Port_Info[static_cast<std::size_t>(port)].Rate
                                                                         : std::int16_t{-1};
      };
      const int seconds = std::max(config.Duration, 1);
      std::uint64_t y = 0;
      for (std::size_t j = 0; j < s_.data.Ports_Relation.size(); ++j) {
        PortRelation_T& p = s_.data.Ports_Relation[j];
        // The search range runs from one frame up to the frames of a full trial, and the first
        // iteration sends the upper end.
        p.lower_burst_StoD = p.lower_burst_DtoS = 1;
        // The pairs of a group share a transmitter, so the value of the first pair serves all n of
        // them.
        if (j % static_cast<std::size_t>(n) == 0) {
          y = ExpectedFrames(CalcPacketRate(speedOf(p.Infoid[model::kInfoidSource]), rateSize, load), seconds, n,
                             s_.data.m_nLoopCnt);
        }
        p.upper_burst_StoD = p.cur_burst_StoD = y;
        p.expect_result_StoD = static_cast<std::uint32_t>(y);
        p.passed_burst_StoD = p.passed_burst_DtoS = 0;
        p.passed_tx_StoD = p.passed_rx_StoD = p.passed_tx_DtoS = p.passed_rx_DtoS = 0;
        std::uint64_t z = 0;
        if (bidirectional) {
          // The rate is cut to a whole number before it is multiplied: 1000.9 frames per second
          // over 10 seconds gives 10000. One-way traffic leaves the reverse burst at zero.
          z = static_cast<std::uint64_t>(CalcPacketRate(speedOf(p.Infoid[model::kInfoidDestination]), rateSize, load)) *
              static_cast<std::uint64_t>(seconds);
        }
        p.upper_burst_DtoS = p.cur_burst_DtoS = z;
        p.expect_result_DtoS = static_cast<std::uint32_t>(z);
      }
    }
    bool repeated = true;
    while (repeated) {
      view::LogPrintf(s_.log, "(BB test core) 1.IsRepeated = %d\n", repeated ? 1 : 0);
      // Learning every trial here means before each pass of the loop, retries included.
      if (config.Learn_Mode == model::kLearnEveryTrial) TestProc_Learning();
      const IterationEnd end = RunIteration(*this, size, repetition, false, hold, transmit);
      if (end == IterationEnd::kStopped) return;
      // The flag is still true at this point, so the same bursts are sent again under the same
      // repetition number.
      if (end == IterationEnd::kRetry) continue;
      TestProc_CheckResult_Backtoback();
      if (!Running()) return;
      {
        auto lock = s_.data.Lock();
        const auto& pairs = s_.data.Ports_Relation;
        // The reverse flags count only when traffic runs both ways.
        repeated = std::any_of(pairs.begin(), pairs.end(), [](const PortRelation_T& p) { return p.continue_StoD != 0; }) ||
                   (bidirectional &&
                    std::any_of(pairs.begin(), pairs.end(), [](const PortRelation_T& p) { return p.continue_DtoS != 0; }));
      }
      TestProc_ShowResult_Backtoback();
      s_.ui.DrawResultChart(model::kBackToBack, false, false);
      ++repetition;
      if (!Running()) return;
    }
    // Runs after the last iteration of the trial, when no continue flag is left set.
    TestProc_Summary_Backtoback(TrialNumber, frameSize, load);
    s_.data.TestPhase = kPhaseTrialShown;
    if (!Running()) return;
  }
}

}  // namespace qo::engine
