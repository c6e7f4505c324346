/*
 * Shows a GridModel in a QTableView and widens columns and headings to fit their texts. Model
 * signals size the view directly or mark columns and cells for measuring and start a zero-length
 * timer, so that FitToTexts runs once for a burst of changes. The fit stores its results in
 * per-column lists, which ApplyColWidth combines with the model's width; the model's own widths
 * thus act as minimums and are not overwritten. Mouse and key input is offered to a cell's
 * registered type before the built-in handling, and edits pass through the overridable OnEdit
 * hooks.
 */
#include "grid/grid_ctrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStyleOptionHeader>

#include <algorithm>
#include <cmath>

#include "grid/cell_changes.h"
#include "grid/grid_cell_type.h"
#include "grid/grid_delegate.h"

namespace qo::shell {

namespace {

// A rectangle wide and high enough for any text: margins are what it loses to them.
constexpr int kProbeSize = 10000;

// Whole pixels: text is ellipsised once its exact width passes the room, not its rounded one.
int LinesWidth(const QFont& font, const QString& text) {
  const QFontMetricsF metrics(font);
  qreal width = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) width = std::max(width, metrics.horizontalAdvance(line));
  return static_cast<int>(std::ceil(width));
}

}  // namespace

GridCtrl::GridCtrl(QWidget* parent)
    : QTableView(parent), model_(new GridModel(this)), delegate_(new GridDelegate(this)), corner_(new QLabel(this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    // Qt would otherwise raise narrow sections to the style's minimum size, and the model's small
    // widths and heights would not be kept.
    header->setMinimumSectionSize(1);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
  }
  verticalHeader()->setDefaultSectionSize(GridModel::kDefaultRowHeight);
  horizontalHeader()->setDefaultSectionSize(GridModel::kDefaultColWidth);
  corner_->setObjectName(QStringLiteral("GridCorner"));
  corner_->setAlignment(Qt::AlignCenter);
  corner_->setAutoFillBackground(true);
  // The label lies on top of the view's corner, so clicks have to pass through it.
  corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
  corner_->setMargin(style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()));
  corner_->hide();
  connect(model_, &GridModel::CornerHeadingChanged, this, &GridCtrl::UpdateCorner);
  // Single shot with interval 0: repeated starts before control returns to the event loop merge
  // into one fit, so filling many cells does not refit the columns for each of them.
  fitTimer_.setSingleShot(true);
  fitTimer_.setInterval(0);
  connect(&fitTimer_, &QTimer::timeout, this, &GridCtrl::FitToTexts);
  const auto allStale = [this] { MarkStale(0, model_->GetNumberCols() - 1); };
  connect(model_, &GridModel::RowHeightChanged, this, &GridCtrl::ApplyRowHeight);
  connect(model_, &GridModel::ColWidthChanged, this, [this](int column, int width) {
    // The new width shows at once, using the text widths of the last fit; the timer then corrects
    // whatever depends on this column.
    ApplyColWidth(column, width);
    fitTimer_.start();  // joined cells may need other columns now
  });
  // A new join may replace joins it overlaps, so the spans are laid anew.
  connect(model_, &GridModel::CellsJoined, this, [this, allStale] {
    ApplyJoins();
    allStale();
  });
  connect(model_, &GridModel::dataChanged, this, &GridCtrl::MarkCellsChanged);
  connect(model_, &GridModel::headerDataChanged, this, [this](Qt::Orientation orientation, int first, int last) {
    if (orientation == Qt::Horizontal) MarkStale(first, last);
    headingsStale_ = true;
    fitTimer_.start();
    UpdateCorner();  // it follows the heading default
  });
  connect(model_, &GridModel::rowsInserted, this, [this, allStale] {
    ApplyAllSizes();
    allStale();
  });
  connect(model_, &GridModel::columnsInserted, this, [this, allStale] {
    ApplyAllSizes();
    allStale();
  });
  connect(model_, &GridModel::rowsRemoved, this, [this, allStale] {
    ApplyJoins();
    allStale();
  });
  connect(model_, &GridModel::columnsRemoved, this, [this, allStale] {
    ApplyJoins();
    allStale();
  });
  connect(model_, &GridModel::layoutChanged, this, [this, allStale] {
    ApplyAllSizes();
    ApplyJoins();
    allStale();
  });
}

GridCtrl::~GridCtrl() {
  // The page's overrides are gone by now; an open editor must not call back into them.
  delegate_->Detach();
}

// Types are numbered in the order they are added: the first gets index 3, the second 4. The grid
// keeps only the pointer, and cells refer to the type by the returned index.
int GridCtrl::AddCellType(GridCellType* type) {
  type->grid_ = this;
  type->index_ = kFirstUserCellType + static_cast<int>(types_.size());
  types_.push_back(type);
  return type->index_;
}

GridCellType* GridCtrl::CellTypeAt(int index) const {
  // Reverses the numbering of AddCellType: index 3 is slot 0. The built-in types 0 to 2 give a
  // negative slot and so nullptr, which callers take as the sign to use their built-in handling.
  const int slot = index - kFirstUserCellType;
  return slot >= 0 && slot < static_cast<int>(types_.size()) ? types_[slot] : nullptr;
}

void GridCtrl::SetTopHeadingHeight(int height) {
  topHeadingHeight_ = std::max(height, 0);
  horizontalHeader()->setVisible(height > 0);
  // Column widths count the headings only while they are shown.
  MarkStale(0, model_->GetNumberCols() - 1);
  ApplyHeadingSizes();
}

void GridCtrl::SetSideHeadingWidth(int width) {
  sideHeadingWidth_ = std::max(width, 0);
  verticalHeader()->setVisible(width > 0);
  ApplyHeadingSizes();
}

QRect GridCtrl::CellTextRect(int column, int row, const QRect& cellRect) const {
  return TextRectOf(model_->GetCell(column, row), cellRect);
}

QFont GridCtrl::CellTextFont(int column, int row) const { return TextFontOf(model_->GetCell(column, row)); }

QRect GridCtrl::TextRectOf(const GridCell& cell, const QRect& cellRect) const {
  // A registered type decides for itself. Of the built-in ones, a check box shows no text and
  // returns an empty rectangle, which CellTextWidth turns into width 0, and a drop list gives up
  // the arrow's width before the margins are taken.
  if (GridCellType* type = CellTypeAt(cell.Type())) return type->TextRect(cellRect, cell);
  if (cell.Type() == kCellTypeCheckBox) return {};
  if (cell.Type() == kCellTypeDropList) return InsetTextRect(cellRect.adjusted(0, 0, -kDropListArrowWidth, 0));
  return InsetTextRect(cellRect);
}

QFont GridCtrl::TextFontOf(const GridCell& cell) const {
  if (GridCellType* type = CellTypeAt(cell.Type())) return type->TextFont(cell, viewport()->font());
  return cell.font.value_or(viewport()->font());
}

// Finds the column width a cell's text needs by laying the cell out in a 10000 wide probe and
// adding what the probe loses to margins. A normal cell keeps 9996, so a text 50 wide needs 50 + 4
// + 1 for the grid line = 55; in a drop list the arrow adds 14, making 69. Empty texts and rules
// return 0 and so never widen a column.
int GridCtrl::CellTextWidth(int column, int row, int rowHeight) const {
  const GridCell cell = model_->GetCell(column, row);
  if (cell.text.isEmpty() || cell.rule) return 0;
  const QRect probe(0, 0, kProbeSize, rowHeight > 0 ? rowHeight : GridModel::kDefaultRowHeight);
  const QRect text = TextRectOf(cell, probe);
  if (text.isEmpty()) return 0;
  // A cell's rectangle leaves out the grid line at its right.
  const int gridLine = showGrid() ? 1 : 0;
  return LinesWidth(TextFontOf(cell), cell.text) + probe.width() - text.width() + gridLine;
}

QSize GridCtrl::HeadingTextSize(Qt::Orientation orientation, int section) const {
  const QString text = model_->headerData(section, orientation, Qt::DisplayRole).toString();
  if (text.isEmpty()) return {0, 0};
  QHeaderView* header = orientation == Qt::Horizontal ? horizontalHeader() : verticalHeader();
  const QVariant fontRole = model_->headerData(section, orientation, Qt::FontRole);
  const QFont font = fontRole.isValid() ? fontRole.value<QFont>() : header->font();
  // The style itself says how much of a header section is left for its label; the difference from
  // the probe rectangle is added to the text's size in both directions.
  QStyleOptionHeader option;
  option.initFrom(header);
  option.rect = QRect(0, 0, kProbeSize, kProbeSize);
  const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
  const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
  return {LinesWidth(font, text) + option.rect.width() - label.width(),
          lines * QFontMetrics(font).height() + option.rect.height() - label.height()};
}

int GridCtrl::WidestText(int column, const std::vector<CellRange>& joins) const {
  const auto at = static_cast<std::size_t>(column);
  // Reads only the stored widths, so FitToTexts has to measure the column first. In a join within
  // one column the top cell still counts and the ones below it are skipped; in a join across
  // columns the top left cell is skipped too.
  const std::vector<int>& cells = cellWidths_[at];
  // Cells under a join show nothing; a join over several columns is fitted on its own.
  std::vector<bool> skip(cells.size(), false);
  for (const CellRange& join : joins) {
    if (column < join.startColumn || column > join.endColumn) continue;
    for (int row = join.startRow; row <= join.endRow && row < static_cast<int>(cells.size()); ++row)
      if (join.endColumn > join.startColumn || row != join.startRow) skip[static_cast<std::size_t>(row)] = true;
  }
  int width = headingWidths_[at];
  for (std::size_t row = 0; row < cells.size(); ++row)
    if (!skip[row]) width = std::max(width, cells[row]);
  return width;
}

void GridCtrl::MarkStale(int firstColumn, int lastColumn) {
  const int columns = model_->GetNumberCols();
  // Existing flags survive the resize and added columns start as stale. With no columns, the
  // callers' last column of -1 leaves the loop empty, but the timer still starts.
  stale_.resize(static_cast<std::size_t>(columns), true);
  for (int column = std::max(firstColumn, 0); column <= lastColumn && column < columns; ++column)
    stale_[static_cast<std::size_t>(column)] = true;
  headingsStale_ = true;
  fitTimer_.start();
}

void GridCtrl::MarkCellsChanged(const QModelIndex& from, const QModelIndex& to) {
  // Single cells are measured alone: a run writes its grids a cell at a time.
  constexpr int kMostCells = 64;
  // Up to 64 cells are queued one by one; a larger block, such as 10 rows by 7 columns = 70, marks
  // its columns for full measuring instead.
  const int count = (to.row() - from.row() + 1) * (to.column() - from.column() + 1);
  if (count > kMostCells) {
    MarkStale(from.column(), to.column());
    return;
  }
  for (int column = from.column(); column <= to.column(); ++column)
    for (int row = from.row(); row <= to.row(); ++row) changedCells_.emplace_back(column, row);
  fitTimer_.start();
}

void GridCtrl::FitToTexts() {
  // A direct call does the work a pending timer would do, so that timer is dropped. The order of
  // steps matters: single changed cells first, then whole stale columns, then joins, which need
  // the finished column widths, and last the view's sizes.
  fitTimer_.stop();
  const auto columns = static_cast<std::size_t>(model_->GetNumberCols());
  const auto rows = static_cast<std::size_t>(model_->GetNumberRows());
  textWidths_.resize(columns, 0);
  headingWidths_.resize(columns, 0);
  cellWidths_.resize(columns);
  stale_.resize(columns, true);
  for (const auto& [column, row] : changedCells_) {
    const auto at = static_cast<std::size_t>(column);
    // A stale column is measured in full further down, so its single cells need no work here;
    // cells of columns that are gone are dropped.
    if (at >= columns || stale_[at]) continue;
    // If the stored list does not match the present number of rows, its entries cannot be relied
    // on by row, and the whole column is measured again.
    if (cellWidths_[at].size() != rows || static_cast<std::size_t>(row) >= rows) {
      stale_[at] = true;
      continue;
    }
    cellWidths_[at][static_cast<std::size_t>(row)] = CellTextWidth(column, row, model_->GetRowHeight(row));
  }
  changedCells_.clear();
  const std::vector<CellRange> joins = model_->Joins();
  std::vector<int> widths(columns, 0);
  for (std::size_t column = 0; column < columns; ++column) {
    const int minimum = model_->GetColWidth(static_cast<int>(column));
    // The hidden column keeps its stale flag and counts as width 0 for joins. When the model gives
    // it a width again, ColWidthChanged starts another fit.
    if (minimum == 0) continue;  // measured once it is shown
    if (stale_[column] || cellWidths_[column].size() != rows) {
      const int c = static_cast<int>(column);
      headingWidths_[column] = horizontalHeader()->isHidden() ? 0 : HeadingTextSize(Qt::Horizontal, c).width();
      cellWidths_[column].resize(rows);
      for (std::size_t row = 0; row < rows; ++row) {
        const int r = static_cast<int>(row);
        cellWidths_[column][row] = CellTextWidth(c, r, model_->GetRowHeight(r));
      }
      stale_[column] = false;
    }
    textWidths_[column] = WidestText(static_cast<int>(column), joins);
    widths[column] = std::max(minimum, textWidths_[column]);
  }
  // The extra widths are rebuilt from zero on each fit; otherwise shares from earlier fits would
  // pile up and columns could not shrink again.
  joinWidths_.assign(columns, 0);
  for (const CellRange& join : joins) {
    // Joins within one column were already counted by WidestText. A join that reaches past the
    // last column is left out, as widths has no entry for it.
    if (join.endColumn <= join.startColumn || static_cast<std::size_t>(join.endColumn) >= columns) continue;
    int have = 0;
    std::vector<std::size_t> shown;
    for (int column = join.startColumn; column <= join.endColumn; ++column) {
      have += widths[static_cast<std::size_t>(column)];
      if (widths[static_cast<std::size_t>(column)] > 0) shown.push_back(static_cast<std::size_t>(column));
    }
    const auto first = static_cast<std::size_t>(join.startColumn);
    // The first column may be hidden and not yet measured although the join still shows through
    // its other columns; its text is then measured directly.
    const bool measured = !stale_[first] && static_cast<std::size_t>(join.startRow) < cellWidths_[first].size();
    const int need = measured ? cellWidths_[first][static_cast<std::size_t>(join.startRow)]
                              : CellTextWidth(join.startColumn, join.startRow, model_->GetRowHeight(join.startRow));
    if (shown.empty() || need <= have) continue;
    // The lack is shared by the join's shown columns, the last ones taking the remainder.
    const int count = static_cast<int>(shown.size());
    for (int i = 0; i < count; ++i) {
      // With need 107, have 100 and three shown columns, the lack of 7 gives 2 each with 1 left
      // over, so the shares are 2, 2 and 3.
      const int share = (need - have) / count + (i >= count - (need - have) % count ? 1 : 0);
      // Raising widths here lets a later join over the same columns count this gain and ask only
      // for what it still lacks.
      widths[shown[static_cast<std::size_t>(i)]] += share;
      joinWidths_[shown[static_cast<std::size_t>(i)]] += share;
    }
  }
  for (std::size_t column = 0; column < columns; ++column)
    ApplyColWidth(static_cast<int>(column), model_->GetColWidth(static_cast<int>(column)));
  if (headingsStale_) ApplyHeadingSizes();
}

void GridCtrl::ApplyHeadingSizes() {
  headingsStale_ = false;
  // The corner text needs room only when both headings are shown; otherwise it must not enlarge
  // the one that is.
  const QSize corner = topHeadingHeight_ > 0 && sideHeadingWidth_ > 0 ? CornerTextSize() : QSize(0, 0);
  if (topHeadingHeight_ > 0) {
    // The height that was set is a minimum: it grows to the tallest heading of the shown columns,
    // while hidden columns do not count. With 20 set and a heading needing 34, the header gets 34.
    // The side heading's width works the same way over the rows.
    int height = std::max(topHeadingHeight_, corner.height());
    for (int column = 0; column < model_->GetNumberCols(); ++column)
      if (model_->GetColWidth(column) > 0)
        height = std::max(height, HeadingTextSize(Qt::Horizontal, column).height());
    horizontalHeader()->setFixedHeight(height);
  }
  if (sideHeadingWidth_ > 0) {
    int width = std::max(sideHeadingWidth_, corner.width());
    for (int row = 0; row < model_->GetNumberRows(); ++row)
      width = std::max(width, HeadingTextSize(Qt::Vertical, row).width());
    verticalHeader()->setFixedWidth(width);
  }
  updateGeometries();
}

int GridCtrl::GetCurrentCol() const { return currentIndex().isValid() ? currentIndex().column() : -1; }
int GridCtrl::GetCurrentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void GridCtrl::GotoCell(int column, int row) {
  // The model's index takes the row first, while the grid's own methods take the column first.
  const QModelIndex target = model_->index(row, column);
  if (!target.isValid()) return;
  setCurrentIndex(target);
  scrollTo(target);
}

void GridCtrl::GotoRow(int row) { GotoCell(std::max(GetCurrentCol(), 0), row); }

bool GridCtrl::StartEdit(int column, int row) {
  const QModelIndex target = model_->index(row, column);
  // Cells that cannot be edited are refused before OnEditStart is asked, so an override hears only
  // of edits that may really begin. A refusal leaves the current cell where it was.
  if (!target.isValid() || !(model_->flags(target) & Qt::ItemIsEditable)) return false;
  if (!OnEditStart(column, row)) return false;
  setCurrentIndex(target);
  edit(target);
  // The result tells whether editing really began, as edit() returns nothing in this form: either
  // a widget sits on the cell or the view has entered its editing state.
  return indexWidget(target) != nullptr || state() == QAbstractItemView::EditingState;
}

bool GridCtrl::StartTextEdit(int column, int row) {
  // The flag is raised only while StartEdit runs, so an edit started in another way later does not
  // inherit it.
  opensTextEditor_ = true;
  const bool started = StartEdit(column, row);
  opensTextEditor_ = false;
  return started;
}

bool GridCtrl::FinishEdit(int column, int row, QString* text, bool cancelled) {
  // A cancelled edit still reports to OnEditFinish, but its answer is ignored and the model is
  // left alone.
  if (cancelled) {
    OnEditFinish(column, row, text, true);
    return true;
  }
  // The hook gets the text by pointer and may rewrite it, so the model is written only afterwards,
  // from *text. On a refusal nothing is stored and false goes back to the caller. The pointer must
  // not be null here.
  if (!OnEditFinish(column, row, text, false)) return false;
  model_->QuickSetText(column, row, *text);
  RedrawAll();
  return true;
}

void GridCtrl::ContinueEdit(int column, int row) {
  // Columns of width 0 are passed over: with column 3 hidden, the edit moves from column 2 to 4.
  int next = column + 1;
  while (next < model_->GetNumberCols() && model_->GetColWidth(next) == 0) ++next;
  int nextRow = row;
  // Past the last column the page may still move the edit on (to another row).
  if (!OnEditContinue(column, row, &next, &nextRow)) return;
  // Checked after the hook because it may have changed both targets. If it leaves them past the
  // end, the edit simply does not move on.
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
  // The comparison goes through the virtual OnSortEvaluate, so a subclass changes the order
  // without touching the model's sorting.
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
  // Returns 1 when only a is missing and -1 when only b is. This comes before the swap for
  // descending order, so missing cells rank last in both directions.
  if (!a || !b) return (a == nullptr) - (b == nullptr);
  if (flags & kSortDescending) std::swap(a, b);
  // Compares by character codes, so "10" comes before "9" and capitals before small letters; the
  // result is reduced to -1, 0 or 1.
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
  // The view handles the press first, so the clicked cell can become current before its type or
  // check box reacts.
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
    // A registered type owns its cells: whatever its handler returns, the check box, drop list and
    // read-only handling below is not reached.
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
    // The type under the pointer hears the release even when the press began elsewhere, so a
    // release alone does not prove a full click on that cell.
    if (type) type->OnLClicked(column, row, false, visualRect(at), point);
  } else if (event->button() == Qt::RightButton && type) {
    type->OnRClicked(column, row, false, visualRect(at), point);
  }
}

void GridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const QModelIndex at = indexAt(point);
  if (!at.isValid()) return;
  // The base class is not called for double clicks, so the cell is made current here. OnDClicked
  // of the grid follows only when the cell's type did not handle the click.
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
      // Keys a type does not handle go on to QTableView at the end, so arrow keys keep moving the
      // current cell.
      if (type->OnKeyDown(column, row, event->key())) return;
    } else if (event->key() == Qt::Key_Space) {
      const GridCell cell = model_->GetCell(column, row);
      if (cell.Type() == kCellTypeCheckBox && !cell.IsReadOnly()) {
        SetCheckBoxState(*model_, *this, column, row, !cell.checked);
        RedrawAll();
        // Returning here keeps the space key from also reaching the view's own key handling.
        return;
      }
    }
  }
  QTableView::keyPressEvent(event);
}

QSize GridCtrl::CornerTextSize() const {
  const QString text = model_->QuickGetText(GridModel::kHeading, GridModel::kHeading);
  if (text.isEmpty()) return {0, 0};
  const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
  return {LinesWidth(corner_->font(), text) + 2 * corner_->margin(),
          lines * QFontMetrics(corner_->font()).height() + 2 * corner_->margin()};
}

void GridCtrl::UpdateCorner() {
  const GridCell heading = model_->GetHeadingDefault();
  QPalette palette = horizontalHeader()->palette();
  // Colours and font the heading default leaves empty come from the horizontal header, so the
  // label looks like a part of it.
  palette.setColor(QPalette::Window, heading.background.value_or(palette.color(QPalette::Button)));
  palette.setColor(QPalette::WindowText, heading.textColor.value_or(palette.color(QPalette::ButtonText)));
  corner_->setPalette(palette);
  corner_->setFont(heading.font.value_or(horizontalHeader()->font()));
  corner_->setText(model_->QuickGetText(GridModel::kHeading, GridModel::kHeading));
  // A new text or font may need more room, so the headings are fitted again by the timer; the call
  // below places the label at today's sizes meanwhile.
  headingsStale_ = true;
  fitTimer_.start();
  updateGeometries();
}

void GridCtrl::updateGeometries() {
  // The base class lays out the headers first, and the label is then placed from their positions
  // and sizes. It shows only when both headers do and there is a text.
  QTableView::updateGeometries();
  const bool shown = !horizontalHeader()->isHidden() && !verticalHeader()->isHidden() && !corner_->text().isEmpty();
  corner_->setVisible(shown);
  if (!shown) return;
  corner_->setGeometry(verticalHeader()->x(), horizontalHeader()->y(), verticalHeader()->width(),
                       horizontalHeader()->height());
  // Raises the label above the headers and the view's own corner button.
  corner_->raise();
}

void GridCtrl::changeEvent(QEvent* event) {
  // The stored widths were measured with the old font and margins, so each column is measured
  // again.
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
    MarkStale(0, model_->GetNumberCols() - 1);
}

void GridCtrl::ApplyRowHeight(int row, int height) {
  // A height of 0 means hidden. The row is shown again before it gets its height, and a hidden one
  // is not resized.
  setRowHidden(row, height == 0);
  if (height > 0) setRowHeight(row, height);
}

void GridCtrl::ApplyColWidth(int column, int width) {
  setColumnHidden(column, width == 0);
  if (width == 0) return;
  const auto at = static_cast<std::size_t>(column);
  // The size checks cover columns added since the last fit, which have no stored widths yet. A
  // model width of 60, a text width of 80 and a join share of 5 give 80 + 5 = 85.
  if (at < textWidths_.size()) width = std::max(width, textWidths_[at]);
  if (at < joinWidths_.size()) width += joinWidths_[at];
  if (columnWidth(column) != width) setColumnWidth(column, width);
}

void GridCtrl::ApplyAllSizes() {
  // The model keeps sizes by index, so after an insertion or a new order each section is set again
  // from it.
  for (int row = 0; row < model_->GetNumberRows(); ++row)
    ApplyRowHeight(row, model_->GetRowHeight(row));
  for (int column = 0; column < model_->GetNumberCols(); ++column)
    ApplyColWidth(column, model_->GetColWidth(column));
}

void GridCtrl::ApplyJoins() {
  // Old spans must go first, since those of dissolved or moved joins would otherwise remain.
  // setSpan takes the row first and counts instead of ends: rows 2 to 4 in column 1 become (2, 1,
  // 3, 1).
  clearSpans();
  for (const CellRange& range : model_->Joins())
    setSpan(range.startRow, range.startColumn, range.endRow - range.startRow + 1,
            range.endColumn - range.startColumn + 1);
}

}  // namespace qo::shell
