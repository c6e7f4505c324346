#pragma once
// The main view's parts that the start-up brings together in the program: the shared data,
// the receive callback's decoder, the pages, the library, the local server and the user's
// dialogs. Start runs the start-up sequence on the GUI thread before the event loop.
#include <memory>

#include "qo/shell/main_frame.h"
#include "view/qt/shell_view_log.h"
#include "view/qt/view_status_bridge.h"
#include "view/qt/view_windows_qt.h"
#include "view/standins.h"
#include "view/startup/module_reports.h"
#include "view/startup/qt/qo_startup_hardware.h"
#include "view/startup/qt/startup_adapters_qt.h"
#include "view/startup/qt/startup_pages_qt.h"
#include "view/startup/startup_sequence.h"

namespace qo::view {

// The receive callback's windows: the frame's server messages, and the module reports and
// lock states into the module information grid.
class StartupWindowsQt final : public ViewWindows {
 public:
  StartupWindowsQt(shell::CMainFrame& frame, ModuleReports& reports, InfoGrid& moduleGrid)
      : frame_(frame), reports_(reports), moduleGrid_(moduleGrid) {}
  void ShowServerMessage(const std::string& text) override { frame_.ShowServerMessage(text); }
  void ShowServerDisconnected() override { frame_.ShowServerDisconnected(); }
  void SetModuleLockState(std::uint8_t slot, bool locked) override;
  void MacLookupReceive(std::span<const std::uint8_t>) override {}
  void ModuleVersionReport(std::span<const std::uint8_t> message) override { reports_.OnVersionReport(message); }
  void ModuleEepromReport(std::span<const std::uint8_t> message) override { reports_.OnEepromReport(message); }

 private:
  ViewWindowsQt frame_;
  ModuleReports& reports_;
  InfoGrid& moduleGrid_;
};

class StartupProgram {
 public:
  // `discover` lists the servers for the connect dialog (the library's discovery by default).
  explicit StartupProgram(shell::CMainFrame& frame,
                          CConnectServerDlg::Discover discover = &CConnectServerDlg::DiscoverServers);
  ~StartupProgram();
  StartupProgram(const StartupProgram&) = delete;
  StartupProgram& operator=(const StartupProgram&) = delete;

  // The start-up sequence. Exit: the program ends with exit code 0.
  StartupOutcome Start();

  SharedTestData& Data() { return data_; }
  StartupPagesQt& Pages() { return *pages_; }
  QoStartupHardware& Hardware() { return hardware_; }
  LocalServerQt& Server() { return server_; }

 private:
  shell::CMainFrame& frame_;
  SharedTestData data_;
  ShellViewLog log_;
  StandInTestConfigPage testPage_;
  StandInLiveMonitor liveMonitor_;
  StartupPagesQt* pages_;  // owned by the frame as its central widget
  ModuleReports reports_;
  StartupWindowsQt windows_;
  ServerEventDecoder decoder_;
  ViewStatusBridge statusBridge_;
  QoStartupHardware hardware_;
  LocalServerQt server_;
  StartupDialogsQt dialogs_;
  std::unique_ptr<StartupSequence> sequence_;
};

}  // namespace qo::view
