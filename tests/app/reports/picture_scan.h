#pragma once
// Reads a saved chart picture (JPEG colours allowed): how many numbers its value scale shows.
#include <QImage>

#include <algorithm>
#include <optional>

namespace qo::reports::testing {

inline bool Ink(QRgb pixel) { return qGray(pixel) < 120; }

// The value axis' line: the leftmost column of the picture's left half with a dark run of 40
// rows or more; its top and bottom rows.
struct AxisLine {
  int x = 0;
  int top = 0;
  int bottom = 0;
};
inline std::optional<AxisLine> FindValueAxis(const QImage& image) {
  for (int x = 0; x < image.width() / 2; ++x) {
    int run = 0;
    for (int y = 0; y < image.height(); ++y) {
      run = qGray(image.pixel(x, y)) < 80 ? run + 1 : 0;
      if (run >= 40) {
        int bottom = y;
        while (bottom + 1 < image.height() && qGray(image.pixel(x, bottom + 1)) < 80) ++bottom;
        return AxisLine{x, y - run + 1, bottom};
      }
    }
  }
  return std::nullopt;
}

// The numbers left of the value axis' line: the lines of text in the band of columns from the
// line to the gap before the axis title; -1 without an axis line.
inline int ValueAxisNumbers(const QImage& image) {
  const std::optional<AxisLine> axis = FindValueAxis(image);
  if (!axis) return -1;
  // Numbers reach half a line over the scale's ends.
  const int top = std::max(axis->top - 8, 0);
  const int bottom = std::min(axis->bottom + 8, image.height() - 1);
  const auto inkInColumn = [&](int x) {
    for (int y = top; y <= bottom; ++y) {
      if (Ink(image.pixel(x, y))) return true;
    }
    return false;
  };
  int right = axis->x - 2;
  while (right > 0 && !inkInColumn(right)) --right;
  int left = right;
  for (int blank = 0; left > 0 && blank < 5; --left) blank = inkInColumn(left - 1) ? 0 : blank + 1;
  int numbers = 0;
  int height = 0;
  for (int y = top; y <= bottom + 1; ++y) {
    bool ink = false;
    for (int x = left; y <= bottom && x <= right && !ink; ++x) ink = Ink(image.pixel(x, y));
    if (ink) {
      ++height;
    } else {
      numbers += height >= 5 ? 1 : 0;
      height = 0;
    }
  }
  return numbers;
}

}  // namespace qo::reports::testing
