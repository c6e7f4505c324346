#pragma once
// The command line of qoemu.
#include <string>

#include "qoemu/emulator.h"

namespace qoemu {

struct CliOptions {
  bool help = false;
  std::string chassis_file;
  double time_scale = 0;  // 0: QO_TIME_SCALE or 1
  EmulatorOptions emulator;
};

// The server's defaults: discovery 8787 to 8789, command 4000, receive 4001, loopback.
CliOptions DefaultCliOptions();
bool ParseCliOptions(int argc, char** argv, CliOptions* out, std::string* error);
std::string CliUsage();

}  // namespace qoemu
