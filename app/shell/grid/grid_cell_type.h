#pragma once
// A cell type registered with a grid: it draws its cells and takes their mouse and key
// input before the grid does. Handlers return true when they handled the input.
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUuid>

#include "grid/grid_cell.h"

namespace qo::shell {

class GridCtrl;

// A type is registered with one grid and must outlive it.
class GridCellType {
 public:
  GridCellType() = default;
  GridCellType(const GridCellType&) = delete;
  GridCellType& operator=(const GridCellType&) = delete;
  virtual ~GridCellType() = default;

  virtual QString Name() const = 0;
  virtual QUuid Id() const = 0;

  virtual bool OnLClicked(int column, int row, bool down, const QRect& rect, const QPoint& point);
  virtual bool OnRClicked(int column, int row, bool down, const QRect& rect, const QPoint& point);
  virtual bool OnDClicked(int column, int row, const QRect& rect, const QPoint& point);
  virtual bool OnKeyDown(int column, int row, int key);
  // Draws the cell's content; the background is already filled.
  virtual void OnDraw(QPainter& painter, const QRect& rect, int column, int row,
                      const GridCell& cell, bool selected, bool current);
  virtual QSize BestSize(const GridCell& cell, const QFont& font) const;
  // Where, inside the cell's rectangle, and in which font the cell's text is drawn; an
  // empty rectangle when the type shows no text for the cell.
  virtual QRect TextRect(const QRect& rect, const GridCell& cell) const;
  virtual QFont TextFont(const GridCell& cell, const QFont& gridFont) const;

  GridCtrl* Grid() const { return grid_; }
  int Index() const { return index_; }

 private:
  friend class GridCtrl;
  GridCtrl* grid_ = nullptr;
  int index_ = -1;
};

// The part of a cell's rectangle its text is drawn in: a small margin each side.
QRect InsetTextRect(const QRect& rect);
// Draws a cell's text in its colour, font and alignment inside InsetTextRect(rect),
// ellipsised when it does not fit.
void DrawCellText(QPainter& painter, const QRect& rect, const GridCell& cell);

}  // namespace qo::shell
