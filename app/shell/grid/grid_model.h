#pragma once
// Cell storage of the grid kit: cells addressed (column, row) from 0, headings at -1,
// per-row heights and per-column widths (0 hides), joined ranges and cell defaults.
// Reads are safe from any thread (report writers and workers read texts directly);
// changes are made on the grid's own thread.
#include <QAbstractTableModel>

#include <functional>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "grid/grid_cell.h"

namespace qo::shell {

struct CellRange {
  int startColumn;
  int startRow;
  int endColumn;
  int endRow;
};

class GridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kDefaultRowHeight = 20;
  static constexpr int kDefaultColWidth = 80;
  static constexpr int kHeading = -1;

  explicit GridModel(QObject* parent = nullptr);

  void SetNumberCols(int columns);
  void SetNumberRows(int rows, int newRowHeight = kDefaultRowHeight);
  int GetNumberCols() const;
  int GetNumberRows() const;
  bool IsCell(int column, int row) const;  // inside 0 .. count - 1 both ways

  // The stored cell, or nothing when the cell was never written.
  std::optional<GridCell> FindCell(int column, int row) const;
  // The cell as shown: stored properties over the column default over the grid default.
  GridCell GetCell(int column, int row) const;
  // Quiet changes (drawing state kept by a cell type) do not ask the view to repaint.
  bool SetCell(int column, int row, const GridCell& cell, bool quiet = false);
  // Row -1 is the top heading, column -1 the side heading.
  QString QuickGetText(int column, int row) const;
  bool QuickSetText(int column, int row, const QString& text);

  void SetGridDefault(const GridCell& cell);
  void SetColDefault(int column, const GridCell& cell);
  void SetHeadingDefault(const GridCell& cell);
  GridCell GetHeadingDefault() const;

  int GetRowHeight(int row) const;
  bool SetRowHeight(int row, int height);
  int GetColWidth(int column) const;
  bool SetColWidth(int column, int width);

  bool JoinCells(const CellRange& range);
  std::vector<CellRange> Joins() const;

  using Compare = std::function<int(const GridCell*, const GridCell*, int flags)>;
  // Reorders the rows by the cells of one column; rows keep their heights and headings.
  void SortBy(int column, int flags, const Compare& compare);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  void RowHeightChanged(int row, int height);
  void ColWidthChanged(int column, int width);
  void CellsJoined(const qo::shell::CellRange& range);
  void CornerHeadingChanged();

 private:
  struct Row {
    std::vector<std::optional<GridCell>> cells;
    int height = kDefaultRowHeight;
    QString heading;
  };

  GridCell EffectiveLocked(int column, int row) const;
  void EmitCellChanged(int column, int row);

  mutable std::shared_mutex mutex_;
  int columns_ = 0;
  std::vector<Row> rows_;
  std::vector<int> colWidths_;
  std::vector<QString> colHeadings_;
  std::vector<std::optional<GridCell>> colDefaults_;
  QString cornerHeading_;
  GridCell gridDefault_;
  GridCell headingDefault_;
  std::vector<CellRange> joins_;
};

// Qt alignment flags for the kit's alignment flags.
Qt::Alignment ToQtAlignment(int align);

}  // namespace qo::shell
