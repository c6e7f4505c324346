#pragma once
// The "Device & Connection" dialog: per offered kind a check box and an address list filled by
// discovery (every few seconds while open); the chassis server also on this host. The rules
// live in connect_choices.h; this class only moves them to and from the widgets.
#include <QDialog>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "connect_choices.h"
#include "lang_table.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qo::util {

class CConnectSerDlg final : public QDialog {
  Q_OBJECT

 public:
  // Fills the record (zeroed by the dialog) with the servers and devices of the kinds found.
  using Discover = std::function<void(DiscoveryResult& found, std::uint32_t kinds)>;

  struct Options {
    std::uint32_t kinds = 0;  // offered kinds, at least one
    std::int32_t language = 0;
    bool showDemo = true;
    Discover discover;
    std::string languageFile;
  };

  explicit CConnectSerDlg(Options options, QWidget* parent = nullptr);

  bool IsDemoChosen() const { return demoChosen_; }
  // The choices as they were when Connect or Demo was pressed.
  const ConnectChoices& Choices() const { return choices_; }

  // Asks the discovery and merges what it found into the lists.
  void RefreshServerList();

  QGroupBox* Group(std::size_t position) const { return kinds_[position].group; }
  QCheckBox* Check(std::size_t position) const { return kinds_[position].check; }
  QComboBox* List(std::size_t position) const { return kinds_[position].list; }
  QRadioButton* LocalButton() const { return local_; }
  QRadioButton* RemoteButton() const { return remote_; }
  QPushButton* ConnectButton() const { return connect_; }
  QPushButton* DemoButton() const { return demo_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  struct KindWidgets {
    QGroupBox* group = nullptr;
    QCheckBox* check = nullptr;
    QComboBox* list = nullptr;
  };

  void BuildKindGroup(std::size_t position, QWidget* content);
  void ApplyLayout(bool showDemo);
  void MergeIntoList(const std::vector<std::string>& found, QComboBox* list);
  ConnectChoices ReadChoices() const;
  void UpdateControls();
  void OnConnect();
  void OnDemo();

  const Options options_;
  CLangMag language_;
  std::array<KindWidgets, 4> kinds_;
  QRadioButton* local_ = nullptr;
  QRadioButton* remote_ = nullptr;
  QPushButton* demo_ = nullptr;
  QPushButton* connect_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QTimer refreshTimer_;
  bool demoChosen_ = false;
  ConnectChoices choices_;
};

// The export's work: kinds 0 means all four; -1 cancelled (or the dialog cannot be shown),
// 0 Demo, 1 Connect with the record written. Without a Qt application it makes one for the
// dialog's lifetime when a display is configured; a call off the application's thread, or
// without a display, returns -1 at once with one line on standard error.
std::int32_t RunConnectDialog(DiscoveryResult* result, std::uint32_t kinds, std::int32_t language, bool showDemo,
                              CConnectSerDlg::Discover discover, std::string languageFile);

}  // namespace qo::util
