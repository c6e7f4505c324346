#pragma once
// The start-up's user side and local server in the program: the connect dialog, the modal
// status window, the demo offers, pumped waits, and the server process of the settings.
#include <QPointer>
#include <QWidget>

#include "qo/shell/server_process.h"
#include "view/startup/qt/connect_server_dlg.h"
#include "view/startup/startup_services.h"

namespace qo::view {

class StartupDialogsQt final : public StartupDialogs {
 public:
  // `accelerators`: the window whose shortcuts work while the status window is up.
  StartupDialogsQt(QWidget* accelerators, CConnectServerDlg::Discover discover)
      : accelerators_(accelerators), discover_(std::move(discover)) {}

  ConnectChoice RunConnectDialog() override;
  void StatusStart(int textId) override;
  void StatusAddLine(int textId) override;
  void StatusClose() override;
  bool AskRunDemo(int offer) override;
  void Wait(double ms) override;

 private:
  QPointer<QWidget> accelerators_;
  CConnectServerDlg::Discover discover_;
};

// The text of a demo offer.
QString DemoOfferText(int offer);

// The settings value with the longest wait for a started local server, in milliseconds.
inline constexpr char kServerReadyLimitValue[] = "ServerReadyLimit";
// Command-line arguments for the local server (separated by blanks), e.g. a chassis file.
inline constexpr char kServerArgumentsValue[] = "ServerArguments";

class LocalServerQt final : public LocalServer {
 public:
  LocalServerQt();
  bool IsRunning() override { return process_.IsRunning(); }
  bool IsReady() override { return process_.IsReady(); }
  bool Start() override { return process_.Start(); }
  double ReadyLimitMs() override;

  shell::ServerProcess& Process() { return process_; }

 private:
  shell::ServerProcess process_;
};

}  // namespace qo::view
