/*
 * Writes a frame header field by field and returns the offset behind it, 14 bytes on without a
 * VLAN tag and 18 with one.
 */
#include "engine/ethernet_header.h"

namespace qo::engine {

std::uint16_t VlanTagControl(const model::PortInfo_T& port) {
  // Priority 5, CFI 0 and id 100 give 0xA064; the id has to fit in 12 bits.
  return static_cast<std::uint16_t>((port.vlanpriority << 13) | (port.CFI << 12) | port.Vlan_ID);
}

std::size_t WriteEthernetHeader(RecordBytes& r, std::size_t at, const std::uint8_t* destination,
                                const model::PortInfo_T& port, std::uint8_t protocol) {
  r.Copy(at, destination, 6);
  r.Copy(at + 6, port.SMAC.bytes.data(), 6);
  at += 12;
  if (port.Enable_VLAN != 0) {
    r.BigEndian16(at, 0x8100);
    r.BigEndian16(at + 2, VlanTagControl(port));
    at += 4;
  }
  if (protocol == model::kLayer3IPv4) {
    r.BigEndian16(at, 0x0800);
  } else if (protocol == model::kLayer3IPv6) {
    r.BigEndian16(at, 0x86DD);
  } else {
    r.Copy(at, port.TypeLen.data(), 2);
  }
  return at + 2;
}

}  // namespace qo::engine
