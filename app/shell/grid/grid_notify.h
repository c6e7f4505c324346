#pragma once
// Cell-type notifications from a cell type to its grid.
#include <QVariant>

namespace qo::shell {

// Codes besides the button codes of button_press.h.
constexpr int kExpandRightClick = 0;    // param: the click position as QPoint
constexpr int kDropListSelect = 100;    // param: the chosen text; result 0 refuses it
constexpr int kCheckBoxChanged = 101;   // param: the new state; sent after the change

class GridNotify {
 public:
  virtual ~GridNotify() = default;
  virtual int OnCellTypeNotify(int cellType, int column, int row, int code,
                               const QVariant& param) = 0;
};

}  // namespace qo::shell
