/*
 * Remembers the last pressed cell and compares it with the cell of the release to decide whether a
 * click is reported.
 */
#include "grid/button_press.h"

#include <utility>

namespace qo::shell {

ButtonPress::ButtonPress(Notify notify, Redraw redraw)
    : notify_(std::move(notify)), redraw_(std::move(redraw)) {}

void ButtonPress::Press(int column, int row, const QRect& rect) {
  notify_(kButtonDown, column, row);
  pressed_ = true;
  column_ = column;
  row_ = row;
  rect_ = rect;
}

void ButtonPress::Release(int column, int row) {
  notify_(kButtonUp, column, row);
  const bool counted = pressed_ && column == column_ && row == row_;
  pressed_ = false;
  // Runs after pressed_ is cleared, so IsPressed is already false for a redraw that asks. It
  // repaints the pressed cell, not the one released on.
  if (column_ >= 0 && row_ >= 0) redraw_(column_, row_);
  if (counted) notify_(kButtonClick, column, row);
}

void ButtonPress::Enter(int column, int row) { notify_(kButtonClick, column, row); }

bool ButtonPress::IsPressed(int column, int row) const {
  return pressed_ && column == column_ && row == row_;
}

}  // namespace qo::shell
