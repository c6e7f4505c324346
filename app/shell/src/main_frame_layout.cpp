#include "qo/shell/main_frame_layout.h"

namespace qo::shell {

ToolBarPlacement PlaceToolBars(int frameRight, int mainButtonWidth, int mainHeight) {
  constexpr int kPictureWidth = 133;
  constexpr int kIndicatorWidth = 39;
  constexpr int kRunWidth = 130;
  constexpr int kHeight = 40;
  const int x0 = frameRight - 10;
  ToolBarPlacement placement;
  placement.main = QRect(-2, -2, kMainToolBarButtons * mainButtonWidth + 10, mainHeight);
  placement.picture = QRect(x0 - kPictureWidth, -2, kPictureWidth, kHeight);
  placement.indicator = QRect(placement.picture.x() - kIndicatorWidth, -2, kIndicatorWidth, kHeight);
  placement.run = QRect(placement.indicator.x() - kRunWidth, -2, kRunWidth, kHeight);
  return placement;
}

FrameSizeLimits FrameLimits(const QSize& workArea) {
  return {kMinimumFrameSize, workArea.expandedTo(kMinimumFrameSize)};
}

QSize FirstFrameSize(const QSize& need, const QSize& workArea) {
  return need.boundedTo(workArea).expandedTo(kMinimumFrameSize);
}

}  // namespace qo::shell
