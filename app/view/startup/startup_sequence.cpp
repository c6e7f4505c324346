/*
 * Takes the program from the connect dialog to filled pages, either against a server or in demo
 * mode. Run calls the steps in order, and the ones that can fail return Go, Demo or Exit, so that
 * Run alone sets demo mode or ends the start-up. Library calls only send requests here: their
 * return values are logged, while progress is judged by flags and records in the shared test data,
 * polled with a time limit. A probe thread makes the module requests, and page updates stay on the
 * thread that called Run. Demo mode feeds made-up reports to the decoder instead and then shares
 * the final page filling.
 */
#include "view/startup/startup_sequence.h"

#include <array>

#include "qo/model/card_types.h"
#include "qo/platform/clock.h"
#include "qo/shell/timing.h"
#include "qo/wire/slot_port_mask.h"
#include "view/demo_feed.h"
#include "state/port_helpers.h"
#include "view/startup/module_reports.h"

namespace qo::view {
namespace {

namespace Timing = shell::Timing;

// The name serves only the log lines; the calls themselves select the board by chassis kind.
struct ControllerFamily {
  const char* name;     // the library's function prefix
  // Counted from 1, whereas grid rows count from 0: slot 18 is row 17.
  std::uint8_t slot;    // the management board's slot
};

// By chassis kind.
constexpr std::array<ControllerFamily, 5> kControllerFamilies = {{
    {"Qo_Vz5S6G", 18},
    {"Qo_Vz5S6GL", 18},
    {"Qo_Vz5S73", 1},
    {"Qo_Vz5S73L", 1},
    {"Qo_Vz9S9GS", 1},
}};

// Indexed by chassis kind in the same order as kControllerFamilies, so a new kind needs an entry
// at the same position in both.
constexpr std::array<const char*, 5> kChassisModels = {
    "QoStreams-5333i(Vz-5S6G)", "QoStreams-5333i Lite(Vz-5S6GL)", "QoStreams-233i(Vz-5S73)",
    "QoStreams-233i Lite(Vz-5S73L)", "QoStreams-433(Vz-9S9GS)",
};

// Grid rows count from 0 and board n sits in row n - 1, so rows 8 to 17 are slots 9 to 18.
constexpr int kFirstEightSlotHiddenRow = 8;
constexpr int kLastEightSlotHiddenRow = 17;
// The agent and software version rows are left out because FinishPages gives them real text in
// demo mode too.
constexpr std::array<int, 7> kDemoBlankSystemRows = {kSysModel,           kSysSerial,          kSysMac,
                                                     kSysPcbVersion,      kSysHardwareVersion, kSysFirmwareVersion,
                                                     kSysManufactureDate};

// An unknown kind falls back to the first entry, so callers need no check: kind 7 or -1 gives slot
// 18.
const ControllerFamily& FamilyOf(int kind) {
  return kControllerFamilies[kind >= 0 && kind < static_cast<int>(kControllerFamilies.size()) ? kind : 0];
}

int ChassisKindOf(const SharedTestData& data) {
  auto lock = data.Lock();
  return data.ChassisType;
}

std::uint16_t FirstChassis(const SharedTestData& data) {
  auto lock = data.Lock();
  return static_cast<std::uint16_t>(data.ChassisIdList[0]);
}

// The records of port 1, one per module.
std::vector<PortInfo_T> ModulePorts(const SharedTestData& data) {
  std::vector<PortInfo_T> modules;
  // The records are copied under the lock, so callers can make library calls for each module
  // without holding it.
  auto lock = data.Lock();
  for (const PortInfo_T& port : data.Port_Info) {
    if (port.Port_ID == 1) modules.push_back(port);
  }
  return modules;
}

}  // namespace

// Unlike FamilyOf, an unknown kind gives an empty text rather than the first model.
const char* ChassisModelName(int chassisKind) {
  return chassisKind >= 0 && chassisKind < static_cast<int>(kChassisModels.size()) ? kChassisModels[chassisKind] : "";
}

// The probe thread uses this object, and destroying a std::thread that is still joinable would end
// the program, so the destructor waits for it.
StartupSequence::~StartupSequence() {
  if (probe_.joinable()) probe_.join();
}

StartupOutcome StartupSequence::Run() {
  SharedTestData& data = p_.data;
  p_.pages.SetUpDescriptionPane();
  {
    // Emptied before connecting, because the port records checked and counted later must come from
    // this run.
    auto lock = data.Lock();
    data.TestRunning = 0;
    data.BenchmarkMask = 0;
    data.Port_Info.clear();
    data.ResetChassisIdList();
    data.VersionReportedSlots = 0;
  }
  Step step = ConnectServer();
  if (step == Step::Exit) return StartupOutcome::Exit;
  if (step == Step::Demo) data.DemoMode = 1;
  data.MonitorRowCount = 0;
  // The pages must exist before the probe and ShowChassis write into their grids.
  p_.pages.BuildPages();

  if (data.DemoMode == 0) step = CheckSingleChassis();
  if (step == Step::Exit) return StartupOutcome::Exit;
  // If demo mode was chosen while connecting, step still holds Demo here and the assignment merely
  // repeats it.
  if (step == Step::Demo) data.DemoMode = 1;
  data.TestPhase = -1;

  if (data.DemoMode == 0) ProbeModules();
  // Also reached in demo mode, where the status window was never opened or is already closed.
  p_.dialogs.StatusClose();
  // Still 0 after the timed wait in ProbeModules means that the management board has not reported.
  if (data.DemoMode == 0 && data.ModuleInfoRead == 0) {
    if (OfferDemo(kOfferNoManagementInfo) == Step::Exit) return StartupOutcome::Exit;
    data.DemoMode = 1;
  }

  ShowChassis();
  if (data.DemoMode == 0) RequestBoardStatus();
  {
    std::size_t count = 0;
    {
      // Counted after ShowChassis, which feeds the port table in demo mode, and in its own scope
      // so that the lock is free before the page is called.
      auto lock = data.Lock();
      count = data.Port_Info.size();
    }
    p_.pages.PortSettings().SetPortGridRowCounts(static_cast<int>(count));
  }
  data.TestPhase = 0;
  p_.pages.ShowMainWindow();
  data.StartupComplete = 1;

  if (data.DemoMode != 0) {
    ShowReservedPortRows(data, p_.pages.PortSettings());
    SendDemoLinkStates(p_.decoder);
  } else {
    // The reservation page offers only ports of modules whose versions have been checked.
    AwaitVersionReports();
    // The configuration choice reserves the test's ports through the reservation page.
    p_.pages.RunConfigSelection();
    ShowReservedPortRows(data, p_.pages.PortSettings());
    ConfigureReservedPorts(data, p_.hardware, p_.log);
    if (p_.pages.OneToOnePairCount() > 0) p_.pages.EnablePairRemoveButtons();
  }
  FinishPages();
  return StartupOutcome::Ready;
}

StartupSequence::Step StartupSequence::ConnectServer() {
  SharedTestData& data = p_.data;
  const ConnectChoice choice = p_.dialogs.RunConnectDialog();
  switch (choice.kind) {
    case ConnectChoice::Kind::Cancel:
      return Step::Exit;
    case ConnectChoice::Kind::Demo:
      data.RemoteServer = 0;
      return Step::Demo;
    case ConnectChoice::Kind::Local:
    case ConnectChoice::Kind::Remote:
      break;
  }
  data.RemoteServer = choice.kind == ConnectChoice::Kind::Remote ? 1 : 0;
  p_.hardware.Init();
  // Set from Init on, not from a successful connection, so that refusing the demo after a failed
  // server start still terminates the library.
  connected_ = true;
  if (data.RemoteServer == 0) {
    const Step ready = AwaitLocalServer();
    if (ready != Step::Go) return ready;
  }

  p_.dialogs.StatusStart(kTextProcessing);
  p_.dialogs.StatusAddLine(kTextConnecting);
  p_.dialogs.Wait(Timing::kConnectSettle.Ms());
  // The result is only logged; whether the connection works is decided by the query
  // acknowledgement awaited below.
  const std::uint32_t result = p_.hardware.ConnectToServer(choice.address);
  LogPrintf(p_.log, "Qo_SYS_ConnectToServer = %u\n", result);

  if (WaitForFlag(data.QueryAckReceived, "Wait ReceiveQueryAck start\n", "Wait ReceiveQueryAck Done!\n")) {
    // On success the status window stays open through the module probe, and Run closes it.
    p_.dialogs.StatusAddLine(kTextFetchingPorts);
    return Step::Go;
  }
  p_.dialogs.StatusClose();
  return OfferDemo(kOfferNoActivePort);
}

StartupSequence::Step StartupSequence::AwaitLocalServer() {
  SharedTestData& data = p_.data;
  if (!p_.server.IsRunning()) {
    data.ServerStarted = 0;
    if (!p_.server.Start()) {
      LogPrintf(p_.log, "The local QoServer could not be started.\n");
      return OfferDemo(kOfferServerNotStarted);
    }
  } else {
    // A server that is already running and ready skips the wait loop altogether.
    data.ServerStarted = p_.server.IsReady() ? 1 : 0;
  }
  LogPrintf(p_.log, "Wait QoServer Startup.");
  const double limit = p_.server.ReadyLimitMs();
  const auto start = platform::MonotonicMs();
  while (data.ServerStarted == 0) {
    LogPrintf(p_.log, ".");
    p_.dialogs.Wait(Timing::kServerReadyPoll.Ms());
    // Readiness is tested before the other two conditions, so a server that becomes ready in the
    // last poll still counts. The limit is checked only after a poll, so the wait can overrun it
    // slightly.
    if (p_.server.IsReady()) {
      data.ServerStarted = 1;
    } else if (!p_.server.IsRunning()) {
      LogPrintf(p_.log, "  the process ended.\n");
      return OfferDemo(kOfferServerGone);
    } else if (static_cast<double>(platform::MonotonicMs() - start) >= limit) {
      LogPrintf(p_.log, "  no answer.\n");
      return OfferDemo(kOfferServerNotReady);
    }
  }
  LogPrintf(p_.log, "  Done!\n");
  return Step::Go;
}

// Returns the user's answer without setting DemoMode, which is left to Run. Accepting keeps an
// open library connection open; refusing terminates it.
StartupSequence::Step StartupSequence::OfferDemo(int offer) {
  if (p_.dialogs.AskRunDemo(offer)) return Step::Demo;
  TerminateLibrary();
  return Step::Exit;
}

void StartupSequence::TerminateLibrary() {
  // Clearing the flag below keeps a second call from terminating the library again; the debug
  // console is closed in either case.
  if (connected_) {
    const int result = p_.hardware.TerminateProcess();
    // Only the low 16 bits are logged, so a result of -1 appears as 65535.
    LogPrintfStamped(p_.log, "%s = %d\n", "Qo_SYS_TerminateProcess", result & 0xFFFF);
    connected_ = false;
    p_.dialogs.Wait(Timing::kTerminateSettle.Ms());
  }
  p_.pages.CloseDebugConsole();
}

// Polls for at most kStartupWaitSteps steps and returns at once if the flag is already set. The
// done line is logged after a timeout as well, so only the return value tells the two apart.
bool StartupSequence::WaitForFlag(const std::atomic<std::uint8_t>& flag, const char* startLine,
                                  const char* doneLine) {
  LogPrintf(p_.log, "%s", startLine);
  for (int step = 0; step < Timing::kStartupWaitSteps && flag == 0; ++step) {
    p_.dialogs.Wait(Timing::kStartupWaitStep.Ms());
    LogPrintf(p_.log, ".");
  }
  LogPrintf(p_.log, "%s", doneLine);
  return flag != 0;
}

// Compares each port with the first listed chassis: with 1 listed first, ports on chassis 1, 1 and
// 2 lead to the demo offer. An empty port table passes as a single chassis.
StartupSequence::Step StartupSequence::CheckSingleChassis() {
  bool single = true;
  {
    auto lock = p_.data.Lock();
    for (const PortInfo_T& port : p_.data.Port_Info) {
      if (port.Chassis_ID != p_.data.ChassisIdList[0]) {
        single = false;
        break;
      }
    }
  }
  if (single) return Step::Go;
  p_.dialogs.StatusClose();
  return OfferDemo(kOfferSingleChassis);
}

void StartupSequence::ProbeModules() {
  // The grids belong to the GUI thread: their pending marks are set here, the probe thread
  // only asks the library.
  const int kind = ChassisKindOf(p_.data);
  InfoGrid& grid = p_.pages.ModuleInfoGrid();
  const int boardRow = FamilyOf(kind).slot - 1;
  grid.SetText(kColFirmware, kChassisRow, "n/a");
  grid.SetText(kColProm, kChassisRow, "n/a");
  grid.SetText(kColFpga, boardRow, "n/a");
  grid.SetText(kColHardware, boardRow, "n/a");

  // Assigning to a std::thread that is still joinable would end the program, so an earlier probe
  // is joined first.
  if (probe_.joinable()) probe_.join();
  probe_ = std::thread([this] {
    LogCurrentThreadInfo(p_.log, "ModuleProbeThreadProc");
    ReadManagementBoardInfo();
    ReadModuleEeproms();
    p_.data.ModuleProbeDone = 1;
  });
  // The management board's report is awaited, not the probe: its calls go on by themselves.
  WaitForFlag(p_.data.ModuleInfoRead, "Wait receive eeprom data start\n", "Wait receive eeprom data Done!\n");
}

// Runs on the probe thread and also from the module reprobe that StartupProgram installs, so it
// must not touch the pages.
void StartupSequence::ReadManagementBoardInfo() {
  const int kind = ChassisKindOf(p_.data);
  const std::uint16_t chassis = FirstChassis(p_.data);
  const ControllerFamily& family = FamilyOf(kind);
  const std::uint32_t eeprom = p_.hardware.ControllerEepromRead(kind, chassis);
  LogPrintfStamped(p_.log, "%s_93C56_Read(%u, %u, 1) = %u\n", family.name, chassis, family.slot, eeprom & 0xFFFF);
  const std::uint32_t status = p_.hardware.ControllerBoardStatus(kind, chassis);
  LogPrintfStamped(p_.log, "%s_BoardStatus(%u, %u, 1) = %u\n", family.name, chassis, family.slot, status & 0xFFFF);
  for (const PortInfo_T& port : ModulePorts(p_.data)) {
    const std::uint32_t result = p_.hardware.ModuleBoardStatus(port.Chassis_ID, port.Board_ID, port.Port_ID);
    LogPrintfStamped(p_.log, "%s(%u, %u, %u) = %u\n", "Qo_KdModule_BoardStatus", port.Chassis_ID, port.Board_ID,
                     port.Port_ID, result & 0xFFFF);
  }
}

void StartupSequence::ReadModuleEeproms() {
  for (const PortInfo_T& port : ModulePorts(p_.data)) {
    const std::uint32_t result = p_.hardware.ModuleEepromRead(port.Chassis_ID, port.Board_ID, 1);
    LogPrintfStamped(p_.log, "%s(%u, %u, %u) = %u\n", "Qo_KdModule_93C56_Read", port.Chassis_ID, port.Board_ID, 1u,
                     result & 0xFFFF);
  }
}

// The modules' version reports, answers to the probe's board-status requests, decide which
// ports may be reserved; a module that never reports stays invalid.
void StartupSequence::AwaitVersionReports() {
  // One bit per board: modules 2 and 5 give 0x24. Boards of 32 and above are left out because such
  // a shift is undefined for a 32-bit value, and management slots because they are not awaited.
  std::uint32_t modules = 0;
  for (const PortInfo_T& port : ModulePorts(p_.data)) {
    if (port.Board_ID < 32 && !model::IsManagementSlot(port.Board_ID)) modules |= std::uint32_t{1} << port.Board_ID;
  }
  // Without modules the mask is 0 and the loop ends at once. A timeout is no error; the start-up
  // goes on with the reports it has.
  for (int step = 0; step < Timing::kStartupWaitSteps && (p_.data.VersionReportedSlots & modules) != modules; ++step) {
    p_.dialogs.Wait(Timing::kStartupWaitStep.Ms());
  }
}

void StartupSequence::ShowChassis() {
  InfoGrid& system = p_.pages.SystemInfoGrid();
  if (p_.data.DemoMode != 0) {
    // The feed comes first because the chassis shown below is read from the shared data.
    FeedDemoPortTable(p_.decoder);
    FeedDemoVersionReports(p_.decoder);
    p_.pages.ShowChassisId(FirstChassis(p_.data));
    p_.pages.ShowConnectionState(true);
    return;
  }
  system.SetText(0, kSysModel, ChassisModelName(ChassisKindOf(p_.data)));
  system.SetText(0, kSysAgent, kAgentText);
  system.SetText(0, kSysSoftwareVersion, kSoftwareVersionText);
  p_.pages.SetStatusText("Connected", kPaneConnection);
  p_.pages.ShowConnectionState(false);
}

// Repeats the probe's controller status request without reading the EEPROM or waiting for the
// answer.
void StartupSequence::RequestBoardStatus() {
  const int kind = ChassisKindOf(p_.data);
  const std::uint16_t chassis = FirstChassis(p_.data);
  const ControllerFamily& family = FamilyOf(kind);
  const std::uint32_t status = p_.hardware.ControllerBoardStatus(kind, chassis);
  LogPrintfStamped(p_.log, "%s_BoardStatus(%u, %u, 1) = %u\n", family.name, chassis, family.slot, status & 0xFFFF);
}

void StartupSequence::FinishPages() {
  SharedTestData& data = p_.data;
  if (data.ConfigLoading == 0) FillAvailablePortLists(data, p_.pages.PortLists());
  FillPortGrids(data, p_.testPage.TestProtocol(), p_.pages.Protocol(), p_.pages.PortSettings());
  p_.pages.ApplyProtocolChoice();
  data.RunAnimationIdle = 1;
  if (data.DemoMode != 0) {
    InfoGrid& system = p_.pages.SystemInfoGrid();
    for (int row : kDemoBlankSystemRows) system.SetText(0, row, "--");
    // ShowChassis returns before writing these two rows in demo mode, so they are filled here.
    system.SetText(0, kSysAgent, kAgentText);
    system.SetText(0, kSysSoftwareVersion, kSoftwareVersionText);
  }
  p_.pages.SetStatusText("Ready", kPaneMessage);
  ShowModuleCells();
}

void StartupSequence::ShowModuleCells() {
  for (const PortInfo_T& port : ModulePorts(p_.data)) {
    StartupPages::ModuleMark mark = port.isvalidver != 0 ? StartupPages::ModuleMark::None
                                                         : StartupPages::ModuleMark::Invalid;
    const model::CardTypeInfo* info = model::FindCardType(port.Cardtype);
    // Lite takes precedence over Invalid, so a lite card with isvalidver 0 is marked Lite. An
    // unknown card type keeps the mark from its version check.
    if (info != nullptr && info->lite) mark = StartupPages::ModuleMark::Lite;
    p_.pages.SetModuleNameCell(port.Board_ID - 1, model::GetModuleDisplayName(port.Cardtype), mark);
  }
  const int kind = ChassisKindOf(p_.data);
  // These kinds have their management board in slot 1. The other two have it in slot 18, row 17,
  // which hiding would remove from view.
  if (kind == kVz5S73 || kind == kVz5S73L || kind == kVz9S9GS) {
    p_.pages.SetModuleRowsHidden(kFirstEightSlotHiddenRow, kLastEightSlotHiddenRow);
  }
}

}  // namespace qo::view
