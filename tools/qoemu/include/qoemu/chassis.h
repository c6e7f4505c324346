#pragma once
// What the emulated chassis holds: its ports with card types, owners, EEPROM images and
// links, and the versions its boards report.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qoemu/device.h"
#include "qoemu/port_address.h"

namespace qoemu {

// An owner that no connected client has: ports held by it are "reserved by another client"
// for everyone.
inline constexpr std::uint16_t kPhantomClient = 0x7FFF;
inline constexpr std::uint16_t kNoOwner = 0;

// Versions every board reports unless told otherwise: high enough for every module model
// the program checks.
struct BoardVersions {
  std::array<std::uint16_t, 3> firmware{1, 7, 3};  // major, minor, build
  std::array<std::uint16_t, 3> fpga{4, 0, 6};
  std::array<std::uint16_t, 3> prom{1, 6, 42};
  std::uint16_t module_hardware = 1;
  std::uint16_t board_hardware = 1;
};

struct PortConfig {
  PortAddress address;
  std::uint8_t card_type = 0;
  std::uint16_t owner = kNoOwner;
  // Empty: an image of the card type's size with a serial number, a manufacture date and a
  // MAC address (DefaultEeprom). A shorter image is padded with zeros.
  std::vector<std::uint8_t> eeprom;
  // Empty: the chassis' versions.
  std::optional<BoardVersions> versions;
  // Empty: the card type's usual link (full duplex, auto-negotiated, at its speed).
  std::optional<std::uint8_t> link_code;
  std::uint8_t media_byte = 0;
  // The port this one's frames arrive at (a cable, or a device under test that passes
  // everything).
  std::optional<PortAddress> peer;
};

struct ChassisConfig {
  // Controllers are ports too: slot 1 or 18, port 1, with a controller card type.
  std::vector<PortConfig> ports;
  BoardVersions versions;
  std::string server_version = "qoemu 1.0";
  // The device under test between the ports that no cable joins.
  DeviceSettings device;
};

// A chassis with a controller of the given card type at its usual slot and `modules`
// (slot, card type, port count) behind it; every port free.
struct ModuleSpec {
  std::uint8_t slot = 0;
  std::uint8_t card_type = 0;
  std::uint8_t port_count = 0;
};
// The image a board without one reports: serial "QOEMU-<chassis>-<slot>" at 76, manufacture
// date "202601010000" at 96, MAC 06 D4 B1 <chassis> <slot> 00 at 128; zeros elsewhere.
std::vector<std::uint8_t> DefaultEeprom(std::uint8_t cardType, PortAddress port);

ChassisConfig MakeChassis(std::uint16_t chassis, std::uint8_t controllerCardType, const std::vector<ModuleSpec>& modules);

}  // namespace qoemu
