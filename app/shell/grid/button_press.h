#pragma once
// The push-button cell's press and release: a click counts only when the release is on
// the pressed cell; the released look is drawn before the click is reported.
#include <QRect>

#include <functional>

namespace qo::shell {

// Notification codes of the button cell type.
constexpr int kButtonClick = 1;
constexpr int kButtonDown = 2;
constexpr int kButtonUp = 3;

class ButtonPress {
 public:
  // notify(code, column, row); redraw(column, row) draws the released look.
  using Notify = std::function<void(int code, int column, int row)>;
  using Redraw = std::function<void(int column, int row)>;

  ButtonPress(Notify notify, Redraw redraw);

  void Press(int column, int row, const QRect& rect);
  void Release(int column, int row);
  // Enter on the grid's current cell.
  void Enter(int column, int row);

  bool IsPressed(int column, int row) const;
  QRect PressedRect() const { return rect_; }

 private:
  Notify notify_;
  Redraw redraw_;
  bool pressed_ = false;
  int column_ = -1;
  int row_ = -1;
  QRect rect_;
};

}  // namespace qo::shell
