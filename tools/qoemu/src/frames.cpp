/*
 * Converts between port commands, raw Ethernet frames and the facts the device model needs.
 * ParseTxEntry reads a transmit entry from a command packet, and OutgoingFrame expands such an
 * entry into header and payload bytes. InspectFrame goes the other way and extracts the addresses
 * and IP fields by which Device::Route forwards a frame. InternetChecksum serves both the check of
 * received IPv4 headers and the building of new ones. Nothing here keeps state between calls.
 */
#include "frames.h"

#include <algorithm>

#include "qo/wire/module_commands.h"

namespace qoemu {

namespace cmd = qo::wire::cmd;

namespace {

constexpr std::size_t kMacBytes = 6;

// Payload patterns by the entry's payload control; any other code sends zeros.
struct PayloadPattern {
  std::uint16_t control;
  // `i` counts from the first byte after the header; `state` lives for one frame and is passed on
  // from byte to byte.
  std::uint8_t (*byte)(std::size_t i, std::uint32_t& state);
};

// Code 2 counts up and starts again after 256 bytes, because the index is cut to 8 bits.
constexpr PayloadPattern kPayloadPatterns[] = {
    {0, [](std::size_t, std::uint32_t&) -> std::uint8_t { return 0x00; }},
    {2, [](std::size_t i, std::uint32_t&) { return static_cast<std::uint8_t>(i); }},
    {6, [](std::size_t i, std::uint32_t&) -> std::uint8_t { return i % 2 == 0 ? 0x55 : 0xAA; }},
    {8, [](std::size_t i, std::uint32_t&) -> std::uint8_t { return i % 2 == 0 ? 0x00 : 0xFF; }},
    {14, [](std::size_t, std::uint32_t& state) {
       // A fixed sequence, so that every run sends the same bytes.
       state ^= state << 13;
       state ^= state >> 17;
       state ^= state << 5;
       return static_cast<std::uint8_t>(state);
     }},
    {15, [](std::size_t, std::uint32_t&) -> std::uint8_t { return 0xFF; }},
};

}  // namespace

TxEntry ParseTxEntry(const PacketFields& packet) {
  TxEntry e;
  e.index = packet.U32(cmd::kTxEntryIndex);
  e.gap_bits = packet.U32(cmd::kTxEntryGap);
  e.burst = packet.U32(cmd::kTxEntryBurst);
  e.payload_control = packet.U16(cmd::kTxEntryPayloadControl);
  e.length = packet.U16(cmd::kTxEntryFrameLength);
  e.next = packet.U16(cmd::kTxEntryNext);
  e.tag = packet.U16(cmd::kTxEntryStreamTag);
  // The declared template length is capped before use, so a large value in the packet cannot ask
  // for more than the template field holds.
  const std::size_t declared = std::min<std::size_t>(packet.U16(cmd::kTxEntryTemplateLength), cmd::kTxEntryMaxTemplate);
  const auto present = packet.Present(cmd::kTxEntryTemplate, declared);
  e.header.assign(present.begin(), present.end());
  return e;
}

// Length 60 with a 14-byte header gives 46 payload bytes. `limit` caps the size, and a header
// longer than the frame is cut.
std::vector<std::uint8_t> OutgoingFrame(const TxEntry& entry, std::size_t limit) {
  const std::size_t size = std::min<std::size_t>(entry.length, limit);
  std::vector<std::uint8_t> frame(size, 0);
  const std::size_t headerBytes = std::min(size, entry.header.size());
  std::copy_n(entry.header.begin(), headerBytes, frame.begin());
  const auto pattern = std::find_if(std::begin(kPayloadPatterns), std::end(kPayloadPatterns),
                                    [&](const PayloadPattern& p) { return p.control == entry.payload_control; });
  if (pattern == std::end(kPayloadPatterns)) return frame;
  // The start value is the same for each frame, and it must not be zero: the shifts and XORs would
  // then yield zeros forever.
  std::uint32_t state = 0x2545F491u;
  for (std::size_t i = headerBytes; i < size; ++i) frame[i] = pattern->byte(i - headerBytes, state);
  return frame;
}

// Fills in what the frame is long enough to hold and returns early at the first part that is
// missing; fields not reached keep their defaults.
FrameInfo InspectFrame(std::span<const std::uint8_t> frame) {
  const PacketFields f(frame);
  FrameInfo info;
  if (frame.size() < 2 * kMacBytes) return info;
  info.has_addresses = true;
  f.Copy(0, &info.destination);
  f.Copy(kMacBytes, &info.source);
  std::size_t at = 2 * kMacBytes;
  if (frame.size() < at + 2) return info;
  info.ether_type = f.U16(at);
  if (info.ether_type == kVlanType) {
    info.vlan = true;
    // Steps over one tag, from byte 12 to 16, where the inner type stands. A second tag is not
    // unpacked.
    at += 4;
    if (frame.size() < at + 2) return info;
    info.ether_type = f.U16(at);
  }
  at += 2;
  if (info.ether_type == kIpv4Type && frame.size() >= at + kIpv4HeaderBytes) {
    const std::size_t headerLength = static_cast<std::size_t>(f.U8(at) & 0x0F) * 4;
    if ((f.U8(at) >> 4) != 4 || headerLength < kIpv4HeaderBytes || frame.size() < at + headerLength) return info;
    info.ipv4 = true;
    // Summing a header together with its own checksum field gives 0 when the checksum is right.
    info.ipv4_checksum_ok = InternetChecksum(frame.subspan(at, headerLength)) == 0;
    info.ttl = f.U8(at + 8);
    f.Copy(at + 16, &info.ipv4_destination);
  } else if (info.ether_type == kIpv6Type && frame.size() >= at + kIpv6HeaderBytes) {
    info.ipv6 = true;
    info.hop_limit = f.U8(at + 7);
    f.Copy(at + 24, &info.ipv6_destination);
  }
  return info;
}

// Ones' complement sum of big-endian 16-bit words, an odd last byte being padded with a zero.
// Bytes 01 02 03 give 0x0102 + 0x0300 = 0x0402, inverted 0xFBFD. `initial` adds a sum computed
// beforehand.
std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes, std::uint32_t initial) {
  std::uint64_t sum = initial;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const std::uint32_t high = bytes[i];
    const std::uint32_t low = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    sum += (high << 8) | low;
  }
  while ((sum >> 16) != 0) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

}  // namespace qoemu
