// The benchmark drivers' walk and result cursor, a whole run in demo mode, and Stop during a
// transmission.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "engine/run_worker.h"
#include "engine_fixture.h"

namespace qo::engine::testing {
namespace {

// The probe on the trial loop notes each frame size and load the drivers ask for, so a test can
// compare the walk with a literal list. One pair line is set because, in One to One, the drivers
// walk nothing while the pair list is empty.
class DriverTest : public EngineTest {
 protected:
  DriverTest() {
    engine.trialLoopProbe = [this](std::uint16_t size, double load) { walked.emplace_back(size, load); };
    MakeOneToOne(1);
    context.pairList.lines = {"(1,2,1)->(1,2,2)"};
  }
  std::vector<std::pair<std::uint16_t, double>> walked;
};

TEST_F(DriverTest, WalksSizesAndLoadsAsTheStoreCountsThem) {
  TestConfig& loss = context.TestConfigs[model::kPacketLoss];
  loss.FrameSize_Start = 64;
  loss.FrameSize_Step = 1454;
  loss.FrameSize_Stop = 1518;
  loss.Rate_Init = 10;
  // Used as the load step: from 10 in steps of 25 the loads are 10, 35, 60 and 85; 110 would pass
  // the maximum, so 100 is added as the last load. The sizes need no such addition, as 64 + 1454
  // lands exactly on 1518.
  loss.Rate_Min = 25;
  loss.Rate_Max = 100;
  Run(model::kPacketLoss);
  engine.RunPacketLossTest();
  const std::vector<std::pair<std::uint16_t, double>> expected = {
      {64, 10}, {64, 35}, {64, 60}, {64, 85}, {64, 100}, {1518, 10}, {1518, 35}, {1518, 60}, {1518, 85}, {1518, 100}};
  EXPECT_EQ(walked, expected);
  // The slot advances once per trial-loop call, so two sizes by five loads leave it one past the
  // last entry used.
  EXPECT_EQ(engine.ResultSlot.load(), 10);

  // Back-to-back notes each size's end and the added stop size.
  context.TestConfigs[model::kBackToBack] = loss;
  // The sizes are now 64 and 1064; 2064 would pass 1518, so the stop size is run in addition. The
  // notes carry what remains up to the stop size: 1518 - 64 = 1454 and 1518 - 1064 = 454.
  context.TestConfigs[model::kBackToBack].FrameSize_Step = 1000;
  Run(model::kBackToBack);
  engine.RunBacktobackTest();
  const std::vector<std::string> lines = log.Lines();
  std::vector<std::string> notes;
  // Keeps the walk's notes in log order. With position 0, rfind tests for a prefix and does not
  // search through the line.
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(notes),
               [](const std::string& l) { return l.rfind("stop ", 0) == 0 || l == "enter"; });
  EXPECT_EQ(notes, (std::vector<std::string>{"stop 1454   i:64", "stop 454   i:1064", "enter"}));
}

// Random ranges of sizes and loads, including steps that add up with rounding errors: the
// driver makes exactly as many trial-loop calls as the store has entries.
TEST_F(DriverTest, EntriesEqualDriverCalls) {
  // The fixed seed gives the same 4000 cases on each run with a given standard library, so the
  // case number in a failure message can be reproduced.
  std::mt19937 random(2544);
  std::uniform_real_distribution<double> load(0.01, 100);
  std::uniform_int_distribution<int> size(64, 1518);
  const double steps[] = {0.1, 0.3, 0.7, 1, 2.5, 3.3, 10, 33.3, 99};
  for (int i = 0; i < 4000; ++i) {
    // Takes 1, 2 and 3 in turn and leaves out benchmark 0, Throughput, whose driver calls the
    // trial loop once per size and does not walk loads.
    const int k = 1 + i % 3;
    TestConfig& c = context.TestConfigs[static_cast<std::size_t>(k)];
    const double a = load(random);
    const double b = load(random);
    c.Rate_Init = std::min(a, b);
    c.Rate_Max = std::max(a, b);
    // Even cases take a step from the table, where values such as 0.1 have no exact binary form;
    // odd cases draw one between about 0.05 and 14.3.
    c.Rate_Min = i % 2 == 0 ? steps[i % std::size(steps)] : 0.05 + load(random) / 7;
    c.FrameSize_Start = static_cast<std::uint16_t>(size(random));
    // The stop size lies at most 129 above the start and the step is at least 64, so a case has
    // one to four sizes. Start 64, step 64 and stop 193, for example, give 64, 128, 192 and 193.
    c.FrameSize_Stop = static_cast<std::uint16_t>(std::min(1518, c.FrameSize_Start + size(random) % 130));
    c.FrameSize_Step = static_cast<std::uint16_t>(64 + size(random) % 64);
    walked.clear();
    // The store has to be sized after the case's values are set and before the driver runs, since
    // the entry count compared below comes from those values.
    engine.Results().AllocResults(engine.ValuesOf(k), 1);
    Run(k);
    engine.RunBenchmark(k);
    ASSERT_EQ(static_cast<int>(walked.size()), engine.Results().EntryCount[static_cast<std::size_t>(k)])
        << "case " << i << ": loads " << c.Rate_Init << ".." << c.Rate_Max << " step " << c.Rate_Min;
    ASSERT_EQ(engine.ResultSlot.load(), static_cast<int>(walked.size()));
    // The slot left after the last call must lie outside the store, which shows that no entry
    // remains unfilled.
    ASSERT_FALSE(engine.Results().HasSlot(k, engine.ResultSlot));
  }
}

TEST_F(DriverTest, ResultCursorMovesByBlocksOfSeven) {
  TestConfig& tp = context.TestConfigs[model::kThroughput];
  tp.FrameSize_Start = 64;
  tp.FrameSize_Step = 64;
  tp.FrameSize_Stop = 512;  // eight sizes
  std::vector<std::pair<int, int>> cursor;
  // Replaces the constructor's probe, so walked stays empty in this test. The cursor is sampled as
  // each size's trial loop is entered, before it moves on to the next size.
  engine.trialLoopProbe = [&](std::uint16_t, double) { cursor.emplace_back(engine.ResultColumn.load(), engine.ResultBlockRow.load()); };
  Run(model::kThroughput);
  engine.RunThroughputTest();
  ASSERT_EQ(cursor.size(), 8u);
  EXPECT_EQ(cursor[0], std::make_pair(1, 17));
  EXPECT_EQ(cursor[6], std::make_pair(7, 17));
  // The eighth size wraps to column 1 of a new block, 4 + 10 = 14 rows further down, at row 31.
  EXPECT_EQ(cursor[7], std::make_pair(1, 17 + 4 * 1 + 10));
  EXPECT_EQ(ui.Statuses(), (std::vector<std::string>{"Start to run Throughput.", "Start running \"Throughput\" test"}));
}

TEST_F(DriverTest, NothingToTestShowsNothing) {
  // An empty pair list makes the driver leave before its first status and trial loop, yet one
  // chart draw is still recorded.
  context.pairList.lines.clear();
  Run(model::kLatency);
  engine.RunLatencyTest();
  EXPECT_TRUE(walked.empty());
  EXPECT_TRUE(ui.Statuses().empty());
  EXPECT_EQ(ui.EventsOf("DrawResultChart").size(), 1u);

  // Bidirectional switches are cleared off One to One.
  context.topology = model::kRotate;
  // The pair list is still empty here; Rotate takes its work from the group count, which is why
  // this second run does walk.
  context.pairList.rotateGroupCount = 2;
  SetBidirectional(true);
  engine.RunLatencyTest();
  EXPECT_FALSE(context.SelectBidirect(model::kLatency));
  EXPECT_FALSE(walked.empty());
}

// A device that delivers everything a transmission sends, as the demo counter table would
// show it: every port sent `kSent` frames and every pair's streams received them.
class RunTest : public EngineTest {
 protected:
  static constexpr std::uint64_t kSent = 10000;

  RunTest() : worker(engine) {
    context.pairList.lines = {"pair"};
    data.DemoMode = 1;
    data.FactoryTest = 1;
    data.BenchmarkMask = 0xF;
    // Sizes 64 and 128 with loads 50 and 100 give four rows to each benchmark that walks loads,
    // and two to Throughput, which keeps one row per size.
    for (TestConfig& c : context.TestConfigs) {
      c.Duration = 2;
      c.FrameSize_Start = 64;
      c.FrameSize_Step = 64;
      c.FrameSize_Stop = 128;
      c.Rate_Init = 50;
      c.Rate_Min = 50;
      c.Rate_Max = 100;
    }
  }

  void FillDemoCounters() {
    // The engine asks for the demo table on the worker's thread, so the shared data stays locked
    // for the whole update.
    auto lock = data.Lock();
    for (PortInfo_T& port : data.Port_Info) {
      port.TX = kSent;
      port.RX = kSent;
    }
    for (PortRelation_T& pair : data.Ports_Relation) {
      pair.D_cur_rxxtag_pkts = kSent;
      pair.S_cur_rxxtag_pkts = kSent;
      // The counters are overwritten on each call, but latency samples pile up; as each one is
      // 3.5, their average stays the same.
      pair.D_latency.AddTail(3.5);
      pair.S_latencyy.AddTail(3.5);
    }
  }

  // Belongs to the derived fixture, so it is constructed after the engine it is given and
  // destroyed before it.
  RunWorker worker;
};

TEST_F(RunTest, DemoRunCompletesEveryBenchmarkWithoutHardware) {
  MakeOneToOne(2);
  SetBidirectional(true);
  // Has to be in place before Start, because the run calls it from the worker's thread.
  onDemoTable = [this](std::int16_t) { FillDemoCounters(); };
  ASSERT_TRUE(worker.Start());
  worker.Join();
  EXPECT_EQ(hardware.Count(), 0u);
  EXPECT_EQ(data.CurrentTestIndex, view::kNoTestIndex);
  EXPECT_EQ(ui.EventsOf("SendRunFinished").size(), 1u);
  const auto& store = engine.Results();
  for (int k = 0; k < model::kBenchmarkCount; ++k) {
    EXPECT_TRUE(store.ResultsAllocated[static_cast<std::size_t>(k)]) << k;
    // Event k must belong to benchmark k, so this also checks that the benchmarks are taken in
    // index order.
    EXPECT_EQ(ui.EventsOf("EnableReportPage")[static_cast<std::size_t>(k)].values, (std::vector<int>{k, 1}));
  }
  ASSERT_EQ(store.throughputRows.size(), 2u);
  EXPECT_EQ(store.throughputRows[1].frmsize, 128);
  EXPECT_EQ(store.throughputRows[1].trial, 1);
  EXPECT_EQ(store.throughputRows[1].avgl, 100);
  // Two pairs in both directions make four streams of 10000 received frames, 40000 in total.
  EXPECT_EQ(store.throughputRows[1].rxpkt, 4 * kSent);
  ASSERT_EQ(store.latencyRows.size(), 4u);
  // Rows go through the loads of one size before the next size: rows 0 and 1 are size 64 at 50 and
  // 100, rows 2 and 3 are size 128.
  EXPECT_EQ(store.latencyRows[3].rate, 100.0f);
  ASSERT_EQ(store.packetLossRows.size(), 4u);
  EXPECT_EQ(store.packetLossRows[2].frmsize, 128);
  ASSERT_EQ(store.backtobackRows.size(), 4u);
  EXPECT_EQ(store.backtobackRows[3].duration, 2);
  EXPECT_EQ(store.FlowCount(model::kLatency), 4);
  const std::vector<std::string> statuses = ui.Statuses();
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Back-to-back test completed"), statuses.end());
  EXPECT_TRUE(log.Contains("EndThread(0)"));
  const TestEngine::LocalTime started = engine.BenchmarkStartTime();
  EXPECT_GE(started.year, 2024);
  // The first five characters are the four-digit year and the slash, which ties the cell to the
  // engine's start time without fixing the rest of its format.
  EXPECT_EQ(ui.GridCellText(EngineGrid::kBackToBack, 4, 6).substr(0, 5), std::to_string(started.year) + "/");
}

// The worker outside demo mode over the recording hardware.
class WorkerTest : public EngineTest {
 protected:
  // Sets up a run that passes the checks made before any hardware is touched: the ports are both
  // locked and selected. Tests of those checks clear one of the flags again.
  WorkerTest() : worker(engine) {
    MakeOneToOne(1);
    context.pairList.lines = {"pair"};
    data.PassMedia = 1;
    for (PortInfo_T& port : data.Port_Info) {
      port.PortLocked = 1;
      port.SelectedForTest = 1;
    }
    engine.trialLoopProbe = [this](std::uint16_t size, double) { walkedSizes.push_back(size); };
  }
  void RunToEnd() {
    ASSERT_TRUE(worker.Start());
    // Joining first means that the tests read the shared data, the recorded calls and walkedSizes
    // after the worker's thread has ended.
    worker.Join();
  }
  RunWorker worker;
  std::vector<std::uint16_t> walkedSizes;
};

TEST_F(WorkerTest, PortsNotLockedEndTheRunBeforeAnyHardware) {
  data.BenchmarkMask = 1;
  // Both ports fail the check and must appear together in one question, not in one question each.
  PortAt(0).PortLocked = 0;
  PortAt(1).PortLocked = 0;
  RunToEnd();
  EXPECT_EQ(ui.Questions(), (std::vector<std::string>{
                                "(1,2,1), (1,2,2), \nThese ports are not locked, please Reserved these ports again."}));
  EXPECT_EQ(hardware.Count(), 0u);
  EXPECT_TRUE(walkedSizes.empty());
  EXPECT_EQ(ui.EventsOf("SendRunFinished").size(), 1u);
}

// Start frees the store and puts the chart pair back to 0; the end of the run describes the
// benchmark tab the test configuration page shows then (here changed during the run).
TEST_F(WorkerTest, StartResetsTheChartPairAndTheEndDescribesTheTabShownThen) {
  data.BenchmarkMask = 1;
  data.SelectedPairIndex = 1;
  ui.shownBenchmarkTab = 0;
  // Replaces the fixture's probe, so the tab moves from 0 to 3 inside a trial loop, after the
  // description for the start has been shown.
  engine.trialLoopProbe = [this](std::uint16_t, double) { ui.shownBenchmarkTab = 3; };
  RunToEnd();
  EXPECT_EQ(data.SelectedPairIndex, 0);
  const auto shown = ui.EventsOf("ShowTestDescription");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].values, std::vector<int>{0});  // the benchmark as it starts
  EXPECT_EQ(shown[1].values, std::vector<int>{3});
}

TEST_F(WorkerTest, PortsNotReservedEndTheRun) {
  data.BenchmarkMask = 1;
  // Port (1,2,1) stays selected, so the question must name just (1,2,2).
  PortAt(1).SelectedForTest = 0;
  RunToEnd();
  EXPECT_EQ(ui.Questions(), (std::vector<std::string>{
                                "(1,2,2), \nThese ports have no reserved by application. Please reserving port first"}));
  EXPECT_EQ(hardware.Count(), 0u);
}

TEST_F(WorkerTest, OnlyTheSelectedBenchmarkIsBuiltAndRun) {
  // The mask has one bit per benchmark, at the benchmark's index.
  data.BenchmarkMask = 1 << model::kPacketLoss;
  context.protocol = model::kLayer3IPv6;
  RunToEnd();
  const auto& store = engine.Results();
  EXPECT_FALSE(store.ResultsAllocated[model::kThroughput]);
  EXPECT_TRUE(store.ResultsAllocated[model::kPacketLoss]);
  ASSERT_EQ(ui.EventsOf("EnableReportPage").size(), 1u);
  EXPECT_EQ(ui.EventsOf("EnableReportPage")[0].values, (std::vector<int>{model::kPacketLoss, 1}));
  // Sizes 64 and 128, loads 50 to 100 in steps of 10.
  EXPECT_EQ(walkedSizes.size(), 12u);
  EXPECT_EQ(store.EntryCount[model::kPacketLoss], 12);
  // IPv6: address-resolution replies on both ports, then the port configuration.
  const auto configs = hardware.CallsOf("KdModule_PortConfig");
  ASSERT_EQ(configs.size(), 2u);
  const std::vector<std::uint8_t>& bytes = configs[0].record;
  ASSERT_EQ(bytes.size(), 56u);
  EXPECT_EQ(bytes[4], 0xFF);
  // The two bytes are joined low byte first: 0x8000 means that byte 38 is 0 and byte 39 is 0x80.
  EXPECT_EQ(bytes[38] | bytes[39] << 8, 0x8000);
  EXPECT_EQ(bytes[40] | bytes[41] << 8, 2);
  EXPECT_EQ(bytes[52], 0xFF);
  EXPECT_EQ(hardware.CallsOf("KdModule_StartAutoARPReply").size(), 2u);
  const std::vector<std::string> names = Names();
  // Compares the first position of each name. A missing name would give the end position, so the
  // call counts checked above are needed to make this a statement about order.
  EXPECT_LT(std::find(names.begin(), names.end(), "KdModule_StartAutoARPReply") - names.begin(),
            std::find(names.begin(), names.end(), "KdModule_PortConfig") - names.begin());
}

TEST_F(WorkerTest, RefusedValuesAreClampedAtRunStart) {
  data.BenchmarkMask = 1 << model::kLatency;
  TestConfig& latency = context.TestConfigs[model::kLatency];
  latency.Duration = 0;
  // Raised to 0.01 with a step of 0.01, the walk up to 100 has about 10,000 loads per size, and
  // the store's entry count must still match it.
  latency.Rate_Init = 0;
  latency.Rate_Min = 0;  // the load step
  latency.Rate_Max = 100;
  // Throughput is not selected for this run, yet its resolution is clamped too, so the clamping is
  // not limited to the chosen benchmark.
  context.TestConfigs[model::kThroughput].Rate_Resolution = 0.001;
  data.m_nLoopCnt = 99;
  RunToEnd();
  EXPECT_EQ(latency.Duration, 1);
  EXPECT_EQ(latency.Rate_Init, 0.01);
  EXPECT_EQ(latency.Rate_Min, 0.01);
  EXPECT_EQ(context.TestConfigs[model::kThroughput].Rate_Resolution, 0.01);
  EXPECT_EQ(data.m_nLoopCnt, 30);
  EXPECT_TRUE(log.Contains("Run setting Duration = 0 clamped to 1\n"));
  EXPECT_EQ(engine.Results().EntryCount[model::kLatency], static_cast<int>(walkedSizes.size()));
}

// A port that sent nothing: Retry repeats the iteration without evaluating it, Abort ends the
// run.
TEST_F(WorkerTest, TransmitCheckAnswers) {
  data.BenchmarkMask = 1;
  TestConfig& tp = context.TestConfigs[model::kThroughput];
  // One size at one load leaves a single iteration to repeat.
  tp.FrameSize_Stop = 64;
  tp.Learn_Mode = model::kLearnNever;
  tp.Rate_Init = tp.Rate_Min = tp.Rate_Max = 100;
  // Clearing the probe lets the trial loop itself run, so frames are armed and the transmit check
  // is reached.
  engine.trialLoopProbe = nullptr;
  int asked = 0;
  // Retry first and Abort second transmit the iteration twice, which gives the two start commands
  // expected below.
  ui.abortRetryIgnore = [&asked](const std::string&) { return ++asked == 1 ? kAnswerRetry : kAnswerAbort; };
  RunToEnd();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(hardware.CallsOf("Vz5S6G_GlobalCmd_StartTx").size(), 2u);
  EXPECT_TRUE(ui.EventsOf("GridSendTextColor").empty());  // nothing evaluated
  EXPECT_EQ(data.TestRunning.load(), 0);
  EXPECT_EQ(ui.EventsOf("SendRunFinished").size(), 1u);
}

// The engine over real waits (this test runs at a tenth of the design times).
class StopTest : public ::testing::Test {
 protected:
  StopTest() {
    data.ChassisIdList.fill(view::kNoChassis);
    data.ChassisIdList[0] = 1;
    data.ChassisType = view::kVz5S6G;
    data.PassMedia = 1;
    data.BenchmarkMask = 1;
    for (int i = 0; i < 4; ++i) {
      PortInfo_T port;
      port.Chassis_ID = 1;
      port.Board_ID = 2;
      port.Port_ID = static_cast<std::uint8_t>(i + 1);
      port.Cardtype = 53;
      port.Rate = 2;
      port.PortLocked = 1;
      port.SelectedForTest = 1;
      data.Port_Info.push_back(port);
    }
    for (int i = 0; i < 2; ++i) {
      PortRelation_T pair;
      // Ports 0 and 1 form the first pair, ports 2 and 3 the second.
      pair.Infoid = {static_cast<std::uint8_t>(2 * i), static_cast<std::uint8_t>(2 * i + 1)};
      data.Ports_Relation.push_back(pair);
    }
    context.pairList.lines = {"a", "b"};
    // At a tenth of the design times this still means about 6 s of transmission, well over the one
    // second Stop is allowed, so a Stop that waited for the end would fail.
    context.TestConfigs[model::kThroughput].Duration = 60;
    context.TestConfigs[model::kThroughput].Learn_Mode = model::kLearnNever;
  }

  // The order of these members matters: the engine is given the ones above it and the worker is
  // given the engine, so destruction in reverse order takes the worker down first.
  view::SharedTestData data;
  EngineContext context;
  fakes::RecordingHardware hardware;
  fakes::RecordingUi ui;
  RunWaiter waiter{data.TestRunning};
  fakes::FakeTimerHost timers;
  CapturingLog log;
  NotingPortMedia media;
  TestEngine engine{EngineServices{data, context, hardware, ui, waiter, timers, log, media, {}, {}, {}}};
  RunWorker worker{engine};
};

TEST_F(StopTest, StopDuringTransmissionEndsTheRunAtOnce) {
  ASSERT_TRUE(worker.Start());
  const auto transmitting = [this] { return !hardware.CallsOf("Vz5S6G_GlobalCmd_StartTx").empty(); };
  // The limit turns a run that does not reach its transmission into a failure instead of an
  // endless loop.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!transmitting() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(transmitting());
  // An iteration also stops its ports before loading them, so the calls recorded up to here are
  // left out of the check.
  const std::size_t before = hardware.Count();
  int pumps = 0;
  const auto start = std::chrono::steady_clock::now();
  // Stop returns the interrupted benchmark and calls the given function while it waits for the
  // worker.
  EXPECT_EQ(worker.Stop([&pumps] { ++pumps; }), model::kThroughput);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_FALSE(worker.Active());
  EXPECT_GT(pumps, 0);
  // A set, because neither the order nor a repeated stop of the same port matters. Destinations
  // are expected as well as sources.
  std::set<std::string> stopped;
  const std::vector<fakes::HardwareCall> calls = hardware.Calls();
  for (std::size_t i = before; i < calls.size(); ++i) {
    if (calls[i].name == "KdModule_StopTxPkt") stopped.insert(calls[i].Trace());
  }
  EXPECT_EQ(stopped, (std::set<std::string>{"KdModule_StopTxPkt(1, 2, 1)", "KdModule_StopTxPkt(1, 2, 2)",
                                            "KdModule_StopTxPkt(1, 2, 3)", "KdModule_StopTxPkt(1, 2, 4)"}));
  EXPECT_EQ(ui.EventsOf("SendRunFinished").size(), 1u);
  EXPECT_EQ(data.CurrentTestIndex, view::kNoTestIndex);
  // The store was allocated with one row per size, and trial 0 shows that the interrupted trial
  // was not entered as a result.
  EXPECT_TRUE(engine.Results().throughputRows.size() == 2 && engine.Results().throughputRows[0].trial == 0);
}

}  // namespace
}  // namespace qo::engine::testing
