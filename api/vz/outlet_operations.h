#pragma once
// The power outlet's record operations and the library's copy of each device's record.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "poe_operations.h"
#include "qoapi.h"

namespace qo::api::poe {

inline constexpr std::size_t kOutletRecordSize = 581;
inline constexpr std::size_t kOutletCacheSlots = 50;
using OutletRecord = std::array<std::uint8_t, kOutletRecordSize>;

// The library's settings of the record's account, e-mail, DNS and NTP fields, read from
// "QoAPIOutlet.ini" beside the host program at Qo_SYS_Init. Never logged.
struct OutletSettings {
  std::string firstAccount = "admin";
  std::string secondAccount = "user";
  std::string firstPassword = "zuhrf";
  std::string secondPassword = "wimpo";
  std::string email = "admin@localhost";
  std::array<std::uint8_t, 4> dns{192, 168, 1, 254};
  std::string ntpServer = "pool.ntp.org";
};

// Reads the settings file of the directory (empty: beside the host program); missing keys
// keep their defaults.
OutletSettings ReadOutletSettings(const std::string& directory = {});
// Where Qo_SYS_Init looks for the settings file (empty: beside the host program).
void SetOutletSettingsDirectory(const std::string& directory);

// The alarm-enable word: the six alarm bits from the selection (bits 0 to 5), the others kept.
std::uint32_t AlarmEnableBits(std::uint32_t selection, std::uint32_t kept);

// The default record of a device under the current settings.
OutletRecord DefaultOutletRecord(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);
// A copy of the kept record of the device, if there is one.
std::optional<OutletRecord> KeptOutletRecord(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);

U32 SetDataLogCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzOutlet_DATALOG_T& r);
U32 SetAlarmNotification(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzOutlet_ALARMNOTIFY_T& r);
U32 SetAlarmThreshold(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzOutlet_ALARMTHRESHOLD_T& r);
U32 SetDeviceCtrl(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzOutlet_DEVICECTRL_T& r);
U32 WriteConfig(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzOutlet_CONFIG_T& r);
U32 PasteConfig(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzOutlet_CONFIG_T& r);
U32 ReadConfig(const PoeTraits& t, Chassis c, U8 s, U8 p);
U32 SyncAPI(const PoeTraits& t, Chassis c, U8 s, U8 p, QO_SYS_SIMPLE_TYPE_T, U32 value);

}  // namespace qo::api::poe
