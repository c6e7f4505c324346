/*
 * Carries changes to a grid over to the thread the grid lives on, and holds the changes
 * themselves. GridCall and GridPost do the carrying; the functions after them touch the model or
 * the view directly, so they belong inside a request. Those that set one property of a cell read
 * the stored cell, alter the copy and write it back, which keeps the cell's other properties.
 */
#include "grid/grid_updates.h"

#include <QThread>

#include "grid/my_ug_expand_type.h"

namespace qo::shell {

bool GridCall(const QPointer<GridCtrl>& grid, const GridRequest& request) {
  GridCtrl* target = grid.data();
  if (!target) return false;
  // A blocking queued call from the grid's own thread would wait for itself forever, so the
  // request runs directly there.
  if (QThread::currentThread() == target->thread()) return request(*target);
  bool applied = false;
  // The request can be captured by reference because the caller waits here until it has run. The
  // result needs both answers: that the call was delivered and that the request was applied.
  const bool delivered = QMetaObject::invokeMethod(
      target, [target, &request] { return request(*target); }, Qt::BlockingQueuedConnection,
      &applied);
  return delivered && applied;
}

void GridPost(const QPointer<GridCtrl>& grid, GridRequest request) {
  GridCtrl* target = grid.data();
  if (!target) return;
  // The caller does not wait, so the request is moved into the queued call to outlive it. Its
  // answer is dropped, and Qt discards the call if the grid is destroyed first.
  QMetaObject::invokeMethod(
      target, [target, request = std::move(request)] { request(*target); }, Qt::QueuedConnection);
}

bool GridApplyText(GridCtrl& grid, int column, int row, const QString& text) {
  if (!grid.Model().IsCell(column, row)) return false;
  return grid.Model().QuickSetText(column, row, text);
}

bool GridApplyTextColor(GridCtrl& grid, int column, int row, const QString& text, QColor color) {
  if (!grid.Model().IsCell(column, row)) return false;
  // FindCell is used rather than GetCell, so column and grid defaults are not written into the
  // cell as its own properties.
  GridCell cell = grid.Model().FindCell(column, row).value_or(GridCell{});
  cell.text = text;
  cell.textColor = color;
  return grid.Model().SetCell(column, row, cell);
}

bool GridApplyRedraw(GridCtrl& grid, int mode, int index) {
  switch (mode) {
    case kRedrawAll:
      grid.RedrawAll();
      return true;
    case kRedrawColumn:
      if (index < 0 || index >= grid.Model().GetNumberCols()) return false;
      grid.RedrawCol(index);
      return true;
    case kRedrawRow:
      if (index < 0 || index >= grid.Model().GetNumberRows()) return false;
      grid.RedrawRow(index);
      return true;
    default:
      return false;
  }
}

bool GridApplyRedrawCell(GridCtrl& grid, int column, int row) {
  if (!grid.Model().IsCell(column, row)) return false;
  grid.RedrawCell(column, row);
  return true;
}

bool GridApplyJoin(GridCtrl& grid, const CellRange& range) { return grid.Model().JoinCells(range); }

bool GridApplyAlign(GridCtrl& grid, int column, int row, int align) {
  if (!grid.Model().IsCell(column, row)) return false;
  GridCell cell = grid.Model().FindCell(column, row).value_or(GridCell{});
  cell.alignment = align;
  return grid.Model().SetCell(column, row, cell);
}

bool GridApplyRule(GridCtrl& grid, int column, int row) {
  if (!grid.Model().IsCell(column, row)) return false;
  GridCell cell = grid.Model().FindCell(column, row).value_or(GridCell{});
  cell.rule = true;
  return grid.Model().SetCell(column, row, cell);
}

bool GridApplyColWidth(GridCtrl& grid, int column, int width) {
  return grid.Model().SetColWidth(column, width);
}

bool GridApplyRowCount(GridCtrl& grid, int rows) {
  // An equal count is refused too: with 10 rows, asking for 10 returns false and asking for 11
  // goes on.
  if (rows <= grid.Model().GetNumberRows()) return false;
  grid.Model().SetNumberRows(rows, kGrownRowHeight);
  grid.RedrawAll();
  return true;
}

bool GridApplyGotoRow(GridCtrl& grid, int row) {
  if (row < 0 || row >= grid.Model().GetNumberRows()) return false;
  grid.GotoRow(row);
  return true;
}

bool GridApplyExpandCell(GridCtrl& grid, CMyUGExpandType& type, int column, int row, int rows) {
  // A type index has meaning only in the grid the type is registered with.
  if (type.Grid() != &grid || !grid.Model().IsCell(column, row)) return false;
  GridCell cell = grid.Model().FindCell(column, row).value_or(GridCell{});
  cell.cellType = type.Index();
  grid.Model().SetCell(column, row, cell);
  // SetExpandRows reads the stored cell afresh; called between the read and the write above, its
  // group size would be overwritten by the older copy.
  type.SetExpandRows(column, row, rows);
  return true;
}

}  // namespace qo::shell
