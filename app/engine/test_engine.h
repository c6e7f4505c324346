#pragma once
// The RFC 2544 test engine's steps: test frames and transmit configuration, learning and
// ping, address-resolution set-up, the traffic and counter steps of an iteration, the media
// and link checks, the learning step, the counter dump and the pair list.
//
// The steps run on the run worker (Stop calls TestProc_StartStopTx and TestProc_StopCounter
// on the GUI thread). They read and write the shared test data under its lock, never holding
// it across a hardware call, a wait or a call into the user interface; they reach the outside
// only through the services below. A step returns nothing (TestProc_CheckTxZero excepted),
// goes on after a failed hardware call, and leaves the run-or-stop decision to its caller,
// which looks at TestRunning after every step.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_context.h"
#include "engine/engine_ui.h"
#include "engine/hardware.h"
#include "engine/port_walks.h"
#include "engine/timer_host.h"
#include "engine/waiter.h"
#include "qo/model/linked_list.h"
#include "results/store/result_store.h"
#include "state/port_media.h"
#include "state/shared_test_data.h"
#include "state/view_log.h"

namespace qo::engine {

using model::PortInfo_T;
using model::PortRelation_T;

struct EngineServices {
  view::SharedTestData& data;
  EngineContext& context;
  IHardware& hardware;
  IEngineUi& ui;
  IWaiter& waiter;
  ITimerHost& timers;
  view::ViewLog& log;
  view::PortMediaGrid& portMedia;
  // Demo mode's counter rows of the live monitor after an iteration (frame size).
  std::function<void(std::int16_t frameSize)> showDemoCounterTable;
  // The latency grid's live figures, once a second during a latency trial (GUI thread).
  std::function<void()> showLiveRates;
  // Seconds of the wall clock, which seed the demo latency samples; empty: the system clock.
  std::function<std::int64_t()> clockSeconds = {};
};

// Status bar pane of the engine's texts.
inline constexpr int kStatusPane = 0;

// Test phases the engine writes (`TestPhase`).
enum TestPhaseCode : std::int16_t {
  kPhaseIdle = 0,
  kPhaseLearning = 1,
  kPhaseCountersCleared = 2,
  kPhaseCountersStopped = 3,
  kPhaseEvaluating = 4,
  kPhaseTrialShown = 5,
};

class TestEngine {
 public:
  explicit TestEngine(const EngineServices& services);
  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  const EngineServices& Services() const { return s_; }

  // Clears the run's learning state; the run worker calls it when a run starts.
  void ResetRunState();

  // --- what the steps read ---
  bool Running() const { return s_.data.TestRunning.load() != 0; }
  bool Demo() const { return s_.data.DemoMode.load() != 0; }
  // CurrentTestIndex (-1 when no benchmark runs).
  int RunningBenchmark() const;
  // Select_Bidirect of the running benchmark.
  bool Bidirectional() const;
  const TestConfig& RunningConfig() const { return s_.context.Config(RunningBenchmark()); }
  WalkShape Shape() const;
  std::size_t PairCount() const;
  int ReceiverCount() const;
  // The Port_Info indexes of the walks, in their order.
  std::vector<int> TestPorts() const;
  std::vector<int> TransmittingPorts() const;
  // A copy of the port's record; nothing for an index outside Port_Info.
  std::optional<PortInfo_T> PortCopy(int portIndex) const;
  PortAddress PortAddressOf(int portIndex) const;

  // --- test frames ---
  void FillTxEntry(int pairIndex, int transmitter, std::int16_t frameSize, double load, KdModule_TXENTRY_T& record);
  void FillTxConfig(int transmitter, std::int16_t frameSize, KdModule_TXCONFIG_T& record);

  // --- learning, ping, port start ---
  void RFC2544Ping(int from, int to, std::uint16_t retries);
  void LearnByPing(std::uint16_t retries);
  void BuildLearningFrame(int port, KdModule_TXENTRY_T& record) const;
  void SendLearningFrames();
  void StartPortTxPkt(int port, std::uint64_t count);

  // --- address-resolution replies ---
  void SetupAutoArpReply(int port);

  // --- traffic steps ---
  void TestProc_StartStopTx(bool start, bool bothDirections);
  void TestProc_PrepareTx(std::int16_t frameSize);
  void TestProc_StartTx(std::int16_t frameSize);
  void TestProc_StopTx();
  void TestProc_WaitTxEnd();
  int TestProc_CheckTxZero();
  void TestProc_ShowBenchmarkLine(std::uint16_t trial, int repetition);

  // --- counter steps ---
  void TestProc_ClearCounter();
  void TestProc_StartCounter();
  void TestProc_StopCounter();
  void TestProc_ReadCounter(std::int16_t frameSize);

  // --- media and link checks ---
  void CheckMediaType();
  bool CheckLinkDown();
  void QueryLinkStatus();

  // --- learning step ---
  void TestProc_Learning();

  // --- counter dump and pair list ---
  void DumpCounters();
  void RefreshPairList();

  // --- the configuration page's timers (GUI thread) ---
  void OnTimer(int timer);

  // --- evaluations (after each iteration) ---
  void TestProc_ShowFrameLoss();
  void TestProc_CheckResult_Throughput(bool firstStoD, bool firstDtoS, double initial, double max, double min,
                                       double resolution, std::uint64_t accept);
  void TestProc_ShowResult_Throughput();
  void TestProc_Summary_Throughput(std::uint16_t trial, std::uint16_t frameSize, std::uint64_t accept);
  void TestProc_CheckResult_Latency();
  void TestProc_Summary_Latency(std::uint16_t trial, std::uint16_t frameSize, double load);
  // The latest latency figures in the latency grid (GUI thread, once a second).
  void ShowLiveRates();
  void TestProc_CheckResult_Packetloss();
  void TestProc_Summary_Packetloss(std::uint16_t trial, std::uint16_t frameSize, double load);
  void TestProc_CheckResult_Backtoback();
  void TestProc_ShowResult_Backtoback();
  void TestProc_Summary_Backtoback(std::uint16_t trial, std::uint16_t frameSize, double load);

  // --- benchmark drivers and trial loops ---
  void RunThroughputTest();
  void RunLatencyTest();
  void RunPacketLossTest();
  void RunBacktobackTest();
  void RunBenchmark(int benchmark);
  void ThroughputTestCore(std::uint16_t frameSize, double initial, double max, double min, double resolution,
                          std::uint64_t accept);
  void LatencyTestCore(std::uint16_t frameSize, double load);
  void PacketLossTestCore(std::uint16_t frameSize, double load);
  void FixedLoadTrials(int benchmark, std::uint16_t frameSize, double load);
  void BacktobackTestCore(std::uint16_t frameSize, double load);
  // The values the running benchmark's driver walks (record and custom list).
  results::BenchmarkValues ValuesOf(int benchmark) const;

  // The result store the evaluations fill; pages, charts and reports read it.
  results::ResultStore& Results() { return results_; }
  const results::ResultStore& Results() const { return results_; }

  // Result cursor: the store's entry of the running trial loop and its place in the result grid
  // (column 1 to 7 of a block of seven entries from row ResultBlockRow).
  // Written by the run worker; the live latency figures read them on the GUI thread.
  std::atomic<int> ResultSlot{0};
  std::atomic<int> ResultColumn{1};
  std::atomic<int> ResultBlockRow{0};
  std::uint16_t TrialNumber = 0;
  // The local time at which the running benchmark started (the run worker writes it).
  struct LocalTime {
    std::uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  };
  void SetBenchmarkStartTime(const LocalTime& time);
  LocalTime BenchmarkStartTime() const;
  // The last latency evaluation's per-entry figures, in entry order.
  model::CDoubleList CtMaxList, CtMinList, CtAvgList, SfMaxList, SfMinList, SfAvgList, JitterMaxList,
      JitterMinList, JitterAvgList;
  // Replaces a trial loop call in tests of the drivers' walk (frame size, load or initial load).
  std::function<void(std::uint16_t frameSize, double load)> trialLoopProbe;
  // The live monitor's port rows at the start of every iteration (run worker).
  std::function<void(std::int16_t frameSize)> showDemoSendingTable;

  // Fully Meshed Layer 3 learning: the next ping pass covers only the listed pairs.
  bool RelearnListedOnly = false;
  std::vector<int> RelearnPairList;
  // Seconds of the running trial (timer 1) and the frame size of the running latency trial
  // (timer 2's demo samples).
  std::atomic<int> ElapsedSeconds{0};
  std::atomic<std::int16_t> LatencyFrameSize{0};

 private:
  std::uint32_t Logged(const char* name, const PortAddress& port, std::uint32_t result);
  void Status(const std::string& text);
  void Status(const UiText& text, std::initializer_list<std::string> args = {});
  WaitEnd Wait(const platform::TimingConstant& step, double count = 1.0) { return s_.waiter.Wait(step, count); }
  std::vector<PortAddress> AddressesOf(const std::vector<int>& ports) const;
  std::uint64_t TxPacketCount(int portIndex, std::int16_t frameSize, double load) const;
  // Shows the step's status and waits its settle time; in demo mode also the demo time, and
  // then false: the step does nothing more.
  bool BeginStep(const UiText& status);
  using PortCall = std::function<std::uint32_t(IHardware&, const PortAddress&)>;
  // The port counters' call on every port, then, while the run goes on, the stream counters'
  // call on every port and the settle time. False when the run stopped on the way.
  bool PortThenStreamCounters(const std::vector<PortAddress>& ports, const char* portName, const PortCall& portCall,
                              const char* streamName, const PortCall& streamCall);
  void OnTrialSecond();
  void AddDemoLatencySamples();
  void SendRelearningFrames();

  // Evaluation helpers.
  struct IterationCounts;
  IterationCounts CopyCounts() const;
  void StoreSearchState(const std::vector<PortRelation_T>& pairs);
  void EvaluationPreamble(int benchmark);
  void StampTimeCell(int benchmark);
  void ShowUnconformity(const std::vector<PortRelation_T>& pairs, bool bidirectional, bool redrawAll);
  std::pair<std::uint64_t, std::uint64_t> PortTotals(const IterationCounts& counts, bool bidirectional) const;
  void LogSummary(int benchmark, const std::function<std::string(std::uint16_t column)>& text, int columns);

  // Trial loop helpers.
  bool HoldOnSendPause();
  // Arming and the transmission of one iteration; false when the run stopped on the way.
  bool TransmitIteration(std::int16_t frameSize, bool latency);
  void SetFrameTimes(std::int16_t frameSize);
  bool BenchmarkHasPairs(int benchmark);
  void AdvanceResultCursor(int benchmark);
  void ResetPairLoads(double load);

  EngineServices s_;
  results::ResultStore results_;
  mutable std::mutex startTimeMutex_;
  LocalTime benchmarkStartTime_;
};

}  // namespace qo::engine
