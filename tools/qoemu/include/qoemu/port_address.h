#pragma once
// The address of one port of a chassis.
#include <compare>
#include <cstdint>

namespace qoemu {

struct PortAddress {
  std::uint16_t chassis = 0;
  std::uint8_t slot = 0;
  std::uint8_t port = 0;
  friend auto operator<=>(const PortAddress&, const PortAddress&) = default;
};

}  // namespace qoemu
