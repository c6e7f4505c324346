#pragma once
// Pictures of the program by resource number, and the colour keys they are drawn with.
#include <QImage>
#include <QRgb>

#include <functional>
#include <vector>

namespace qo::shell {

// Pure red marks the transparent parts of the program's pictures.
constexpr QRgb kTransparentRed = qRgb(255, 0, 0);

// The picture of a resource number; a null image when there is none. The default
// looks for ":/bitmaps/<number>.bmp" and then ".png" among the program's resources.
QImage LoadBitmapResource(int id);
// Replaces the look-up (the program's resources, or tests).
void SetBitmapLoader(std::function<QImage(int)> loader);

// A copy whose pixels of exactly `key` are fully transparent.
QImage WithTransparentColor(const QImage& image, QRgb key);
// Cuts a horizontal strip into square pictures of `size`, `key` made transparent.
std::vector<QImage> SplitPictureStrip(const QImage& strip, int size, QRgb key);

}  // namespace qo::shell
