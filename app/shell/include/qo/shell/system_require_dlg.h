#pragma once
// The System Requirements dialog of the Help menu: what the program needs of the computer,
// and a grid of the minimum FPGA, firmware and PROM versions of each test module.
#include <QDialog>

namespace qo::shell {

class GridCtrl;
class MyCug;

// Module rows of the grid, in row order: display name and card type.
struct RequirementRow {
  const char* moduleName;
  int cardType;
};
inline constexpr RequirementRow kRequirementRows[] = {
    {"Vz-Kd227", 66}, {"Vz-Kd247", 67}, {"Vz-Kd267", 68},   {"Vz-Kd497", 55}, {"Vz-Kd487", 54},   {"Vz-Kd427", 52},
    {"Vz-Kd467", 53}, {"Vz-Kd667", 88}, {"Vz-Kd667-5", 84}, {"Vz-Kd617", 89}, {"Vz-Kd665", 147},
};

class CSystemRequire final : public QDialog {
 public:
  explicit CSystemRequire(QWidget* parent = nullptr);
  GridCtrl& Grid() const;

 private:
  void FillGrid();
  MyCug* grid_;
};

}  // namespace qo::shell
