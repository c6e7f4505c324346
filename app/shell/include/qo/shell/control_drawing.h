#pragma once
// Frames and copies of controls that the program's own paint handlers draw: pages paint into
// an off-screen picture and copy it to the screen once. Rectangles follow the old convention
// of exclusive right and bottom edges: right = x + width, bottom = y + height.
#include <QRect>

class QPainter;
class QWidget;

namespace qo::shell {

// The control's rectangle in the parent's coordinates, inflated by (dx, dy) (negative
// values shrink it); the control's own pixels from its top-left corner are copied there.
void CopyCtrlImage(const QWidget& parent, QWidget& control, QPainter& painter, int dx, int dy);
// A group frame of two rounded rectangles; nothing when rect is narrower than 2 or lower
// than 7 pixels.
void DrawRoundFrame(QPainter& painter, const QRect& rect);
// The control's pixels inset by 2 and a two-coloured frame round them.
void DrawCtrlShadowFrame(const QWidget& parent, QWidget& control, QPainter& painter);
// A grey frame round the control and its pixels inset by 2.
void DrawCtrlBorder(const QWidget& parent, QWidget& control, QPainter& painter);

// A 3-D frame just outside a control's geometry: top and left grey, bottom and right white.
void DrawSunkenFrame(QPainter& painter, const QRect& controlGeometry);

// The control's rectangle in the parent's coordinates.
QRect ControlRectInParent(const QWidget& parent, const QWidget& control);

}  // namespace qo::shell
