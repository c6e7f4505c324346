/*
 * Pure geometry for the main window: where the tool bars go, how small and large the frame may
 * get, and where it first opens. Calculations use outer sizes, and the decorations are subtracted
 * at the end because Qt sets sizes without them.
 */
#include "qo/shell/main_frame_layout.h"

namespace qo::shell {

ToolBarPlacement PlaceToolBars(int frameRight, int mainButtonWidth, int mainHeight) {
  constexpr int kPictureWidth = 133;
  constexpr int kIndicatorWidth = 39;
  constexpr int kRunWidth = 130;
  constexpr int kHeight = 40;
  // Places are counted back from the right edge: for 1000 this gives 990, then 857 for the
  // picture, 818 for the indicator and 688 for the run bar.
  const int x0 = frameRight - 10;
  ToolBarPlacement placement;
  placement.main = QRect(-2, -2, kMainToolBarButtons * mainButtonWidth + 10, mainHeight);
  placement.picture = QRect(x0 - kPictureWidth, -2, kPictureWidth, kHeight);
  placement.indicator = QRect(placement.picture.x() - kIndicatorWidth, -2, kIndicatorWidth, kHeight);
  placement.run = QRect(placement.indicator.x() - kRunWidth, -2, kRunWidth, kHeight);
  return placement;
}

namespace {

QSize Decoration(const QMargins& frame) { return {frame.left() + frame.right(), frame.top() + frame.bottom()}; }

}  // namespace

FrameSizeLimits FrameLimits(const QSize& workArea, const QMargins& frame) {
  const QSize decoration = Decoration(frame);
  return {(kMinimumFrameSize - decoration).expandedTo(QSize(1, 1)),
          (workArea.expandedTo(kMinimumFrameSize) - decoration).expandedTo(QSize(1, 1))};
}

QRect FirstFrameGeometry(const QSize& need, const QRect& workArea, const QMargins& frame) {
  const QSize outer = (need + Decoration(frame)).boundedTo(workArea.size()).expandedTo(kMinimumFrameSize);
  QRect window(QPoint(0, 0), outer);
  window.moveCenter(workArea.center());
  // A window larger than the work area would be centred with its top left corner outside, so that
  // edge is aligned instead.
  if (outer.width() > workArea.width()) window.moveLeft(workArea.left());
  if (outer.height() > workArea.height()) window.moveTop(workArea.top());
  return window.marginsRemoved(frame);
}

}  // namespace qo::shell
