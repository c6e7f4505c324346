/*
 * Computes the rectangles of a port page's controls from measured control sizes, without touching
 * a window. OpeningPortPageLayout builds the first layout at the fixed opening size, and
 * PlacePortPageControls derives the layout for another page size from an existing one. The two
 * minimum functions add up the same gaps and offsets, so a distance changed in a placement has to
 * be changed there too.
 */
#include "qo/ports/port_page_layout.h"

#include <algorithm>

namespace qo::ports {
namespace {

PageRect Sized(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

PageRect MovedTo(const PageRect& r, int left, int top) { return Sized(left, top, r.Width(), r.Height()); }

}  // namespace

PortPageLayout OpeningPortPageLayout(const PortPageMetrics& m) {
  PortPageLayout l;
  const int w = kPortPageOpenWidth;
  const int h = kPortPageOpenHeight;
  l.title = Sized(10, 4, m.titleWidth, m.titleHeight);
  l.topLine = Sized(2, m.titleHeight + 6, w - 4, 2);
  // The tab's headings end where the grids begin.
  l.tab = Sized(2, m.titleHeight + 10, w - 4, h - 106);
  // The dialog's rectangle with its top down by 65, its right edge in by 10 and its bottom up by 70.
  l.grid = {0, l.tab.top + 27, w - 10, h - 70};
  l.bottomLine = Sized(2, h - 40, w - 4, 2);
  l.caption = Sized(w / 2 - m.captionWidth / 2, h - 46, m.captionWidth, m.captionHeight);
  int x = 12;
  for (std::size_t i = 0; i < 3; ++i) {
    l.labels[i] = Sized(x, h - 26, m.labelWidths[i], m.labelHeight);
    x += m.labelWidths[i] + 2;
    l.edits[i] = Sized(x, h - 30, m.editWidths[i], m.editHeight);
    x += m.editWidths[i];
    l.spins[i] = Sized(x, h - 30, 16, m.editHeight);
    x += 16 + 12;
  }
  // The radios start again at x = 12 with the same top as the edits, so the two groups lie over
  // each other in one strip.
  x = 12;
  for (std::size_t i = 0; i < 3; ++i) {
    l.radios[i] = Sized(x, h - 30, m.radioWidths[i], m.editHeight);
    x += m.radioWidths[i] + 10;
  }
  l.defaultButton = Sized(w - m.buttonWidth - 5, h - 32, m.buttonWidth, m.buttonHeight);
  l.dhcpButton = Sized(w - 2 * m.buttonWidth - 11, h - 32, m.buttonWidth, m.buttonHeight);
  return l;
}

int PortPageMinimumWidth(const PortPageMetrics& m) {
  int waits = 12;
  for (std::size_t i = 0; i < 3; ++i) waits += m.labelWidths[i] + 2 + m.editWidths[i] + 16 + 12;
  int radios = 12;
  for (std::size_t i = 0; i < 3; ++i) radios += m.radioWidths[i] + 10;
  // The two buttons sit at the right edge: DHCP 2 x width + 11 from it.
  radios += 2 * m.buttonWidth + 11;
  return std::max({waits, radios, 10 + m.titleWidth});
}

// PlacePortPageControls leaves a fifth of the height below y, and that fifth must hold the lowest
// control plus 2. With an edit height of 20 and a button height of 24 the row is max(96, 98) + 2 =
// 100, so the minimum is 500; y is then 400 and the buttons end at 498.
int PortPageMinimumHeight(const PortPageMetrics& m) {
  const int bottomRow = std::max(76 + m.editHeight, 74 + m.buttonHeight) + 2;
  return 5 * bottomRow;
}

// Tops below the grid come from the height alone, not from the old tops, so repeated resizes do
// not add up rounding errors.
PortPageLayout PlacePortPageControls(const PortPageLayout& now, int width, int height) {
  PortPageLayout l = now;
  const int right = width;  // the page has no border: its window's right edge is its width
  const int y = height * 4 / 5;
  l.topLine = Sized(now.topLine.left, now.topLine.top, width - 4, now.topLine.Height());
  l.bottomLine = Sized(now.topLine.left, y + 66, width - 4, now.topLine.Height());
  l.caption = MovedTo(now.caption, now.caption.left, y + 61);
  for (std::size_t i = 0; i < 3; ++i) {
    l.labels[i] = MovedTo(now.labels[i], now.labels[i].left, y + 80);
    l.edits[i] = MovedTo(now.edits[i], now.edits[i].left, y + 76);
    l.spins[i] = MovedTo(now.spins[i], now.spins[i].left, y + 76);
    l.radios[i] = MovedTo(now.radios[i], now.radios[i].left, y + 76);
  }
  const int buttonWidth = now.defaultButton.Width();
  l.defaultButton = MovedTo(now.defaultButton, right - buttonWidth - 5, y + 74);
  // Takes its size from the default button and ends 6 to the left of it.
  l.dhcpButton = Sized(right - 2 * buttonWidth - 11, y + 74, buttonWidth, now.defaultButton.Height());
  l.tab = {now.tab.left, now.tab.top, right - 2, y + 44};
  l.grid = {l.tab.left + 1, now.grid.top, right - 11, y + 34};
  return l;
}

}  // namespace qo::ports
