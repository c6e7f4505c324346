#pragma once
// Where the port configuration page's controls sit: their places as the page opens, and the
// places a size change gives them. Rectangles are in the page's client pixels; right and
// bottom are exclusive, so width = right - left.
#include <array>

namespace qo::ports {

struct PageRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const PageRect&) const = default;
};

struct PortPageLayout {
  PageRect title;
  PageRect topLine;     // separator under the title
  PageRect tab;         // the "Port" / "Protocol" tab
  PageRect grid;        // both grids
  PageRect bottomLine;  // separator over the bottom controls
  PageRect caption;     // centred on the bottom separator
  std::array<PageRect, 3> labels;  // minimum waiting time, media change time-out, burst count
  std::array<PageRect, 3> edits;
  std::array<PageRect, 3> spins;
  std::array<PageRect, 3> radios;  // Layer 2, Layer 3 - IPv4, Layer 3 - IPv6
  PageRect dhcpButton;
  PageRect defaultButton;
  bool operator==(const PortPageLayout&) const = default;
};

// The page's size as it opens.
inline constexpr int kPortPageOpenWidth = 674;
inline constexpr int kPortPageOpenHeight = 528;

// What the controls' texts need in the font in force (pixels); the defaults fit the opening
// font of the page's first design.
struct PortPageMetrics {
  std::array<int, 3> labelWidths = {126, 150, 114};
  std::array<int, 3> editWidths = {48, 48, 48};
  std::array<int, 3> radioWidths = {90, 120, 120};
  int buttonWidth = 75;
  int titleWidth = 300;
  int titleHeight = 28;
  int captionWidth = 120;
  int captionHeight = 14;
  int labelHeight = 16;
  int editHeight = 22;
  int buttonHeight = 26;
};

// The places as the page opens, the grids already set into the tab's area.
PortPageLayout OpeningPortPageLayout(const PortPageMetrics& metrics = {});
// The smallest width that shows the bottom row's controls (waits or radios and buttons) whole.
int PortPageMinimumWidth(const PortPageMetrics& metrics);
// The smallest height whose bottom fifth holds the bottom row (placed 76 under Y = 4/5 height).
int PortPageMinimumHeight(const PortPageMetrics& metrics);

// A size change (once the start-up is complete): with Y = height x 4 / 5, the tab and grids
// reach to the right edge and down to Y, the bottom controls sit at Y; every coordinate not
// named stays as `now` has it.
PortPageLayout PlacePortPageControls(const PortPageLayout& now, int width, int height);

}  // namespace qo::ports
