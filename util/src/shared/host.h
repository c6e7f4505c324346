#pragma once
// Facts of the host process.
#include <cstdint>
#include <string>

namespace qo::util {

// The folder of the host program's executable (not this library's), ending with '/'.
std::string GetModuleDirectory();

// Returns once the given time has passed, running the calling thread's posted tasks meanwhile.
void WaitPumpingMessages(std::uint32_t milliseconds);

}  // namespace qo::util
