#pragma once
// The chassis file of the command-line server, and the sample chassis it serves without one.
#include <string>
#include <string_view>

#include "qoemu/chassis.h"

namespace qoemu {

// A controller Vz5S73 at slot 1, a Kd487 (4 ports) at slot 2 and a Kd667 (2 ports) at
// slot 3 of chassis 1; ports 3/1 and 3/2 cabled to each other, the Kd487's ports on the
// device under test with its default settings.
ChassisConfig SampleChassis();

bool ParseChassisJson(std::string_view text, ChassisConfig* out, std::string* error);
bool LoadChassisFile(const std::string& path, ChassisConfig* out, std::string* error);

}  // namespace qoemu
