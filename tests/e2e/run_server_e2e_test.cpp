// A test run from the main window against the emulator as the local server, with its device
// under test: the run reaches its end box and fills the report, and the emulator's recorder
// shows every test port's traffic and counter commands; Stop during a run stops them again.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <memory>
#include <set>

#include <QRadioButton>

#include "e2e_support.h"
#include "qo/shell/registry_settings.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/protocol.h"
#include "qoemu/emulator.h"
#include "results/qt/result_pages.h"
#include "qoemu/recorder.h"
#include "run_e2e_support.h"
#include "view/startup/qt/startup_program.h"

namespace qo::e2e {
namespace {

// Drives whole One to One runs from the main window against an emulator in this process, and
// judges them by the program's own state and by the packets the emulator recorded. The fixture
// must have the server settings, the emulator and its discovery port in place before the program
// starts, and it empties the recorder last so that what is counted belongs to the run. Each test
// triggers an action on the frame, pumps events until a state is reached, then compares the set of
// ports addressed with kTestPorts.
constexpr char kCompleted[] = "All tests completed. Click \"OK\" to view result and report.";
// The first source and the second destination offered (the first is the source itself).
const std::set<std::pair<int, int>> kTestPorts = {{2, 1}, {2, 3}};

// The emulator in this process; this test program itself is the "running local server".
class RunServer : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    shell::WriteProgramSetting(shell::kServerPathValue, QCoreApplication::applicationFilePath());
    shell::WriteProgramSetting(view::kServerArgumentsValue, "");
    emulator = std::make_unique<qoemu::Emulator>(qoemu::MakeChassis(1, 48, {{2, 53, 4}}));
    std::string error;
    // A fatal failure here ends SetUp with frame and program still null; the test body is then
    // skipped, and the resets in TearDown do nothing on empty pointers.
    ASSERT_TRUE(emulator->Start(&error)) << error;
    ::setenv("QO_DISCOVERY_PORTS", std::to_string(emulator->DiscoveryPorts().front()).c_str(), 1);
    frame = std::make_unique<shell::CMainFrame>();
    program = std::make_unique<view::StartupProgram>(*frame, [] { return std::vector<view::DiscoveredServer>{}; });
    // Has to exist before Start, which opens the connect dialog. It goes away with SetUp, so
    // during the run the boxes are left to the test's own BoxAnswerer.
    ModalDriver driver(
        [](view::CConnectServerDlg& d) {
          d.LocalButton()->click();
          d.ConnectButton()->click();
        },
        true);
    ASSERT_EQ(program->Start(), view::StartupOutcome::Ready);
    // Ready is also the outcome of a start in demo mode, so this line proves that the emulator is
    // in use.
    ASSERT_EQ(program->Data().DemoMode, 0);
    shell::WaitWithPump(50);
    SetUpOneToOneRun(program->View());
    emulator->recorder().Clear();
  }
  void TearDown() override {
    // The program was built on *frame and goes first; the emulator goes last, so the server is
    // still there while the program ends its connection.
    program.reset();
    frame.reset();
    emulator.reset();
  }
  // The test ports that got the command (slot, port).
  std::set<std::pair<int, int>> PortsSent(std::uint16_t command) const {
    // A set drops repeats: ten packets to slot 2, port 1 leave the one entry {2, 1}. The result
    // tells which ports were addressed, not how often.
    std::set<std::pair<int, int>> ports;
    for (const auto& p : emulator->recorder().Matching(qoemu::WithCommand(command))) {
      ports.insert({p.bytes[wire::offset::kSlot], p.bytes[wire::offset::kPort]});
    }
    return ports;
  }
  view::SharedTestData& Data() { return program->Data(); }

  std::unique_ptr<qoemu::Emulator> emulator;
  std::unique_ptr<shell::CMainFrame> frame;
  std::unique_ptr<view::StartupProgram> program;
};

TEST_F(RunServer, ARunDrivesEveryTestPortAndFillsTheReport) {
  BoxAnswerer boxes;
  frame->CommandAction(shell::cmd::kRun)->trigger();
  ASSERT_TRUE(PumpUntil([&] { return boxes.Saw(kCompleted); }, 120000)) << "no end box";
  // BoxAnswerer notes the text before it clicks the button, so the worker may still be active when
  // Saw turns true.
  ASSERT_TRUE(PumpUntil([&] { return !program->View().Run().Worker().Active(); }, 5000));
  // A second box of any kind, such as an error before the end box, fails here. front() has an
  // entry to read because Saw has just found one.
  EXPECT_EQ(boxes.texts.size(), 1u) << boxes.texts.front();
  EXPECT_EQ(Data().TestRunning, 0);
  EXPECT_EQ(Data().ResultsUnsaved, 1);
  for (std::uint16_t command : {wire::cmd::kFillTxPacket, wire::cmd::kStopTx, wire::cmd::kClearCounterStatistics,
                                wire::cmd::kStartCounterStatistics, wire::cmd::kStopCounterStatistics,
                                wire::cmd::kReadCounterStatistics, wire::cmd::kStartStreamCounter}) {
    EXPECT_EQ(PortsSent(command), kTestPorts) << command;
  }
  results::CRFC2544Report& report = *program->View().Results().Report();
  EXPECT_FALSE(report.Sheet().IsPageLocked(0));
  EXPECT_GT(report.ResultPage(0)->Viewer()->ChartCount(), 0);
  EXPECT_GT(report.CounterPage()->Grid()->Model().GetNumberRows(), 3);
}

TEST_F(RunServer, StopStopsEveryTestPortsTrafficAndCounters) {
  BoxAnswerer boxes;
  frame->CommandAction(shell::cmd::kRun)->trigger();
  // At least 2 rather than exactly 2, since the phase can move on between two polls.
  ASSERT_TRUE(PumpUntil([&] { return Data().TestPhase.load() >= 2; }, 60000));
  // A normal run sends the stop commands too, as the test above shows, so the loop below looks at
  // packets from this index on and ignores earlier ones.
  const std::size_t before = emulator->recorder().Packets().size();
  frame->CommandAction(shell::cmd::kStop)->trigger();
  // Nothing is pumped in between: the worker must have ended by the time trigger() returns.
  EXPECT_FALSE(program->View().Run().Worker().Active());
  EXPECT_FALSE(boxes.Saw(kCompleted));
  std::set<std::pair<int, int>> stoppedTx;
  std::set<std::pair<int, int>> stoppedCounters;
  const auto packets = emulator->recorder().Packets();
  for (std::size_t i = before; i < packets.size(); ++i) {
    const auto& p = packets[i];
    const std::pair<int, int> port{p.bytes[wire::offset::kSlot], p.bytes[wire::offset::kPort]};
    if (qoemu::WithCommand(wire::cmd::kStopTx)(p)) stoppedTx.insert(port);
    if (qoemu::WithCommand(wire::cmd::kStopCounterStatistics)(p)) stoppedCounters.insert(port);
  }
  EXPECT_EQ(stoppedTx, kTestPorts);
  EXPECT_EQ(stoppedCounters, kTestPorts);
  EXPECT_EQ(Data().TestRunning, 0);
}

}  // namespace
}  // namespace qo::e2e
