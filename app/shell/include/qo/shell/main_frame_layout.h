#pragma once
// The main frame's geometry rules, apart from the widgets: where the four tool bars sit in
// the top dock and which sizes the frame accepts.
#include <QMargins>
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

// The limits of the client area, for a window whose own frame (title bar, borders) is `frame`:
// the decorated window is never smaller than 920 x 700 and never larger than the work area
// (also its maximised size), the work area never counting as below the smallest size.
FrameSizeLimits FrameLimits(const QSize& workArea, const QMargins& frame = {});

// Where the frame's client area opens: as large as its contents need, the decorated window
// inside the work area and never below the smallest size, centred in the work area (at its
// top left where the work area is below the smallest size).
QRect FirstFrameGeometry(const QSize& need, const QRect& workArea, const QMargins& frame = {});

}  // namespace qo::shell
