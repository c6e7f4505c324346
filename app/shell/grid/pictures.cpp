/*
 * Turns resource numbers into images through one replaceable loader, and turns a key colour into
 * transparency, for single pictures and for strips cut into squares.
 */
#include "grid/pictures.h"

#include <QString>

#include <utility>

#include "qo/resources/artwork.h"

namespace qo::shell {

namespace {

QImage LoadFromResources(int id) {
  for (const char* suffix : {".bmp", ".png"}) {
    QImage image(QStringLiteral(":/bitmaps/%1%2").arg(id).arg(QLatin1String(suffix)));
    if (!image.isNull()) return image;
  }
  return resources::DescriptionPicture(id);  // drawn, not stored
}

std::function<QImage(int)>& Loader() {
  static std::function<QImage(int)> loader = LoadFromResources;
  return loader;
}

}  // namespace

// Numbers of 0 or below and an empty loader give a null image without a look-up.
QImage LoadBitmapResource(int id) { return id > 0 && Loader() ? Loader()(id) : QImage(); }

void SetBitmapLoader(std::function<QImage(int)> loader) { Loader() = std::move(loader); }

QImage WithTransparentColor(const QImage& image, QRgb key) {
  QImage result = image.convertToFormat(QImage::Format_ARGB32);
  // The key's alpha is forced to opaque, so 0x00FF0000 matches pixels of 0xFFFF0000;
  // half-transparent red stays.
  const QRgb opaqueKey = key | 0xFF000000u;
  for (int y = 0; y < result.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x)
      if (line[x] == opaqueKey) line[x] = qRgba(0, 0, 0, 0);
  }
  return result;
}

std::vector<QImage> SplitPictureStrip(const QImage& strip, int size, QRgb key) {
  std::vector<QImage> pictures;
  if (size <= 0) return pictures;
  const QImage keyed = WithTransparentColor(strip, key);
  // A strip 50 wide with size 16 gives pictures at 0, 16 and 32; the last 2 columns are dropped.
  for (int x = 0; x + size <= keyed.width(); x += size) pictures.push_back(keyed.copy(x, 0, size, size));
  return pictures;
}

}  // namespace qo::shell
