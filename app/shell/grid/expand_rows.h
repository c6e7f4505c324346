#pragma once
// Expand cells: a box before the cell's text hides and restores the rows of its group.
// The walk over the rows is plain logic over ExpandRowsHost so it is tested without widgets.
#include <QImage>
#include <QRect>

#include <map>

namespace qo::shell {

struct ExpandCellState {
  int groupSize = 0;  // 0: the group ends at the next expand cell of the column
  bool expanded = true;
  bool armed = false;
  bool currentSeen = false;
};

// What the toggle needs of a grid.
class ExpandRowsHost {
 public:
  virtual ~ExpandRowsHost() = default;
  virtual int RowCount() const = 0;
  virtual int RowHeight(int row) const = 0;
  virtual void SetRowHeight(int row, int height) = 0;
  virtual bool IsExpandCell(int column, int row) const = 0;
  // The grid's row-sizing notification: may change the height about to be set.
  virtual int OfferRowHeight(int row, int height) = 0;
  virtual void Invalidate() = 0;
};

// Heights of the rows a collapse has hidden, by row.
using SavedRowHeights = std::map<int, int>;

// Flips the group of the expand cell at (column, row) when the cell is armed; otherwise
// only invalidates. Collapsing saves and zeroes the rows that are shown; expanding gives
// each row its saved height and forgets it, so a row hidden by someone else in between
// is not brought back by a stale entry.
void ToggleExpandGroup(ExpandCellState& cell, SavedRowHeights& saved, ExpandRowsHost& host,
                       int column, int row);

// The drawing rule: a cell is armed when it was current at the previous drawing and still is.
void NoteExpandCellDrawn(ExpandCellState& cell, bool isCurrent);

constexpr int kExpandBoxSize = 11;
// The 11 x 11 box inside a cell rectangle, vertically centred, as far from the left edge.
QRect ExpandBoxRect(const QRect& cell);
// The box picture: white body, shaded edges.
QImage MakeExpandBoxImage();

}  // namespace qo::shell
