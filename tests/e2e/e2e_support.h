#pragma once
// Helpers of the end-to-end tests: the process's QApplication, the open sockets of this
// process, and a driver that answers the modal windows of the start-up as a user would.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <string>

#include "view/startup/qt/connect_server_dlg.h"

namespace qo::e2e {

// The process's QApplication, with settings of its own: tests of one program run as parallel
// processes and must not read each other's server settings.
inline QApplication& EnsureApplication() {
  static int argc = 1;
  static char name[] = "e2e_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* created = new QApplication(argc, argv);
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    return created;
  }();
  return *app;
}

// The number of sockets this process holds open.
inline int OpenSocketCount() {
  int count = 0;
  const QDir fds("/proc/self/fd");
  for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
    if (fd.symLinkTarget().contains("socket:") || QFile::symLinkTarget(fd.filePath()).contains("socket:")) ++count;
  }
  return count;
}

// Polls for modal windows and answers them: the connect dialog by `onConnect`, a demo offer
// by Yes or No. Records what it saw.
class ModalDriver {
 public:
  using ConnectAction = std::function<void(view::CConnectServerDlg&)>;
  ModalDriver(ConnectAction onConnect, bool answerYes) : onConnect_(std::move(onConnect)), yes_(answerYes) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(5);
  }
  int demoOffers = 0;
  std::string lastOfferText;
  int connectDialogs = 0;
  int discoveredServers = -1;

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (auto* dialog = qobject_cast<view::CConnectServerDlg*>(modal)) {
      if (dialog->property("answered").toBool()) return;
      dialog->setProperty("answered", true);
      ++connectDialogs;
      discoveredServers = dialog->ServerList()->count();
      onConnect_(*dialog);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (box->objectName() != "DemoOffer" || box->property("answered").toBool()) return;
      box->setProperty("answered", true);
      ++demoOffers;
      lastOfferText = box->text().toStdString();
      box->button(yes_ ? QMessageBox::Yes : QMessageBox::No)->click();
    }
  }

  ConnectAction onConnect_;
  bool yes_;
  QTimer timer_;
};

}  // namespace qo::e2e
