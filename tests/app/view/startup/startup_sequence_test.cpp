// The start-up sequence against a scripted world: the demo path, the connected path and
// every failure on the way, each offering the demo mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>

#include "../fake_test_page.h"
#include "../fake_live_monitor.h"
#include "startup_fakes.h"
#include "view/startup/module_reports.h"

namespace qo::view {
namespace {

using testing::FakeWorld;

// The members are built in this order: `world` needs `data`, and `decoder` takes references to the
// log, page, windows and monitor, so it has to come last.
class StartupTest : public ::testing::Test {
 protected:
  // The sequence is destroyed before the outcome is returned, and its destructor joins the probe.
  // A test can therefore read `data` and `world` after Run() without a probe thread still at work.
  StartupOutcome Run() {
    StartupSequence sequence(StartupParts{data, decoder, world, world, world, world, testPage, log});
    return sequence.Run();
  }
  bool Called(const std::string& prefix) const { return world.Count(prefix) > 0; }

  SharedTestData data;
  FakeWorld world{data};
  NullViewLog log;
  FakeTestConfigPage testPage;
  StandInViewWindows windows;
  testing::FakeLiveMonitor monitor{0};  // no rows: nothing is written
  ServerEventDecoder decoder{data, ViewServices{log, testPage, world.portPage, windows, monitor}};
};

TEST_F(StartupTest, DemoReachesReadyWithTheDemoChassisAndNoLibraryCall) {
  world.choice = {ConnectChoice::Kind::Demo, {}};
  ASSERT_EQ(Run(), StartupOutcome::Ready);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(world.calls.empty()) << world.calls.front();
  EXPECT_EQ(data.DemoMode, 1);
  EXPECT_EQ(data.StartupComplete, 1);
  EXPECT_EQ(data.TestPhase, 0);
  ASSERT_EQ(data.Port_Info.size(), 8u);
  EXPECT_EQ(world.appended.size(), 8u);
  // The port list and the headings write the same port differently: "(127, 5, 1)" with blanks and
  // "(127,5,1)" without. The headings are keyed from 1.
  EXPECT_EQ(world.appended.front(), "(127, 5, 1)");
  EXPECT_EQ(world.headings.at(1), "(127,5,1)");
  EXPECT_EQ(world.headings.size(), 8u);
  EXPECT_EQ(world.statusTexts.at(kPaneMessage), "Ready");
  EXPECT_EQ(world.statusTexts.count(kPaneConnection), 0u);
  EXPECT_EQ(world.chassisShown, 127);
  EXPECT_EQ(world.systemGrid.At(0, kSysModel), "--");
  EXPECT_EQ(world.systemGrid.At(0, kSysAgent), kAgentText);
  EXPECT_EQ(world.systemGrid.At(0, kSysSoftwareVersion), kSoftwareVersionText);
  EXPECT_EQ(world.systemGrid.At(0, kSysManufactureDate), "--");
  // One name cell per module (port 1), in the row of its slot.
  EXPECT_EQ(world.moduleNames.size(), 2u);
  // Slots 5 and 12 of the demo chassis give rows 4 and 11, one below the slot number.
  EXPECT_EQ(world.moduleNames.count(4), 1u);
  EXPECT_EQ(world.moduleNames.count(11), 1u);
  EXPECT_TRUE(world.windowShown);
  // Closing the progress display is allowed even when it was not opened, but no step may be
  // reported in the demo mode.
  EXPECT_TRUE(world.statusLines.empty() || world.statusLines == std::vector<std::string>{"close"});
}

TEST_F(StartupTest, CancelEndsWithoutTouchingTheLibrary) {
  world.choice = {ConnectChoice::Kind::Cancel, {}};
  EXPECT_EQ(Run(), StartupOutcome::Exit);
  EXPECT_TRUE(world.calls.empty());
  // Cancel has to end the sequence before the pages are built, not just before the connection.
  EXPECT_FALSE(world.pagesBuilt);
}

TEST_F(StartupTest, ConnectedChassisIsProbedShownAndItsPortsConfigured) {
  world.choice = {ConnectChoice::Kind::Remote, "10.0.0.7"};
  world.chassisKind = kVz5S73;
  ASSERT_EQ(Run(), StartupOutcome::Ready);
  EXPECT_EQ(data.DemoMode, 0);
  EXPECT_EQ(data.RemoteServer, 1);
  EXPECT_FALSE(Called("server"));  // a remote server is neither looked for nor started
  EXPECT_EQ(world.calls.front(), "init");
  EXPECT_TRUE(Called("connect 10.0.0.7"));
  EXPECT_TRUE(Called("controller eeprom 2,1"));
  EXPECT_EQ(world.Count("controller status 2,1"), 2);  // the probe's and the one after it
  EXPECT_EQ(world.Count("module status"), 2);          // one per module
  EXPECT_EQ(world.Count("module eeprom 1,2,1"), 1);
  EXPECT_EQ(world.Count("module eeprom 1,3,1"), 1);
  // Two modules carry three ports, so the module queries count 2 while the per-port link and
  // configuration calls count 3.
  EXPECT_EQ(world.Count("link"), 3);
  EXPECT_EQ(world.Count("config"), 3);
  // Every link query comes before the first configuration.
  const auto lastLink = std::find_if(world.calls.rbegin(), world.calls.rend(),
                                     [](const std::string& c) { return c.rfind("link", 0) == 0; });
  const auto firstConfig = std::find_if(world.calls.begin(), world.calls.end(),
                                        [](const std::string& c) { return c.rfind("config", 0) == 0; });
  // base() of a reverse iterator points one past the element found, so 1 is taken off to get the
  // index of the last link call. Without a link call this index would be -1 and pass, which is why
  // the counts above matter.
  EXPECT_LT(std::distance(world.calls.begin(), lastLink.base()) - 1, std::distance(world.calls.begin(), firstConfig));
  EXPECT_EQ(world.statusTexts.at(kPaneConnection), "Connected");
  EXPECT_EQ(world.statusTexts.at(kPaneMessage), "Ready");
  EXPECT_EQ(world.systemGrid.At(0, kSysModel), "QoStreams-233i(Vz-5S73)");
  EXPECT_EQ(world.moduleGrid.At(kColFirmware, kChassisRow), "n/a");
  EXPECT_EQ(world.moduleGrid.At(kColFpga, 0), "n/a");  // the board of slot 1
  EXPECT_EQ(world.hiddenRows.size(), 10u);
  // Ten rows are hidden and the first is 8, leaving rows 0 to 7 for the slots of this chassis.
  EXPECT_EQ(world.hiddenRows.front(), 8);
  EXPECT_EQ(world.statusLines, (std::vector<std::string>{"start 3072", "add 3100", "add 3101", "close"}));
  EXPECT_EQ(world.appended.size(), 3u);
  EXPECT_TRUE(world.descriptionSetUp);
  EXPECT_FALSE(world.pairButtonsEnabled);  // the One to One pair list is empty
}

TEST_F(StartupTest, PortHeldByAnotherClientIsNeitherReservedSelectedNorConfigured) {
  world.choice = {ConnectChoice::Kind::Remote, "10.0.0.7"};
  // The fifth value of the second row marks the port as held by another client; the other rows
  // leave it out.
  world.table = {{1, 2, 1, 53}, {1, 2, 2, 53, 1}, {1, 3, 1, 68}};
  ASSERT_EQ(Run(), StartupOutcome::Ready);
  // Slot 2 port 1 is bit 0, slot 3 port 1 bit 8; slot 2 port 2 (bit 1) is another client's.
  EXPECT_EQ(world.Count("lock 1 257,0,0,0"), 1);
  // The held port stays in Port_Info at its place in the table, so the indices still match; it is
  // just not selected.
  const std::vector<std::uint8_t> selected = {1, 0, 1};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(data.Port_Info[i].SelectedForTest, selected[i]) << i;
  EXPECT_EQ(world.Count("link 1,2,2"), 0);
  EXPECT_EQ(world.Count("config 1,2,2"), 0);
  EXPECT_EQ(world.Count("link"), 2);
  EXPECT_EQ(world.Count("config"), 2);
  EXPECT_EQ(world.appended, (std::vector<std::string>{"(1, 2, 1)", "(1, 3, 1)"}));
}

TEST_F(StartupTest, PortsTheLockDoesNotGiveAreNotSelected) {
  world.choice = {ConnectChoice::Kind::Remote, "10.0.0.7"};
  world.table = {{1, 2, 1, 53}, {1, 19, 1, 53}};  // slot 19: no mask bit, so it is never locked
  ASSERT_EQ(Run(), StartupOutcome::Ready);
  EXPECT_EQ(data.Port_Info[0].SelectedForTest, 1);
  // The selection follows what was locked, not what the table lists, so a port without a mask bit
  // stays in the data but is not selected or configured.
  EXPECT_EQ(data.Port_Info[1].SelectedForTest, 0);
  EXPECT_EQ(world.Count("config"), 1);
}

TEST_F(StartupTest, OneToOnePairsEnableTheirRemoveButtons) {
  world.choice = {ConnectChoice::Kind::Remote, "10.0.0.7"};
  world.oneToOnePairs = 1;
  ASSERT_EQ(Run(), StartupOutcome::Ready);
  // One pair is enough to enable the buttons; with no pairs they stay disabled, as the connected
  // run above shows.
  EXPECT_TRUE(world.pairButtonsEnabled);
}

// A probe whose library call never returns: the start-up waits 200 steps for the management
// board's report, as for a report that never comes, and offers the demo mode.
TEST_F(StartupTest, ProbeThatNeverReturnsEndsTheStartUpWithinItsBound) {
  world.choice = {ConnectChoice::Kind::Remote, "10.0.0.7"};
  world.probeHangs = true;
  world.deliverManagementReport = false;
  world.answerYes = false;
  // Run() of the fixture cannot be used here: it destroys its sequence on return, and the
  // destructor would wait for a probe that still hangs. Holding the sequence by pointer lets the
  // test choose that moment.
  auto sequence = std::make_unique<StartupSequence>(StartupParts{data, decoder, world, world, world, world, testPage, log});
  auto run = std::async(std::launch::async, [&] { return sequence->Run(); });
  if (run.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the start-up waits for the probe without a bound";
    // Returning from the test would hang, since the future of std::async waits for its task in the
    // destructor. The process is ended at once instead.
    std::_Exit(1);
  }
  EXPECT_EQ(run.get(), StartupOutcome::Exit);
  EXPECT_EQ(world.offers, std::vector<int>{kOfferNoManagementInfo});
  EXPECT_EQ(world.waits, 1 + 200 + 1);  // the settle pause, 200 steps, the terminate pause
  // The probe must be released before the reset below, because the destructor joins its thread and
  // would otherwise wait forever.
  world.ReleaseProbe();
  sequence.reset();  // joins the probe
  // Read only after the join, so the probe thread has finished writing the flag.
  EXPECT_EQ(data.ModuleProbeDone, 1);
}

TEST_F(StartupTest, LocalServerThatRunsAndAnswersIsNeitherStartedNorAwaited) {
  world.choice = {ConnectChoice::Kind::Local, "127.0.0.1"};
  world.serverRunning = true;
  ASSERT_EQ(Run(), StartupOutcome::Ready);
  EXPECT_FALSE(Called("server start"));
  // The flag is set for a server that was already running too, so it does not tell whether this
  // start-up launched it.
  EXPECT_EQ(data.ServerStarted, 1);
  EXPECT_TRUE(Called("connect 127.0.0.1"));
}

TEST_F(StartupTest, StartedLocalServerIsAwaitedUntilItAnswers) {
  world.choice = {ConnectChoice::Kind::Local, "127.0.0.1"};
  ASSERT_EQ(Run(), StartupOutcome::Ready);
  EXPECT_TRUE(Called("server start"));
  EXPECT_EQ(data.ServerStarted, 1);
  EXPECT_EQ(data.DemoMode, 0);
}

// `script` is a plain function pointer, so the lambdas in the table must capture nothing; all they
// change is passed in as the world.
struct FailureCase {
  const char* name;
  void (*script)(FakeWorld&);
  int offer;
};

// The first three cases keep the remote connection set by the fixture. The three server cases
// switch to the local address, because a remote server is not started or awaited.
const FailureCase kFailures[] = {
    {"NoPortTable", [](FakeWorld& w) { w.deliverTable = false; }, kOfferNoActivePort},
    {"PortsOnTwoChassis", [](FakeWorld& w) { w.table.push_back({2, 4, 1, 53}); }, kOfferSingleChassis},
    {"NoManagementReport", [](FakeWorld& w) { w.deliverManagementReport = false; }, kOfferNoManagementInfo},
    {"ServerCannotStart",
     [](FakeWorld& w) {
       w.choice = {ConnectChoice::Kind::Local, "127.0.0.1"};
       w.serverStarts = false;
     },
     kOfferServerNotStarted},
    {"ServerEndsWhileAwaited",
     [](FakeWorld& w) {
       w.choice = {ConnectChoice::Kind::Local, "127.0.0.1"};
       w.serverReady = false;
       w.serverEndsAfterStart = true;
     },
     kOfferServerGone},
    {"ServerNeverAnswers",
     [](FakeWorld& w) {
       w.choice = {ConnectChoice::Kind::Local, "127.0.0.1"};
       w.serverReady = false;
       // A limit of 0 ends the wait for the server at once, so the case reaches its offer without
       // a real delay.
       w.readyLimitMs = 0;
     },
     kOfferServerNotReady},
};

class StartupFailureTest : public StartupTest, public ::testing::WithParamInterface<FailureCase> {
 protected:
  // The remote choice is set first and the script runs second, so that a case can replace it.
  void SetUp() override {
    world.choice = {ConnectChoice::Kind::Remote, "10.0.0.7"};
    GetParam().script(world);
  }
};

TEST_P(StartupFailureTest, NoTerminatesTheLibraryAndEnds) {
  world.answerYes = false;
  EXPECT_EQ(Run(), StartupOutcome::Exit);
  // The whole list is compared, so a second offer after the first one would fail as well.
  EXPECT_EQ(world.offers, std::vector<int>{GetParam().offer});
  EXPECT_EQ(world.Count("terminate"), 1);
  EXPECT_TRUE(world.consoleClosed);
  EXPECT_FALSE(world.windowShown);
}

TEST_P(StartupFailureTest, YesRunsTheDemoMode) {
  world.answerYes = true;
  ASSERT_EQ(Run(), StartupOutcome::Ready);
  EXPECT_EQ(world.offers, std::vector<int>{GetParam().offer});
  EXPECT_EQ(data.DemoMode, 1);
  // Accepting the demo mode goes on without a library shutdown; the terminate call belongs to the
  // refusal.
  EXPECT_EQ(world.Count("terminate"), 0);
  EXPECT_EQ(world.Count("link"), 0);  // demo mode sends nothing to the ports
  EXPECT_EQ(world.statusTexts.at(kPaneMessage), "Ready");
  EXPECT_TRUE(world.windowShown);
  // The demo chassis joins whatever the server had announced.
  EXPECT_GE(data.Port_Info.size(), 8u);
}

// The case names become part of the test names, so they must be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Failures, StartupFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, PortTableWaitIsBoundedByItsSteps) {
  world.choice = {ConnectChoice::Kind::Remote, "10.0.0.7"};
  world.deliverTable = false;
  world.answerYes = false;
  // The outcome is not checked here. The steps are counted as calls to the world, 202 in all, so
  // the bound is verified without measuring time.
  Run();
  // The settle pause, then 200 steps; then the terminate pause.
  EXPECT_EQ(world.waits, 1 + 200 + 1);
}

}  // namespace
}  // namespace qo::view
