#pragma once
// Synthetic server messages of the demo mode. Identifier, card type and (except in the port
// table) the chassis are written big-endian as on the wire; the port table's count and
// chassis numbers and the counter record are in the host's order, which the receive callback
// reads unconverted while the demo mode is on.
#include <array>
#include <cstdint>
#include <vector>

#include "state/counter_record.h"
#include "state/port_address.h"
#include "view/server_messages.h"

namespace qo::view {

using DemoMessage = std::array<std::uint8_t, kRxBufferSize>;

inline constexpr std::uint16_t kDemoCardType = 48;  // the demo chassis controller

struct DemoPortEntry {
  std::uint16_t chassis;
  std::uint8_t slot;
  std::uint8_t port;
  std::uint8_t cardType;
  std::uint8_t lockState;
};

// The demo chassis: two four-port modules and the controller in slot 18.
const std::vector<DemoPortEntry>& DemoChassisEntries();

// The demo port table (QUERY_ACK_ID).
DemoMessage BuildDemoPortTable();

// The link code the demo reports for a card type; 0 when it has none of its own (the
// generator then keeps the previous port's code).
bool DemoLinkCodeForCardType(std::uint16_t cardType, std::uint8_t& code);

// Writes one link-status report (LINKSTATUS_SERVER_ID) into `message`; the header fields
// that do not change are written too, so the buffer can be reused for every port.
void WriteDemoLinkStatus(DemoMessage& message, const PortAddress& port, std::uint8_t mediaByte,
                         std::uint8_t linkCode);

// A counter report (COUNTERREPORT_ID) with the record in host order: header and record, its
// whole length.
std::vector<std::uint8_t> BuildDemoCounterReport(const PortAddress& port, std::uint16_t cardType,
                                                 const CounterRecord& record);

// The three version reports of the demo mode (management board, slot 12, slot 5), 1782 bytes
// each; the modules' versions are exactly their minimum versions.
inline constexpr std::size_t kDemoVersionReportLength = 1782;
std::vector<std::vector<std::uint8_t>> DemoVersionReports();

}  // namespace qo::view
