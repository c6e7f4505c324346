#pragma once
// Finding a chassis server by UDP: probes from each local IPv4 address to the server's
// discovery ports, and the TCP ports of the answer for the next connect.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qo/wire/discovery.h"
#include "qoapi.h"

namespace qo::api {

struct DiscoveryAnswer {
  qo::wire::discovery::Datagram bytes{};
  std::uint32_t senderIPv4 = 0;  // first octet highest
  qo::wire::discovery::ServerPorts ports;
};

// The local IPv4 addresses of the interfaces that are up, in interface order.
std::vector<std::string> LocalAddresses();
// The discovery ports: QO_DISCOVERY_PORTS (comma-separated) or 8787, 8788, 8789.
std::vector<std::uint16_t> DiscoveryPorts();
// Probes `target` (an IPv4 text, or "255.255.255.255" to broadcast) from each source address
// in turn. Only an answer from the probed address counts, unless broadcasting; an answer with
// a zero port never counts.
std::optional<DiscoveryAnswer> Discover(const std::string& target, const std::vector<std::string>& sources);

}  // namespace qo::api
