/*
 * Holds the grid's cells, headings, sizes, joins and defaults and serves them to Qt's views. Its
 * own calls take the column first, while Qt's indexes take the row first. A cell may be unset;
 * GetCell merges what is there with the column's default and then the grid's, and data and flags
 * build on that merged cell. Readers share the mutex and writers hold it alone. Signals go out
 * only after the lock is released, because connected views read back through getters that lock
 * again.
 */
#include "grid/grid_model.h"

#include <algorithm>
#include <mutex>
#include <numeric>

namespace qo::shell {

namespace {

struct AlignPair {
  int flag;
  Qt::Alignment qt;
};
constexpr AlignPair kAlignTable[] = {
    {kAlignLeft, Qt::AlignLeft},     {kAlignRight, Qt::AlignRight},
    {kAlignCenter, Qt::AlignHCenter}, {kAlignTop, Qt::AlignTop},
    {kAlignBottom, Qt::AlignBottom}, {kAlignVCenter, Qt::AlignVCenter},
};

}  // namespace

// Flags of both axes may be combined, and an axis left out gets a default: kAlignRight alone
// becomes right and vertically centred, kAlignTop alone becomes left and top.
Qt::Alignment ToQtAlignment(int align) {
  Qt::Alignment result;
  for (const auto& pair : kAlignTable)
    if (align & pair.flag) result |= pair.qt;
  if (!(result & Qt::AlignHorizontal_Mask)) result |= Qt::AlignLeft;
  if (!(result & Qt::AlignVertical_Mask)) result |= Qt::AlignVCenter;
  return result;
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::SetNumberCols(int columns) {
  columns = std::max(columns, 0);
  const int old = GetNumberCols();
  // An unchanged count must stop here, because the begin calls need a range of at least one
  // column.
  if (columns == old) return;
  // The ranges are inclusive: growing from 3 to 5 announces columns 3 to 4 as new, and shrinking
  // from 5 to 3 announces the same two as removed.
  if (columns > old)
    beginInsertColumns({}, old, columns - 1);
  else
    beginRemoveColumns({}, columns, old - 1);
  {
    std::unique_lock lock(mutex_);
    columns_ = columns;
    // Each row holds exactly columns_ cells, and the per-column vectors have the same length; the
    // range checks elsewhere test only columns_ and rely on this.
    for (auto& row : rows_) row.cells.resize(columns);
    colWidths_.resize(columns, kDefaultColWidth);
    colHeadings_.resize(columns);
    colDefaults_.resize(columns);
    // A join that reaches into the removed columns is dropped whole, not shortened: with 4 columns
    // left, a join over columns 2 to 4 goes.
    std::erase_if(joins_, [columns](const CellRange& r) { return r.endColumn >= columns; });
  }
  if (columns > old)
    endInsertColumns();
  else
    endRemoveColumns();
}

void GridModel::SetNumberRows(int rows, int newRowHeight) {
  rows = std::max(rows, 0);
  const int old = GetNumberRows();
  if (rows == old) return;
  if (rows > old)
    beginInsertRows({}, old, rows - 1);
  else
    beginRemoveRows({}, rows, old - 1);
  {
    std::unique_lock lock(mutex_);
    // New rows start with unset cells, which show the defaults, and with the given height; rows
    // that stay keep their own.
    Row fresh;
    fresh.cells.resize(columns_);
    fresh.height = newRowHeight;
    rows_.resize(rows, fresh);
    std::erase_if(joins_, [rows](const CellRange& r) { return r.endRow >= rows; });
  }
  if (rows > old)
    endInsertRows();
  else
    endRemoveRows();
}

int GridModel::GetNumberCols() const {
  std::shared_lock lock(mutex_);
  return columns_;
}

int GridModel::GetNumberRows() const {
  std::shared_lock lock(mutex_);
  return static_cast<int>(rows_.size());
}

bool GridModel::IsCell(int column, int row) const {
  std::shared_lock lock(mutex_);
  return column >= 0 && column < columns_ && row >= 0 && row < static_cast<int>(rows_.size());
}

// Returns the cell as stored, without defaults. An empty result means either an unset cell or a
// position outside the grid.
std::optional<GridCell> GridModel::FindCell(int column, int row) const {
  if (!IsCell(column, row)) return std::nullopt;
  std::shared_lock lock(mutex_);
  return rows_[row].cells[column];
}

// The caller holds the lock and has checked the position. The nearer default is merged before the
// grid's, so the order of the two steps matters.
GridCell GridModel::EffectiveLocked(int column, int row) const {
  GridCell cell = rows_[row].cells[column].value_or(GridCell{});
  if (colDefaults_[column]) cell = MergeCell(cell, *colDefaults_[column]);
  return MergeCell(cell, gridDefault_);
}

GridCell GridModel::GetCell(int column, int row) const {
  // Asked before locking, because IsCell takes the same mutex and a thread must not lock it twice.
  // Positions outside the grid, headings included, get the plain grid default.
  const bool inside = IsCell(column, row);
  std::shared_lock lock(mutex_);
  return inside ? EffectiveLocked(column, row) : gridDefault_;
}

bool GridModel::SetCell(int column, int row, const GridCell& cell, bool quiet) {
  if (!IsCell(column, row)) return false;
  {
    std::unique_lock lock(mutex_);
    rows_[row].cells[column] = cell;
  }
  // After a quiet change the views are not told, so the caller has to see to the redraw.
  if (!quiet) EmitCellChanged(column, row);
  return true;
}

QString GridModel::QuickGetText(int column, int row) const {
  std::shared_lock lock(mutex_);
  const int rows = static_cast<int>(rows_.size());
  // The corner has to be tested first: the next test would take it for a column heading and return
  // an empty text.
  if (column == kHeading && row == kHeading) return cornerHeading_;
  if (row == kHeading) return column >= 0 && column < columns_ ? colHeadings_[column] : QString();
  if (column == kHeading) return row >= 0 && row < rows ? rows_[row].heading : QString();
  if (column < 0 || column >= columns_ || row < 0 || row >= rows) return {};
  const auto& cell = rows_[row].cells[column];
  // Column defaults are not consulted here, unlike in GetCell. A stored cell gives its own text
  // even when that is empty.
  return cell ? cell->text : gridDefault_.text;
}

bool GridModel::QuickSetText(int column, int row, const QString& text) {
  {
    std::unique_lock lock(mutex_);
    const int rows = static_cast<int>(rows_.size());
    if (column == kHeading && row == kHeading) {
      cornerHeading_ = text;
    } else if (row == kHeading) {
      if (column < 0 || column >= columns_) return false;
      colHeadings_[column] = text;
    } else if (column == kHeading) {
      if (row < 0 || row >= rows) return false;
      rows_[row].heading = text;
    } else {
      if (column < 0 || column >= columns_ || row < 0 || row >= rows) return false;
      auto& cell = rows_[row].cells[column];
      // Writing a text turns an unset cell into a stored one, so from then on the grid default's
      // text no longer shows through QuickGetText.
      if (!cell) cell = GridCell{};
      cell->text = text;
    }
  }
  // The corner needs a signal of its own, as headerDataChanged can name only sections of a row or
  // column heading.
  if (column == kHeading && row == kHeading)
    emit CornerHeadingChanged();
  else if (row == kHeading)
    emit headerDataChanged(Qt::Horizontal, column, column);
  else if (column == kHeading)
    emit headerDataChanged(Qt::Vertical, row, row);
  else
    EmitCellChanged(column, row);
  return true;
}

void GridModel::SetGridDefault(const GridCell& cell) {
  {
    std::unique_lock lock(mutex_);
    gridDefault_ = cell;
  }
  // An empty grid has no valid index to report, and no cell to repaint.
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridModel::SetColDefault(int column, const GridCell& cell) {
  {
    std::unique_lock lock(mutex_);
    // Leaves before the signal, so an unknown column changes and announces nothing.
    if (column < 0 || column >= columns_) return;
    colDefaults_[column] = cell;
  }
  if (rowCount() > 0) emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

// One default serves both the heading row and the heading column, so both are announced.
void GridModel::SetHeadingDefault(const GridCell& cell) {
  {
    std::unique_lock lock(mutex_);
    headingDefault_ = cell;
  }
  if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

GridCell GridModel::GetHeadingDefault() const {
  std::shared_lock lock(mutex_);
  return headingDefault_;
}

int GridModel::GetRowHeight(int row) const {
  std::shared_lock lock(mutex_);
  // An unknown row gives 0, the same as a hidden one.
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row].height : 0;
}

bool GridModel::SetRowHeight(int row, int height) {
  {
    std::unique_lock lock(mutex_);
    if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
    rows_[row].height = std::max(height, 0);
  }
  // Sends the height as stored: SetRowHeight(2, -5) keeps 0, which hides the row, and reports (2,
  // 0). The signal goes out even when the height has not changed.
  emit RowHeightChanged(row, std::max(height, 0));
  return true;
}

int GridModel::GetColWidth(int column) const {
  std::shared_lock lock(mutex_);
  return column >= 0 && column < columns_ ? colWidths_[column] : 0;
}

bool GridModel::SetColWidth(int column, int width) {
  {
    std::unique_lock lock(mutex_);
    if (column < 0 || column >= columns_) return false;
    // Negative widths become 0, a hidden column, and the signal below carries the same clamped
    // value.
    colWidths_[column] = std::max(width, 0);
  }
  emit ColWidthChanged(column, std::max(width, 0));
  return true;
}

bool GridModel::JoinCells(const CellRange& range) {
  if (!IsCell(range.startColumn, range.startRow) || !IsCell(range.endColumn, range.endRow))
    return false;
  // The range may name any two opposite corners: from column 4, row 5 to column 2, row 3 becomes
  // columns 2 to 4 and rows 3 to 5.
  CellRange ordered{std::min(range.startColumn, range.endColumn),
                    std::min(range.startRow, range.endRow),
                    std::max(range.startColumn, range.endColumn),
                    std::max(range.startRow, range.endRow)};
  {
    std::unique_lock lock(mutex_);
    // A new join replaces the joins it overlaps, as the view can hold only disjoint spans.
    std::erase_if(joins_, [&ordered](const CellRange& r) {
      // Two ranges overlap only if they meet on both axes. In one row, columns 1 to 2 and 2 to 3
      // overlap, as 1 <= 3 and 2 <= 2; columns 1 to 2 and 3 to 4 do not, as 3 <= 2 fails.
      return r.startColumn <= ordered.endColumn && ordered.startColumn <= r.endColumn &&
             r.startRow <= ordered.endRow && ordered.startRow <= r.endRow;
    });
    joins_.push_back(ordered);
  }
  // Only the new join is announced; a listener has to work out for itself which older ones it
  // replaced.
  emit CellsJoined(ordered);
  return true;
}

std::vector<CellRange> GridModel::Joins() const {
  std::shared_lock lock(mutex_);
  return joins_;
}

void GridModel::SortBy(int column, int flags, const Compare& compare) {
  if (column < 0 || column >= GetNumberCols()) return;
  emit layoutAboutToBeChanged();
  {
    // The lock is held while `compare` runs, so `compare` must not call back into the model, or it
    // would wait for itself.
    std::unique_lock lock(mutex_);
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts row numbers rather than rows, and hands an unset cell over as null. Equal rows keep
    // their order, so sorting by a second key first and the main key afterwards gives a two-level
    // sort.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const auto& x = rows_[a].cells[column];
      const auto& y = rows_[b].cells[column];
      return compare(x ? &*x : nullptr, y ? &*y : nullptr, flags) < 0;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    // An order of {2, 0, 1} puts the old row 2 on top. Each number occurs once, so no row is moved
    // from twice. Height and heading travel with the row, while joins stay at their positions.
    for (int from : order) sorted.push_back(std::move(rows_[from]));
    rows_ = std::move(sorted);
  }
  emit layoutChanged();
}

void GridModel::EmitCellChanged(int column, int row) {
  const QModelIndex at = index(row, column);
  emit dataChanged(at, at);
}

int GridModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : GetNumberRows();
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : GetNumberCols();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const GridCell cell = GetCell(index.column(), index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return cell.text;
    case Qt::CheckStateRole:
      // Only check-box cells report a state, since a view offers a check mark wherever this role
      // has a value.
      if (cell.Type() != kCellTypeCheckBox) return {};
      return cell.checked ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
      // An unset attribute gives an empty QVariant, which leaves the choice to the view; the roles
      // below do the same.
      return cell.background ? QVariant(*cell.background) : QVariant();
    case Qt::ForegroundRole:
      return cell.textColor ? QVariant(*cell.textColor) : QVariant();
    case Qt::TextAlignmentRole:
      return cell.alignment ? QVariant(ToQtAlignment(*cell.alignment)) : QVariant();
    case Qt::FontRole:
      return cell.font ? QVariant(*cell.font) : QVariant();
    case Qt::DecorationRole:
      // A plain cell shows its picture before its text (other types draw it themselves).
      return cell.Type() == kCellTypeNormal && !cell.picture.isNull() ? QVariant(cell.picture) : QVariant();
    default:
      return {};
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const GridCell heading = GetHeadingDefault();
  switch (role) {
    case Qt::DisplayRole:
      // The section takes the place of the column or the row, with kHeading as the other
      // coordinate.
      return orientation == Qt::Horizontal ? QuickGetText(section, kHeading)
                                           : QuickGetText(kHeading, section);
    case Qt::BackgroundRole:
      return heading.background ? QVariant(*heading.background) : QVariant();
    case Qt::ForegroundRole:
      return heading.textColor ? QVariant(*heading.textColor) : QVariant();
    case Qt::TextAlignmentRole:
      return heading.alignment ? QVariant(ToQtAlignment(*heading.alignment)) : QVariant();
    case Qt::FontRole:
      return heading.font ? QVariant(*heading.font) : QVariant();
    default:
      return {};
  }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const GridCell cell = GetCell(index.column(), index.row());
  const int type = cell.Type();
  // Check boxes and registered types are left out, so the view does not open an editor on them.
  if (!cell.IsReadOnly() && (type == kCellTypeNormal || type == kCellTypeDropList))
    result |= Qt::ItemIsEditable;
  return result;
}

}  // namespace qo::shell
