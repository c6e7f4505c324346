#pragma once
// The Ethernet header of the frames the engine builds: destination, the port's own address,
// its VLAN tag when enabled, and the type of the test protocol.
#include <cstddef>
#include <cstdint>

#include "engine/record_bytes.h"
#include "qo/model/port_info.h"

namespace qo::engine {

// (priority << 13) | (CFI << 12) | VLAN id, in 16 bits.
std::uint16_t VlanTagControl(const model::PortInfo_T& port);

// Writes the header at `at`; returns the offset after the type. Layer 2 frames carry the
// port's two type bytes as stored.
std::size_t WriteEthernetHeader(RecordBytes& r, std::size_t at, const std::uint8_t* destination,
                                const model::PortInfo_T& port, std::uint8_t protocol);

}  // namespace qo::engine
