#include "kd_module_encoding.h"

#include <algorithm>
#include <iterator>

namespace qo::api {

namespace {

constexpr std::uint16_t kPlainMediaCardTypes[] = {53, 59, 67, 68, 144};
constexpr std::uint16_t kKilobyteEepromCardTypes[] = {84, 87, 88, 100, 101, 102, 146, 147, 148, 149, 150, 151, 201, 202};

template <std::size_t N>
bool Contains(const std::uint16_t (&list)[N], std::uint16_t value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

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

bool HasKilobyteEeprom(std::uint16_t cardType) { return Contains(kKilobyteEepromCardTypes, cardType); }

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
  if (mode == kModeAsAllOnes) return 0xFFFF;
  return ConvertedMode(parameter);
}

}  // namespace qo::api
