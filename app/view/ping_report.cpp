// Ping replies: the peer MAC addresses of the test's pairs.
#include <array>
#include <cstring>

#include "view/server_event_decoder.h"
#include "view/server_messages.h"

namespace qo::view {
namespace {

// Replies with any other status are dropped before they are logged or matched.
constexpr std::uint16_t kHandledStatus[] = {0, 7};
constexpr std::size_t kPingDumpFrom = 20;

// The frame's two addresses in the pair records' form.
struct PingAddresses {
  bool ipv6 = false;
  model::IPv4Addr source4, destination4;
  model::IPv6Addr source6, destination6;
};

// Gives nothing for other frame types or when an address is cut short, so a returned value has
// both addresses of one family filled, and ipv6 tells which.
std::optional<PingAddresses> ReadAddresses(const MessageReader& r, std::uint16_t etherType) {
  PingAddresses a;
  if (etherType == layout::kEtherTypeIPv4) {
    const auto src = r.Slice(layout::kPingIPv4Source, 4);
    const auto dst = r.Slice(layout::kPingIPv4Destination, 4);
    if (src.empty() || dst.empty()) return std::nullopt;
    std::memcpy(a.source4.bytes.data(), src.data(), 4);
    std::memcpy(a.destination4.bytes.data(), dst.data(), 4);
    return a;
  }
  if (etherType == layout::kEtherTypeIPv6) {
    const auto src = r.Slice(layout::kPingIPv6Source, 16);
    const auto dst = r.Slice(layout::kPingIPv6Destination, 16);
    if (src.empty() || dst.empty()) return std::nullopt;
    a.ipv6 = true;
    a.source6.Assign(src.data(), true);
    a.destination6.Assign(dst.data(), true);
    return a;
  }
  return std::nullopt;
}

// Forward: the pair's source pinged and the frame came back from its destination.
bool ForwardMatch(const PortRelation_T& pair, const PingAddresses& a) {
  // A reply travels backwards: for a pair from A to B it comes from B and goes to A, so the pair's
  // source is compared with the frame's destination.
  return a.ipv6 ? pair.S_IPv6 == a.destination6 && pair.D_IPv6 == a.source6
                : pair.S_IPv4 == a.destination4 && pair.D_IPv4 == a.source4;
}

// The same test with the pair's ends exchanged, for a ping that the pair's destination sent to its
// source.
bool ReverseMatch(const PortRelation_T& pair, const PingAddresses& a) {
  return a.ipv6 ? pair.D_IPv6 == a.destination6 && pair.S_IPv6 == a.source6
                : pair.D_IPv4 == a.destination4 && pair.S_IPv4 == a.source4;
}

void LogPingReport(ViewLog& log, const ServerMessage& m, const PingAddresses& a) {
  if (!log.Enabled()) return;
  std::string text = FormatText("===== Ping Report (%u,%u,%u) ================\n", m.address.chassis, m.address.slot,
                                m.address.port);
  // For a message under 20 bytes the subtraction wraps around, but Slice checks the offset first
  // and returns an empty span.
  const auto bytes = m.stored.Slice(kPingDumpFrom, m.stored.Size() - kPingDumpFrom);
  text += HexDump({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  text += "\n=======================================================\n";
  // The labels follow the ping request, not the reply: [sip] is the address that pinged, which is
  // the reply's destination.
  if (a.ipv6) {
    text += FormatText("pingrpt ip: [sip]:%s\n            [dip]:%s\n", a.destination6.ToString(0).c_str(),
                       a.source6.ToString(0).c_str());
  } else {
    text += FormatText("pingrpt ip: [sip]:%s, [dip]:%s\n", a.destination4.ToString(0).c_str(),
                       a.source4.ToString(0).c_str());
  }
  log.Write(text);
}

}  // namespace

// Checks and logs the reply first, so it shows in the log even when no test runs. During a test it
// then stores the sender's MAC address in the matching pairs and marks that end as resolved.
void HandlePingReport(const ServerMessage& m, SharedTestData& data, const ViewServices& s) {
  const auto status = m.stored.U16BE(layout::kPingStatus);
  const auto etherType = m.stored.U16BE(layout::kPingEtherType);
  const auto peerMac = m.stored.Slice(layout::kPingSourceMac, 6);
  if (!status || !etherType || peerMac.empty()) return;
  if (std::find(std::begin(kHandledStatus), std::end(kHandledStatus), *status) == std::end(kHandledStatus)) return;
  const auto addresses = ReadAddresses(m.stored, *etherType);
  if (!addresses) return;
  LogPingReport(s.log, m, *addresses);

  if (data.TestRunning == 0) return;
  const bool bidirectional = RunningBenchmarkBidirectional(data, s.testPage);
  auto lock = data.Lock();
  if (data.CurrentTestIndex < 0) return;
  for (std::size_t i = 0; i < data.Ports_Relation.size(); ++i) {
    PortRelation_T& pair = data.Ports_Relation[i];
    if (ForwardMatch(pair, *addresses)) {
      // The frame's sender is the pair's destination here, so its MAC address becomes D_MAC; in
      // the reverse case below it becomes S_MAC.
      std::memcpy(pair.D_MAC.bytes.data(), peerMac.data(), 6);
      LogPrintf(s.log, "Rela[%d] SA:%s, DA:%s\n", static_cast<int>(i), pair.S_MAC.ToString(1).c_str(),
                pair.D_MAC.ToString(1).c_str());
      pair.D_mac_resolved = 1;
      // One-way traffic needs a single match. With traffic both ways the search goes on, as the
      // same reply may also answer the reverse direction of this or a later pair; the first
      // reverse match ends it.
      if (!bidirectional) return;
    }
    if (bidirectional && ReverseMatch(pair, *addresses)) {
      std::memcpy(pair.S_MAC.bytes.data(), peerMac.data(), 6);
      LogPrintf(s.log, "Rela[%d] SA:%s, DA:%s\n", static_cast<int>(i), pair.S_MAC.ToString(1).c_str(),
                pair.D_MAC.ToString(1).c_str());
      pair.S_mac_resolved = 1;
      return;
    }
  }
}

}  // namespace qo::view
