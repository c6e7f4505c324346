#include "cli_options.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "qo/wire/discovery.h"

namespace qoemu {

namespace {

bool ParsePort(std::string_view text, std::uint16_t* out) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > 65535) return false;
  *out = static_cast<std::uint16_t>(value);
  return true;
}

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

}  // namespace

CliOptions DefaultCliOptions() {
  CliOptions o;
  o.emulator.command_port = 4000;
  o.emulator.receive_port = 4001;
  o.emulator.discovery_ports.assign(qo::wire::discovery::kServerPorts.begin(), qo::wire::discovery::kServerPorts.end());
  return o;
}

bool ParseCliOptions(int argc, char** argv, CliOptions* out, std::string* error) {
  *out = DefaultCliOptions();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      out->help = true;
      continue;
    }
    if (i + 1 >= argc) {
      *error = "unknown option or missing value: " + std::string(arg);
      return false;
    }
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
      char* end = nullptr;
      const std::string copy(value);
      out->time_scale = std::strtod(copy.c_str(), &end);
      ok = end != copy.c_str() && *end == '\0' && out->time_scale > 0;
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
         "  -h, --help               this text\n";
}

}  // namespace qoemu
