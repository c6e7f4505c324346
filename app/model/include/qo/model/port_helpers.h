#pragma once
// Pure helpers over port records: new ports from the port table, link-status reports,
// and the free-port counts per media kind.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "qo/model/card_types.h"
#include "qo/model/port_info.h"

namespace qo::model {

// The index of the first record with this address, or nothing.
std::optional<std::size_t> FindPortIndex(const std::vector<PortInfo_T>& ports, std::uint16_t chassis,
                                         std::uint8_t slot, std::uint8_t port);
// The first record with this address, or null.
const PortInfo_T* FindPort(const std::vector<PortInfo_T>& ports, std::uint16_t chassis, std::uint8_t slot,
                           std::uint8_t port);

// One entry of the server's port table.
struct PortTableEntry {
  std::uint16_t chassis = 0;
  std::uint8_t slot = 0;
  std::uint8_t port = 0;
  std::uint16_t cardType = 0;
  std::uint8_t portStatus = 0;  // 0 free, 1 locked by another client, 2 locked by this one
};

// The record of a newly announced test port with every new-port value; nothing for card
// types that are not test ports.
std::optional<PortInfo_T> NewPortRecord(const PortTableEntry& entry, std::int16_t testProtocol);

// Takes a link-status code into the record: `LinkMode`, `LinkDown`, and for codes 0 to 17
// `Rate`, `Duplex` and `autonegotiation` (255: `Rate` 255). Other codes change the speed
// fields not at all. Returns whether the code is a known one (0 to 17 or 255).
bool ApplyLinkMode(PortInfo_T& port, int code);

// Entry 0: every unlocked port; entries 1 to 9: the unlocked ports of each PortCountKind.
using FreePortCountArray = std::array<std::int32_t, 1 + kPortCountKinds>;
FreePortCountArray CountFreePorts(const std::vector<PortInfo_T>& ports);

}  // namespace qo::model
