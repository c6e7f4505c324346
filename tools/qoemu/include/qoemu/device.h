#pragma once
// The simulated device under test: what it forwards, how much, how late, and the faults it
// can be told to show.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "qoemu/port_address.h"

namespace qoemu {

using MacAddress = std::array<std::uint8_t, 6>;

// A locally administered address that no emulated port has.
inline constexpr MacAddress kDefaultDeviceMac{0x06, 0xD4, 0xB1, 0xFF, 0x00, 0x01};

struct DeviceSettings {
  double capacity_percent = 100;  // C: what an egress port forwards, in % of its line rate
  std::int64_t buffer_frames = 0;  // B: a stream of at most this many frames is never cut
  double latency_us = 10;         // Lat
  // Added to the latency, one value after the other, per stream report of a port.
  std::vector<double> jitter_us;
  double loss_percent = 0;  // P: of the frames delivered, this share is lost
  MacAddress mac = kDefaultDeviceMac;
  // The device's own IPv4 address: it answers ARP requests for it with `mac`; 0.0.0.0
  // answers none. The DHCP server's default router.
  std::array<std::uint8_t, 4> ipv4{192, 168, 9, 254};
  std::uint32_t media_delay_ms = 1000;  // from a media change to the new link (scaled)
  bool drop_all = false;                // forwards nothing and answers no ping
  bool no_ping_reply = false;
  // Per port: the link is down (reports 255, passes nothing); a media change never reaches
  // the asked media (the port keeps its code); transmissions end without their report.
  std::vector<PortAddress> link_down;
  std::vector<PortAddress> media_never;
  std::vector<PortAddress> no_tx_end;
};

// False with a message when C or P is outside 0 to 100, B or the latency is negative.
bool ValidateDeviceSettings(const DeviceSettings& settings, std::string* error);

// "06:D4:B1:FF:00:01" (or with '-'); false for anything else.
bool ParseMacAddress(const std::string& text, MacAddress* out);
// "192.168.9.254": four numbers 0 to 255; false for anything else.
bool ParseIpv4Address(const std::string& text, std::array<std::uint8_t, 4>* out);

}  // namespace qoemu
