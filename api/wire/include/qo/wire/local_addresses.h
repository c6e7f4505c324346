#pragma once
// The host's own IPv4 addresses, read from the interface list (getifaddrs).
// Addresses are u32 with the first octet most significant (10.1.2.3 is 0x0A010203).
#include <cstdint>
#include <string>
#include <vector>

namespace qo::wire {

struct LocalIPv4Address {
  std::uint32_t address = 0;
  std::string interfaceName;
  bool up = false;
  bool loopback = false;
  bool broadcast = false;  // the interface can send broadcasts
};

// Every IPv4 address of the host's interfaces, in the order the system lists them.
// False, with an empty list, when the interface list cannot be read.
bool ListLocalIPv4Addresses(std::vector<LocalIPv4Address>& out);

// Addresses a broadcast probe can go out from: interface up, broadcast-capable, not loopback.
std::vector<std::uint32_t> BroadcastSourceAddresses(const std::vector<LocalIPv4Address>& all);
// Addresses by which other hosts reach this one: interface up, not loopback.
std::vector<std::uint32_t> ReachableAddresses(const std::vector<LocalIPv4Address>& all);

// "%u.%u.%u.%u", first octet first.
std::string FormatDottedIPv4(std::uint32_t address);

}  // namespace qo::wire
