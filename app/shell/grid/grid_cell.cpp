/*
 * Fills in a cell's optional properties, either from a fallback cell or as a greyed or enabled
 * set; a property that is already set wins over the fallback.
 */
#include "grid/grid_cell.h"

namespace qo::shell {

namespace {
template <typename T>
void Inherit(std::optional<T>& field, const std::optional<T>& from) {
  if (!field) field = from;
}
}  // namespace

void SetCellGreyed(GridCell& cell, bool greyed) {
  cell.readOnly = greyed;
  cell.background = greyed ? kGreyedBackground : QColor(Qt::white);
  cell.textColor = greyed ? kGreyedText : QColor(Qt::black);
}

GridCell MergeCell(const GridCell& over, const GridCell& under) {
  // Text, choices, check state, picture, expand data and rule stay as they are in `over`, even
  // when empty.
  GridCell cell = over;
  Inherit(cell.cellType, under.cellType);
  Inherit(cell.dataType, under.dataType);
  Inherit(cell.readOnly, under.readOnly);
  Inherit(cell.background, under.background);
  Inherit(cell.textColor, under.textColor);
  Inherit(cell.alignment, under.alignment);
  Inherit(cell.font, under.font);
  return cell;
}

}  // namespace qo::shell
