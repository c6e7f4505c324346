#pragma once
// The few socket chores of the emulator.
#include <cstdint>
#include <string>

namespace qoemu {

// A non-blocking IPv4 socket of `type` (SOCK_STREAM listens) bound to address:port; the
// bound port in *boundPort. -1 with a reason when it cannot be had.
int BindSocket(int type, const std::string& address, std::uint16_t port, std::uint16_t* boundPort, std::string* error);
// Closes an open descriptor and marks it closed.
void CloseFd(int& fd);

}  // namespace qoemu
