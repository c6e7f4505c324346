#include "view/startup/qt/startup_program.h"

#include "qo/resources/string_table.h"
#include "qo/shell/commands.h"
#include "qo/shell/debug_log.h"
#include "qo/shell/timing.h"
#include "qo/shell/wait_with_pump.h"
#include "qo/shell/modal_status_dialog.h"

namespace qo::view {
namespace {

constexpr int kTextFetchingModules = 3073;

}  // namespace

StartupProgram::StartupProgram(shell::CMainFrame& frame, CConnectServerDlg::Discover discover)
    : frame_(frame),
      view_(new CQoApps2544KdView(frame)),
      hardware_(view_->Decoder()),
      dialogs_(&frame, std::move(discover)) {
  frame_.setCentralWidget(view_);
  view_->CloseHost().SetLocalServerCloser([this] { server_.Process().Terminate(); });
  sequence_ = std::make_unique<StartupSequence>(StartupParts{view_->Data(), view_->Decoder(), dialogs_, server_,
                                                             hardware_, *view_, view_->TestPage(), view_->Log()});
  view_->SetModuleReprobe([this] {
    ModalStatusDialog_Start(resources::LoadString(kTextProcessing));
    ModalStatusDialog_SetProgressMode(1);
    ModalStatusDialog_SetAccelerators(&frame_);
    ModalStatusDialog_AddString(resources::LoadString(kTextFetchingModules));
    sequence_->ReadManagementBoardInfo();
    sequence_->ReadModuleEeproms();
    shell::WaitWithPump(shell::Timing::kModuleReprobeWait.Ms());
    ModalStatusDialog_Close();
  });
  reports::ReportStatusWindow status;
  status.start = [](const QString& title) { ModalStatusDialog_Start(title); };
  status.setAccelerators = [this] { ModalStatusDialog_SetAccelerators(&frame_); };
  status.addString = [](const QString& text) { ModalStatusDialog_AddString(text); };
  status.editLastString = [](const QString& text) { ModalStatusDialog_EditString(3, text); };
  status.setProgressPos = [](int percent) { ModalStatusDialog_SetProgressPos(percent); };
  status.close = [] { ModalStatusDialog_Close(); };
  reportSave_ = std::make_unique<reports::ViewReportSave>(*view_, std::move(status));
  // Save and Save As on the report page save the results.
  view_->SetReportSaver([this] { reportSave_->Save(); });
}

StartupProgram::~StartupProgram() {
  // Also after a switch to the demo mode: the connection may still be open. Ended first, so
  // that a module probe still at work fails its calls at once and its join is short.
  if (hardware_.Initialised()) hardware_.TerminateProcess();
  sequence_.reset();
}

StartupOutcome StartupProgram::Start() {
  frame_.hide();
  const StartupOutcome outcome = sequence_->Run();
  shell::LogPrintf("Start-up %s\n", outcome == StartupOutcome::Ready ? "ready" : "ends the program");
  return outcome;
}

}  // namespace qo::view
