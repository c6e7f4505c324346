/*
 * Turns a client's ping command into the frame that answers it. ParsePing copies the addresses
 * into a PingRequest, and EchoReplyFrame builds the reply with the roles swapped: the pinged
 * target becomes the sender. The frame starts zeroed and the fields not written rely on that, the
 * checksums above all: each is computed while its own field still holds zero, and then stored.
 */
#include "ping_reply.h"

#include <algorithm>

#include "frames.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"

namespace qoemu {

namespace cmd = qo::wire::cmd;

namespace {

constexpr std::size_t kEchoData = 32;
constexpr std::size_t kEchoHeader = 8;
constexpr std::uint8_t kHopLimit = 64;
constexpr std::uint8_t kIcmp = 1;
constexpr std::uint8_t kIcmpv6 = 58;
constexpr std::uint8_t kEchoReplyV4 = 0;
constexpr std::uint8_t kEchoReplyV6 = 129;

// The echo message (type, code 0, checksum 0, identifier 0, sequence 0, data) at `at`.
void PutEcho(std::vector<std::uint8_t>& frame, std::size_t at, std::uint8_t type) {
  frame[at] = type;
  for (std::size_t i = 0; i < kEchoData; ++i) frame[at + kEchoHeader + i] = static_cast<std::uint8_t>(i);
}

}  // namespace

std::optional<PingRequest> ParsePing(const PacketFields& packet, std::uint16_t subcommand) {
  if (subcommand != cmd::kPingIpv4 && subcommand != cmd::kPingIpv6) return std::nullopt;
  PingRequest r;
  r.ipv6 = subcommand == cmd::kPingIpv6;
  const std::size_t width = r.ipv6 ? 16 : 4;
  const auto target = packet.Bytes(cmd::kPingTarget, width);
  // The target sits at the same offset for both families; the port's own address and its MAC do
  // not.
  const auto own = packet.Bytes(r.ipv6 ? cmd::kPingv6OwnAddress : cmd::kPingOwnAddress, width);
  std::copy(target.begin(), target.end(), r.target.begin());
  std::copy(own.begin(), own.end(), r.own.begin());
  packet.Copy(r.ipv6 ? cmd::kPingv6Mac : cmd::kPingMac, &r.mac);
  return r;
}

std::vector<std::uint8_t> EchoReplyFrame(const PingRequest& request, const MacAddress& from) {
  const std::size_t ipHeader = request.ipv6 ? kIpv6HeaderBytes : kIpv4HeaderBytes;
  const std::size_t icmpLength = kEchoHeader + kEchoData;
  // For IPv4 this is 14 + 20 + 40 = 74 bytes, for IPv6 14 + 40 + 40 = 94.
  std::vector<std::uint8_t> frame(kEthernetHeader + ipHeader + icmpLength, 0);
  std::copy(request.mac.begin(), request.mac.end(), frame.begin());
  std::copy(from.begin(), from.end(), frame.begin() + 6);
  std::uint8_t* ip = frame.data() + kEthernetHeader;
  const std::size_t icmpAt = kEthernetHeader + ipHeader;
  if (!request.ipv6) {
    qo::wire::PutU16BE(frame.data() + 12, kIpv4Type);
    ip[0] = 0x45;
    qo::wire::PutU16BE(ip + 2, static_cast<std::uint16_t>(ipHeader + icmpLength));
    ip[8] = kHopLimit;
    ip[9] = kIcmp;
    std::copy_n(request.target.begin(), 4, ip + 12);
    std::copy_n(request.own.begin(), 4, ip + 16);
    // Covers the IPv4 header alone, so it has to wait until the last of the header's other fields
    // is set.
    qo::wire::PutU16BE(ip + 10, InternetChecksum({ip, ipHeader}));
    PutEcho(frame, icmpAt, kEchoReplyV4);
    // The IPv4 echo checksum takes in no addresses, so it is the same for every reply: the data
    // bytes 0 to 31 sum to 0xF100 as words, which gives 0x0EFF.
    qo::wire::PutU16BE(frame.data() + icmpAt + 2, InternetChecksum({frame.data() + icmpAt, icmpLength}));
    return frame;
  }
  qo::wire::PutU16BE(frame.data() + 12, kIpv6Type);
  ip[0] = 0x60;
  qo::wire::PutU16BE(ip + 4, static_cast<std::uint16_t>(icmpLength));
  ip[6] = kIcmpv6;
  ip[7] = kHopLimit;
  std::copy(request.target.begin(), request.target.end(), ip + 8);
  std::copy(request.own.begin(), request.own.end(), ip + 24);
  PutEcho(frame, icmpAt, kEchoReplyV6);
  // The pseudo-header: both addresses, the upper-layer length and the next header.
  std::uint32_t pseudo = static_cast<std::uint32_t>(icmpLength) + kIcmpv6;
  // InternetChecksum returns the complement of the sum, so ~ gives the folded 16-bit sum back.
  // Added to 40 + 58 = 98 it stays far below 32 bits, and it goes in as the initial value.
  const std::uint16_t addresses = static_cast<std::uint16_t>(~InternetChecksum({ip + 8, 32}));
  pseudo += addresses;
  qo::wire::PutU16BE(frame.data() + icmpAt + 2, InternetChecksum({frame.data() + icmpAt, icmpLength}, pseudo));
  return frame;
}

}  // namespace qoemu
