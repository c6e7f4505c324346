#pragma once
// The server connection dialog: the chassis server on this computer, one found on the
// network (or typed), or the demo mode. A typed address that is empty or malformed is
// refused here, so a mistyped server never becomes 0.0.0.0.
#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "view/startup/connect_choice.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace qo::view {

class CConnectServerDlg final : public QDialog {
  Q_OBJECT

 public:
  using Discover = std::function<std::vector<DiscoveredServer>()>;

  // `discover` lists the servers (called once, before the dialog shows).
  explicit CConnectServerDlg(Discover discover, QWidget* parent = nullptr);

  // The choice after the dialog ended; Cancel when it was cancelled.
  const ConnectChoice& Choice() const { return choice_; }

  // The servers the library's discovery finds (chassis servers only).
  static std::vector<DiscoveredServer> DiscoverServers();

  QRadioButton* LocalButton() const { return local_; }
  QRadioButton* RemoteButton() const { return remote_; }
  QComboBox* ServerList() const { return servers_; }
  QPushButton* ConnectButton() const { return connect_; }
  QPushButton* DemoButton() const { return demo_; }

 private:
  void OnLocalhost();
  void OnRemote();
  void OnConnect();
  void OnDemo();

  ConnectChoice choice_;
  QRadioButton* local_ = nullptr;
  QRadioButton* remote_ = nullptr;
  QComboBox* servers_ = nullptr;
  QPushButton* connect_ = nullptr;
  QPushButton* demo_ = nullptr;
};

}  // namespace qo::view
