/*
 * Passes mouse and Enter input on to a ButtonPress, which calls back to notify the grid or to
 * repaint a cell, and draws the cell sunken or raised from the same object's state. The face shows
 * the cell's picture if it has one, otherwise its text.
 */
#include "grid/my_ug_butn_type.h"

#include <QStyleOptionButton>

#include "grid/grid_ctrl.h"

namespace qo::shell {

CMyUGButnType::CMyUGButnType()
    : press_(
          [this](int code, int column, int row) {
            // The grid is looked up at each call instead of being captured at construction;
            // without one the report is dropped.
            if (Grid()) Grid()->OnCellTypeNotify(Index(), column, row, code, 0);
          },
          [this](int column, int row) {
            if (Grid()) Grid()->RedrawCell(column, row);
          }) {}

QString CMyUGButnType::Name() const { return QStringLiteral("Button"); }

QUuid CMyUGButnType::Id() const {
  return QUuid(0x5b1f3c2a, 0x7d41, 0x4e0b, 0x9a, 0x61, 0x2c, 0x8e, 0x13, 0x44, 0xb7, 0x01);
}

bool CMyUGButnType::OnLClicked(int column, int row, bool down, const QRect& rect, const QPoint&) {
  if (down)
    press_.Press(column, row, rect);
  else
    press_.Release(column, row);
  return true;
}

// Answers true but leaves press_ alone, so this event by itself neither presses nor reports.
bool CMyUGButnType::OnDClicked(int, int, const QRect&, const QPoint&) { return true; }

bool CMyUGButnType::OnKeyDown(int, int, int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  // Enter acts on the grid's current cell; the coordinates passed in are ignored.
  if (Grid()) press_.Enter(Grid()->GetCurrentCol(), Grid()->GetCurrentRow());
  return true;
}

QRect CMyUGButnType::TextRect(const QRect& rect, const GridCell& cell) const {
  // A picture replaces the text, so such a cell has no text area, in line with the early return in
  // OnDraw.
  return cell.picture.isNull() ? GridCellType::TextRect(rect, cell) : QRect();
}

void CMyUGButnType::OnDraw(QPainter& painter, const QRect& rect, int column, int row,
                           const GridCell& cell, bool, bool) {
  QStyleOptionButton button;
  button.rect = rect.adjusted(1, 1, -1, -1);
  button.state = QStyle::State_Enabled |
                 (press_.IsPressed(column, row) ? QStyle::State_Sunken : QStyle::State_Raised);
  if (cell.IsReadOnly()) button.state &= ~QStyle::State_Enabled;
  if (QWidget* widget = Grid())
    widget->style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, widget);
  if (!cell.picture.isNull()) {
    const QRect spot(QPoint(0, 0), cell.picture.size());
    // The picture is centred unscaled: 16 by 16 in an 80 by 20 cell at (0, 0) is drawn from (32,
    // 2).
    painter.drawImage(spot.translated(rect.center() - spot.center()).topLeft(), cell.picture);
    return;
  }
  GridCell centred = cell;
  // Only a cell without an alignment of its own is centred.
  if (!centred.alignment) centred.alignment = kAlignCenter | kAlignVCenter;
  DrawCellText(painter, rect, centred);
}

}  // namespace qo::shell
