#pragma once
// The program's main window as main.cpp shows it: the view as the frame's central widget, and
// the start-up that fills it, with the library, the local server and the user's dialogs.
// Start runs the start-up sequence on the GUI thread before the event loop.
#include <QPointer>
#include <memory>

#include "qo/shell/main_frame.h"
#include "view/qt/view_report_save.h"
#include "view/qt/main_view.h"
#include "view/startup/qt/qo_startup_hardware.h"
#include "view/startup/qt/startup_adapters_qt.h"
#include "view/startup/startup_sequence.h"

namespace qo::view {

class StartupProgram {
 public:
  // Makes the view the frame's central widget (the frame owns it). `discover` lists the
  // servers for the connect dialog (the library's discovery by default).
  explicit StartupProgram(shell::CMainFrame& frame,
                          CConnectServerDlg::Discover discover = &CConnectServerDlg::DiscoverServers);
  ~StartupProgram();
  StartupProgram(const StartupProgram&) = delete;
  StartupProgram& operator=(const StartupProgram&) = delete;

  // The start-up sequence. Exit: the program ends with exit code 0.
  StartupOutcome Start();

  CQoApps2544KdView& View() { return *view_; }
  SharedTestData& Data() { return view_->Data(); }
  QoStartupHardware& Hardware() { return hardware_; }
  LocalServerQt& Server() { return server_; }
  reports::ViewReportSave& ReportSave() { return *reportSave_; }

 private:
  shell::CMainFrame& frame_;
  CQoApps2544KdView* view_;  // owned by the frame
  QoStartupHardware hardware_;
  LocalServerQt server_;
  StartupDialogsQt dialogs_;
  std::unique_ptr<StartupSequence> sequence_;
  std::unique_ptr<reports::ViewReportSave> reportSave_;
};

}  // namespace qo::view
