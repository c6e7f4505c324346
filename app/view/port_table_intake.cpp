// The port table (QUERY_ACK_ID): the view's picture of the chassis.
#include <algorithm>

#include "qo/model/card_types.h"
#include "view/server_event_decoder.h"
#include "view/server_messages.h"

namespace qo::view {
namespace {

constexpr std::uint16_t kMaxChassis = 255;
constexpr std::uint8_t kMaxSlot = 18;
constexpr std::uint8_t kMaxPort = 8;
constexpr std::uint8_t kManagementSlots[] = {1, 18};

struct ControllerKind {
  std::uint16_t cardType;
  int chassisType;
};
constexpr ControllerKind kControllerKinds[] = {
    {48, kVz5S6G}, {49, kVz5S73}, {50, kVz5S6GL}, {51, kVz5S73L}, {95, kVz9S9GS},
};

bool IsManagementSlot(std::uint8_t slot) {
  return std::find(std::begin(kManagementSlots), std::end(kManagementSlots), slot) != std::end(kManagementSlots);
}

bool ValidEntryAddress(const model::PortTableEntry& e) {
  return e.chassis <= kMaxChassis && e.slot != 0 && e.slot <= kMaxSlot && e.port != 0 && e.port <= kMaxPort;
}

// Entry i, or nothing when the message ends inside it.
std::optional<model::PortTableEntry> ReadEntry(const MessageReader& r, std::size_t i, bool hostOrder) {
  const std::size_t at = layout::kPortTableEntries + i * layout::kPortTableEntrySize;
  if (!r.Has(at, layout::kPortTableEntrySize)) return std::nullopt;
  model::PortTableEntry e;
  e.chassis = *r.U16(at, hostOrder);
  e.slot = *r.U8(at + 2);
  e.port = *r.U8(at + 3);
  e.cardType = *r.U8(at + 4);
  e.portStatus = *r.U8(at + 5);
  return e;
}

}  // namespace

void HandlePortTable(const ServerMessage& m, SharedTestData& data, const ViewServices& s) {
  const bool demo = data.DemoMode != 0;
  const auto count = m.stored.U16(layout::kPortTableCount, demo);
  if (!count || *count == wire::kNoPortTable) return;
  const std::int16_t protocol = s.testPage.TestProtocol();
  bool managementSeen = false;
  {
    // Held for the whole rebuild: no other thread sees half-built sequences.
    auto lock = data.Lock();
    data.Port_Info.clear();
    data.DetectedPorts.clear();
    // Room for the entries the message can hold, not for whatever count it claims.
    const std::size_t present =
        m.stored.Size() > layout::kPortTableEntries
            ? (m.stored.Size() - layout::kPortTableEntries) / layout::kPortTableEntrySize
            : 0;
    data.DetectedPorts.reserve(std::min<std::size_t>(*count, present));
    bool valid = true;
    for (std::size_t i = 0; i < *count; ++i) {
      const auto entry = ReadEntry(m.stored, i, demo);
      if (entry) {
        LogPrintf(s.log, "(QUERY_ACK_ID) (%u, %u, %u) %s, portstatus:%u\n", entry->chassis, entry->slot,
                  entry->port, model::GetModuleDisplayName(entry->cardType), entry->portStatus);
      }
      // A count that runs past the message is as bad as an impossible address.
      if (!entry || !ValidEntryAddress(*entry)) {
        valid = false;
        break;
      }
      data.NoteChassis(entry->chassis);
      if (IsManagementSlot(entry->slot)) {
        const auto* kind = std::find_if(std::begin(kControllerKinds), std::end(kControllerKinds),
                                        [&](const ControllerKind& k) { return k.cardType == entry->cardType; });
        if (kind != std::end(kControllerKinds)) data.ChassisType = kind->chassisType;
        managementSeen = true;
        continue;
      }
      const std::optional<PortInfo_T> record = model::NewPortRecord(*entry, protocol);
      if (record) data.RFC2544PortConfig(entry->chassis, entry->slot, entry->port, &*record, s.log);
    }
    if (!valid) {
      data.Port_Info.clear();
    } else {
      data.BuildPortInfo();
      data.CountFreePorts();
      data.QueryAckReceived = 1;
    }
  }
  if (managementSeen) s.portSettings.SetPortGridRowCounts(*count);
}

}  // namespace qo::view
