#pragma once
// The one table of card-type facts. A new fact about a card type is a new column here, a
// new card type a new row; callers ask the table instead of switching on card types.
#include <cstdint>
#include <span>

#include "qo/model/module_version.h"

namespace qo::model {

// Counting class of a test port (PortInfo_T::MediaKind).
enum MediaKind : std::uint8_t {
  kMedia1GCopper = 0,
  kMedia1GFiber = 1,
  kMedia100MCopper = 2,
  kMedia100MFiber = 3,
  kMedia100MPof = 4,  // card type 67
  kMedia10G = 5,
  kMedia1G497 = 6,  // card type 55
};

// Entries 1 to 9 of FreePortCounts and, less one, of ConfigPortCounts.
enum PortCountKind : std::uint8_t {
  kCountNone = 0,
  kCount1GCopper = 1,
  kCount1GFiber = 2,
  kCount100MCopper = 3,
  kCount100MFiber = 4,
  kCount100MPof = 5,
  kCount10G617 = 6,
  kCount10G667 = 7,
  kCount1G497 = 8,
  kCount10G665 = 9,
};
inline constexpr int kPortCountKinds = 9;

// Speed codes of PortInfo_T::Rate.
enum SpeedCode : std::int16_t {
  kSpeed10M = 0,
  kSpeed100M = 1,
  kSpeed1G = 2,
  kSpeed10G = 3,
  kSpeed2500M = 4,
  kSpeed5G = 5,
  kSpeedNoLink = 255,
};

// Chassis controller kinds (the view's `ChassisType`): they pick the controller command family
// and the management board's slot.
enum ChassisKind : std::int8_t { kNoChassisKind = -1, kVz5S6G = 0, kVz5S6GL = 1, kVz5S73 = 2, kVz5S73L = 3, kVz9S9GS = 4 };

// How the fibre flag of a port follows from its link-status reports.
enum class FiberRule : std::uint8_t {
  Copper,          // never fibre
  Fiber,           // always fibre
  UpperPorts,      // ports 3 and 4 are the fibre ports (card type 54)
  FromLinkStatus,  // the link-status byte 0x80 says fibre (card type 55)
};

struct CardTypeInfo {
  std::uint16_t cardType;
  const char* displayName;
  bool testPort;                 // ports of this type get a port record
  std::int16_t speedCode;        // `Rate` of a new port
  MediaKind mediaKind;           // of a new port (ports 1 and 2 where the ports differ)
  PortCountKind countKind;       // kCountNone: counted only as a free port
  FiberRule fiber;
  bool autoNegotiation;          // `autonegotiation` of a new port
  bool fineElongatedCtrl;        // `ElongatedCtrl` values above 1 are meaningful
  bool lite;                     // a lite model: marked so in the module information grid
  std::uint8_t demoLinkCode;     // the link code the demo reports; 0: none of its own
  ChassisKind controllerKind;    // the chassis kind a controller of this type makes
  CVer minFpga;                  // minimum versions a module needs for testing
  CVer minFirmware;
  CVer minProm;
};

std::span<const CardTypeInfo> CardTypes();
// Null for a card type the table does not list.
const CardTypeInfo* FindCardType(std::uint16_t cardType);

// Media kind and count class of one port: for card type 54 they depend on the port number
// (1, 2 copper; 3, 4 fibre; other numbers count as no class).
MediaKind PortMediaKind(const CardTypeInfo& info, std::uint8_t port);
PortCountKind PortCountClass(std::uint16_t cardType, std::uint8_t port);
// The fibre flag a link-status report with statusByte sets for the port.
std::uint8_t FiberFlagFromLinkStatus(std::uint16_t cardType, std::uint8_t port, std::uint8_t statusByte);

// The chassis slots of the controller (management board): 1 and 18.
bool IsManagementSlot(std::uint8_t slot);

// "Unknown device" for card types the table does not list.
const char* GetModuleDisplayName(std::uint16_t cardType);

}  // namespace qo::model
