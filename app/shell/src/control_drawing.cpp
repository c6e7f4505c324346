/*
 * Paints frames for child controls on their parent, in the parent's coordinates. Two of the
 * drawing functions map the control into the parent, draw one-pixel lines on its edge and copy the
 * control's own picture inside them; two others draw from a rectangle handed in. The sunken frame
 * leaves its white pen set in the painter, while the other frames restore the pen and brush.
 */
#include "qo/shell/control_drawing.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace qo::shell {
namespace {

const QColor kRoundFrameOuter(223, 223, 221);
const QColor kShadowTop(174, 174, 174);
const QColor kShadowOther(232, 226, 226);
const QColor kBorder(150, 150, 150);

// Restores the painter's pen and brush on every path out.
class PainterStateGuard {
 public:
  explicit PainterStateGuard(QPainter& painter) : painter_(painter) { painter_.save(); }
  ~PainterStateGuard() { painter_.restore(); }
  PainterStateGuard(const PainterStateGuard&) = delete;
  PainterStateGuard& operator=(const PainterStateGuard&) = delete;

 private:
  QPainter& painter_;
};

void Line(QPainter& painter, int x1, int y1, int x2, int y2) { painter.drawLine(x1, y1, x2, y2); }

}  // namespace

QRect ControlRectInParent(const QWidget& parent, const QWidget& control) {
  return QRect(control.mapTo(&parent, QPoint(0, 0)), control.size());
}

void CopyCtrlImage(const QWidget& parent, QWidget& control, QPainter& painter, int dx, int dy) {
  // Negative dx and dy shrink the target on all four sides: -2 turns a 20 by 20 control at (10,
  // 10) into a 16 by 16 area at (12, 12). The grab still starts at the control's own corner.
  const QRect target = ControlRectInParent(parent, control).adjusted(-dx, -dy, dx, dy);
  if (target.width() <= 0 || target.height() <= 0) return;
  const QPixmap pixels = control.grab(QRect(QPoint(0, 0), target.size()));
  painter.drawPixmap(target.topLeft(), pixels);
}

void DrawRoundFrame(QPainter& painter, const QRect& rect) {
  if (rect.width() < 2 || rect.height() < 7) return;
  PainterStateGuard guard(painter);
  painter.setBrush(Qt::NoBrush);
  const int left = rect.x();
  const int top = rect.y();
  const int right = rect.x() + rect.width();
  const int bottom = rect.y() + rect.height();
  painter.setPen(QPen(kRoundFrameOuter, 1));
  // A QRect made from two points includes both, so for a 100 by 50 rectangle at the origin this
  // frame runs from (0, 6) to (99, 48) and the white one from (1, 7) to (98, 49).
  painter.drawRoundedRect(QRect(QPoint(left, top + 6), QPoint(right - 1, bottom - 2)), 2.5, 2.5);
  painter.setPen(QPen(Qt::white, 1));
  painter.drawRoundedRect(QRect(QPoint(left + 1, top + 7), QPoint(right - 2, bottom - 1)), 2.5, 2.5);
}

void DrawCtrlShadowFrame(const QWidget& parent, QWidget& control, QPainter& painter) {
  CopyCtrlImage(parent, control, painter, -2, -2);
  const QRect r = ControlRectInParent(parent, control);
  const int left = r.x();
  const int top = r.y();
  const int right = r.x() + r.width() - 1;
  const int bottom = r.y() + r.height() - 1;
  PainterStateGuard guard(painter);
  painter.setPen(QPen(kShadowTop, 1));
  Line(painter, left, top, right, top);
  painter.setPen(QPen(kShadowOther, 1));
  Line(painter, left, top + 1, left, bottom);
  Line(painter, left, bottom, right, bottom);
  Line(painter, right, bottom, right, top + 1);
}

void DrawCtrlBorder(const QWidget& parent, QWidget& control, QPainter& painter) {
  const QRect r = ControlRectInParent(parent, control);
  const int left = r.x();
  const int top = r.y();
  const int right = r.x() + r.width() - 1;
  const int bottom = r.y() + r.height() - 1;
  {
    PainterStateGuard guard(painter);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kBorder, 1));
    // drawRect with a one-pixel pen covers one pixel more than the width it is given, hence right
    // - left: a control 20 wide at x 10 gets its border on pixels 10 to 29.
    painter.drawRect(QRect(left, top, right - left, bottom - top));
  }
  CopyCtrlImage(parent, control, painter, -2, -2);
}

void DrawSunkenFrame(QPainter& painter, const QRect& controlGeometry) {
  // The lines lie just outside the control: for a 20 by 20 control at (10, 10) the grey ones fall
  // on 9 and the white ones on 30.
  const QRect r = controlGeometry.adjusted(-1, -1, 0, 0);  // right and bottom: inclusive
  painter.setPen(kBorder);
  painter.drawLine(r.left(), r.top(), r.right(), r.top());
  painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
  painter.setPen(Qt::white);
  painter.drawLine(r.left(), r.bottom() + 1, r.right() + 1, r.bottom() + 1);
  painter.drawLine(r.right() + 1, r.top(), r.right() + 1, r.bottom() + 1);
}

}  // namespace qo::shell
