#pragma once
// The port configuration page: the media grid ("Port" tab) with the media-check waits and the
// burst count, the protocol grid ("Protocol" tab) with the test protocol's radios, the DHCP
// and Default buttons. It is the view's PortSettingsPage; its media control serves the run's
// media check. Escape and Enter never close it.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "grid/numeric_edit.h"
#include "state/language_texts.h"
#include "ports/qt/port_media_grid.h"
#include "ports/qt/port_settings_seams.h"
#include "ports/qt/protocol_grid.h"
#include "qo/ports/port_page_layout.h"
#include "ports/view/dhcp_client_run.h"
#include "ports/view/port_media_control.h"
#include "qo/model/linked_list.h"
#include "state/port_settings_page.h"

namespace qo::ports {

struct PortSettingsServices {
  view::SharedTestData& data;
  view::ViewLog& log;
  view::ViewHardware& hardware;
  PortSettingsDialogs& dialogs;
  TestProtocolTarget& testPage;
  // The receive callback: demo mode's made-up link reports go to it.
  std::function<void(const std::uint8_t* message, std::size_t length)> serverCallback;
};

class CRFC2544PortSettingDlg final : public QWidget, public view::PortSettingsPage, public view::LanguageTexts {
  Q_OBJECT

 public:
  explicit CRFC2544PortSettingDlg(PortSettingsServices services, QWidget* parent = nullptr);
  ~CRFC2544PortSettingDlg() override;

  PortMediaControl& Media() { return *media_; }
  CRFC2544GridPortConfig& PortGrid() { return *portGrid_; }
  CRFC2544GridPortProtocolConfig& ProtocolGrid() { return *protocolGrid_; }
  QTabWidget* Tabs() const { return tabs_; }
  // The controls' places now.
  PortPageLayout Layout() const;
  // What the controls' texts need in the font and language in force.
  PortPageMetrics Metrics() const;
  // The smallest size that shows every control whole; the view scrolls the page below it.
  QSize minimumSizeHint() const override { return minimumSize_; }
  int CurrentTab() const { return currentTab_; }
  shell::CNumericEdit* MwtEdit() const { return edits_[0]; }
  shell::CNumericEdit* MctEdit() const { return edits_[1]; }
  shell::CNumericEdit* LoopCountEdit() const { return edits_[2]; }
  QScrollBar* Spin(int edit) const { return spins_[static_cast<std::size_t>(edit)]; }
  QRadioButton* Radio(std::uint8_t protocol) const { return radios_[protocol]; }
  QPushButton* DhcpButton() const { return dhcpButton_; }
  QPushButton* DefaultButton() const { return defaultButton_; }

  // The radios' handlers: each sets its test protocol unless it is in force already.
  void OnBnClickedRadioLayer2() { SetTestProtocol(model::kLayer2); }
  void OnBnClickedRadioLayer3IPv4() { SetTestProtocol(model::kLayer3IPv4); }
  void OnBnClickedRadioLayer3IPv6() { SetTestProtocol(model::kLayer3IPv6); }
  void OnBnClickedBtnDHCP();
  void OnBnClickedBtnDefault();
  // A captured DHCP reply (posted by PostCapturedDhcpPacket); 1 when it was a run's.
  int OnMsgCaptureDHCPPkt(int entry, int bootpOffset);
  // A port the DHCP worker finished (posted); 0 for an index out of range.
  int OnMsgUpdateGridDHCP(int portIndex);
  void ReloadTexts(bool english);
  // LanguageTexts: the texts of the language in force.
  void ReText() override;
  // The test protocol the page shows (the configuration's, at start-up): its radio, columns
  // and texts, without changing the test page.
  void ShowTestProtocol(std::uint8_t protocol);
  // After a load or a remap: the burst count, the waits and the UDP flag as the view holds them.
  void ShowLoadedSettings();

  // PortSettingsPage
  int ProtocolTabShown() const override { return protocolTabShown_.load(); }
  std::uint8_t DhcpClientIdle() const override { return dhcp_->DhcpDone(); }
  int AddCapturedPacket(std::vector<std::uint8_t> record) override;
  void PostCapturedDhcpPacket(int entry, int bootpOffset) override;
  void CheckDesiredMediaReached(int portIndex, int linkCode) override;
  void RefreshPortRow(int portIndex, int flag) override;
  void SetPortGridRowCounts(int rows) override;
  void ReloadPorts() override;
  void SetProtocolRowHeight(int row, int height) override;
  void RedrawProtocolGrid() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Once the start-up is complete, a size change places the controls (PlacePortPageControls).
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ApplyLayout(const PortPageLayout& layout);
  // Places the controls for their texts: the opening places, or those of the size now once
  // the start-up is complete.
  void LayOutForTexts();
  void OnTabChanged(int tab);
  void SetTestProtocol(std::uint8_t protocol);
  void LeaveEdit(int edit);
  void SpinEdit(int edit, int direction);
  void ShowWaits();
  void RunDemoDhcp();

  PortSettingsServices s_;
  std::unique_ptr<PortMediaControl> media_;
  std::unique_ptr<DhcpClientRun> dhcp_;
  QLabel* title_ = nullptr;
  QFrame* topLine_ = nullptr;
  QFrame* bottomLine_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  CRFC2544GridPortConfig* portGrid_ = nullptr;
  CRFC2544GridPortProtocolConfig* protocolGrid_ = nullptr;
  QLabel* caption_ = nullptr;
  QLabel* editLabels_[3] = {};
  shell::CNumericEdit* edits_[3] = {};
  QScrollBar* spins_[3] = {};
  QRadioButton* radios_[3] = {};
  QPushButton* dhcpButton_ = nullptr;
  QPushButton* defaultButton_ = nullptr;
  QSize minimumSize_;
  int currentTab_ = 0;
  std::atomic<int> protocolTabShown_{0};
  // The captured DHCP replies of a run: appended by the receive callback and read by the
  // client step, both on the GUI thread.
  model::CLinkedList<std::vector<std::uint8_t>> capturedPackets_;
};

}  // namespace qo::ports
