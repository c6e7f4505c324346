#pragma once
// The main form view, the frame's central widget: the navigation trees on the left with the
// description pane and the elapsed-time box under them, the page area on the right. It owns
// the shared test data, the receive callback's decoder and the pages, and is what the
// start-up fills (StartupPages).
//
// Pages. The page area holds five pages by number (ViewPage: welcome, system information,
// port configuration, test configuration, report); one is shown at a time. Until a page's own
// widget exists a stand-in holds its place (standin_pages_qt.h). A page plugs in with
// InstallPage(number, widget): the view takes the widget over, places it in the page area and
// shows it when its page is chosen (the page commands, the navigation tree). The stand-in it
// replaces stays alive but hidden, since the start-up and the receive callback may still
// write through it until the new page takes those interfaces over.
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTextEdit>
#include <array>
#include <functional>
#include <memory>

#include "grid/flicker_free_controls.h"
#include "ports/qt/port_reservation_flow.h"
#include "ports/qt/qoapi_reservation_hardware.h"
#include "ports/qt/reservation_prompts.h"
#include "qo/shell/main_frame.h"
#include "results/qt/results_ui.h"
#include "view/benchmark_selection.h"
#include "view/qt/info_panels.h"
#include "testconfig/qt/test_setting_page.h"
#include "view/qt/config_flow_qt.h"
#include "ports/qt/port_settings_dlg.h"
#include "ports/qt/program_dialogs.h"
#include "ports/view/dut_mac_binding.h"
#include "view/qt/qoapi_view_hardware.h"
#include "view/qt/shell_view_log.h"
#include "view/qt/standin_pages_qt.h"
#include "view/qt/view_close_host.h"
#include "view/qt/view_status_bridge.h"
#include "view/qt/view_windows_qt.h"
#include "view/server_event_decoder.h"
#include "view/shared_test_data.h"
#include "view/startup/module_reports.h"
#include "view/startup/startup_services.h"
#include "view/view_pages.h"

class QTreeWidgetItem;

namespace qo::view {

// The port page's protocol radios act on the test configuration page: its records' frame
// sizes, smallest frame size and custom lists follow the protocol.
class TestPageProtocol final : public ports::TestProtocolTarget {
 public:
  explicit TestPageProtocol(testconfig::CRFC2544TestSettingDlg& page) : page_(page) {}
  std::uint8_t Protocol() const override { return page_.TestProtocol(); }
  void SwitchProtocol(std::uint8_t protocol) override;

 private:
  testconfig::CRFC2544TestSettingDlg& page_;
};

class CQoApps2544KdView final : public QFrame,
                                public StartupPages,
                                private PageHost,
                                private DescriptionPane,
                                private BenchmarkSelectionUi {
 public:
  // Stores itself in G_mParent and takes the frame's page commands (32774, 32776, 32777).
  // The receive callback is registered by the start-up when it connects (never in demo mode).
  explicit CQoApps2544KdView(shell::CMainFrame& frame);
  ~CQoApps2544KdView() override;

  SharedTestData& Data() { return data_; }
  ServerEventDecoder& Decoder() { return decoder_; }
  ViewNavigation& Navigation() { return navigation_; }
  ViewLog& Log() { return log_; }
  const TestConfigPage& TestPage() const { return *testConfig_; }
  // The reservation and remapping pages and the release of this client's ports.
  ReservationFlow& Reservation() { return *reservation_; }
  // The frame's close sequence runs on this once the start-up has shown the window.
  ViewCloseHost& CloseHost() { return *closeHost_; }

  // --- pages ---
  QWidget* Page(int page) const;
  // `widget` becomes page `page`; the view owns it from now on. GUI thread.
  void InstallPage(ViewPage page, QWidget* widget);
  int CurrentPage() const { return navigation_.CurrentPage(); }
  // Page switches; the page already shown stays as it is.
  void ShowWelcomePage();
  void ShowSystemInfoPage();
  void OnPortConfigPage();  // command 32776
  void OnTestConfigPage();  // command 32777: also the description of the page's benchmark tab
  void OnReportPage();      // command 32774

  // --- navigation trees ---
  shell::CMyTreeCtrl* NavTree() const { return navTree_; }
  shell::CMyTreeCtrl* ReportTree() const { return reportTree_; }
  // The NavTree item of an item data value (1 to 9), or null before the trees are built.
  QTreeWidgetItem* NavItem(int data) const;
  // WM_SELECT_TEST_PAGE: a benchmark's check box was clicked (posted after the box toggled).
  void OnSelectBenchmarkItem(QTreeWidgetItem* item);

  // --- description pane and elapsed-time box ---
  QLabel* Caption() const { return caption_; }
  QTextEdit* Description() const { return description_; }
  QLabel* Picture() const { return picture_; }
  int DescriptionPicture() const { return pictureId_; }
  QLabel* ElapsedTime() const { return elapsed_; }

  // The stand-ins of the pages that do not exist yet.
  CSystemInfoDlg& SystemInfo() { return *systemInfo_; }
  CSloganDlg& Welcome() { return *welcome_; }
  ports::CRFC2544PortSettingDlg& PortSettingsPageWidget() { return *portSettings_; }
  testconfig::CRFC2544TestSettingDlg& TestConfigPageWidget() { return *testConfig_; }
  ConfigFlow& Configuration() { return *configFlow_; }
  results::ResultsUi& Results() { return results_; }

  // --- StartupPages ---
  void SetUpDescriptionPane() override;
  void BuildPages() override;
  InfoGrid& ModuleInfoGrid() override { return systemInfo_->ModuleText(); }
  InfoGrid& SystemInfoGrid() override { return systemInfo_->SystemText(); }
  AvailablePortLists& PortLists() override { return *testConfig_; }
  ProtocolGrid& Protocol() override { return portSettings_->ProtocolGrid(); }
  PortSettingsPage& PortSettings() override { return *portSettings_; }
  void ApplyProtocolChoice() override;
  void ShowConnectionState(bool demo) override;
  // Any thread: the text is stored under the lock and shown by a queued call.
  void SetStatusText(const std::string& text, int pane) override { data_.SetStatusText(text, pane); }
  void ShowChassisId(int chassis) override { systemInfo_->ShowChassisId(chassis); }
  void SetModuleNameCell(int row, const std::string& text, ModuleMark mark) override {
    systemInfo_->SetModuleNameCell(row, text, mark);
  }
  void SetModuleRowsHidden(int firstRow, int lastRow) override { systemInfo_->SetModuleRowsHidden(firstRow, lastRow); }
  void ShowMainWindow() override;
  // Select Config, modal.
  void RunConfigSelection() override { configFlow_->RunConfigSelection(); }
  int OneToOnePairCount() override { return testConfig_->OneToOnePairCount(); }
  void EnablePairRemoveButtons() override { testConfig_->EnablePairRemoveButtons(); }
  void CloseDebugConsole() override;

  // The view's part of a language switch: the trees, the description pane, every page, the
  // module grid's headings and the connection pane, in that order.
  void ReTextWindows();
  // View > DUT Information: the five texts edited in their dialog, kept on OK.
  void OnDutInformation();
  // View > Module Information.
  void OnModuleInformation();
  // The connected re-probe of the module information dialog (the boards' EEPROMs read again
  // under the status window); unset, the dialog shows what the grid holds.
  void SetModuleReprobe(std::function<void()> reprobe) { moduleReprobe_ = std::move(reprobe); }

 protected:
  // Escape, Enter, Space, Up and Down never reach the trees, pages or grids below the view.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // PageHost
  void PlacePage(int page, const PageRect& rect) override;
  void SetPageVisible(int page, bool visible) override;
  // DescriptionPane
  void ShowDescription(int textStringId, int bitmapId, const std::string& caption) override;
  // BenchmarkSelectionUi
  bool ConfirmDiscardResults() override;
  void LockResultPages() override {}  // the report's result pages do not exist yet
  void SelectItem(int itemData) override;
  void SetItemTicked(int itemData, bool ticked) override;
  int ShownBenchmarkTab() const override { return testConfig_->SelectedBenchmarkTab(); }
  void SelectBenchmarkTab(int benchmark) override { testConfig_->SelectBenchmarkTab(benchmark); }
  void ShowTestConfigPage() override;

  void BuildControls();
  void BuildTrees();
  void OnNavItemChanged(QTreeWidgetItem* item);
  void OnNavItemClicked(QTreeWidgetItem* item);

  shell::CMainFrame& frame_;
  SharedTestData data_;
  ShellViewLog log_;
  // The pages (parented by the page area); made first, the decoder and the reports use them.
  CSloganDlg* welcome_;
  CSystemInfoDlg* systemInfo_;
  testconfig::CRFC2544TestSettingDlg* testConfig_;
  results::ResultsUi results_;  // the store, the report sheet and the live monitor
  QWidget* report_ = nullptr;
  QoApiViewHardware viewHardware_;
  ports::ProgramPortDialogs portDialogs_;
  std::unique_ptr<ports::ViewDutMacLookup> dutMac_;
  TestPageProtocol protocolRecords_;
  ports::CRFC2544PortSettingDlg* portSettings_;
  ModuleReports reports_;
  ViewWindowsQt windows_;
  ServerEventDecoder decoder_;
  ViewNavigation navigation_;
  ViewStatusBridge statusBridge_;
  ports::QoApiReservationHardware reservationHardware_;
  ports::MessageBoxPrompts prompts_;
  std::unique_ptr<ports::PortReservationFlow> reservation_;
  std::unique_ptr<ViewCloseHost> closeHost_;
  std::unique_ptr<ConfigFlow> configFlow_;

  shell::CMyTreeCtrl* navTree_ = nullptr;
  shell::CMyTreeCtrl* reportTree_ = nullptr;
  std::array<QTreeWidgetItem*, 10> navItems_{};  // by item data
  QTreeWidgetItem* toggledItem_ = nullptr;       // its box just changed: the click is no navigation
  bool restoringBox_ = false;
  QLabel* descriptionLabel_ = nullptr;
  QLabel* caption_ = nullptr;
  QTextEdit* description_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* elapsedLabel_ = nullptr;
  QLabel* elapsed_ = nullptr;
  QWidget* pageArea_ = nullptr;
  std::array<QPointer<QWidget>, kPageCount> pages_{};
  int pictureId_ = 0;
  std::function<void()> moduleReprobe_;
};

// The one view; every part of the program reaches it through this.
extern CQoApps2544KdView* G_mParent;

}  // namespace qo::view
