#pragma once
// What a port's ping asks for and the echo reply the device under test sends back.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "packet_fields.h"
#include "qoemu/device.h"

namespace qoemu {

struct PingRequest {
  bool ipv6 = false;
  // IPv4 addresses use the first 4 bytes.
  std::array<std::uint8_t, 16> target{};
  std::array<std::uint8_t, 16> own{};
  MacAddress mac{};  // the pinging port's
};

// Ping sub-command 0 (IPv4) or 3 (IPv6); nothing for any other.
std::optional<PingRequest> ParsePing(const PacketFields& packet, std::uint16_t subcommand);

// An untagged echo reply from `from` to the pinging port: the target's address as source,
// the port's own as destination, 32 bytes of data.
std::vector<std::uint8_t> EchoReplyFrame(const PingRequest& request, const MacAddress& from);

}  // namespace qoemu
