#pragma once
// The fixed port configuration the view sends to every reserved port: the by-value
// KdModule_PORTCONFIG_T record (56 bytes, fields in the host's order; the library writes
// them big-endian into the packet).
#include <array>
#include <cstdint>

#include "state/port_address.h"

namespace qo::view {

inline constexpr std::size_t kPortConfigRecordSize = 56;
using PortConfigRecord = std::array<std::uint8_t, kPortConfigRecordSize>;

// Every byte 0xFF but the address, the 16-bit fields 1 = 1, 2 = 0, 3 = 1, 4 = 0, 6 = 1,
// 10 = the port's MDI-X, and the 32-bit field 0x7FFFFFFF.
PortConfigRecord BuildReservedPortConfig(const PortAddress& port, std::uint16_t mdiX);

}  // namespace qo::view
