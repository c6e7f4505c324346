/*
 * Folds and unfolds the rows below an expand cell and supplies the box that stands for it.
 * ToggleExpandGroup acts only on a cell that NoteExpandCellDrawn has armed, so drawing has to
 * report to it before a toggle can take effect. Hidden rows keep their heights in the caller's
 * map, keyed by row number, between a collapse and the next expand.
 */
#include "grid/expand_rows.h"

#include <QColor>

namespace qo::shell {

void ToggleExpandGroup(ExpandCellState& cell, SavedRowHeights& saved, ExpandRowsHost& host,
                       int column, int row) {
  if (!cell.armed) {
    host.Invalidate();
    return;
  }
  cell.expanded = !cell.expanded;
  const int rows = host.RowCount();
  int walked = 0;
  for (int r = row + 1; r < rows; ++r) {
    if (host.IsExpandCell(column, r)) break;
    // With groupSize 2 and the cell at row 5, rows 6 and 7 change and the walk stops at row 8, or
    // sooner at another expand cell.
    if (cell.groupSize > 0 && walked >= cell.groupSize) break;
    ++walked;
    if (cell.expanded) {
      int height = 0;
      if (auto it = saved.find(r); it != saved.end()) {
        height = it->second;
        saved.erase(it);
      }
      host.SetRowHeight(r, host.OfferRowHeight(r, height));
    } else if (const int height = host.RowHeight(r); height > 0) {
      saved[r] = height;
      host.SetRowHeight(r, host.OfferRowHeight(r, 0));
    }
    host.Invalidate();
  }
}

void NoteExpandCellDrawn(ExpandCellState& cell, bool isCurrent) {
  // This must read currentSeen before the next line overwrites it: the first drawing as current
  // only records it, the second arms the cell.
  cell.armed = cell.currentSeen && isCurrent;
  cell.currentSeen = isCurrent;
}

QRect ExpandBoxRect(const QRect& cell) {
  // A cell 21 high gives (21 - 11) / 2 = 5, used from the top and the left alike.
  const int inset = (cell.height() - kExpandBoxSize) / 2;
  return {cell.left() + inset, cell.top() + inset, kExpandBoxSize, kExpandBoxSize};
}

QImage MakeExpandBoxImage() {
  constexpr int n = kExpandBoxSize;
  QImage image(n, n, QImage::Format_RGB32);
  image.fill(Qt::white);
  // Top and left edges in three equal segments from the top-left corner outwards.
  const QRgb segments[3] = {qRgb(160, 176, 192), qRgb(160, 168, 192), qRgb(144, 160, 192)};
  for (int i = 0; i < n; ++i) {
    const QRgb shade = segments[(i * 3) / n];
    image.setPixel(i, 0, shade);
    image.setPixel(0, i, shade);
  }
  const QRgb dark = qRgb(48, 72, 96);
  for (int i = 0; i < n; ++i) {
    image.setPixel(n - 1, i, dark);
    image.setPixel(i, n - 1, dark);
  }
  const QRgb corner = qRgb(203, 209, 215);
  image.setPixel(0, 0, qRgb(231, 235, 239));
  image.setPixel(n - 1, 0, corner);
  image.setPixel(0, n - 1, corner);
  image.setPixel(n - 1, n - 1, corner);
  return image;
}

}  // namespace qo::shell
