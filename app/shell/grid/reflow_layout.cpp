/*
 * Packs the shown items into lines by their preferred widths, then shares out the width each line
 * leaves over. heightForWidth and setGeometry both go through Arrange, the first only measuring
 * and the second also placing, so the height reported for a width fits the placement made at that
 * width.
 */
#include "grid/reflow_layout.h"

#include <QWidget>
#include <algorithm>

namespace qo::shell {

std::vector<ReflowLine> ReflowLines(const std::vector<int>& widths, int width, int spacing) {
  std::vector<ReflowLine> lines;
  int used = 0;
  for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
    const int w = widths[static_cast<std::size_t>(i)];
    // The first section opens a line without a test, which keeps lines.back() valid. With widths
    // 100, 100, 100, width 220 and spacing 10, the second fits (100 + 10 + 100 = 210) and the
    // third does not (320), so it starts line two.
    if (!lines.empty() && used + spacing + w <= width) {
      ++lines.back().count;
      used += spacing + w;
      continue;
    }
    lines.push_back({i, 1});
    used = w;
  }
  return lines;
}

ReflowLayout::ReflowLayout(QWidget* parent) : QLayout(parent) {}

// The layout owns its items: takeAt unlinks each one before the delete and returns null once the
// list is empty.
ReflowLayout::~ReflowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void ReflowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* ReflowLayout::itemAt(int index) const { return index >= 0 && index < items_.size() ? items_[index] : nullptr; }

QLayoutItem* ReflowLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

// The indices in a ReflowLine count in this list, not in items_; an empty item takes neither place
// nor gap.
QList<QLayoutItem*> ReflowLayout::Shown() const {
  QList<QLayoutItem*> shown;
  for (QLayoutItem* item : items_) {
    if (!item->isEmpty()) shown.append(item);
  }
  return shown;
}

// A height of 0 is enough because Arrange reads only the position and width of its area.
int ReflowLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), false); }

QSize ReflowLayout::minimumSize() const {
  QSize size;
  for (QLayoutItem* item : items_) {
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  }
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize ReflowLayout::sizeHint() const {
  // All on one line.
  int width = 0;
  int height = 0;
  int shown = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
    ++shown;
  }
  width += std::max(0, shown - 1) * spacing();
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void ReflowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

int ReflowLayout::Arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  const int gap = std::max(0, spacing());
  const QList<QLayoutItem*> shown = Shown();
  std::vector<int> widths;
  for (QLayoutItem* item : shown) widths.push_back(item->sizeHint().width());
  int y = area.y();
  for (const ReflowLine& line : ReflowLines(widths, area.width(), gap)) {
    if (line.first > 0) y += gap;
    int used = (line.count - 1) * gap;
    for (int i = line.first; i < line.first + line.count; ++i) used += widths[static_cast<std::size_t>(i)];
    // With 10 spare pixels and 3 sections, the first two get 3 each and the last 10 - 3 * 2 = 4. A
    // lone section wider than the area would make this negative, hence the 0.
    const int spare = std::max(0, area.width() - used);
    int x = area.x();
    int lineHeight = 0;
    // Places are held back because the line's height is known only after its last section is
    // measured.
    std::vector<QRect> places;
    for (int i = line.first; i < line.first + line.count; ++i) {
      QLayoutItem* item = shown[i];
      // The last section takes what rounding left over.
      const int extra = i + 1 == line.first + line.count ? spare - spare / line.count * (line.count - 1)
                                                         : spare / line.count;
      // The minimum wins over the area: a section preferring 500 in an area of 300 gets 300, or
      // its minimum if that is larger.
      const int w = std::max(item->minimumSize().width(),
                             std::min(widths[static_cast<std::size_t>(i)] + extra, area.width()));
      const int h = item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height();
      places.emplace_back(x, y, w, h);
      lineHeight = std::max(lineHeight, h);
      x += w + gap;
    }
    // The sections of a line are as tall as its tallest.
    if (apply) {
      for (int i = 0; i < line.count; ++i) {
        const QRect& place = places[static_cast<std::size_t>(i)];
        shown[line.first + i]->setGeometry(QRect(place.x(), place.y(), place.width(), lineHeight));
      }
    }
    y += lineHeight;
  }
  const QMargins m = contentsMargins();
  return y - area.y() + m.top() + m.bottom();
}

}  // namespace qo::shell
