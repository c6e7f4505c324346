#pragma once
// The grid kit's control: a table view over a GridModel with drop-list, check-box and
// registered cell types, in-place editing with per-key and on-finish checks, headings,
// hidden rows and columns (size 0) and joined cells. Pages derive from it and override
// the notifications they need.
// The column widths a page sets are minimums: a shown column is as wide as its heading and
// its widest text, the shown columns of a joined cell share what the join's text lacks,
// and the heading row and column are as large as their titles; a grid wider than its area
// scrolls. The corner where the headings meet shows the corner heading (cell -1, -1). Changed texts, fonts and sizes are fitted on the next turn of the event loop.
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <utility>
#include <vector>

#include "grid/grid_model.h"
#include "grid/grid_notify.h"
#include "grid/sort_compare.h"

namespace qo::shell {

class GridCellType;
class GridDelegate;

class GridCtrl : public QTableView, public GridNotify {
  Q_OBJECT

 public:
  explicit GridCtrl(QWidget* parent = nullptr);
  ~GridCtrl() override;

  GridModel& Model() { return *model_; }
  const GridModel& Model() const { return *model_; }

  // Registers a cell type owned by the caller; returns its index for GridCell::cellType.
  int AddCellType(GridCellType* type);
  GridCellType* CellTypeAt(int index) const;

  void SetTopHeadingHeight(int height);  // 0 hides the heading row; else at least this high
  void SetSideHeadingWidth(int width);   // 0 hides the heading column; else at least this wide

  // Fits the columns and headings to their texts now rather than on the next turn.
  void FitToTexts();
  // Where, inside `cellRect`, and in which font the cell's text is drawn; an empty rectangle
  // for a cell that shows no text (check boxes, pictures).
  QRect CellTextRect(int column, int row, const QRect& cellRect) const;
  QFont CellTextFont(int column, int row) const;

  int GetCurrentCol() const;
  int GetCurrentRow() const;
  void GotoCell(int column, int row);
  void GotoRow(int row);

  // Opens the in-place editor of an editable cell; false when the cell does not edit.
  bool StartEdit(int column, int row);
  bool StartEdit() { return StartEdit(GetCurrentCol(), GetCurrentRow()); }
  // As StartEdit, but a drop-list cell gets the text editor: its value is typed, not chosen.
  bool StartTextEdit(int column, int row);
  bool OpensTextEditor() const { return opensTextEditor_; }
  // Ends an edit: asks OnEditFinish and stores the (possibly replaced) text when it
  // accepts. False leaves *text as the corrected text for the editor that stays open.
  bool FinishEdit(int column, int row, QString* text, bool cancelled);
  // After an ended edit moved on by Tab: the next shown column of the row, or where the
  // page's OnEditContinue moves it (it is asked also after the last column).
  void ContinueEdit(int column, int row);

  void RedrawAll();
  void RedrawCol(int column);
  void RedrawRow(int row);
  void RedrawCell(int column, int row);
  QRect CellRect(int column, int row) const;

  void SortBy(int column, int flags = kSortAscending);
  std::vector<int> ShownRows() const;

  // Notifications for pages. The defaults accept everything.
  int OnCellTypeNotify(int cellType, int column, int row, int code,
                       const QVariant& param) override;
  virtual void OnDClicked(int column, int row, const QRect& rect, const QPoint& point);
  // The in-place editor of a text cell; a page may hand out its own kind (a numeric edit).
  virtual QLineEdit* CreateLineEditor(QWidget* parent, int column, int row);
  virtual bool OnEditStart(int column, int row);
  // Called for every typed character; may rewrite *key; false refuses the key.
  virtual bool OnEditVerify(int column, int row, QChar* key);
  virtual bool OnEditFinish(int column, int row, QString* text, bool cancelled);
  virtual bool OnEditContinue(int oldColumn, int oldRow, int* newColumn, int* newRow);
  // Row-sizing notification: the height about to be set, possibly changed.
  virtual int OnRowSizing(int row, int height);
  virtual int OnSortEvaluate(const GridCell* a, const GridCell* b, int flags);
  virtual QColor OnGetDefBackColor() const;
  virtual void OnDrawFocusRect(QPainter& painter, const QRect& rect);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void updateGeometries() override;

 private:
  QRect TextRectOf(const GridCell& cell, const QRect& cellRect) const;
  QFont TextFontOf(const GridCell& cell) const;
  // Width of the cell's text with the margins its type draws it in; 0 for no text.
  int CellTextWidth(int column, int row, int rowHeight) const;
  // Room the heading's title needs, margins included.
  QSize HeadingTextSize(Qt::Orientation orientation, int section) const;
  // The column's widest text or heading, from the measured widths.
  int WidestText(int column, const std::vector<CellRange>& joins) const;
  void MarkStale(int firstColumn, int lastColumn);
  void MarkCellsChanged(const QModelIndex& from, const QModelIndex& to);
  void ApplyHeadingSizes();
  void UpdateCorner();
  QSize CornerTextSize() const;
  void ApplyRowHeight(int row, int height);
  void ApplyColWidth(int column, int width);
  void ApplyAllSizes();
  void ApplyJoins();
  GridCellType* UserTypeAt(int column, int row) const;

  GridModel* model_;
  GridDelegate* delegate_;
  std::vector<GridCellType*> types_;
  GridCellType* pressedType_ = nullptr;  // gets the release even outside its cell
  bool opensTextEditor_ = false;
  int topHeadingHeight_ = 0;
  int sideHeadingWidth_ = 0;
  std::vector<int> textWidths_;                // per column: its widest text or heading
  std::vector<int> joinWidths_;                // per column: its share of what joined cells lack
  std::vector<int> headingWidths_;             // per column: its heading's width
  std::vector<std::vector<int>> cellWidths_;   // per column and row: the cell's text width
  std::vector<bool> stale_;                    // per column: to be measured whole
  std::vector<std::pair<int, int>> changedCells_;  // (column, row) to be measured again
  bool headingsStale_ = true;
  QTimer fitTimer_;
  QLabel* corner_;
};

}  // namespace qo::shell
