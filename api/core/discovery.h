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

// The addresses probes go out from, as dotted texts: every up interface's, loopback last.
std::vector<std::string> LocalAddresses();
// Where probes to `target` go out from: 127.0.0.1 alone for exactly "127.0.0.1", else the
// local addresses.
std::vector<std::string> ProbeSources(const std::string& target);
// The discovery ports: QO_DISCOVERY_PORTS (comma-separated) or 8787, 8788, 8789.
std::vector<std::uint16_t> DiscoveryPorts();
// Probes `target` (a host text, qo::wire::ResolveHostText; 255.255.255.255 broadcasts) from each source address
// in turn, up to the first that gets an answer; a source that cannot be bound is skipped. Only an answer from the probed address counts, unless broadcasting; an answer with
// a zero port never counts.
std::optional<DiscoveryAnswer> Discover(const std::string& target, const std::vector<std::string>& sources);

}  // namespace qo::api
