#pragma once
// The device under test's answer to an address-resolution request for its own address.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "qoemu/device.h"

namespace qoemu {

// For an untagged Ethernet/IPv4 ARP request (broadcast or to `mac`) asking for `ipv4`: the
// reply to the asker from `mac`, padded to 60 bytes. Nothing for any other frame, or when
// `ipv4` is 0.0.0.0.
std::optional<std::vector<std::uint8_t>> ArpReplyFrame(std::span<const std::uint8_t> frame, const MacAddress& mac,
                                                       const std::array<std::uint8_t, 4>& ipv4);

}  // namespace qoemu
