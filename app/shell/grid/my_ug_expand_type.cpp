/*
 * Draws a box with a plus or minus before the text and turns clicks, double clicks and Space into
 * hiding or showing the rows below. Each group's state is kept in its grid cell: a handler reads
 * it, changes a copy and stores it again. The walk over the rows is left to ToggleExpandGroup,
 * which reaches the grid through GridRows, while saved_ is shared by the expand cells of this
 * type.
 */
#include "grid/my_ug_expand_type.h"

#include <QFontMetrics>

#include "grid/grid_ctrl.h"

namespace qo::shell {

namespace {

// The grid as the expand walk sees it.
class GridRows final : public ExpandRowsHost {
 public:
  GridRows(GridCtrl& grid, int typeIndex) : grid_(grid), typeIndex_(typeIndex) {}
  int RowCount() const override { return grid_.Model().GetNumberRows(); }
  int RowHeight(int row) const override { return grid_.Model().GetRowHeight(row); }
  void SetRowHeight(int row, int height) override { grid_.Model().SetRowHeight(row, height); }
  // Looks at the cell as shown, so one that takes its type from a column or grid default counts as
  // well.
  bool IsExpandCell(int column, int row) const override {
    return grid_.Model().GetCell(column, row).Type() == typeIndex_;
  }
  int OfferRowHeight(int row, int height) override { return grid_.OnRowSizing(row, height); }
  void Invalidate() override { grid_.RedrawAll(); }

 private:
  GridCtrl& grid_;
  int typeIndex_;
};

}  // namespace

CMyUGExpandType::CMyUGExpandType() : font_(QStringLiteral("Arial")) {
  // A size in pixels keeps the text in proportion to the box, whose size is in pixels too.
  font_.setPixelSize(14);
  font_.setWeight(QFont::Normal);
}

QString CMyUGExpandType::Name() const { return QStringLiteral("Expand Button"); }

QUuid CMyUGExpandType::Id() const {
  return QUuid(0x8e2d6a57, 0x13c9, 0x4f70, 0xb2, 0x3e, 0x5d, 0x90, 0x7a, 0x1f, 0x64, 0xc8);
}

ExpandCellState CMyUGExpandType::StateOf(int column, int row) const {
  if (!Grid()) return {};
  return Grid()->Model().GetCell(column, row).expand.value_or(ExpandCellState{});
}

// Writes onto the stored cell, not the merged one StateOf reads, so defaults do not become the
// cell's own. A quiet store asks for no repaint.
void CMyUGExpandType::StoreState(int column, int row, const ExpandCellState& state, bool quiet) {
  if (!Grid()) return;
  GridCell cell = Grid()->Model().FindCell(column, row).value_or(GridCell{});
  cell.expand = state;
  Grid()->Model().SetCell(column, row, cell, quiet);
}

// Records the size without hiding or showing rows; it counts from the next Toggle on.
void CMyUGExpandType::SetExpandRows(int column, int row, int rows) {
  ExpandCellState state = StateOf(column, row);
  state.groupSize = rows;
  StoreState(column, row, state, false);
}

void CMyUGExpandType::Toggle(int column, int row) {
  if (!Grid()) return;
  ExpandCellState state = StateOf(column, row);
  GridRows rows(*Grid(), Index());
  ToggleExpandGroup(state, saved_, rows, column, row);
  // Stored after the walk, so that what the walk changed in the state is kept.
  StoreState(column, row, state, false);
}

void CMyUGExpandType::ArmAndToggle(int column, int row) {
  ExpandCellState state = StateOf(column, row);
  state.currentSeen = true;
  state.armed = true;
  // Toggle reads the state from the grid again, so the armed mark has to be stored first. It can
  // be quiet because Toggle ends with an ordinary store.
  StoreState(column, row, state, true);
  Toggle(column, row);
}

bool CMyUGExpandType::OnLClicked(int column, int row, bool down, const QRect& rect,
                                 const QPoint& point) {
  // The press is left unhandled; the toggle waits for the release, which must be over the box and
  // not in a heading.
  if (down) return false;
  if (column >= 0 && row >= 0 && ExpandBoxRect(rect).contains(point)) ArmAndToggle(column, row);
  return true;
}

bool CMyUGExpandType::OnRClicked(int column, int row, bool down, const QRect&,
                                 const QPoint& point) {
  if (!down) return false;
  if (Grid()) Grid()->OnCellTypeNotify(Index(), column, row, kExpandRightClick, point);
  return true;
}

bool CMyUGExpandType::OnDClicked(int column, int row, const QRect& rect, const QPoint& point) {
  // Clicks on the box are dealt with on release in OnLClicked, so only a double click elsewhere in
  // the cell toggles here.
  if (ExpandBoxRect(rect).contains(point)) return false;
  ArmAndToggle(column, row);
  return true;
}

bool CMyUGExpandType::OnKeyDown(int column, int row, int key) {
  if (key != Qt::Key_Space) return false;
  // Unlike the mouse, Space does not arm the cell, so it flips the group only if the cell is armed
  // already.
  Toggle(column, row);
  return true;
}

void CMyUGExpandType::OnDraw(QPainter& painter, const QRect& rect, int column, int row,
                             const GridCell& cell, bool, bool current) {
  ExpandCellState state = cell.expand.value_or(ExpandCellState{});
  NoteExpandCellDrawn(state, current);
  // Drawing updates the state too, and must store it quietly: an ordinary change would ask for a
  // repaint from within painting, and each repaint would ask for the next.
  StoreState(column, row, state, true);

  // Made at the first draw and kept for later ones.
  if (box_.isNull()) box_ = MakeExpandBoxImage();
  painter.save();
  painter.setClipRect(rect);
  painter.fillRect(rect, Qt::white);
  const QRect box = ExpandBoxRect(rect);
  painter.drawImage(box.topLeft(), box_);
  painter.setPen(Qt::black);
  const int midY = box.top() + kExpandBoxSize / 2;
  const int midX = box.left() + kExpandBoxSize / 2;
  // The strokes stop 3 pixels short of the box edges. The level one is drawn in both states, and
  // the upright one turns it into a plus while the group is closed.
  painter.drawLine(box.left() + 3, midY, box.right() - 3, midY);
  if (!state.expanded) painter.drawLine(midX, box.top() + 3, midX, box.bottom() - 3);
  painter.setFont(font_);
  const QRect textRect = TextRect(rect, cell);
  const QString shown = painter.fontMetrics().elidedText(cell.text, Qt::ElideRight, textRect.width());
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
  painter.restore();
}

// The text follows the box, over the cell's whole height.
QRect CMyUGExpandType::TextRect(const QRect& rect, const GridCell&) const {
  constexpr int kBoxToText = 19;
  // With the box at x 4 the text starts at x 23, and it ends at the cell's right edge.
  return QRect(QPoint(ExpandBoxRect(rect).left() + kBoxToText, rect.top()), rect.bottomRight());
}

// Matches OnDraw, which uses this font whatever the cell or the grid asks for.
QFont CMyUGExpandType::TextFont(const GridCell&, const QFont&) const { return font_; }

QSize CMyUGExpandType::BestSize(const GridCell& cell, const QFont& font) const {
  const QFontMetrics metrics(cell.font.value_or(font));
  return {metrics.horizontalAdvance(cell.text) + metrics.horizontalAdvance(QStringLiteral("X")) + 8,
          metrics.height()};
}

}  // namespace qo::shell
