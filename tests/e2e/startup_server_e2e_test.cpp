// The start-up against the emulator: started by the program as the local server, served
// in-process for the recorder, and with the emulator's faults, each of which offers the demo
// mode (Yes runs it, No ends the library and the program).
#include <gtest/gtest.h>

#include <QFile>
#include <QRadioButton>
#include <QTimer>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdlib>
#include <memory>
#include <set>

#include "e2e_support.h"
#include "qo/resources/artwork.h"
#include "qo/resources/string_table.h"
#include "qo/shell/commands.h"
#include "qo/shell/main_frame.h"
#include "qo/shell/picture_ex.h"
#include "qo/shell/registry_settings.h"
#include "qo/shell/wait_with_pump.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/protocol.h"
#include "chassis_json.h"
#include "qoemu/emulator.h"
#include "view/startup/module_reports.h"
#include "view/qt/module_info_dlg.h"
#include "qo/shell/modal_status_dialog.h"
#include "view/startup/qt/startup_program.h"

namespace qo::e2e {
namespace {

// Starts the program against an emulated server and checks the window, the shared test data and
// the packets the emulator recorded. The first test has the program launch the emulator as a
// process of its own; the others hold it in this process, where Serve must come before RunStartup
// because it publishes the discovery port. The fault cases change the chassis before it is served
// or the emulator after that, and run the start-up once with No and once with Yes. The server
// settings and the port variable outlive a test, so they are set anew before each start.
const auto kNoServers = [] { return std::vector<view::DiscoveredServer>{}; };
const auto kChooseLocalhost = [](view::CConnectServerDlg& d) {
  d.LocalButton()->click();
  d.ConnectButton()->click();
};

// The last argument makes setenv replace the port left by an earlier test. setenv copies the text,
// so the temporary string may go.
void UseDiscoveryPort(std::uint16_t port) { ::setenv("QO_DISCOVERY_PORTS", std::to_string(port).c_str(), 1); }

TEST(StartupServer, ProgramStartsTheEmulatorAsLocalServerAndShowsTheChassis) {
  EnsureApplication();
  QTemporaryDir dir;
  // A private copy, so that no other emulator of a parallel test counts as "running".
  const QString server = dir.filePath("qoemu-startup-e2e");
  ASSERT_TRUE(QFile::copy(QStringLiteral(QOEMU_PATH), server));
  // The program launches this copy, so its owner needs the right to execute it.
  QFile::setPermissions(server, QFile::permissions(server) | QFile::ExeOwner);
  // The same number goes to the program through the environment and to the emulator through its
  // arguments; if the two differed, the program would look for the server on the wrong port.
  const std::uint16_t discovery = FreeUdpPort();
  UseDiscoveryPort(discovery);
  shell::WriteProgramSetting(shell::kServerPathValue, server);
  shell::WriteProgramSetting(view::kServerArgumentsValue,
                             QString("--chassis %1 --discovery-ports %2 --command-port 0 --receive-port 0 --time-scale 0.1")
                                 .arg(QStringLiteral(QOEMU_CHASSIS_FILE))
                                 .arg(discovery));

  shell::CMainFrame frame;
  // Held by pointer so that the test can end the program itself, before the frame it was built on.
  auto program = std::make_unique<view::StartupProgram>(frame, kNoServers);
  ModalDriver driver(kChooseLocalhost, true);
  const view::StartupOutcome outcome = program->Start();
  shell::WaitWithPump(100);  // late reports and the status bar's queued texts
  const pid_t started = program->Server().Process().StartedPid();

  EXPECT_EQ(outcome, view::StartupOutcome::Ready);
  // A pid shows that the program launched a server rather than finding one already running.
  EXPECT_NE(started, 0);
  EXPECT_EQ(driver.demoOffers, 0) << driver.lastOfferText;
  EXPECT_EQ(driver.configSelections, 1);  // Select Config, left by Cancel
  EXPECT_EQ(program->Data().DemoMode, 0);
  EXPECT_EQ(frame.windowTitle(), "QoApps-2544-Kd");
  EXPECT_EQ(frame.PaneText(shell::CMainFrame::kPaneConnection), "Connected");
  EXPECT_EQ(frame.PaneText(shell::CMainFrame::kPaneMessage), "Ready");
  // examples/chassis.json (firmware 1.7.3 and FPGA 4.0.6 by default): 4 + 2 + 4 ports in slots 2 to 4, controller Vz5S73 in slot 1.
  view::CQoApps2544KdView& mainView = program->View();
  // Ten ports and one more row make 11; the first port's name reads chassis 1, slot 2, port 1.
  EXPECT_EQ(mainView.PortSettingsPageWidget().PortGrid().Model().GetNumberRows(), 11);
  EXPECT_EQ(mainView.PortSettingsPageWidget().PortGrid().Model().QuickGetText(-1, 1), "(1,2,1)");
  EXPECT_EQ(mainView.SystemInfo().SystemGrid().Model().QuickGetText(0, view::kSysModel), "QoStreams-233i(Vz-5S73)");
  // The third number of a version is shown after a b and padded to three digits: 1.7.3 becomes
  // v1.7b003, and 4.0.6 becomes v4.0b006.
  EXPECT_EQ(mainView.SystemInfo().SystemGrid().Model().QuickGetText(0, view::kSysFirmwareVersion), "v1.7b003");
  EXPECT_EQ(mainView.SystemInfo().ModuleGrid().Model().QuickGetText(view::kColFirmware, 1), "v1.7b003");
  EXPECT_EQ(mainView.SystemInfo().ModuleGrid().Model().QuickGetText(view::kColFpga, 1), "v4.0b006");
  EXPECT_EQ(program->Data().ModuleInfoRead, 1);
  EXPECT_EQ(mainView.SystemInfo().ModuleGrid().Model().GetRowHeight(10), 0);  // an 8-slot chassis

  // The server process is ended while the program object that knows it still exists.
  EXPECT_TRUE(program->Server().Process().Terminate());
  program.reset();  // ends the library's connection
}

// The emulator in this process; this test program itself is the "running local server".
class StartupEmulator : public ::testing::Test {
 protected:
  // Starts no emulator, so that each test can hand a chassis of its own to Serve.
  void SetUp() override {
    EnsureApplication();
    shell::WriteProgramSetting(shell::kServerPathValue, QCoreApplication::applicationFilePath());
    shell::WriteProgramSetting(view::kServerArgumentsValue, "");
  }
  void Serve(qoemu::ChassisConfig chassis) {
    emulator_ = std::make_unique<qoemu::Emulator>(std::move(chassis));
    std::string error;
    ASSERT_TRUE(emulator_->Start(&error)) << error;
    UseDiscoveryPort(emulator_->DiscoveryPorts().front());
  }
  // Needs a served emulator. The driver is made before Start so that it can answer the dialogs,
  // and it is kept as a member so that the test can read its counters afterwards. answerYes
  // decides whether an offered demo mode is accepted.
  view::StartupOutcome RunStartup(bool answerYes) {
    program_ = std::make_unique<view::StartupProgram>(frame_, kNoServers);
    driver_ = std::make_unique<ModalDriver>(kChooseLocalhost, answerYes);
    const view::StartupOutcome outcome = program_->Start();
    shell::WaitWithPump(50);
    return outcome;
  }
  // The program goes first, so that it can end its connection while the emulator still serves.
  void TearDown() override {
    program_.reset();
    emulator_.reset();
  }
  // Gives each slot and port once, however many packets went there. The chassis number is left
  // out, so a pair names one port only as long as a single chassis is served.
  std::set<std::pair<int, int>> PortsSent(std::uint16_t command) const {
    std::set<std::pair<int, int>> ports;
    for (const auto& p : emulator_->recorder().Matching(qoemu::WithCommand(command))) {
      ports.insert({p.bytes[wire::offset::kSlot], p.bytes[wire::offset::kPort]});
    }
    return ports;
  }

  QApplication& app_ = EnsureApplication();  // before the frame
  // Declared before program_, which is built on it, so the frame is destroyed after the program.
  shell::CMainFrame frame_;
  std::unique_ptr<qoemu::Emulator> emulator_;
  std::unique_ptr<view::StartupProgram> program_;
  std::unique_ptr<ModalDriver> driver_;
};

TEST_F(StartupEmulator, LinkStatusAndPortConfigurationReachEveryPort) {
  // Four ports in slot 2 and two in slot 3 make the six pairs expected below.
  Serve(qoemu::MakeChassis(1, 48, {{2, 53, 4}, {3, 68, 2}}));
  ASSERT_EQ(RunStartup(true), view::StartupOutcome::Ready);
  EXPECT_EQ(driver_->demoOffers, 0) << driver_->lastOfferText;
  const std::set<std::pair<int, int>> every = {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 1}, {3, 2}};
  // Equality also proves that these commands did not go to the controller at {18, 1}.
  EXPECT_EQ(PortsSent(wire::cmd::kLinkStatus), every);
  EXPECT_EQ(PortsSent(wire::cmd::kPortConfig), every);
  // The controller (slot 18 of this chassis) and one module port each.
  const std::set<std::pair<int, int>> boards = {{2, 1}, {3, 1}, {18, 1}};
  EXPECT_EQ(PortsSent(wire::cmd::kEepromRead), boards);
  EXPECT_EQ(PortsSent(wire::cmd::kBoardStatus), boards);
  EXPECT_EQ(frame_.PaneText(shell::CMainFrame::kPaneConnection), "Connected");
  // The connected chassis's picture; the lock reports of the reserved modules in their rows.
  const QList<QPixmap> connected = resources::ConnectedStatusFrames();
  // Compared as images, because QPixmap has no comparison of its contents.
  EXPECT_EQ(frame_.StatusPicture()->pixmap().toImage(), connected.front().toImage());
  const auto& modules = program_->View().SystemInfo().ModuleGrid().Model();
  EXPECT_EQ(modules.QuickGetText(view::kColLockState, 1), resources::LoadString(3143));  // slot 2
  EXPECT_EQ(modules.QuickGetText(view::kColLockState, 2), resources::LoadString(3143));  // slot 3
}

TEST_F(StartupEmulator, ModuleInformationReadsTheBoardsAgainAndRefillsTheGrid) {
  Serve(qoemu::MakeChassis(1, 48, {{2, 53, 4}, {3, 68, 2}}));
  ASSERT_EQ(RunStartup(true), view::StartupOutcome::Ready);
  // Counts afresh at each call, so the difference between two calls is the number of reads sent in
  // between.
  const auto reads = [this] { return emulator_->recorder().Matching(qoemu::WithCommand(wire::cmd::kEepromRead)).size(); };
  const std::size_t before = reads();
  auto& modules = program_->View().SystemInfo().ModuleGrid().Model();
  const QString firmware = modules.QuickGetText(view::kColFirmware, 1);
  // With an empty text here, the comparison at the end would hold even if the grid were never
  // refilled.
  ASSERT_FALSE(firmware.isEmpty());
  // Blanked by hand, so that the old text can come back only through a refill.
  modules.QuickSetText(view::kColFirmware, 1, "");
  // Closes the dialog once it runs (after its re-probe under the status window).
  bool sawStatus = false;
  // ExecuteCommand does not return while the dialog is open, so a timer has to watch and close it.
  // Until the dialog is the active modal widget the cast gives null and the timer just tries
  // again.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (ModalStatusDialog_GetWindow() != nullptr) sawStatus = true;
    if (auto* dialog = dynamic_cast<view::CModuleInfo*>(QApplication::activeModalWidget())) dialog->accept();
  });
  closer.start(5);
  frame_.ExecuteCommand(shell::cmd::kModuleInformation);
  closer.stop();
  EXPECT_TRUE(sawStatus);
  // One read each for slots 18, 2 and 3.
  EXPECT_EQ(reads(), before + 3);  // the controller and the two modules
  EXPECT_EQ(modules.QuickGetText(view::kColFirmware, 1), firmware);
  // The status window must be gone again once the command has returned.
  EXPECT_EQ(ModalStatusDialog_GetWindow(), nullptr);
}

TEST_F(StartupEmulator, PortHeldByAnotherClientIsNeitherSelectedNorConfigured) {
  Serve(qoemu::MakeChassis(1, 48, {{2, 53, 4}}));
  // Chassis 1, slot 2, port 3. It has to be set after Serve, which makes the emulator, and before
  // the start-up that must find the port taken.
  emulator_->SetPortOwner({1, 2, 3}, qoemu::kPhantomClient);
  ASSERT_EQ(RunStartup(true), view::StartupOutcome::Ready);
  EXPECT_EQ(driver_->demoOffers, 0) << driver_->lastOfferText;
  const std::set<std::pair<int, int>> ours = {{2, 1}, {2, 2}, {2, 4}};
  EXPECT_EQ(PortsSent(wire::cmd::kLinkStatus), ours);
  EXPECT_EQ(PortsSent(wire::cmd::kPortConfig), ours);
  qoemu::PortSnapshot held;
  ASSERT_TRUE(emulator_->Snapshot({1, 2, 3}, &held));
  // The other client still owns the port, so the start-up has not taken it over.
  EXPECT_EQ(held.config.owner, qoemu::kPhantomClient);
  view::SharedTestData& data = program_->Data();
  // Held to the end of the test body; TearDown destroys the program after that.
  auto lock = data.Lock();
  // The held port stays in the list and is merely not selected. The size is asserted because the
  // loop below indexes four entries.
  ASSERT_EQ(data.Port_Info.size(), 4u);
  const std::uint8_t selected[] = {1, 1, 0, 1};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(data.Port_Info[i].SelectedForTest, selected[i]) << i;
}

TEST_F(StartupEmulator, ModuleBelowItsMinimumFirmwareIsMarkedRedAndNotReserved) {
  // Slot 3's Vz-Kd267 (card type 68) reports firmware 1.7.2, below its minimum 1.7.3.
  qoemu::ChassisConfig chassis;
  std::string error;
  // Written as JSON so that one module can be given a firmware version of its own.
  ASSERT_TRUE(qoemu::ParseChassisJson(R"({
    "chassis": 1,
    "controller": { "card_type": 48, "slot": 18 },
    "modules": [
      { "slot": 2, "card_type": 53, "ports": 2 },
      { "slot": 3, "card_type": 68, "ports": 2, "versions": { "firmware": [1, 7, 2] } }
    ]
  })", &chassis, &error)) << error;
  Serve(std::move(chassis));
  ASSERT_EQ(RunStartup(true), view::StartupOutcome::Ready);
  EXPECT_EQ(driver_->demoOffers, 0) << driver_->lastOfferText;
  const auto& modules = program_->View().SystemInfo().ModuleGrid().Model();
  // Row 2 belongs to slot 3 and row 1 to slot 2, so the upgrade icon is expected in row 2 and no
  // picture in row 1.
  EXPECT_EQ(modules.QuickGetText(view::kColFirmware, 2), "v1.7b002");
  EXPECT_EQ(modules.GetCell(view::kColModuleName, 2).picture, resources::UpgradeIcon().toImage());
  EXPECT_TRUE(modules.GetCell(view::kColModuleName, 1).picture.isNull());
  {
    // The inner block releases the lock before the emulator is questioned below.
    view::SharedTestData& data = program_->Data();
    auto lock = data.Lock();
    ASSERT_EQ(data.Port_Info.size(), 4u);
    for (const auto& port : data.Port_Info) {
      // Two of the four ports lie in slot 3 and must be neither valid nor selected; the two in
      // slot 2 must be both.
      const bool outdated = port.Board_ID == 3;
      EXPECT_EQ(port.isvalidver, outdated ? 0 : 1) << int(port.Board_ID);
      EXPECT_EQ(port.SelectedForTest, outdated ? 0 : 1) << int(port.Board_ID);
    }
  }
  // No owner on either port of slot 3 shows that the start-up did not reserve them.
  for (std::uint8_t port : {1, 2}) {
    qoemu::PortSnapshot snapshot;
    ASSERT_TRUE(emulator_->Snapshot({1, 3, port}, &snapshot));
    EXPECT_EQ(snapshot.config.owner, qoemu::kNoOwner);
  }
  EXPECT_EQ(PortsSent(wire::cmd::kPortConfig), (std::set<std::pair<int, int>>{{2, 1}, {2, 2}}));
}

// One way for the start-up to fail. arrange edits the configuration before it is served, fault
// acts on the running emulator, and the one a case does not need is an empty function. Both are
// plain function pointers, so the lambdas given for them must not capture anything. name becomes
// part of the test's name and must be unique and made of letters and digits; offerStart is how the
// demo offer has to begin.
struct FaultCase {
  const char* name;
  void (*arrange)(qoemu::ChassisConfig& chassis);
  void (*fault)(qoemu::Emulator& emulator);
  const char* offerStart;
};

const FaultCase kFaults[] = {
    {"NoPortTable", [](qoemu::ChassisConfig&) {},
     [](qoemu::Emulator& e) { e.SetPortTableMode(qoemu::PortTableMode::kNoTable); }, "No active port."},
    {"PortsOnTwoChassis",
     [](qoemu::ChassisConfig& c) {
       // Taken as a copy, since push_back may move the vector's elements. With its chassis set to
       // 2, the configuration spans two chassis.
       qoemu::PortConfig other = c.ports.back();
       other.address.chassis = 2;
       c.ports.push_back(other);
     },
     [](qoemu::Emulator&) {}, "QoApps-2544-Kd only support for single chassis"},
    {"NoControllerReport", [](qoemu::ChassisConfig&) {},
     [](qoemu::Emulator& e) {
       qoemu::FaultRule rule;
       // The controller's address, slot 18 as in the chassis above: the ports are still listed,
       // but its reports never come.
       rule.port = qoemu::PortAddress{1, 18, 1};
       rule.action = qoemu::FaultAction::kNeverAnswer;
       e.AddFault(rule);
     },
     "Failed to get management module's information."},
};

class StartupFault : public StartupEmulator, public ::testing::WithParamInterface<FaultCase> {
 protected:
  // The order is fixed: Serve takes the configuration away, so arrange must run before it, and
  // fault needs the emulator that Serve makes.
  void Arrange() {
    qoemu::ChassisConfig chassis = qoemu::MakeChassis(1, 48, {{2, 53, 2}});
    GetParam().arrange(chassis);
    Serve(std::move(chassis));
    GetParam().fault(*emulator_);
  }
};

TEST_P(StartupFault, NoEndsTheLibraryAndTheProgram) {
  Arrange();
  EXPECT_EQ(RunStartup(false), view::StartupOutcome::Exit);
  EXPECT_EQ(driver_->demoOffers, 1);
  // rfind from position 0 can match only at the start, so 0 means that the text begins with
  // offerStart.
  EXPECT_EQ(driver_->lastOfferText.rfind(GetParam().offerStart, 0), 0u) << driver_->lastOfferText;
  EXPECT_FALSE(frame_.isVisible());
  // The library left the server: the emulator no longer has this client.
  for (int i = 0; i < 200 && !emulator_->ClientIds().empty(); ++i) shell::WaitWithPump(10);
  // The loop above gives the client up to 200 waits of 10 ms, about two seconds, and stops early
  // once the list is empty.
  EXPECT_TRUE(emulator_->ClientIds().empty());
}

TEST_P(StartupFault, YesRunsTheDemoMode) {
  Arrange();
  ASSERT_EQ(RunStartup(true), view::StartupOutcome::Ready);
  EXPECT_EQ(driver_->demoOffers, 1);
  // Ready alone would also fit a normal start, so the mode is checked as well.
  EXPECT_EQ(program_->Data().DemoMode, 1);
  EXPECT_EQ(frame_.PaneText(shell::CMainFrame::kPaneMessage), "Ready");
  // The recorder was never cleared, so this covers the failed attempt too: no port was configured
  // before the demo mode took over.
  EXPECT_TRUE(PortsSent(wire::cmd::kPortConfig).empty());
}

// Three faults and two tests make six, with names such as
// Faults/StartupFault.YesRunsTheDemoMode/NoPortTable.
INSTANTIATE_TEST_SUITE_P(Faults, StartupFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qo::e2e
