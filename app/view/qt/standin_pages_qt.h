#pragma once
// Stand-ins for the view's pages that do not exist yet, as far as the start-up and the receive
// callback fill them: the port configuration page with its port and protocol grids and a plain
// report page. Each goes when its real page lands (see
// CQoApps2544KdView::InstallPage).
#include <QLabel>
#include <QWidget>
#include <atomic>

#include "grid/grid_ctrl.h"
#include "view/qt/language_texts.h"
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

// Page 4 until its page exists: a title only (a string-table number, or 0 for
// the program's name).
class TitlePageStandIn final : public QLabel, public LanguageTexts {
 public:
  explicit TitlePageStandIn(int titleId);
  void ReText() override;

 private:
  int titleId_;
};

// Page 2: the port grid and the protocol grid on two tabs.
class PortSettingsStandIn final : public QWidget, public PortSettingsPage, public ProtocolGrid, public LanguageTexts {
 public:
  PortSettingsStandIn(SharedTestData& data);
  void BuildGrids();
  // Tab texts and the two grids' headings.
  void ReText() override;
  // Shows the address columns of the test protocol.
  void ApplyProtocolChoice(std::uint8_t testProtocol);

  // PortSettingsPage
  int ProtocolTabShown() const override { return protocolTabShown_.load(); }
  std::uint8_t DhcpClientIdle() const override { return 1; }
  int AddCapturedPacket(std::vector<std::uint8_t>) override { return capturedCount_++; }
  void PostCapturedDhcpPacket(int, int) override {}
  void CheckDesiredMediaReached(int, int) override {}
  void RefreshPortRow(int portIndex, int flag) override;
  void SetPortGridRowCounts(int rows) override;
  void ReloadPorts() override;
  void SetProtocolRowHeight(int row, int height) override;
  void RedrawProtocolGrid() override;

  // ProtocolGrid
  void SetRowHeading(int row, const std::string& text) override;
  void SetCell(int column, int row, const ProtocolCell& cell) override;

  QTabWidget* Tabs() const { return tabs_; }
  shell::GridCtrl& PortGrid() { return *portGrid_; }
  shell::GridCtrl& ProtocolGridCtrl() { return *protocolGrid_; }

 private:
  SharedTestData& data_;
  QTabWidget* tabs_;
  shell::GridCtrl* portGrid_;
  shell::GridCtrl* protocolGrid_;
  // Read for every server message, also by the run worker's demo counters.
  std::atomic<int> protocolTabShown_{0};
  int capturedCount_ = 0;
};

}  // namespace qo::view
