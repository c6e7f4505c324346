/*
 * Draws a sunken border around a control with a sibling widget that lies beneath it and is one
 * pixel larger on each side. An event filter calls Follow whenever the control changes place,
 * size, visibility or stacking. The control is held by reference and must outlive the frame's use
 * of it.
 */
#include "qo/shell/sunken_frame.h"

#include <QEvent>
#include <QPainter>

#include "qo/shell/control_drawing.h"

namespace qo::shell {

SunkenFrame::SunkenFrame(QWidget& control) : QWidget(control.parentWidget()), control_(control) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  control_.installEventFilter(this);
  Follow();
}

bool SunkenFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &control_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ZOrderChange:
        Follow();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SunkenFrame::Follow() {
  // A control of 100 by 20 at (10, 10) gets a frame of 102 by 22 at (9, 9).
  setGeometry(control_.geometry().adjusted(-1, -1, 1, 1));
  // Asks about visibility relative to the parent, since isVisible would be false while the window
  // itself is still hidden.
  setVisible(control_.isVisibleTo(parentWidget()));
  stackUnder(&control_);
}

void SunkenFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawSunkenFrame(painter, rect().adjusted(1, 1, -1, -1));
}

}  // namespace qo::shell
