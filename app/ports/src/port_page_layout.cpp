#include "qo/ports/port_page_layout.h"

namespace qo::ports {
namespace {

PageRect Sized(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

PageRect MovedTo(const PageRect& r, int left, int top) { return Sized(left, top, r.Width(), r.Height()); }

}  // namespace

PortPageLayout OpeningPortPageLayout() {
  PortPageLayout l;
  const int w = kPortPageOpenWidth;
  const int h = kPortPageOpenHeight;
  l.title = Sized(10, 4, 300, 28);
  l.topLine = Sized(2, 34, w - 4, 2);
  // The tab's headings end where the grids begin.
  l.tab = Sized(2, 38, w - 4, h - 106);
  // The dialog's rectangle with its top down by 65, its right edge in by 10 and its bottom up by 70.
  l.grid = {0, 65, w - 10, h - 70};
  l.bottomLine = Sized(2, h - 40, w - 4, 2);
  l.caption = Sized(w / 2 - 60, h - 46, 120, 14);
  const int labelWidths[3] = {126, 150, 114};
  int x = 12;
  for (int i = 0; i < 3; ++i) {
    l.labels[static_cast<std::size_t>(i)] = Sized(x, h - 26, labelWidths[i], 16);
    x += labelWidths[i] + 2;
    l.edits[static_cast<std::size_t>(i)] = Sized(x, h - 30, 48, 22);
    x += 48;
    l.spins[static_cast<std::size_t>(i)] = Sized(x, h - 30, 16, 22);
    x += 16 + 12;
  }
  const int radioWidths[3] = {90, 120, 120};
  x = 12;
  for (int i = 0; i < 3; ++i) {
    l.radios[static_cast<std::size_t>(i)] = Sized(x, h - 30, radioWidths[i], 22);
    x += radioWidths[i] + 10;
  }
  l.defaultButton = Sized(w - 80, h - 32, 75, 26);
  l.dhcpButton = Sized(w - 161, h - 32, 75, 26);
  return l;
}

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
  l.dhcpButton = Sized(right - 2 * buttonWidth - 11, y + 74, buttonWidth, now.defaultButton.Height());
  l.tab = {now.tab.left, now.tab.top, right - 2, y + 44};
  l.grid = {l.tab.left + 1, now.grid.top, right - 11, y + 34};
  return l;
}

}  // namespace qo::ports
