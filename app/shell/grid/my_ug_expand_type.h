#pragma once
// Expand cell type: a plus/minus box before the cell's text that hides and restores the
// rows below the cell, up to the next expand cell of the column or a set group size.
#include <QFont>
#include <QImage>

#include "grid/expand_rows.h"
#include "grid/grid_cell_type.h"

namespace qo::shell {

class CMyUGExpandType : public GridCellType {
 public:
  CMyUGExpandType();

  QString Name() const override;
  QUuid Id() const override;
  bool OnLClicked(int column, int row, bool down, const QRect& rect, const QPoint& point) override;
  bool OnRClicked(int column, int row, bool down, const QRect& rect, const QPoint& point) override;
  bool OnDClicked(int column, int row, const QRect& rect, const QPoint& point) override;
  bool OnKeyDown(int column, int row, int key) override;
  void OnDraw(QPainter& painter, const QRect& rect, int column, int row, const GridCell& cell,
              bool selected, bool current) override;
  QSize BestSize(const GridCell& cell, const QFont& font) const override;
  QRect TextRect(const QRect& rect, const GridCell& cell) const override;
  QFont TextFont(const GridCell& cell, const QFont& gridFont) const override;

  // The group of the expand cell at (column, row): that many rows, 0 up to the next one.
  void SetExpandRows(int column, int row, int rows);
  // Flips the group when the cell is armed (a click arms it first).
  void Toggle(int column, int row);
  ExpandCellState StateOf(int column, int row) const;

 private:
  void StoreState(int column, int row, const ExpandCellState& state, bool quiet);
  void ArmAndToggle(int column, int row);

  SavedRowHeights saved_;
  QImage box_;
  QFont font_;
};

}  // namespace qo::shell
