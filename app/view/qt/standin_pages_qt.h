#pragma once
// Stand-ins for the view's pages that do not exist yet, as far as the start-up and the receive
// callback fill them: the system information page with the module information grid, the port
// configuration page with its port and protocol grids, the test configuration page with its
// port lists, and plain welcome and report pages. Each goes when its real page lands (see
// CQoApps2544KdView::InstallPage).
#include <QLabel>
#include <QWidget>
#include <atomic>

#include "grid/grid_ctrl.h"
#include "view/port_settings_page.h"
#include "view/standins.h"
#include "view/startup/port_lists.h"
#include "view/startup/startup_services.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QTabBar;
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

// Page 0 and page 4 until their pages exist: a title only.
class TitlePageStandIn final : public QLabel {
 public:
  explicit TitlePageStandIn(const QString& title);
};

// Page 1: the system information grid over the module information grid.
class SystemInfoStandIn final : public QWidget {
 public:
  SystemInfoStandIn();
  // Headings and row counts.
  void BuildGrids();
  void ShowChassisId(int chassis);
  void SetModuleNameCell(int row, const std::string& text, StartupPages::ModuleMark mark);
  void SetModuleRowsHidden(int firstRow, int lastRow);

  InfoGrid& SystemText() { return systemText_; }
  InfoGrid& ModuleText() { return moduleText_; }
  shell::GridCtrl& SystemGrid() { return *systemGrid_; }
  shell::GridCtrl& ModuleGrid() { return *moduleGrid_; }

 private:
  // Made first: the text adapters below hold them; the page's layout parents them.
  shell::GridCtrl* systemGrid_ = new shell::GridCtrl;
  shell::GridCtrl* moduleGrid_ = new shell::GridCtrl;
  GridText systemText_{*systemGrid_};
  GridText moduleText_{*moduleGrid_};
};

// Page 3: the benchmark tabs, the port lists, the Fully Meshed port tree and the One to One
// pair list with its buttons "<" (1026) and "<<" (1027); the test values are the stand-in's.
class TestConfigStandIn final : public QWidget, public StandInTestConfigPage, public AvailablePortLists {
 public:
  TestConfigStandIn();

  // The benchmark tab shown (0 to 3); selecting one runs the page's tab change.
  int SelectedBenchmarkTab() const;
  void SelectBenchmarkTab(int benchmark);

  int OneToOnePairCount() const;
  void EnablePairRemoveButtons();

  // AvailablePortLists
  void AppendPort(const std::string& text) override;
  void MarkMeshItems(const std::string& text) override;

  QTabBar* BenchmarkTabs() const { return benchmarkTabs_; }
  const std::vector<QListWidget*>& PortListBoxes() const { return listBoxes_; }
  QComboBox* TopologyPorts() const { return topologyPorts_; }
  QTreeWidget* MeshTree() const { return meshTree_; }
  QListWidget* OneToOnePairs() const { return oneToOnePairs_; }
  QPushButton* RemovePairButton() const { return removePair_; }
  QPushButton* RemoveAllPairsButton() const { return removeAllPairs_; }

 private:
  QTabBar* benchmarkTabs_;
  std::vector<QListWidget*> listBoxes_;
  QComboBox* topologyPorts_;
  QTreeWidget* meshTree_;
  QListWidget* oneToOnePairs_;
  QPushButton* removePair_;
  QPushButton* removeAllPairs_;
};

}  // namespace qo::view
