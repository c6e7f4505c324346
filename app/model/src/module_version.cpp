/*
 * Formats version numbers and checks a module's firmware, FPGA and PROM versions against the
 * minimums of its card type. The minimums come from the card type record, or are kNoMinimumVersion
 * when FindCardType finds none. CheckMinVersions combines them, and IsValidModuleVersion feeds it
 * from a ModuleVersions. GetVerTableIndex stands apart and gives a card type's place in a fixed
 * list.
 */
#include "qo/model/module_version.h"

#include <cstdarg>
#include <cstdio>

#include "qo/model/card_types.h"

namespace qo::model {
namespace {

// The attribute lets the compiler check each call's arguments against its format string.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...) {
  char text[64];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

// The order defines the indexes GetVerTableIndex returns, so moving an entry changes them.
constexpr std::uint16_t kVerTableCardTypes[] = {66, 67, 68, 55, 54, 52, 53, 87, 88, 89, 84, 147, 148};

}  // namespace

// Card type 66 gives 0 and 148 gives 12; an unlisted one gives 13, one past the last entry, so
// callers must allow for that index.
int GetVerTableIndex(std::uint16_t cardType) {
  int index = 0;
  for (std::uint16_t listed : kVerTableCardTypes) {
    if (listed == cardType) return index;
    ++index;
  }
  return index;
}

// Mode 0 pads the build to three digits, so 1, 2, 3 gives "v1.2b003"; an unknown mode gives an
// empty string.
std::string CVer::ToString(int mode) const {
  const unsigned a = major, b = minor, c = build, d = fourth;
  switch (mode) {
    case 0: return Format("v%u.%ub%03u", a, b, c);
    case 1: return Format("%u %u %u %u", a, b, c, d);
    case 2: return Format("%u,%u,%u,%u", a, b, c, d);
    case 3: return Format("%u.%u.%u.%u", a, b, c, d);
    case 4: return Format("v%u.%ub%03u %u", a, b, c, d);
    case 5: return Format("v%u", a);
    case 6: return Format("MP%02u", a);
    default: return {};
  }
}

CVer GetMinFpgaVer(std::uint16_t cardType) {
  const CardTypeInfo* info = FindCardType(cardType);
  return info != nullptr ? info->minFpga : kNoMinimumVersion;
}

CVer GetMinFirmwareVer(std::uint16_t cardType) {
  const CardTypeInfo* info = FindCardType(cardType);
  return info != nullptr ? info->minFirmware : kNoMinimumVersion;
}

CVer GetMinPromVer(std::uint16_t cardType) {
  const CardTypeInfo* info = FindCardType(cardType);
  return info != nullptr ? info->minProm : kNoMinimumVersion;
}

// The first version below its minimum ends the check.
bool CheckMinVersions(std::uint16_t cardType, const CVer& firmware, const CVer& fpga, const CVer& prom) {
  if (!firmware.AtLeast(GetMinFirmwareVer(cardType))) return false;
  if (!fpga.AtLeast(GetMinFpgaVer(cardType))) return false;
  return prom.AtLeast(GetMinPromVer(cardType));
}

bool IsValidModuleVersion(std::uint16_t cardType, const ModuleVersions& versions) {
  return CheckMinVersions(cardType, versions.firmware, versions.fpga, versions.prom);
}

}  // namespace qo::model
