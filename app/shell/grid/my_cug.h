#pragma once
// The grid of the information panels: its own sort comparison, a white default
// background and a plain dotted focus rectangle.
#include "grid/grid_ctrl.h"

namespace qo::shell {

class MyCug : public GridCtrl {
  Q_OBJECT

 public:
  explicit MyCug(QWidget* parent = nullptr);

  int OnSortEvaluate(const GridCell* a, const GridCell* b, int flags) override;
  QColor OnGetDefBackColor() const override;
  void OnDrawFocusRect(QPainter& painter, const QRect& rect) override;
};

}  // namespace qo::shell
