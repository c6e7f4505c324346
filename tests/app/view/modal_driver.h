#pragma once
// Answers the modal windows of the start-up as a user would: the connect dialog by a given
// action, a demo offer by Yes or No, the reservation page by selecting every port and OK.
// Records what it saw.
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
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
  int remapPages = 0;
  // Replaces Select Config's answer (New Configuration, OK) when set; `time` counts from 1.
  std::function<void(testconfig::RFC2544SelectConfig& select, int time)> onConfigSelection;
  // Replaces the reservation page's answer (select all, OK) when set.
  std::function<void(QWidget& page)> onReservationPage;
  // Answers the remapping page when set.
  std::function<void(QWidget& page)> onRemapPage;
  // Answers other message boxes; returns false to leave a box alone.
  std::function<bool(QMessageBox& box)> onMessageBox;

  // New Configuration (Open is checked at first), which opens the reservation page. OK runs
  // from its own event, so that the poll can answer that page.
  static void NewConfiguration(testconfig::RFC2544SelectConfig& select) {
    if (auto* create = select.findChild<QRadioButton*>("CreateNew")) create->click();
    Ok(select);
  }
  // Select Config's OK as it is checked now.
  static void Ok(testconfig::RFC2544SelectConfig& select) {
    select.setProperty("okRunning", true);
    QMetaObject::invokeMethod(
        &select,
        [&select] {
          select.OnBnClickedOk();
          select.setProperty("okRunning", false);
          select.setProperty("okDone", true);
        },
        Qt::QueuedConnection);
  }
  // Select Config's Cancel: the configuration stays as it is.
  static void CancelSelection(testconfig::RFC2544SelectConfig& select) {
    select.findChild<QPushButton*>("Cancel")->click();
    select.setProperty("okDone", true);
  }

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
      // Select Config is answered once, and again when it is still open after its OK has
      // returned (a cancelled reservation, Back on the remapping page).
      if (select->property("answered").toBool() &&
          (select->property("okRunning").toBool() || !select->property("okDone").toBool())) {
        return;
      }
      select->setProperty("answered", true);
      select->setProperty("okDone", false);
      ++configSelections;
      if (onConfigSelection) {
        onConfigSelection(*select, configSelections);
        return;
      }
      NewConfiguration(*select);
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
      ++remapPages;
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
