#pragma once
// Answers the modal windows of the start-up as a user would: the connect dialog by a given
// action, a demo offer by Yes or No, the reservation page by selecting every port and OK.
// Records what it saw.
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "testconfig/qt/select_config.h"
#include "view/startup/qt/connect_server_dlg.h"

namespace qo::test {

// Polls for modal windows and answers them.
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
  int configSelections = 0;
  int reservationPages = 0;
  // Replaces the reservation page's answer (select all, OK) when set.
  std::function<void(QWidget& page)> onReservationPage;
  // Answers the remapping page when set.
  std::function<void(QWidget& page)> onRemapPage;
  // Answers other message boxes; returns false to leave a box alone.
  std::function<bool(QMessageBox& box)> onMessageBox;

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
    } else if (auto* select = dynamic_cast<testconfig::RFC2544SelectConfig*>(modal)) {
      // Select Config: New Configuration, which opens the reservation page (answered below).
      if (select->property("answered").toBool()) return;
      select->setProperty("answered", true);
      ++configSelections;
      QMetaObject::invokeMethod(select, [select] { select->OnBnClickedOk(); }, Qt::QueuedConnection);
    } else if (modal->objectName() == "ReservedPage") {
      if (modal->property("answered").toBool()) return;
      modal->setProperty("answered", true);
      ++reservationPages;
      if (onReservationPage) {
        onReservationPage(*modal);
        return;
      }
      modal->findChild<QPushButton*>("SelectAll")->click();
      modal->findChild<QPushButton*>("OK")->click();
    } else if (modal->objectName() == "RemapPage") {
      if (modal->property("answered").toBool() || !onRemapPage) return;
      modal->setProperty("answered", true);
      onRemapPage(*modal);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (box->property("answered").toBool()) return;
      if (box->objectName() != "DemoOffer") {
        if (onMessageBox && onMessageBox(*box)) box->setProperty("answered", true);
        return;
      }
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

}  // namespace qo::test
