#pragma once
// One cell of the grid kit and the defaults it inherits from.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

#include "grid/expand_rows.h"

namespace qo::shell {

// Data type of a cell; it decides how the sort comparison reads the cell.
enum class CellDataType : int { Text = 1, Number = 2, Boolean = 3, Time = 4, Currency = 5 };

// Alignment flags as the program's layouts give them (4 centred, 2 right, 1 left).
enum CellAlign : int {
  kAlignLeft = 1,
  kAlignRight = 2,
  kAlignCenter = 4,
  kAlignTop = 8,
  kAlignBottom = 16,
  kAlignVCenter = 32,
};

// Built-in cell types; registered types get indexes from kFirstUserCellType on.
constexpr int kCellTypeNormal = 0;
constexpr int kCellTypeDropList = 1;
constexpr int kCellTypeCheckBox = 2;
constexpr int kFirstUserCellType = 3;
// A drop-list cell's arrow at its right edge.
constexpr int kDropListArrowWidth = 14;

// Properties left empty fall back to the column default, then to the grid default.
struct GridCell {
  QString text;
  QStringList choices;  // drop-list items
  bool checked = false;  // check-box state
  QImage picture;        // shown by button cells in place of their text
  std::optional<int> cellType;
  std::optional<CellDataType> dataType;
  std::optional<bool> readOnly;
  std::optional<QColor> background;
  std::optional<QColor> textColor;
  std::optional<int> alignment;
  std::optional<QFont> font;
  std::optional<ExpandCellState> expand;  // data of the expand cell type
  // A rule of repeated characters across the cell: cut at the cell's edge without an
  // ellipsis, and never widening its column.
  bool rule = false;

  int Type() const { return cellType.value_or(kCellTypeNormal); }
  bool IsReadOnly() const { return readOnly.value_or(false); }
  bool HasText() const { return !text.isEmpty(); }
};

// Greyed cells are read-only, grey text on grey; enabled ones editable, black on white.
inline const QColor kGreyedBackground{230, 230, 230};
inline const QColor kGreyedText{170, 170, 170};
void SetCellGreyed(GridCell& cell, bool greyed);

// `over` with every empty inheritable property taken from `under`.
GridCell MergeCell(const GridCell& over, const GridCell& under);

}  // namespace qo::shell
