#pragma once
// The module version and EEPROM reports: versions, serial numbers, manufacture date and MAC
// addresses into the module and system information grids, each port's version check, and
// ModuleInfoRead once the management board's EEPROM has been read. GUI thread.
#include <cstdint>
#include <functional>
#include <span>

#include "qo/model/module_version.h"
#include "state/shared_test_data.h"
#include "state/port_lists.h"
#include "state/view_log.h"

namespace qo::view {

// Rows of the module information grid: slots 1 to 18 in rows 0 to 17, the chassis in 18.
inline constexpr int kChassisRow = 18;
inline constexpr int kModuleInfoRows = 19;

// Columns of the module information grid.
enum ModuleInfoColumn : int {
  kColModuleName = 1,
  kColFirmware = 2,
  kColFpga = 3,
  kColProm = 4,
  kColHardware = 5,
  kColLockState = 7,
  kColSerial = 8,
  kColModuleMac = 9,
};

// Rows of the system information grid.
enum SystemInfoRow : int {
  kSysModel = 0,
  kSysAgent = 1,
  kSysSerial = 2,
  kSysMac = 3,
  kSysPcbVersion = 4,
  kSysHardwareVersion = 5,
  kSysFirmwareVersion = 6,
  kSysSoftwareVersion = 7,
  kSysManufactureDate = 8,
  kSystemInfoRows = 9,
};

using model::CVer;
using model::ModuleVersions;

// "v%d.%db%03d".
std::string VersionText(const CVer& v);

// Whether a module's versions are good enough for testing, by card type.
using ModuleVersionCheck = std::function<bool(std::uint16_t cardType, const ModuleVersions& versions)>;

class ModuleReports {
 public:
  ModuleReports(SharedTestData& data, InfoGrid& moduleGrid, InfoGrid& systemGrid, ViewLog& log,
                ModuleVersionCheck check = &model::IsValidModuleVersion)
      : data_(data), moduleGrid_(moduleGrid), systemGrid_(systemGrid), log_(log), check_(std::move(check)) {}

  // VERSIONREPORT_ID; the message as the view stored it (header words in host order). A report
  // of a slot outside 1 to 18 is ignored.
  void OnVersionReport(std::span<const std::uint8_t> message);
  // EEPROMREADREPORT_ID.
  void OnEepromReport(std::span<const std::uint8_t> message);

 private:
  SharedTestData& data_;
  InfoGrid& moduleGrid_;
  InfoGrid& systemGrid_;
  ViewLog& log_;
  ModuleVersionCheck check_;
};

}  // namespace qo::view
