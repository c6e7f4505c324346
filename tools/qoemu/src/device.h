#pragma once
// The device under test between the ports no cable joins: where it forwards a frame, how
// many frames of a stream it delivers, and the latency it shows. Socket-free; the chassis
// model drives it on its own clock.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "frames.h"
#include "qoemu/device.h"

namespace qoemu {

// An address-resolution entry a port was given: it answers for these addresses.
struct ArpEntry {
  MacAddress mac{};
  std::array<std::uint8_t, 4> ipv4{};
  std::array<std::uint8_t, 16> ipv6{};
};

// Load of a transmission in % of its port's line rate: 100 x (len + 24) / (len + 12 + gap / 8).
double OfferedLoadPercent(std::uint16_t length, std::uint32_t gapBits);

class Device {
 public:
  enum class Switch { kLinkDown, kMediaNever, kNoTxEnd };

  // Settings that ValidateDeviceSettings refuses leave the defaults in force.
  explicit Device(const DeviceSettings& settings);

  // Validates and replaces the settings and the per-port switches; false (with the reason)
  // changes nothing.
  bool Apply(const DeviceSettings& settings, std::string* error);
  // The settings with the per-port switches as they are now.
  DeviceSettings Settings() const;
  void SetSwitch(Switch which, PortAddress port, bool on);
  bool IsOn(Switch which, PortAddress port) const;
  const MacAddress& Mac() const { return settings_.mac; }
  const std::array<std::uint8_t, 4>& Ipv4() const { return settings_.ipv4; }
  bool DropsAll() const { return settings_.drop_all; }
  bool AnswersPings() const { return !settings_.drop_all && !settings_.no_ping_reply; }
  std::uint32_t MediaDelayMs() const { return settings_.media_delay_ms; }

  // The port behind a MAC address, learned from the frames ports send and their ARP entries.
  void Learn(const MacAddress& mac, PortAddress port);
  void StoreArpEntry(PortAddress port, std::size_t index, const ArpEntry& entry);
  // The port that answers for an address (4 or 16 bytes), if any.
  std::optional<PortAddress> OwnerOfIpv4(const std::array<std::uint8_t, 4>& address) const;
  std::optional<PortAddress> OwnerOfIpv6(const std::array<std::uint8_t, 16>& address) const;
  // The ARP entry of `port` that answers for the address, if any.
  std::optional<ArpEntry> EntryFor(PortAddress port, const std::array<std::uint8_t, 16>& address, bool ipv6) const;

  // Where a frame sent into the device goes: to the port of its destination MAC; frames to
  // the device's own MAC to the port of their destination address when the IPv4 checksum is
  // right and the TTL or hop limit at least 2. Nothing when the frame is lost (broadcasts,
  // unknown addresses, everything while it drops all).
  std::optional<PortAddress> Route(const FrameInfo& frame) const;

  // Of a stream of `frames` whose egress port carries `egressLoadPercent` in all, what
  // arrives: all when within capacity; else all when the buffer holds them, otherwise
  // floor(frames x C / S); then floor(n x P / 100) of those n are lost.
  std::uint64_t Deliver(std::uint64_t frames, double egressLoadPercent) const;

  // The latency of a port's next stream report in 40 ns units: Lat + `offsetUs` (when above
  // 0) + the next value of the jitter pattern, which this steps on for that port.
  std::uint32_t NextReportLatency(PortAddress port, double offsetUs);

 private:
  std::set<PortAddress>& SwitchSet(Switch which);
  const std::set<PortAddress>& SwitchSet(Switch which) const;

  DeviceSettings settings_;  // the per-port lists stay empty: the sets hold them
  std::set<PortAddress> link_down_;
  std::set<PortAddress> media_never_;
  std::set<PortAddress> no_tx_end_;
  std::map<MacAddress, PortAddress> mac_table_;
  std::map<PortAddress, std::map<std::size_t, ArpEntry>> arp_;
  std::map<PortAddress, std::size_t> jitter_step_;
};

}  // namespace qoemu
