#pragma once
// Push-button cell type: the click is reported after the released look is drawn and
// only when the release is on the pressed cell; Enter clicks the current cell.
#include "grid/button_press.h"
#include "grid/grid_cell_type.h"

namespace qo::shell {

class CMyUGButnType : public GridCellType {
 public:
  CMyUGButnType();

  QString Name() const override;
  QUuid Id() const override;
  bool OnLClicked(int column, int row, bool down, const QRect& rect, const QPoint& point) override;
  bool OnDClicked(int column, int row, const QRect& rect, const QPoint& point) override;
  bool OnKeyDown(int column, int row, int key) override;
  void OnDraw(QPainter& painter, const QRect& rect, int column, int row, const GridCell& cell,
              bool selected, bool current) override;
  QRect TextRect(const QRect& rect, const GridCell& cell) const override;

 private:
  ButtonPress press_;
};

}  // namespace qo::shell
