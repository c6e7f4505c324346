#pragma once
// Frames of the emulated ports: the transmit entries clients load, the frames they make,
// and what the device under test reads from a frame to forward it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "packet_fields.h"
#include "qoemu/device.h"

namespace qoemu {

inline constexpr std::uint16_t kVlanType = 0x8100;
inline constexpr std::uint16_t kIpv4Type = 0x0800;
inline constexpr std::uint16_t kIpv6Type = 0x86DD;
inline constexpr std::size_t kEthernetHeader = 14;
inline constexpr std::size_t kIpv4HeaderBytes = 20;  // without options
inline constexpr std::size_t kIpv6HeaderBytes = 40;

// One transmit entry of a port; a port's entries form a ring through `next`.
struct TxEntry {
  std::uint32_t index = 0;
  std::uint32_t gap_bits = 96;
  std::uint32_t burst = 1;
  std::uint16_t payload_control = 0;
  std::uint16_t length = 60;  // without the check sequence
  std::uint16_t next = 0;
  std::uint16_t tag = 0;      // 0: the frames carry no stream
  std::vector<std::uint8_t> header;  // the frame's first bytes, as given
};

// Entries a port keeps, by index below this bound; others are acknowledged and dropped.
inline constexpr std::uint32_t kMaxTxEntries = 256;

// The entry of a transmit-entry packet (fill-transmit sub-command 1).
TxEntry ParseTxEntry(const PacketFields& packet);

// The frame as the entry sends it: its header, then the payload pattern the entry names, at
// most `limit` of its `length` bytes.
std::vector<std::uint8_t> OutgoingFrame(const TxEntry& entry, std::size_t limit = SIZE_MAX);

// Bytes enough to read every header the device looks at.
inline constexpr std::size_t kInspectedBytes = 128;

struct FrameInfo {
  bool has_addresses = false;
  MacAddress destination{};
  MacAddress source{};
  bool vlan = false;
  std::uint16_t ether_type = 0;
  bool ipv4 = false;  // a whole IPv4 header is present
  bool ipv4_checksum_ok = false;
  std::uint8_t ttl = 0;
  std::array<std::uint8_t, 4> ipv4_destination{};
  bool ipv6 = false;  // a whole IPv6 header is present
  std::uint8_t hop_limit = 0;
  std::array<std::uint8_t, 16> ipv6_destination{};
};

FrameInfo InspectFrame(std::span<const std::uint8_t> frame);

inline bool IsGroupAddress(const MacAddress& mac) { return (mac[0] & 0x01) != 0; }

// The one's complement of the one's complement sum of big-endian words (an odd last byte is
// padded with zero), `initial` added first. A header that holds its right checksum sums to 0.
std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes, std::uint32_t initial = 0);

}  // namespace qoemu
