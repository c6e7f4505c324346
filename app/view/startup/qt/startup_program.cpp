#include "view/startup/qt/startup_program.h"

#include <array>

#include "qo/shell/debug_log.h"

namespace qo::view {
namespace {

// The reservation masks of the ports: bit i of word w is slot 2 + 4w + i / 8, port i % 8 + 1.
std::array<std::uint32_t, 4> ReservationWords(const std::vector<PortInfo_T>& ports) {
  std::array<std::uint32_t, 4> words{};
  for (const PortInfo_T& port : ports) {
    if (port.Board_ID < 2 || port.Board_ID > 17 || port.Port_ID < 1 || port.Port_ID > 8) continue;
    const int w = (port.Board_ID - 2) / 4;
    const int bit = ((port.Board_ID - 2) % 4) * 8 + (port.Port_ID - 1);
    words[static_cast<std::size_t>(w)] |= 1u << bit;
  }
  return words;
}

// Until the minimum-version tables are in the program every reported version is accepted.
bool AcceptEveryVersion(std::uint16_t, const ModuleVersions&) { return true; }

}  // namespace

void StartupWindowsQt::SetModuleLockState(std::uint8_t slot, bool locked) {
  if (slot < 1 || slot > kChassisRow) return;
  moduleGrid_.SetText(kColLockState, slot - 1, locked ? "Locked" : "Unlocked");
}

StartupProgram::StartupProgram(shell::CMainFrame& frame, CConnectServerDlg::Discover discover)
    : frame_(frame),
      pages_(new StartupPagesQt(data_, testPage_, frame)),
      reports_(data_, pages_->ModuleInfoGrid(), pages_->SystemInfoGrid(), log_, &AcceptEveryVersion),
      windows_(frame, reports_, pages_->ModuleInfoGrid()),
      decoder_(data_, ViewServices{log_, testPage_, *pages_, windows_, liveMonitor_}),
      statusBridge_(data_, frame),
      hardware_(decoder_),
      dialogs_(&frame, std::move(discover)) {
  frame_.setCentralWidget(pages_);
  pages_->SetPortReservation([this] {
    std::array<std::uint32_t, 4> words;
    std::uint16_t chassis = 0;
    {
      auto lock = data_.Lock();
      words = ReservationWords(data_.Port_Info);
      chassis = static_cast<std::uint16_t>(data_.ChassisIdList[0]);
    }
    const std::uint32_t result = hardware_.LockPorts(chassis, words);
    LogPrintfStamped(log_, "%s(%u) = %u\n", "Qo_LockPortStatus", chassis, result & 0xFFFF);
  });
  sequence_ = std::make_unique<StartupSequence>(
      StartupParts{data_, decoder_, dialogs_, server_, hardware_, *pages_, testPage_, log_});
}

StartupProgram::~StartupProgram() {
  sequence_.reset();
  // Also after a switch to the demo mode: the connection may still be open.
  if (hardware_.Initialised()) hardware_.TerminateProcess();
}

StartupOutcome StartupProgram::Start() {
  frame_.hide();
  const StartupOutcome outcome = sequence_->Run();
  shell::LogPrintf("Start-up %s\n", outcome == StartupOutcome::Ready ? "ready" : "ends the program");
  return outcome;
}

}  // namespace qo::view
