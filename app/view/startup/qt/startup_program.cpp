#include "view/startup/qt/startup_program.h"

#include "qo/shell/debug_log.h"

namespace qo::view {
namespace {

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
  sequence_ = std::make_unique<StartupSequence>(
      StartupParts{data_, decoder_, dialogs_, server_, hardware_, *pages_, testPage_, log_});
}

StartupProgram::~StartupProgram() {
  sequence_.reset();
  if (hardware_.Initialised() && data_.DemoMode == 0) hardware_.TerminateProcess();
}

StartupOutcome StartupProgram::Start() {
  frame_.hide();
  const StartupOutcome outcome = sequence_->Run();
  shell::LogPrintf("Start-up %s\n", outcome == StartupOutcome::Ready ? "ready" : "ends the program");
  return outcome;
}

}  // namespace qo::view
