// The port table (QUERY_ACK_ID): the view's picture of the chassis.
#include <optional>

#include "qo/model/card_types.h"
#include "view/server_event_decoder.h"
#include "view/server_messages.h"

namespace qo::view {
namespace {

constexpr std::uint16_t kMaxChassis = 255;
constexpr std::uint8_t kMaxSlot = 18;
constexpr std::uint8_t kMaxPort = 8;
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
  // The count must fit the message before anything is sized from it.
  const std::size_t room = m.stored.Size() > layout::kPortTableEntries
                               ? (m.stored.Size() - layout::kPortTableEntries) / layout::kPortTableEntrySize
                               : 0;
  if (*count > room) {
    LogPrintf(s.log, "(QUERY_ACK_ID) %u entries announced, the message holds %zu: refused\n", *count, room);
    return;
  }
  // The reply's header names this client: lock reports are told apart by it.
  if (const auto client = m.stored.U16(wire::offset::kClientId, demo)) data.ClientId = *client;
  const std::int16_t protocol = s.testPage.TestProtocol();
  bool managementSeen = false;
  {
    // Held for the whole rebuild: no other thread sees half-built sequences.
    auto lock = data.Lock();
    data.Port_Info.clear();
    data.DetectedPorts.clear();
    data.DetectedPorts.reserve(*count);
    bool valid = true;
    for (std::size_t i = 0; i < *count; ++i) {
      const auto entry = ReadEntry(m.stored, i, demo);
      if (!entry) break;  // cannot happen: the count fits the message
      LogPrintf(s.log, "(QUERY_ACK_ID) (%u, %u, %u) %s, portstatus:%u\n", entry->chassis, entry->slot, entry->port,
                model::GetModuleDisplayName(entry->cardType), entry->portStatus);
      if (!ValidEntryAddress(*entry)) {
        valid = false;
        break;
      }
      data.NoteChassis(entry->chassis);
      if (model::IsManagementSlot(entry->slot)) {
        const model::CardTypeInfo* info = model::FindCardType(entry->cardType);
        if (info != nullptr && info->controllerKind != model::kNoChassisKind) data.ChassisType = info->controllerKind;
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
