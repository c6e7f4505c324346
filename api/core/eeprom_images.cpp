/*
 * Defines the exported, zero-filled EEPROM buffers and a constant table describing them, both
 * expanded from the same macro lists so that names and sizes stay in step. A caller finds an entry
 * by card type or model and hands it to WithImage or CopyReportIntoImage, which use the bytes
 * under that entry's own lock. They need the table entry itself, not a copy, since its position
 * selects the lock.
 */
#include "eeprom_images.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include "qoapi.h"

#define QO_DEFINE_IMAGE(model, card, bytes) QOAPI_EXPORT uint8_t model##_eeprom_93c56[bytes] = {};
#define QO_DEFINE_EXTRA_IMAGE(model, bytes) QOAPI_EXPORT uint8_t model##_eeprom_93c56[bytes] = {};
extern "C" {
QO_EEPROM_IMAGE_TABLE(QO_DEFINE_IMAGE)
QO_EEPROM_EXTRA_IMAGES(QO_DEFINE_EXTRA_IMAGE)
}

namespace qo::api {

namespace {

#define QO_IMAGE_ROW(model, card, bytes) EepromImage{#model, card, model##_eeprom_93c56, bytes},
#define QO_EXTRA_IMAGE_ROW(model, bytes) EepromImage{#model, 0, model##_eeprom_93c56, bytes},
const EepromImage kImages[] = {QO_EEPROM_IMAGE_TABLE(QO_IMAGE_ROW) QO_EEPROM_EXTRA_IMAGES(QO_EXTRA_IMAGE_ROW)};
constexpr std::size_t kImageCount = sizeof kImages / sizeof kImages[0];

std::mutex& LockOf(const EepromImage& image) {
  static std::array<std::mutex, kImageCount> locks;
  return locks[static_cast<std::size_t>(&image - kImages)];
}

}  // namespace

const EepromImage* FindImageByCardType(std::uint16_t cardType) {
  // The extra images carry card type 0, so without this test a lookup of 0 would return KdModule.
  if (cardType == 0) return nullptr;
  for (const EepromImage& image : kImages) {
    if (image.cardType == cardType) return &image;
  }
  return nullptr;
}

const EepromImage* FindImageByModel(std::string_view model) {
  for (const EepromImage& image : kImages) {
    if (model == image.model) return &image;
  }
  return nullptr;
}

const EepromImage& KdModuleImage() {
  static const EepromImage* image = FindImageByModel("KdModule");
  return *image;
}

void WithImage(const EepromImage& image, const std::function<void(std::uint8_t*, std::size_t)>& f) {
  // The mutex is not recursive, so f must not come back here for the same image.
  std::lock_guard lock(LockOf(image));
  f(image.data, image.size);
}

void CopyReportIntoImage(const EepromImage& image, const std::uint8_t* source, std::size_t available) {
  WithImage(image, [&](std::uint8_t* data, std::size_t size) {
    const std::size_t n = std::min(size, available);
    // With 100 bytes available for a 256-byte image, 100 are copied and 156 zeroed; with none,
    // source is not read.
    if (n > 0) std::memcpy(data, source, n);
    std::memset(data + n, 0, size - n);
  });
}

}  // namespace qo::api
