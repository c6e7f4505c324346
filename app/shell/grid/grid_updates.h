#pragma once
// The receiving side of grid updates from other threads. Workers never touch a grid:
// they hand a request to GridCall, which runs it on the grid's thread and waits for the
// answer (directly when already there), or to GridPost, which only queues it. Each
// request answers true when applied and false when refused: a cell or index outside
// the grid changes nothing.
#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>

#include "grid/grid_ctrl.h"

namespace qo::shell {

class CMyUGExpandType;

using GridRequest = std::function<bool(GridCtrl&)>;

// False when the grid is null or gone.
bool GridCall(const QPointer<GridCtrl>& grid, const GridRequest& request);
void GridPost(const QPointer<GridCtrl>& grid, GridRequest request);

enum GridRedrawMode : int { kRedrawAll = 0, kRedrawColumn = 1, kRedrawRow = 2 };
constexpr int kGrownRowHeight = 16;

bool GridApplyText(GridCtrl& grid, int column, int row, const QString& text);
bool GridApplyTextColor(GridCtrl& grid, int column, int row, const QString& text, QColor color);
bool GridApplyRedraw(GridCtrl& grid, int mode, int index);
bool GridApplyRedrawCell(GridCtrl& grid, int column, int row);
bool GridApplyJoin(GridCtrl& grid, const CellRange& range);
bool GridApplyAlign(GridCtrl& grid, int column, int row, int align);
// Makes the cell's text a rule (see GridCell::rule).
bool GridApplyRule(GridCtrl& grid, int column, int row);
bool GridApplyColWidth(GridCtrl& grid, int column, int width);
// Grows the grid to that many rows, each new one kGrownRowHeight high; never shrinks it.
bool GridApplyRowCount(GridCtrl& grid, int rows);
bool GridApplyGotoRow(GridCtrl& grid, int row);
// Makes the cell an expand cell of `type` (registered with this grid) with its group.
bool GridApplyExpandCell(GridCtrl& grid, CMyUGExpandType& type, int column, int row, int rows);

}  // namespace qo::shell
