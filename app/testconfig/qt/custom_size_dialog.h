#pragma once
// The custom frame-size dialog: one benchmark's list in a grid over working copies of the
// four lists (CustomSizeLists), written back only on OK.
#include <QDialog>

#include "grid/grid_ctrl.h"
#include "qo/testconfig/custom_sizes.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace qo::testconfig {

class CPacketCustomGrid final : public shell::GridCtrl {
 public:
  explicit CPacketCustomGrid(CustomSizeLists& lists, QWidget* parent = nullptr);
  // Rows and cells from the working list.
  void FillGrid();

  // A double click, the release of F2 or Insert, or the cell menu's "Edit" types a value;
  // the frame size's arrow chooses "Short-Long".
  void OnDClicked(int column, int row, const QRect& rect, const QPoint& point) override;
  bool OnEditStart(int column, int row) override;
  // Digits only, with "." and two decimals for the rates: frame size up to 5 digits, rates
  // up to 3 whole digits, acceptable loss up to 15 digits.
  QLineEdit* CreateLineEditor(QWidget* parent, int column, int row) override;
  // The hint a cell shows under the mouse: its range, in the language in force.
  QString HintText(int column, int row) const;
  bool OnEditVerify(int column, int row, QChar* key) override;
  bool OnEditFinish(int column, int row, QString* text, bool cancelled) override;
  // Tab moves along the row, from its last column to column 1 of the next row; editing ends
  // after the last cell of row 0 and of the last row, and from the last row's frame size.
  bool OnEditContinue(int oldColumn, int oldRow, int* newColumn, int* newRow) override;
  int OnCellTypeNotify(int cellType, int column, int row, int code, const QVariant& param) override;

 protected:
  bool viewportEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  CustomSizeLists& lists_;
  QString textBeforeEdit_;
};

class CPacketCustomDlg final : public QDialog {
 public:
  CPacketCustomDlg(const BenchmarkSettings& settings, int benchmark, int protocol, QWidget* parent = nullptr);

  CustomSizeLists& Lists() { return lists_; }
  CPacketCustomGrid& Grid() { return *grid_; }
  QLineEdit* RowCountEdit() const { return rowCount_; }
  QPushButton* DefaultButton() const { return default_; }

 private:
  void SetRowCount(int rows);

  CustomSizeLists lists_;
  CPacketCustomGrid* grid_;
  QLineEdit* rowCount_;
  QToolButton* up_;
  QToolButton* down_;
  QPushButton* default_;
};

}  // namespace qo::testconfig
