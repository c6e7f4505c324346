#pragma once
// The program's record of one chassis test port. Plain value: copying copies every field.
// Fields keep the names the rest of the program uses; new fields go at the end of their group.
#include <array>
#include <cstdint>
#include <string>

#include "qo/model/address.h"

namespace qo::model {

// Test protocol (`TestProtocol`, `PortInfo_T::Protocol`).
enum TestProtocol : std::uint8_t {
  kLayer2 = 0,
  kLayer3IPv4 = 1,
  kLayer3IPv6 = 2,
};

struct PortInfo_T {
  // Address and module.
  std::uint16_t Chassis_ID = 0;
  std::uint8_t Board_ID = 0;  // slot, 1 to 18
  std::uint8_t Port_ID = 0;   // 1 to 8
  std::uint16_t Cardtype = 0;

  // Media settings.
  std::int16_t Rate = 0;  // SpeedCode
  std::int16_t Duplex = 0;
  std::uint8_t IsFiber = 0;
  std::uint16_t MDI_X = 0;
  std::uint8_t SFP_Mode = 0;
  std::uint8_t ElongatedCtrl = 0;
  std::int16_t Protocol = 0;  // TestProtocol

  // Frame fields.
  MacAddr SMAC;
  std::string Alias;
  std::string Alias2;  // a second text, carried and copied
  std::uint8_t Enable_VLAN = 0;
  std::uint8_t vlanpriority = 0;
  std::uint8_t CFI = 0;
  std::uint16_t Vlan_ID = 0;
  std::array<std::uint8_t, 2> TypeLen{};  // first byte sent first
  std::uint8_t flowcontrol = 0;
  std::uint8_t autonegotiation = 0;
  std::uint8_t master = 0;
  std::uint8_t Is8023Enable = 0;
  std::int16_t LLC_DSAP = 0;
  std::int16_t LLC_SSAP = 0;
  std::int16_t LLC_Control = 0;
  std::uint8_t TTL = 0;
  IPv4Addr Addr_IPv4;
  IPv4Addr Gateway_IPv4;
  IPv4Addr MASK_v4;
  IPv6Addr Addr_IPv6;
  IPv6Addr Gateway_IPv6;
  std::uint16_t MASK_v6 = 0;
  std::uint16_t UDP_Port = 0;
  std::array<std::array<std::uint8_t, 3>, 24> SpareEntries{};  // zeroed and copied only

  // Counters and state.
  std::uint64_t TX = 0;
  std::uint64_t RX = 0;
  std::uint8_t TxEnd = 0;
  std::uint8_t MediaReached = 0;
  std::uint8_t LinkDown = 0;
  std::uint8_t PortLocked = 0;  // 0 free, 1 held by another client, 2 held by this one
  std::uint8_t MediaKind = 0;  // qo::model::MediaKind
  std::uint8_t RemapTarget = 0;
  std::uint8_t SelectedForTest = 0;
  std::int32_t LinkMode = 0;
  std::uint8_t DHCP = 0;
  std::uint8_t DhcpState = 0;  // bits 1 DISCOVER sent, 2 OFFER seen, 4 REQUEST sent, 8 ACK seen
  std::uint8_t isvalidver = 0;

  bool operator==(const PortInfo_T&) const = default;
};

inline constexpr std::uint8_t kDhcpDone = 15;

}  // namespace qo::model
