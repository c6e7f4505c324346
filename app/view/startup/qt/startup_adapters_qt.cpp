/*
 * Connects the start-up logic to the real user interface and to the local server process.
 * StartupDialogsQt runs the connect dialog, forwards status calls to the modal status window and
 * turns a demo offer into a yes or no. LocalServerQt wraps a server process whose arguments and
 * waiting limit come from the program settings.
 */
#include "view/startup/qt/startup_adapters_qt.h"

#include <QAction>
#include <QMessageBox>

#include "qo/resources/string_table.h"
#include "qo/shell/registry_settings.h"
#include "qo/shell/timing.h"
#include "qo/shell/wait_with_pump.h"
#include "qoapi.h"
#include "qo/shell/modal_status_dialog.h"

namespace qo::view {
namespace {

constexpr int kTextMessageCaption = 3074;
constexpr char kLoopback[] = "127.0.0.1";

}  // namespace

ConnectChoice StartupDialogsQt::RunConnectDialog() {
  CConnectServerDlg dialog(discover_);
  // The main window is hidden and blocked meanwhile: its hidden keys work through the dialog.
  if (accelerators_) {
    for (QAction* action : accelerators_->actions()) {
      if (!action->shortcut().isEmpty()) dialog.addAction(action);
    }
  }
  // Any end other than acceptance gives a default-constructed choice, whatever was entered.
  if (dialog.exec() != QDialog::Accepted) return ConnectChoice{};
  return dialog.Choice();
}

void StartupDialogsQt::StatusStart(int textId) {
  ModalStatusDialog_Start(resources::LoadString(textId));
  // Start has to come first, since the progress mode and the shortcuts are applied to the window
  // it creates.
  ModalStatusDialog_SetProgressMode(1);
  ModalStatusDialog_SetAccelerators(accelerators_.data());
}

void StartupDialogsQt::StatusAddLine(int textId) { ModalStatusDialog_AddString(resources::LoadString(textId)); }

void StartupDialogsQt::StatusClose() { ModalStatusDialog_Close(); }

// Three offers have fixed texts here; any other value is used as a string table id.
QString DemoOfferText(int offer) {
  switch (offer) {
    case kOfferServerNotStarted:
      return QObject::tr("The local QoServer could not be started.\nDo you want to run in Demo mode?");
    case kOfferServerGone:
      return QObject::tr("The local QoServer ended while it was starting.\nDo you want to run in Demo mode?");
    case kOfferServerNotReady:
      return QObject::tr("The local QoServer did not answer in time.\nDo you want to run in Demo mode?");
    default:
      return resources::LoadString(offer);
  }
}

bool StartupDialogsQt::AskRunDemo(int offer) {
  QMessageBox box(QMessageBox::Question, resources::LoadString(kTextMessageCaption), DemoOfferText(offer),
                  QMessageBox::Yes | QMessageBox::No);
  box.setObjectName("DemoOffer");
  // Closing the box without pressing Yes counts as No.
  return box.exec() == QMessageBox::Yes;
}

void StartupDialogsQt::Wait(double ms) { shell::WaitWithPump(ms); }

LocalServerQt::LocalServerQt()
    : process_(shell::ServerProcess::ConfiguredExecutablePath(),
               [] { return Qo_SYS_GetQoServerInfo(kLoopback, nullptr) != 0; }) {
  const QString arguments = shell::ReadProgramSetting(kServerArgumentsValue);
  if (!arguments.isEmpty() && arguments != shell::kNoSetting) {
    // Split at each blank without regard to quotes, so an argument that contains a blank arrives
    // as several.
    process_.SetArguments(arguments.split(' ', Qt::SkipEmptyParts));
  }
}

double LocalServerQt::ReadyLimitMs() {
  bool ok = false;
  const double limit = shell::ReadProgramSetting(kServerReadyLimitValue).toDouble(&ok);
  // A setting that is not a number, or is not above zero, falls back to the built-in limit. A
  // fraction is dropped: 1500.7 is scaled as 1500.
  return ok && limit > 0 ? qo::platform::ScaledMs(static_cast<std::uint32_t>(limit)) : shell::Timing::kServerReadyLimit.Ms();
}

}  // namespace qo::view
