#pragma once
// The command line of qoemu.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qoemu/emulator.h"

namespace qoemu {

// Device values given on the command line; they win over the chassis file's.
struct DeviceOverrides {
  std::optional<double> capacity;
  std::optional<std::int64_t> buffer;
  std::optional<double> latency;
  std::optional<std::vector<double>> jitter;
  std::optional<double> loss;
};

struct CliOptions {
  bool help = false;
  std::string chassis_file;
  double time_scale = 0;  // 0: QO_TIME_SCALE or 1
  EmulatorOptions emulator;
  DeviceOverrides device;
  std::string pcap_file;
  LockReportDelay lock_report_delay;
};

// The server's defaults: discovery 8787 to 8789, command 4000, receive 4001, loopback.
CliOptions DefaultCliOptions();
bool ParseCliOptions(int argc, char** argv, CliOptions* out, std::string* error);
std::string CliUsage();
// Puts the overrides into `settings`; false (with the reason) when the result is refused.
bool ApplyDeviceOverrides(const DeviceOverrides& overrides, DeviceSettings* settings, std::string* error);

}  // namespace qoemu
