#pragma once
// One received packet as the library keeps it: the packet bytes, zero past the packet, and
// its length. The dispatcher reads header fields of short packets from the zero tail.
#include <array>
#include <cstdint>

#include "qo/wire/protocol.h"

namespace qo::api {

struct RxSlot {
  std::array<std::uint8_t, qo::wire::kMaxPacketSize> bytes{};
  std::uint32_t length = 0;

  // Stores a packet and zeroes what an earlier, longer packet left behind.
  void Assign(const std::uint8_t* data, std::uint32_t n);
  void Clear() { Assign(nullptr, 0); }
};

}  // namespace qo::api
