/*
 * Turns the command line into a CliOptions and lays its device values over settings that already
 * exist. ParseCliOptions starts from the defaults, reads names and values in pairs and gives each
 * value to a small parser that refuses text it cannot use up completely. Device values stay
 * optional, so ApplyDeviceOverrides can tell an option left out from one given as zero. It runs
 * after parsing and has the merged settings validated as a whole.
 */
#include "cli_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "qo/wire/discovery.h"

namespace qoemu {

namespace {

// The whole text must be one decimal number: "80x", "-1", " 80" and an empty text fail, as does
// 65536. Zero passes. The output is written only on success.
bool ParsePort(std::string_view text, std::uint16_t* out) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > 65535) return false;
  *out = static_cast<std::uint16_t>(value);
  return true;
}

// An empty text gives an empty list and succeeds. "1,,2" fails on its empty middle item, while a
// trailing comma as in "1," is accepted because nothing is left to read. After a failure the list
// holds the items read so far.
bool ParsePortList(std::string_view text, std::vector<std::uint16_t>* out) {
  out->clear();
  while (!text.empty()) {
    const auto comma = text.find(',');
    std::uint16_t port = 0;
    if (!ParsePort(text.substr(0, comma), &port)) return false;
    out->push_back(port);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return true;
}

bool ParseNumber(std::string_view text, double* out) {
  // strtod needs a terminating zero, which a piece cut out of a list does not have, hence the
  // copy.
  const std::string copy(text);
  char* end = nullptr;
  *out = std::strtod(copy.c_str(), &end);
  // Refuses an empty text, trailing characters, "inf", "nan" and numbers too large for a double.
  // The output has been written by then, so callers must heed the result.
  return end != copy.c_str() && *end == '\0' && std::isfinite(*out);
}

// Follows the comma rules of ParsePortList: "5,20" gives 5 and 20, and an empty text gives no
// values.
bool ParseNumberList(std::string_view text, std::vector<double>* out) {
  out->clear();
  while (!text.empty()) {
    const auto comma = text.find(',');
    double value = 0;
    if (!ParseNumber(text.substr(0, comma), &value)) return false;
    out->push_back(value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return true;
}

// A minus sign is accepted and a number beyond 64 bits fails. Narrower limits are up to the
// caller.
bool ParseWhole(std::string_view text, std::int64_t* out) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  *out = value;
  return true;
}

// "MS" or "MS,REQUESTS".
bool ParseLockReportDelay(std::string_view text, LockReportDelay* out) {
  const auto comma = text.find(',');
  std::int64_t ms = 0;
  // Without a comma the whole text is the delay. It may be zero and at most one hour.
  if (!ParseWhole(text.substr(0, comma), &ms) || ms < 0 || ms > 3600000) return false;
  out->delay_ms = static_cast<std::uint32_t>(ms);
  // The request count keeps its default here. "250,3" sets a delay of 250 ms for three requests.
  if (comma == std::string_view::npos) return true;
  std::int64_t requests = 0;
  if (!ParseWhole(text.substr(comma + 1), &requests) || requests < 1 || requests > 0xFFFFFFF) return false;
  out->requests = static_cast<std::uint32_t>(requests);
  return true;
}

// Fills the optional only when parsing succeeds. An empty list counts as a value too, so an empty
// --jitter replaces the jitter of the chassis file with none.
template <typename T, typename Parse>
bool ParseInto(std::string_view text, std::optional<T>* out, Parse parse) {
  T value{};
  if (!parse(text, &value)) return false;
  *out = std::move(value);
  return true;
}

}  // namespace

CliOptions DefaultCliOptions() {
  CliOptions o;
  o.emulator.command_port = 4000;
  o.emulator.receive_port = 4001;
  // A server that runs for hours keeps only the recent past.
  o.emulator.recorder_limit = 10000;
  o.emulator.discovery_ports.assign(qo::wire::discovery::kServerPorts.begin(), qo::wire::discovery::kServerPorts.end());
  return o;
}

// On failure `error` is set and `out` may be partly filled, so it should not be used. When an
// option is repeated, the later value wins.
bool ParseCliOptions(int argc, char** argv, CliOptions* out, std::string* error) {
  *out = DefaultCliOptions();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      // Help takes no value, and parsing goes on, so a bad option after it still fails.
      out->help = true;
      continue;
    }
    // Tested before the name is looked at, which is why the message covers both an unknown last
    // option and a known one without its value.
    if (i + 1 >= argc) {
      *error = "unknown option or missing value: " + std::string(arg);
      return false;
    }
    // The next argument is taken whatever it looks like: "--bind --pcap" makes "--pcap" the
    // address.
    const std::string_view value = argv[++i];
    bool ok = true;
    if (arg == "--chassis") {
      out->chassis_file = value;
    } else if (arg == "--bind") {
      out->emulator.bind_address = value;
    } else if (arg == "--command-port") {
      ok = ParsePort(value, &out->emulator.command_port);
    } else if (arg == "--receive-port") {
      ok = ParsePort(value, &out->emulator.receive_port);
    } else if (arg == "--discovery-ports") {
      ok = ParsePortList(value, &out->emulator.discovery_ports);
    } else if (arg == "--time-scale") {
      // Zero and negative factors are refused, since this one multiplies durations.
      ok = ParseNumber(value, &out->time_scale) && out->time_scale > 0;
    } else if (arg == "--capacity") {
      // Only the form of a device number is checked here. "--capacity 150" parses, and its range
      // is left to ValidateDeviceSettings.
      ok = ParseInto(value, &out->device.capacity, ParseNumber);
    } else if (arg == "--buffer") {
      ok = ParseInto(value, &out->device.buffer, ParseWhole);
    } else if (arg == "--latency") {
      ok = ParseInto(value, &out->device.latency, ParseNumber);
    } else if (arg == "--jitter") {
      ok = ParseInto(value, &out->device.jitter, ParseNumberList);
    } else if (arg == "--loss") {
      ok = ParseInto(value, &out->device.loss, ParseNumber);
    } else if (arg == "--lock-report-delay") {
      ok = ParseLockReportDelay(value, &out->lock_report_delay);
    } else if (arg == "--pcap") {
      out->pcap_file = value;
      // An empty path means "no capture" to the chassis model, so it is refused as a file name.
      ok = !value.empty();
    } else {
      *error = "unknown option: " + std::string(arg);
      return false;
    }
    if (!ok) {
      *error = "bad value for " + std::string(arg) + ": " + std::string(value);
      return false;
    }
  }
  return true;
}

// The ports quoted here repeat the values in DefaultCliOptions as plain text, so a changed default
// has to be changed in both places.
std::string CliUsage() {
  return "usage: qoemu [options]\n"
         "Serves an emulated chassis over the chassis-server protocol until SIGTERM or\n"
         "SIGINT (or a client's terminate request); then tells its clients and exits 0.\n"
         "\n"
         "  --chassis FILE           the chassis as JSON (default: a built-in sample chassis)\n"
         "  --bind ADDRESS           IPv4 address of every socket (default 127.0.0.1)\n"
         "  --command-port PORT      TCP port of the command connection (default 4000, 0 = any)\n"
         "  --receive-port PORT      TCP port of the receive connection (default 4001, 0 = any)\n"
         "  --discovery-ports LIST   UDP discovery ports, comma-separated (default 8787,8788,8789)\n"
         "  --time-scale FACTOR      multiplies every simulated duration and pause (default:\n"
         "                           QO_TIME_SCALE from the environment, else 1)\n"
         "  --capacity PERCENT       the device forwards at most this share of an egress\n"
         "                           port's line rate, 0 to 100 (default 100)\n"
         "  --buffer FRAMES          streams of at most this many frames are never cut (default 0)\n"
         "  --latency MICROSECONDS   latency of the device (default 10)\n"
         "  --jitter LIST            microseconds added to the latency in turn, per stream\n"
         "                           report of a port, comma-separated (default none)\n"
         "  --loss PERCENT           share of the delivered frames lost, 0 to 100 (default 0)\n"
         "  --lock-report-delay MS[,REQUESTS]\n"
         "                           the port reports answering reservation requests go out\n"
         "                           MS real milliseconds late, for the first REQUESTS requests\n"
         "                           (default: every request); the owners change at once\n"
         "  --pcap FILE              writes every frame sent and handed back as a pcap file\n"
         "  -h, --help               this text\n"
         "These device values override the chassis file's member \"device\".\n";
}

bool ApplyDeviceOverrides(const DeviceOverrides& o, DeviceSettings* settings, std::string* error) {
  // Works on a copy, so that a refused combination leaves the caller's settings as they were.
  DeviceSettings s = *settings;
  if (o.capacity) s.capacity_percent = *o.capacity;
  if (o.buffer) s.buffer_frames = *o.buffer;
  if (o.latency) s.latency_us = *o.latency;
  if (o.jitter) s.jitter_us = *o.jitter;
  if (o.loss) s.loss_percent = *o.loss;
  if (!ValidateDeviceSettings(s, error)) return false;
  *settings = std::move(s);
  return true;
}

}  // namespace qoemu
