// Arbitrary chassis files: refused with a reason or read, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "chassis_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qoemu::ChassisConfig config;
  std::string error;
  qoemu::ParseChassisJson(std::string_view(reinterpret_cast<const char*>(data), size), &config, &error);
  return 0;
}
