#pragma once
// The main frame's geometry rules, apart from the widgets: where the four tool bars sit in
// the top dock and which sizes the frame accepts.
#include <QRect>
#include <QSize>

namespace qo::shell {

inline constexpr QSize kMinimumFrameSize{920, 700};
inline constexpr int kMainToolBarButtons = 6;
inline constexpr QSize kMainToolBarButtonSize{65, 32};
inline constexpr QSize kRunToolBarButtonSize{56, 32};
inline constexpr QSize kPictureToolBarButtonSize{130, 38};
inline constexpr QSize kIndicatorToolBarButtonSize{38, 38};

struct ToolBarPlacement {
  QRect main;
  QRect run;
  QRect indicator;
  QRect picture;
};

// frameRight: the right side of the frame's window rectangle in client coordinates.
// The main tool bar sits at the left, 6 buttons wide plus 10; run, indicator and picture tool
// bars sit at the right edge in that order, ten pixels in.
ToolBarPlacement PlaceToolBars(int frameRight, int mainButtonWidth, int mainHeight);

struct FrameSizeLimits {
  QSize minimum;
  QSize maximum;
};

// The smallest size is 920 x 700; the largest (also the maximised size) is the work area,
// but never below the smallest.
FrameSizeLimits FrameLimits(const QSize& workArea);

// The size the frame opens at: what its contents need, inside the work area, never below
// the smallest size.
QSize FirstFrameSize(const QSize& need, const QSize& workArea);

}  // namespace qo::shell
