#include "grid/grid_ctrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>

#include "grid/cell_changes.h"
#include "grid/grid_cell_type.h"
#include "grid/grid_delegate.h"

namespace qo::shell {

GridCtrl::GridCtrl(QWidget* parent)
    : QTableView(parent), model_(new GridModel(this)), delegate_(new GridDelegate(this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setMinimumSectionSize(1);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
  }
  verticalHeader()->setDefaultSectionSize(GridModel::kDefaultRowHeight);
  horizontalHeader()->setDefaultSectionSize(GridModel::kDefaultColWidth);
  connect(model_, &GridModel::RowHeightChanged, this, &GridCtrl::ApplyRowHeight);
  connect(model_, &GridModel::ColWidthChanged, this, &GridCtrl::ApplyColWidth);
  // A new join may replace joins it overlaps, so the spans are laid anew.
  connect(model_, &GridModel::CellsJoined, this, &GridCtrl::ApplyJoins);
  connect(model_, &GridModel::rowsInserted, this, [this] { ApplyAllSizes(); });
  connect(model_, &GridModel::columnsInserted, this, [this] { ApplyAllSizes(); });
  connect(model_, &GridModel::rowsRemoved, this, [this] { ApplyJoins(); });
  connect(model_, &GridModel::columnsRemoved, this, [this] { ApplyJoins(); });
  connect(model_, &GridModel::layoutChanged, this, [this] {
    ApplyAllSizes();
    ApplyJoins();
  });
}

GridCtrl::~GridCtrl() {
  // The page's overrides are gone by now; an open editor must not call back into them.
  delegate_->Detach();
}

int GridCtrl::AddCellType(GridCellType* type) {
  type->grid_ = this;
  type->index_ = kFirstUserCellType + static_cast<int>(types_.size());
  types_.push_back(type);
  return type->index_;
}

GridCellType* GridCtrl::CellTypeAt(int index) const {
  const int slot = index - kFirstUserCellType;
  return slot >= 0 && slot < static_cast<int>(types_.size()) ? types_[slot] : nullptr;
}

void GridCtrl::SetTopHeadingHeight(int height) {
  horizontalHeader()->setVisible(height > 0);
  if (height > 0) horizontalHeader()->setFixedHeight(height);
}

void GridCtrl::SetSideHeadingWidth(int width) {
  verticalHeader()->setVisible(width > 0);
  if (width > 0) verticalHeader()->setFixedWidth(width);
}

int GridCtrl::GetCurrentCol() const { return currentIndex().isValid() ? currentIndex().column() : -1; }
int GridCtrl::GetCurrentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void GridCtrl::GotoCell(int column, int row) {
  const QModelIndex target = model_->index(row, column);
  if (!target.isValid()) return;
  setCurrentIndex(target);
  scrollTo(target);
}

void GridCtrl::GotoRow(int row) { GotoCell(std::max(GetCurrentCol(), 0), row); }

bool GridCtrl::StartEdit(int column, int row) {
  const QModelIndex target = model_->index(row, column);
  if (!target.isValid() || !(model_->flags(target) & Qt::ItemIsEditable)) return false;
  if (!OnEditStart(column, row)) return false;
  setCurrentIndex(target);
  edit(target);
  return indexWidget(target) != nullptr || state() == QAbstractItemView::EditingState;
}

bool GridCtrl::StartTextEdit(int column, int row) {
  opensTextEditor_ = true;
  const bool started = StartEdit(column, row);
  opensTextEditor_ = false;
  return started;
}

bool GridCtrl::FinishEdit(int column, int row, QString* text, bool cancelled) {
  if (cancelled) {
    OnEditFinish(column, row, text, true);
    return true;
  }
  if (!OnEditFinish(column, row, text, false)) return false;
  model_->QuickSetText(column, row, *text);
  RedrawAll();
  return true;
}

void GridCtrl::ContinueEdit(int column, int row) {
  int next = column + 1;
  while (next < model_->GetNumberCols() && model_->GetColWidth(next) == 0) ++next;
  int nextRow = row;
  // Past the last column the page may still move the edit on (to another row).
  if (!OnEditContinue(column, row, &next, &nextRow)) return;
  if (next >= model_->GetNumberCols() || nextRow >= model_->GetNumberRows()) return;
  GotoCell(next, nextRow);
  StartEdit(next, nextRow);
}

void GridCtrl::RedrawAll() { viewport()->update(); }

void GridCtrl::RedrawCol(int column) {
  viewport()->update(QRect(columnViewportPosition(column), 0, columnWidth(column),
                           viewport()->height()));
}

void GridCtrl::RedrawRow(int row) {
  viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

void GridCtrl::RedrawCell(int column, int row) { viewport()->update(CellRect(column, row)); }

QRect GridCtrl::CellRect(int column, int row) const {
  return visualRect(model_->index(row, column));
}

void GridCtrl::SortBy(int column, int flags) {
  model_->SortBy(column, flags, [this](const GridCell* a, const GridCell* b, int f) {
    return OnSortEvaluate(a, b, f);
  });
}

std::vector<int> GridCtrl::ShownRows() const { return qo::shell::ShownRows(*model_); }

int GridCtrl::OnCellTypeNotify(int, int, int, int, const QVariant&) { return 1; }
void GridCtrl::OnDClicked(int, int, const QRect&, const QPoint&) {}
QLineEdit* GridCtrl::CreateLineEditor(QWidget* parent, int, int) { return new QLineEdit(parent); }
bool GridCtrl::OnEditStart(int, int) { return true; }
bool GridCtrl::OnEditVerify(int, int, QChar*) { return true; }
bool GridCtrl::OnEditFinish(int, int, QString*, bool) { return true; }
bool GridCtrl::OnEditContinue(int, int, int*, int*) { return true; }
int GridCtrl::OnRowSizing(int, int height) { return height; }

int GridCtrl::OnSortEvaluate(const GridCell* a, const GridCell* b, int flags) {
  if (!a || !b) return (a == nullptr) - (b == nullptr);
  if (flags & kSortDescending) std::swap(a, b);
  const int order = QString::compare(a->text, b->text);
  return (order > 0) - (order < 0);
}

QColor GridCtrl::OnGetDefBackColor() const { return palette().color(QPalette::Base); }

void GridCtrl::OnDrawFocusRect(QPainter& painter, const QRect& rect) {
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = rect.adjusted(0, 0, -1, -1);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

GridCellType* GridCtrl::UserTypeAt(int column, int row) const {
  return CellTypeAt(model_->GetCell(column, row).Type());
}

void GridCtrl::mousePressEvent(QMouseEvent* event) {
  QTableView::mousePressEvent(event);
  const QPoint point = event->position().toPoint();
  const QModelIndex at = indexAt(point);
  if (!at.isValid()) return;
  const int column = at.column();
  const int row = at.row();
  const QRect rect = visualRect(at);
  if (GridCellType* type = UserTypeAt(column, row)) {
    if (event->button() == Qt::LeftButton) {
      pressedType_ = type;
      type->OnLClicked(column, row, true, rect, point);
    } else if (event->button() == Qt::RightButton) {
      type->OnRClicked(column, row, true, rect, point);
    }
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  const GridCell cell = model_->GetCell(column, row);
  if (cell.IsReadOnly()) return;
  if (cell.Type() == kCellTypeCheckBox)
    SetCheckBoxState(*model_, *this, column, row, !cell.checked);
  else if (cell.Type() == kCellTypeDropList)
    StartEdit(column, row);
  RedrawAll();
}

void GridCtrl::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  const QPoint point = event->position().toPoint();
  const QModelIndex at = indexAt(point);
  const int column = at.isValid() ? at.column() : -1;
  const int row = at.isValid() ? at.row() : -1;
  GridCellType* type = at.isValid() ? UserTypeAt(column, row) : nullptr;
  if (event->button() == Qt::LeftButton) {
    // The type that took the press also hears a release elsewhere, so it can let go.
    if (pressedType_ && pressedType_ != type)
      pressedType_->OnLClicked(column, row, false, at.isValid() ? visualRect(at) : QRect(), point);
    pressedType_ = nullptr;
    if (type) type->OnLClicked(column, row, false, visualRect(at), point);
  } else if (event->button() == Qt::RightButton && type) {
    type->OnRClicked(column, row, false, visualRect(at), point);
  }
}

void GridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const QModelIndex at = indexAt(point);
  if (!at.isValid()) return;
  setCurrentIndex(at);
  const QRect rect = visualRect(at);
  if (GridCellType* type = UserTypeAt(at.column(), at.row()))
    if (type->OnDClicked(at.column(), at.row(), rect, point)) return;
  OnDClicked(at.column(), at.row(), rect, point);
}

void GridCtrl::keyPressEvent(QKeyEvent* event) {
  const int column = GetCurrentCol();
  const int row = GetCurrentRow();
  if (column >= 0 && row >= 0) {
    if (GridCellType* type = UserTypeAt(column, row)) {
      if (type->OnKeyDown(column, row, event->key())) return;
    } else if (event->key() == Qt::Key_Space) {
      const GridCell cell = model_->GetCell(column, row);
      if (cell.Type() == kCellTypeCheckBox && !cell.IsReadOnly()) {
        SetCheckBoxState(*model_, *this, column, row, !cell.checked);
        RedrawAll();
        return;
      }
    }
  }
  QTableView::keyPressEvent(event);
}

void GridCtrl::ApplyRowHeight(int row, int height) {
  setRowHidden(row, height == 0);
  if (height > 0) setRowHeight(row, height);
}

void GridCtrl::ApplyColWidth(int column, int width) {
  setColumnHidden(column, width == 0);
  if (width > 0) setColumnWidth(column, width);
}

void GridCtrl::ApplyAllSizes() {
  for (int row = 0; row < model_->GetNumberRows(); ++row)
    ApplyRowHeight(row, model_->GetRowHeight(row));
  for (int column = 0; column < model_->GetNumberCols(); ++column)
    ApplyColWidth(column, model_->GetColWidth(column));
}

void GridCtrl::ApplyJoins() {
  clearSpans();
  for (const CellRange& range : model_->Joins())
    setSpan(range.startRow, range.startColumn, range.endRow - range.startRow + 1,
            range.endColumn - range.startColumn + 1);
}

}  // namespace qo::shell
