#pragma once
// Hand-off of a text and a value to the link-monitor program. A running monitor listens on the
// socket "Port Status List.sock" in the user's runtime folder and takes one 28-byte record per
// connection, answering with one byte; a monitor that does not run is started with the text
// on its command line.
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qo::util {

inline constexpr std::size_t kLumtrakRecordSize = 28;
inline constexpr std::size_t kLumtrakTextField = 20;  // at most 19 bytes and a zero
inline constexpr const char* kLumtrakSocketName = "Port Status List.sock";
inline constexpr const char* kLumtrakSettingsFile = "Korvane/QoAPI-HardwareCheck.conf";
inline constexpr const char* kLumtrakPathKey = "LumtrakPath";
inline constexpr const char* kLumtrakDefaultProgram = "Lumtrak/Lumtrak";  // beside the host program

using LumtrakRecord = std::array<std::uint8_t, kLumtrakRecordSize>;

// u32 1 when the monitor was already running (0 when this call started it), the text as
// single bytes (at most 19, zero-terminated, zero-filled), the value; host byte order.
LumtrakRecord BuildLumtrakRecord(std::uint32_t wasRunning, std::string_view text, std::int32_t value);

struct LinkMonitorConfig {
  std::string runtimeDirectory;  // where the monitor's socket lies; empty: no monitor
  std::string settingsFile;      // holds LumtrakPath in section [General]
  std::string moduleDirectory;   // the host program's folder, ending with '/'
  uid_t monitorUid = 0;          // the user a monitor must run as
  std::uint32_t startWaitMs = 0;
  std::uint32_t answerWaitMs = 0;
};

// $XDG_RUNTIME_DIR (when absolute), the settings file under $XDG_CONFIG_HOME (or ~/.config),
// the host program's folder, this process's user and the Timing table.
LinkMonitorConfig DefaultLinkMonitorConfig();

// The program to start: LumtrakPath of the settings file, else the default beside the host
// program; empty when that path is not absolute.
std::string LumtrakProgramPath(const LinkMonitorConfig& config);

// Sends the record to a running monitor, or starts the monitor and, when value is not 0,
// sends it once the start wait has passed. A runtime folder that others can enter, or a
// monitor socket served by another user, makes the call do nothing.
void NotifyLumtrak(std::string_view text, std::int32_t value, const LinkMonitorConfig& config);

}  // namespace qo::util
