#pragma once
// The main view's window as far as the start-up fills it: the navigation trees, the page
// stack (welcome, system information with the module information grid, port configuration
// with the port and protocol grids, test configuration with its port lists, report). The
// pages of later work replace these; what is shown comes from the plain logic.
#include <QWidget>
#include <functional>

#include "grid/grid_ctrl.h"
#include "qo/shell/main_frame.h"
#include "view/startup/startup_services.h"

class QComboBox;
class QListWidget;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;

namespace qo::view {

// A grid kit control written cell by cell.
class GridText final : public InfoGrid {
 public:
  explicit GridText(shell::GridCtrl& grid) : grid_(grid) {}
  void SetText(int column, int row, const std::string& text) override;

 private:
  shell::GridCtrl& grid_;
};

class StartupPagesQt final : public QWidget,
                             public StartupPages,
                             public PortSettingsPage,
                             public AvailablePortLists,
                             public ProtocolGrid {
 public:
  StartupPagesQt(SharedTestData& shared, const TestConfigPage& testPage, shell::CMainFrame& frame);

  // StartupPages
  void BuildPages() override;
  InfoGrid& ModuleInfoGrid() override { return moduleText_; }
  InfoGrid& SystemInfoGrid() override { return systemText_; }
  AvailablePortLists& PortLists() override { return *this; }
  ProtocolGrid& Protocol() override { return *this; }
  PortSettingsPage& PortSettings() override { return *this; }
  void ApplyProtocolChoice() override;
  void ShowConnectionState(bool demo) override;
  void SetStatusText(const std::string& text, int pane) override;
  void ShowChassisId(int chassis) override;
  void SetModuleNameCell(int row, const std::string& text, ModuleMark mark) override;
  void SetModuleRowsHidden(int firstRow, int lastRow) override;
  void ShowMainWindow() override;
  void RunConfigSelection() override;
  void CloseDebugConsole() override;

  // PortSettingsPage
  int ProtocolTabShown() const override;
  std::uint8_t DhcpClientIdle() const override { return 1; }
  int AddCapturedPacket(std::vector<std::uint8_t>) override { return capturedCount_++; }
  void PostCapturedDhcpPacket(int, int) override {}
  void CheckDesiredMediaReached(int, int) override {}
  void RefreshPortRow(int portIndex, int flag) override;
  void SetPortGridRowCounts(int rows) override;
  void ReloadPorts() override;
  void SetProtocolRowHeight(int row, int height) override;
  void RedrawProtocolGrid() override;

  // AvailablePortLists
  void AppendPort(const std::string& text) override;
  void MarkMeshItems(const std::string& text) override;

  // ProtocolGrid
  void SetRowHeading(int row, const std::string& text) override;
  void SetCell(int column, int row, const ProtocolCell& cell) override;

  // Until the configuration selection dialog exists: reserves the ports (set by the owner).
  void SetPortReservation(std::function<void()> reserve) { reservePorts_ = std::move(reserve); }

  // Shows a page of ViewPage.
  void ShowPage(int page);
  int CurrentPage() const;

  shell::GridCtrl& PortGrid() { return *portGrid_; }
  shell::GridCtrl& ProtocolGridCtrl() { return *protocolGrid_; }
  shell::GridCtrl& SystemGrid() { return *systemGrid_; }
  shell::GridCtrl& ModuleGrid() { return *moduleGrid_; }
  QTreeWidget* NavTree() const { return navTree_; }
  QTreeWidget* MeshTree() const { return meshTree_; }
  const std::vector<QListWidget*>& PortListBoxes() const { return listBoxes_; }
  QComboBox* TopologyPorts() const { return topologyPorts_; }

 private:
  void BuildNavTree();
  QWidget* BuildSystemPage();
  QWidget* BuildPortPage();
  QWidget* BuildTestPage();

  SharedTestData& data_;
  const TestConfigPage& testPage_;
  shell::CMainFrame& frame_;
  QTreeWidget* navTree_ = nullptr;
  QTreeWidget* reportTree_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QTabWidget* portTabs_ = nullptr;
  // Created first (the text adapters below hold them); parented by the page layouts.
  shell::GridCtrl* systemGrid_ = new shell::GridCtrl;
  shell::GridCtrl* moduleGrid_ = new shell::GridCtrl;
  shell::GridCtrl* portGrid_ = new shell::GridCtrl;
  shell::GridCtrl* protocolGrid_ = new shell::GridCtrl;
  std::vector<QListWidget*> listBoxes_;
  QComboBox* topologyPorts_ = nullptr;
  QTreeWidget* meshTree_ = nullptr;
  GridText systemText_{*systemGrid_};
  GridText moduleText_{*moduleGrid_};
  int capturedCount_ = 0;
  std::function<void()> reservePorts_;
};

}  // namespace qo::view
