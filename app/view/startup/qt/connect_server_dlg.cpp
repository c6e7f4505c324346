/*
 * Lets the user pick the local server, a remote one or the demo mode, and keeps the result in
 * choice_. The constructor builds the widgets, fills the list from the discovery function and
 * starts on Localhost. Connect passes the widgets' state to ChoiceForConnect and accepts the
 * dialog if a choice comes back; Demo accepts at once. Cancel leaves choice_ as it was
 * constructed.
 */
#include "view/startup/qt/connect_server_dlg.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "qoapi_hardwarecheck.h"

namespace qo::view {

CConnectServerDlg::CConnectServerDlg(Discover discover, QWidget* parent) : QDialog(parent) {
  setObjectName("ConnectServerDlg");
  setWindowTitle(tr("Device & Connection"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("QoStreams QoServer"), this));
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);

  local_ = new QRadioButton(tr("Localhost"), this);
  remote_ = new QRadioButton(tr("Remote"), this);
  servers_ = new QComboBox(this);
  servers_->setEditable(true);
  // Typed text stays in the edit field and is not added to the list of discovered servers.
  servers_->setInsertPolicy(QComboBox::NoInsert);
  auto* remoteRow = new QHBoxLayout;
  remoteRow->addWidget(remote_);
  remoteRow->addWidget(servers_, 1);
  layout->addWidget(local_);
  layout->addLayout(remoteRow);

  connect_ = new QPushButton(tr("Connect"), this);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  demo_ = new QPushButton(tr("Demo"), this);
  connect_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(connect_);
  buttons->addWidget(demo_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  QObject::connect(local_, &QRadioButton::clicked, this, [this] { OnLocalhost(); });
  QObject::connect(remote_, &QRadioButton::clicked, this, [this] { OnRemote(); });
  QObject::connect(connect_, &QPushButton::clicked, this, [this] { OnConnect(); });
  QObject::connect(demo_, &QPushButton::clicked, this, [this] { OnDemo(); });
  QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Discovery runs inside the constructor, so the dialog cannot appear until it returns. An empty
  // function leaves the list empty and the field open for typing.
  if (discover) {
    for (const std::string& text : ServerListTexts(discover())) servers_->addItem(QString::fromStdString(text));
  }
  if (servers_->count() > 0) servers_->setCurrentIndex(0);
  local_->setChecked(true);
  // The buttons are connected to clicked, which setChecked does not emit, so the handler is called
  // by hand to disable the server list.
  OnLocalhost();
}

std::vector<DiscoveredServer> CConnectServerDlg::DiscoverServers() {
  // Zeroed first, so the count is 0 and the list empty if the call fills nothing in.
  DiscoveryResult result{};
  QoAPI_DiscoverServer(&result, KindQoServer);
  std::vector<DiscoveredServer> servers;
  // The count is limited to the size of the entries array before it drives the loop.
  const std::uint32_t count = result.count < QOHC_DISCOVERY_MAX_ENTRIES ? result.count : QOHC_DISCOVERY_MAX_ENTRIES;
  for (std::uint32_t i = 0; i < count; ++i) {
    const DiscoveryEntry& e = result.entries[i];
    servers.push_back({{e.address[0], e.address[1], e.address[2], e.address[3]}, e.kind});
  }
  return servers;
}

void CConnectServerDlg::OnLocalhost() {
  servers_->setEnabled(false);
  remote_->setChecked(false);
}

void CConnectServerDlg::OnRemote() {
  servers_->setEnabled(true);
  local_->setChecked(false);
}

void CConnectServerDlg::OnConnect() {
  const auto choice = ChoiceForConnect(local_->isChecked(), servers_->currentText().toStdString());
  // A refused address keeps the dialog open with the typed text in place and the focus on it, so
  // the user can correct it.
  if (!choice) {
    QMessageBox::warning(this, windowTitle(), tr("Please enter the server's IPv4 address, for example 192.168.1.10."));
    servers_->setFocus();
    return;
  }
  choice_ = *choice;
  accept();
}

void CConnectServerDlg::OnDemo() {
  choice_ = ConnectChoice{ConnectChoice::Kind::Demo, {}};
  accept();
}

}  // namespace qo::view
