/*
 * Turns header modes and media codes into their 16-bit wire values and writes the EEPROM payloads
 * behind a packet header. The functions keep no state: each writer stores into the caller's packet
 * and returns the total length to send. The two header-mode functions share one conversion but
 * apply it to different modes.
 */
#include "kd_module_encoding.h"

#include <algorithm>
#include <iterator>

namespace qo::api {

namespace {

constexpr std::uint16_t kPlainMediaCardTypes[] = {53, 59, 67, 68, 144};

template <std::size_t N>
bool Contains(const std::uint16_t (&list)[N], std::uint16_t value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// Clamps to 2..8 and maps that onto 8..14: 5 gives 3 | 8 = 11, 0 gives 8 and 200 gives 14.
std::uint16_t ConvertedMode(std::uint8_t parameter) {
  return static_cast<std::uint16_t>((std::clamp<std::uint8_t>(parameter, 2, 8) - 2) | 8);
}

constexpr std::uint8_t kModeAsAllOnes = 255;

}  // namespace

bool TakesMediaCodeAsIs(std::uint16_t cardType) { return Contains(kPlainMediaCardTypes, cardType); }

std::uint16_t MediaCodeOfKind(std::uint16_t code, std::uint8_t kind) {
  const std::uint16_t family = kind == 2 ? 0x9000 : kind == 1 ? 0x8000 : 0x4000;
  return static_cast<std::uint16_t>((code & 0x00FF) | family);
}

std::uint32_t PutEepromReadRequest(std::uint8_t* packet, bool kilobyteImage) {
  // An all-ones word mask: 512 words for the 1 KB images, 128 otherwise.
  const std::size_t maskBytes = kilobyteImage ? kEepromMaskBytes : kEepromWords / 8;
  std::memset(packet + kEepromMaskOffset, 0xFF, maskBytes);
  // The long form keeps its mark at 280, past the 64 mask bytes, for a length of 282; the short
  // form puts it right behind its 16 mask bytes, at 40, for 42.
  if (kilobyteImage) {
    PutMark(packet, kEepromMaskImageOffset);
    return static_cast<std::uint32_t>(kEepromMaskImageOffset + 2);
  }
  PutMark(packet, kEepromMaskOffset + maskBytes);
  return static_cast<std::uint32_t>(kEepromMaskOffset + maskBytes + 2);
}

std::uint32_t PutEepromWordRange(std::uint8_t* packet, const std::uint8_t* image, std::uint8_t first,
                                 std::uint8_t count) {
  // With first 120 and count 20, 8 words go out and the length is 42. A first above 128 would wrap
  // the subtraction to a large count, hence the precondition.
  const std::uint8_t words = std::min<std::uint8_t>(count, static_cast<std::uint8_t>(kEepromWords - first));
  packet[24] = first;
  packet[25] = words;
  std::memcpy(packet + 26, image + 2 * first, 2u * words);
  return 26u + 2u * words;
}

std::uint32_t PutEepromMaskedImage(std::uint8_t* packet, const std::uint8_t* image, std::size_t bytes) {
  std::memcpy(packet + kEepromMaskImageOffset, image, std::min(bytes, kEepromKilobyte));
  PutMark(packet, kEepromMaskImageOffset + kEepromKilobyte);
  return static_cast<std::uint32_t>(kEepromMaskImageOffset + kEepromKilobyte + 2);
}

std::uint16_t EntryHeaderMode(std::uint8_t mode, std::uint8_t parameter) {
  switch (mode) {
    case 3:
      return ConvertedMode(parameter);
    case 4:
      return 3;
    case kModeAsAllOnes:
      return 0xFFFF;
    default:
      return mode;
  }
}

std::uint16_t ModifyEntryHeaderMode(std::uint8_t mode, std::uint8_t parameter) {
  if (mode <= 2) return mode;
  // Must precede the conversion, which would turn 255 into a value from 8 to 14.
  if (mode == kModeAsAllOnes) return 0xFFFF;
  return ConvertedMode(parameter);
}

}  // namespace qo::api
