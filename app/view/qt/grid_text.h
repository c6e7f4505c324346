#pragma once
// An information grid written cell by cell into a grid kit control.
#include <string>

#include "grid/grid_ctrl.h"
#include "view/startup/startup_services.h"

namespace qo::view {

class GridText final : public InfoGrid {
 public:
  explicit GridText(shell::GridCtrl& grid) : grid_(grid) {}
  void SetText(int column, int row, const std::string& text) override {
    grid_.Model().QuickSetText(column, row, QString::fromStdString(text));
  }

 private:
  shell::GridCtrl& grid_;
};

}  // namespace qo::view
