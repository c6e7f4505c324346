#pragma once
// The module information dialog: the view's module grid, shown in the dialog while it runs,
// laid out for the chassis type with its greyed slots, bands, lock states and module names,
// and a legend for the red (versions too old) and "L" (lite model) icons. In demo mode it
// writes fixed cells and hands three version reports to the receive callback; connected, it
// probes the boards again (the reports refill the grid).
#include <QDialog>
#include <cstdint>
#include <functional>
#include <vector>

#include "grid/grid_model.h"
#include "qo/model/port_info.h"
#include "view/qt/info_panels.h"
#include "state/shared_test_data.h"

class QFrame;
class QLabel;

namespace qo::view {

bool IsLiteModel(std::uint16_t cardType);

// Lays out and fills the module grid for chassis types 0 to 4 (other types: nothing, false).
// Returns whether a lite model (a module or the chassis controller) is shown.
struct ModuleGridLayout {
  bool laidOut = false;
  bool lite = false;
};
ModuleGridLayout LayOutModuleGrid(shell::GridModel& grid, int chassisType, const std::vector<model::PortInfo_T>& ports);
void WriteDemoModuleCells(shell::GridModel& grid);

class CModuleInfo final : public QDialog {
 public:
  using Deliver = std::function<void(const std::uint8_t* message, std::size_t length)>;
  CModuleInfo(SharedTestData& data, CSystemInfoDlg& panel, Deliver deliver, std::function<void()> reprobe,
              QWidget* parent = nullptr);
  ~CModuleInfo() override;

  bool LiteShown() const { return lite_; }
  QFrame* Legend() const { return legend_; }
  QWidget* UpgradeLine() const { return upgradeLine_; }
  QWidget* LiteLine() const { return liteLine_; }
  void done(int result) override;

 private:
  void Initialise();
  void LayOutLegend();

  SharedTestData& data_;
  CSystemInfoDlg& panel_;
  Deliver deliver_;
  std::function<void()> reprobe_;
  QWidget* gridPlace_;
  QFrame* legend_;
  QWidget* upgradeLine_;
  QWidget* liteLine_;
  bool lite_ = false;
};

}  // namespace qo::view
