#pragma once
// Module versions and the minimum versions a module needs for testing. The minimum
// versions are columns of the card-type table; card types it does not list (and types
// without minimum versions) get a barrier no module reaches, so they always fail.
#include <cstdint>
#include <string>

namespace qo::model {

// A version of four parts: major, minor, build and a fourth part.
class CVer {
 public:
  constexpr CVer() = default;
  constexpr CVer(std::uint16_t majorPart, std::uint16_t minorPart, std::uint16_t buildPart, std::uint16_t fourthPart = 0)
      : major(majorPart), minor(minorPart), build(buildPart), fourth(fourthPart) {}

  // 0 "v1.7b003", 1 "1 7 3 0", 2 "1,7,3,0", 3 "1.7.3.0", 4 "v1.7b003 0", 5 "v1", 6 "MP01";
  // other modes give an empty text.
  std::string ToString(int mode) const;

  // Part by part from major to the fourth part; the first difference decides.
  friend constexpr auto operator<=>(const CVer&, const CVer&) = default;
  bool AtLeast(const CVer& minimum) const { return *this >= minimum; }

  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t build = 0;
  std::uint16_t fourth = 0;
};

// The three versions one module reports.
struct ModuleVersions {
  CVer fpga;
  CVer firmware;
  CVer prom;
};

// The barrier of card types without minimum versions.
inline constexpr CVer kNoMinimumVersion{100, 0, 0};

// The row of a card type in the minimum-version tables: 0 to 12 for the card types with
// minimum versions (66, 67, 68, 55, 54, 52, 53, 87, 88, 89, 84, 147, 148 in that order), 13
// (the barrier) for every other card type.
int GetVerTableIndex(std::uint16_t cardType);

CVer GetMinFpgaVer(std::uint16_t cardType);
CVer GetMinFirmwareVer(std::uint16_t cardType);
CVer GetMinPromVer(std::uint16_t cardType);

// Whether firmware, FPGA and PROM (tested in that order) reach the card type's minimums.
bool CheckMinVersions(std::uint16_t cardType, const CVer& firmware, const CVer& fpga, const CVer& prom);
bool IsValidModuleVersion(std::uint16_t cardType, const ModuleVersions& versions);

}  // namespace qo::model
