/*
 * Finds ports in a list, creates default port records, applies link modes to them and counts the
 * free ones. NewPortRecord derives addresses from the port's location and settings from its card
 * type; ApplyLinkMode can later overwrite rate, duplex and auto-negotiation. PortLocked decides
 * whether CountFreePorts counts a record.
 */
#include "qo/model/port_helpers.h"

#include "qo/model/link_modes.h"

namespace qo::model {

namespace {

constexpr std::uint8_t kSystemMacPrefix[] = {0x06, 0xD4, 0xB1};

// 0xC0A8 is 192.168 in hex, so the address mirrors an IPv4 one whose last two bytes form
// lastGroup.
IPv6Addr LinkLocalAddress(std::uint16_t lastGroup) {
  IPv6Addr address;
  address.groups = {0xFE80, 0, 0, 0, 0, 0, 0xC0A8, lastGroup};
  return address;
}

}  // namespace

std::optional<std::size_t> FindPortIndex(const std::vector<PortInfo_T>& ports, std::uint16_t chassis,
                                         std::uint8_t slot, std::uint8_t port) {
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const PortInfo_T& p = ports[i];
    if (p.Chassis_ID == chassis && p.Board_ID == slot && p.Port_ID == port) return i;
  }
  return std::nullopt;
}

// The pointer leads into the caller's vector and is valid only until that vector reallocates or
// the element is moved or erased.
const PortInfo_T* FindPort(const std::vector<PortInfo_T>& ports, std::uint16_t chassis, std::uint8_t slot,
                           std::uint8_t port) {
  const std::optional<std::size_t> index = FindPortIndex(ports, chassis, slot, port);
  return index ? &ports[*index] : nullptr;
}

std::optional<PortInfo_T> NewPortRecord(const PortTableEntry& entry, std::int16_t testProtocol) {
  const CardTypeInfo* info = FindCardType(entry.cardType);
  // An unknown card type, or one that has no test port, gets no record.
  if (info == nullptr || !info->testPort) return std::nullopt;

  PortInfo_T p;
  p.Chassis_ID = entry.chassis;
  p.Board_ID = entry.slot;
  p.Port_ID = entry.port;
  p.Cardtype = entry.cardType;
  p.Rate = info->speedCode;
  p.MediaKind = PortMediaKind(*info, entry.port);
  p.Duplex = 1;
  p.MDI_X = 1;
  p.SFP_Mode = 0;
  p.ElongatedCtrl = 1;
  p.Protocol = testProtocol;
  // Only the low byte of the chassis number fits: chassis 0x0102 contributes 0x02.
  p.SMAC.bytes = {kSystemMacPrefix[0], kSystemMacPrefix[1], kSystemMacPrefix[2],
                  static_cast<std::uint8_t>(entry.chassis & 0xFF), entry.slot, entry.port};
  p.TypeLen = {0xFF, 0xFF};
  p.autonegotiation = info->autoNegotiation ? 1 : 0;
  p.master = 1;
  // DSAP and SSAP 0xAA with control 3 form the LLC header that announces SNAP.
  p.LLC_DSAP = 0xAA;
  p.LLC_SSAP = 0xAA;
  p.LLC_Control = 3;
  p.TTL = 128;
  p.Addr_IPv4.bytes = {192, 168, entry.slot, entry.port};
  p.Gateway_IPv4.bytes = {192, 168, 1, 254};
  p.MASK_v4.bytes = {255, 255, 255, 0};
  // Slot 2, port 3 gives 2 * 256 + 3 = 0x0203, matching the IPv4 address 192.168.2.3.
  p.Addr_IPv6 = LinkLocalAddress(static_cast<std::uint16_t>(entry.slot * 256 + entry.port));
  p.Gateway_IPv6 = LinkLocalAddress(0x01FE);
  p.MASK_v6 = 120;
  // A status above 2 becomes 1, so CountFreePorts does not take that port as free.
  p.PortLocked = entry.portStatus <= 2 ? entry.portStatus : 1;
  p.TxEnd = 1;
  return p;
}

// Link down leaves duplex and auto-negotiation as they were. An unknown code returns false with
// LinkMode already set to it and LinkDown cleared, while rate, duplex and auto-negotiation keep
// their values.
bool ApplyLinkMode(PortInfo_T& port, int code) {
  port.LinkMode = code;
  port.LinkDown = code == kLinkModeDown ? 1 : 0;
  if (code == kLinkModeDown) {
    port.Rate = kSpeedNoLink;
    return true;
  }
  const std::optional<LinkModeInfo> mode = FindLinkMode(code);
  if (!mode) return false;
  port.Rate = mode->speedCode;
  port.Duplex = mode->duplex;
  port.autonegotiation = mode->autoNegotiation;
  return true;
}

FreePortCountArray CountFreePorts(const std::vector<PortInfo_T>& ports) {
  FreePortCountArray counts{};
  for (const PortInfo_T& port : ports) {
    if (port.PortLocked != 0) continue;
    // Element 0 is the total of free ports; a port with a kind is counted a second time under that
    // kind.
    ++counts[0];
    const PortCountKind kind = PortCountClass(port.Cardtype, port.Port_ID);
    if (kind != kCountNone) ++counts[kind];
  }
  return counts;
}

}  // namespace qo::model
