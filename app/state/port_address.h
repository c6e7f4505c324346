#pragma once
// A test port's address as the view compares and prints it.
#include <cstdint>
#include <string>

namespace qo::view {

struct PortAddress {
  std::uint16_t chassis = 0;
  std::uint8_t slot = 0;
  std::uint8_t port = 0;

  friend bool operator==(const PortAddress&, const PortAddress&) = default;
};

// "(%d,%d,%d)": the port column of the live monitor.
std::string MonitorPortText(const PortAddress& address);

}  // namespace qo::view
