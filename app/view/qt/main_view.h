#pragma once
// The main form view, the frame's central widget: the navigation trees on the left with the
// description pane and the elapsed-time box under them, the page area on the right. It owns
// the shared test data, the receive callback's decoder and the pages, and is what the
// start-up fills (StartupPages).
//
// Pages. The page area holds five pages by number (ViewPage: welcome, system information,
// port configuration, test configuration, report); one is shown at a time. A page plugs in with
// InstallPage(number, widget): the view takes the widget over, places it in the page area and
// shows it when its page is chosen (the page commands, the navigation tree). A page it
// replaces stays alive but hidden, since the start-up and the receive callback may still
// write through it until the new page takes those interfaces over.
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "grid/flicker_free_controls.h"
#include "grid/picture_controls.h"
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
#include "view/qt/view_close_host.h"
#include "view/qt/view_status_bridge.h"
#include "view/qt/view_run.h"
#include "view/qt/view_windows_qt.h"
#include "view/run_control.h"
#include "view/server_event_decoder.h"
#include "state/shared_test_data.h"
#include "view/startup/module_reports.h"
#include "view/startup/startup_services.h"
#include "view/view_pages.h"

class QTreeWidgetItem;

class QScrollArea;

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
  // Room for the largest page's size hint beside the left column.
  QSize sizeHint() const override;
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
  shell::CPictureCtrlT* Picture() const { return picture_; }
  int DescriptionPicture() const { return picture_->BitmapID(); }
  QLabel* ElapsedTime() const { return elapsed_; }
  QWidget* PageArea() const { return pageArea_; }

  // The pages.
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
  // --- run control ---
  void OnRun();          // command 32778
  void OnStop();         // command 32779; also the frame's close sequence
  void OnRunFinished();  // WM_RUN_FINISHED: the worker waits until it returns
  // View timer 3 (the elapsed clock) and view timer 1 (the run animation).
  void OnElapsedTick();
  void OnAnimationTick();
  void SetRunAnimation(bool running);
  // Enable and pressed states of the view's commands (the frame's update queries).
  void UpdateCommandStates();
  ViewRun& Run() { return *run_; }
  const ElapsedClock& Elapsed() const { return elapsedClock_; }
  ElapsedClock& Elapsed() { return elapsedClock_; }
  QTimer& ElapsedTimer() { return elapsedTimer_; }
  QTimer& AnimationTimer() { return animationTimer_; }
  // A message box of the view (OK only, the program's caption).
  void ShowMessage(const QString& text);

  // --- configuration file and folder commands ---
  // New Testing Configuration (32791): after a Yes to message 3079 a fresh configuration.
  void OnNewConfiguration();
  // Open (57601): after a Yes to message 3079 the configuration selection's file choice.
  void OnFileOpen();
  // The Yes/No questions of the view (true: Yes).
  using Question = std::function<bool(const QString& text)>;
  void SetQuestion(Question ask) { ask_ = std::move(ask); }
  // Save and Save As (57603, 57604): on the report page the report, else the configuration.
  void OnFileSave();
  // Report Folder (32798): the report folder in the desktop's file manager.
  void OnSetSavePath();       // command 32799
  void OnOpenReportFolder();
  // The report page's save (the report writers plug in here).
  void SetReportSaver(std::function<void()> save) { saveReport_ = std::move(save); }
  // The save dialog: the chosen path, or empty on Cancel.
  using SaveChooser = std::function<QString(const QString& folder, const QString& proposedName)>;
  void SetSaveChooser(SaveChooser choose) { chooseSavePath_ = std::move(choose); }

  // --- hidden keys ---
  void OnAccelDebugConsole();  // Ctrl+Shift+F1
  void OnAccelSendPause();     // Ctrl+F2
  void OnAccelPassMedia();     // Ctrl+F3
  void OnAccelFactoryTest();   // Ctrl+Shift+F4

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
  // The description pane's texts in the largest font, up to its design size, that fits.
  void FitDescriptionFonts();
  // BenchmarkSelectionUi
  bool ConfirmDiscardResults() override;
  void LockResultPages() override { results_.LockResultPages(); }
  void SelectItem(int itemData) override;
  void SetItemTicked(int itemData, bool ticked) override;
  int ShownBenchmarkTab() const override { return testConfig_->SelectedBenchmarkTab(); }
  void SelectBenchmarkTab(int benchmark) override { testConfig_->SelectBenchmarkTab(benchmark); }
  void ShowTestConfigPage() override;

  void BuildControls();
  void BuildTrees();
  void OnNavItemChanged(QTreeWidgetItem* item);
  void OnNavItemClicked(QTreeWidgetItem* item);
  void OnReportItemClicked(QTreeWidgetItem* item);
  // A pair item: SelectedPairIndex and the active result page's chart.
  void ShowPairChart(const QString& itemText);
  // Both trees get a new "Report" item as the root's last child.
  void ReplaceReportItems();
  QTreeWidgetItem* ReportItemOf(shell::CMyTreeCtrl* tree) const;
  void ShowReportTree(bool shown);
  void DeleteChartPictures();
  void ConnectRunCommands();
  bool AskStartNewConfiguration();
  void LayOutControls();
  engine::QtEngineUi::Hooks RunHooks();

  shell::CMainFrame& frame_;
  SharedTestData data_;
  ShellViewLog log_;
  // The engine comes before the report page, which shows its result store.
  std::unique_ptr<ViewRun> run_;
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
  shell::CPictureCtrlT* picture_ = nullptr;
  QLabel* elapsedLabel_ = nullptr;
  QLabel* elapsed_ = nullptr;
  QFrame* pageArea_ = nullptr;
  QFrame* treeFrame_ = nullptr;
  QFrame* elapsedFrame_ = nullptr;
  QFrame* paneFrame_ = nullptr;
  QFrame* separator_ = nullptr;
  std::array<QPointer<QWidget>, kPageCount> pages_{};
  // Each page scrolls in its own area when it needs more room than the page area gives.
  std::array<QScrollArea*, kPageCount> pageScrollers_{};
  std::function<void()> moduleReprobe_;
  QTimer animationTimer_;  // view timer 1
  QTimer elapsedTimer_;    // view timer 3
  QTimer commandTimer_;
  ElapsedClock elapsedClock_;
  std::function<void()> saveReport_;
  Question ask_;
  SaveChooser chooseSavePath_;
};

// The one view; every part of the program reaches it through this.
extern CQoApps2544KdView* G_mParent;

}  // namespace qo::view
