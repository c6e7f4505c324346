#pragma once
// The host's own IPv4 addresses, read from the interface list (getifaddrs) or from the
// resolver, and host texts as connection targets.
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
// Addresses a search for a server probes from: every up interface's, each once, the
// non-loopback ones first in the system's order, then the loopback ones, so that a server
// on this host is still found when it has no network interface.
std::vector<std::uint32_t> ProbeSourceAddresses(const std::vector<LocalIPv4Address>& all);

// The addresses the resolver gives for the host's own name, in its order, each once. False
// when the host name cannot be read; true with no address when the name does not resolve.
bool HostNameIPv4Addresses(std::vector<std::uint32_t>& out);

inline constexpr std::uint32_t kBroadcastIPv4 = 0xFFFFFFFFu;

// A host text as a target: a dotted IPv4 text as it is (255.255.255.255 is the broadcast
// address), any other name its first resolved address, or 255.255.255.255 when it does not
// resolve; no text (null or empty) stands for the host's own name.
std::uint32_t ResolveHostText(const char* text);

// "%u.%u.%u.%u", first octet first.
std::string FormatDottedIPv4(std::uint32_t address);

}  // namespace qo::wire
