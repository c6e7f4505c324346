#pragma once
// The exported EEPROM images, one per module model, and the lock of each. The library's own
// accesses to an image go through WithImage, so a reader never sees half of two reports.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace qo::api {

// X(model, card type, bytes): the images the dispatcher fills from EEPROM reports.
#define QO_EEPROM_IMAGE_TABLE(X) \
  X(Vz5LE5A_53, 43, 256)         \
  X(Vz5LE5A_98, 44, 256)         \
  X(Vz5LE5A_08, 45, 256)         \
  X(Vz5LE7A_28, 46, 256)         \
  X(Vz5S31, 47, 256)             \
  X(Vz5S6G, 48, 256)             \
  X(Vz5S73, 49, 256)             \
  X(Vz5S6GL, 50, 256)            \
  X(Vz5S73L, 51, 256)            \
  X(Kd427, 52, 256)              \
  X(Kd467, 53, 256)              \
  X(Kd487, 54, 256)              \
  X(Kd497, 55, 256)              \
  X(Fy500GG, 56, 256)            \
  X(Kd487L, 57, 256)             \
  X(Kd427L, 58, 256)             \
  X(Kd467L, 59, 256)             \
  X(Kd237, 60, 256)              \
  X(Kd277, 61, 256)              \
  X(Kd257, 62, 256)              \
  X(Kd227, 66, 256)              \
  X(Kd247, 67, 256)              \
  X(Kd267, 68, 256)              \
  X(Fy500GN, 69, 256)            \
  X(Kd4W7, 70, 256)              \
  X(Kd6675, 84, 1024)            \
  X(Kd647, 87, 1024)             \
  X(Kd667, 88, 1024)             \
  X(Kd617, 89, 256)              \
  X(Vz5LE5T_53, 92, 256)         \
  X(Vz5LE5T_98, 93, 256)         \
  X(Vz5LE5T_08, 94, 256)         \
  X(Vz9S9GS, 95, 256)            \
  X(Vz9S9A, 96, 256)             \
  X(Kd6675L, 100, 1024)          \
  X(Kd647L, 101, 1024)           \
  X(Kd667L, 102, 1024)           \
  X(Kd617L, 103, 256)            \
  X(Vz5SEP, 128, 256)            \
  X(Vz5SGP, 129, 256)            \
  X(Kd46EP, 144, 256)            \
  X(Tgh533, 200, 256)            \
  X(Wq5227, 0x5227, 256)         \
  X(Wq5247, 0x5247, 256)         \
  X(Wq5267, 0x5267, 256)         \
  X(Wq5497, 0x5497, 256)         \
  X(Wq5498, 0x5498, 256)         \
  X(Wq5487, 0x5487, 256)         \
  X(Wq5427, 0x5427, 256)         \
  X(Wq5467, 0x5467, 256)         \
  X(Wq5617, 0x5617, 256)

// X(model, bytes): images that no card type selects.
#define QO_EEPROM_EXTRA_IMAGES(X) \
  X(KdModule, 256)                \
  X(Wq5Module, 256)               \
  X(Hm_T087, 256)

inline constexpr std::size_t kEepromReportImageOffset = 26;

struct EepromImage {
  const char* model;
  std::uint16_t cardType;  // 0 for the images no card type selects
  std::uint8_t* data;
  std::size_t size;
};

// The image of a card type, or null.
const EepromImage* FindImageByCardType(std::uint16_t cardType);
const EepromImage& KdModuleImage();
// The image of a model, or null.
const EepromImage* FindImageByModel(std::string_view model);
// Runs f with the image's lock held.
void WithImage(const EepromImage& image, const std::function<void(std::uint8_t*, std::size_t)>& f);
// Copies what the report holds of the image (up to the image's size) and zeroes the rest.
void CopyReportIntoImage(const EepromImage& image, const std::uint8_t* source, std::size_t available);

}  // namespace qo::api
