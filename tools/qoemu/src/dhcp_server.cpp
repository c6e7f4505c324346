/*
 * Turns one Ethernet frame from a port into no, one or two DHCP reply frames. ReadClientMessage
 * filters and parses the frame, Answer decides on the reply from the settings, the port's switches
 * and the client's lease, and BuildReply lays out the bytes from Ethernet header to options.
 * Leases are keyed by client MAC alone and shared by all ports, while switches apply per port.
 * Some switches silence the server or change its decision; others put wrong values into a reply
 * that is otherwise built as usual.
 */
#include "dhcp_server.h"

#include <algorithm>
#include <optional>

#include "frames.h"
#include "qo/wire/byte_order.h"

namespace qoemu {
namespace {

namespace wire = qo::wire;

constexpr std::uint16_t kServerPort = 67;
constexpr std::uint16_t kClientPort = 68;
constexpr std::size_t kUdpHeader = 8;
constexpr std::size_t kBootpFixed = 236;
constexpr std::size_t kBootpMinimum = 300;  // the message is padded to this size
constexpr std::uint32_t kMagicCookie = 0x63825363;
constexpr std::uint8_t kBootRequest = 1;
constexpr std::uint8_t kBootReply = 2;
// Added to the UDP length field only, so that the field claims more bytes than the frame holds.
constexpr std::size_t kUdpPastCaptureExtra = 64;

// The values of DHCP option 53. DISCOVER and REQUEST are accepted from clients; the other three
// are sent.
enum MessageType : std::uint8_t { kDiscover = 1, kOffer = 2, kRequest = 3, kAck = 5, kNak = 6 };

// `requested` and `server` stay empty when their option is absent, which Answer treats differently
// from an address that does not match.
struct ClientMessage {
  MessageType type = kDiscover;
  std::uint32_t xid = 0;
  std::uint16_t flags = 0;
  MacAddress chaddr{};
  std::optional<Ipv4Address> requested;
  std::optional<Ipv4Address> server;
};

// Yields a message only for an untagged IPv4 UDP frame to the server port that holds a BOOTP
// request with the DHCP cookie and a DISCOVER or REQUEST type. A VLAN tag puts another type at
// byte 12 and so fails.
std::optional<ClientMessage> ReadClientMessage(std::span<const std::uint8_t> f) {
  if (f.size() < kEthernetHeader + kIpv4HeaderBytes || wire::GetU16BE(f.data() + 12) != kIpv4Type) return std::nullopt;
  const std::size_t ip = kEthernetHeader;
  // The low nibble counts 32-bit words: 5 means 20 bytes, and larger values skip IP options.
  const std::size_t ipHeader = static_cast<std::size_t>(f[ip] & 0x0F) * 4;
  if ((f[ip] >> 4) != 4 || ipHeader < kIpv4HeaderBytes || f[ip + 9] != 17) return std::nullopt;
  const std::size_t udp = ip + ipHeader;
  const std::size_t bootp = udp + kUdpHeader;
  // Covers the fixed part and the cookie, so the reads at fixed offsets below need no checks of
  // their own.
  if (f.size() < bootp + kBootpFixed + 4) return std::nullopt;
  if (wire::GetU16BE(f.data() + udp + 2) != kServerPort || f[bootp] != kBootRequest) return std::nullopt;
  if (wire::GetU32BE(f.data() + bootp + kBootpFixed) != kMagicCookie) return std::nullopt;
  // Options end at the UDP length or at the last byte present, whichever comes first. A UDP length
  // too small to reach the options leaves the loop nothing to read, and the message is refused for
  // want of a type.
  const std::size_t end = std::min(f.size(), udp + wire::GetU16BE(f.data() + udp + 4));
  ClientMessage m;
  m.xid = wire::GetU32BE(f.data() + bootp + 4);
  m.flags = wire::GetU16BE(f.data() + bootp + 10);
  std::copy_n(f.begin() + static_cast<std::ptrdiff_t>(bootp + 28), m.chaddr.size(), m.chaddr.begin());
  std::optional<std::uint8_t> type;
  for (std::size_t at = bootp + kBootpFixed + 4; at < end && f[at] != 255;) {
    // Option 0 is padding and has no length byte.
    if (f[at] == 0) {
      ++at;
      continue;
    }
    // The first test must precede the second, which reads the length byte. An option that runs
    // past the end discards the whole message.
    if (at + 2 > end || at + 2 + f[at + 1] > end) return std::nullopt;
    const std::uint8_t code = f[at];
    const std::size_t length = f[at + 1];
    // Copies 4 bytes without looking at `length`; the callers check it first.
    const auto address = [&]() {
      Ipv4Address a{};
      std::copy_n(f.begin() + static_cast<std::ptrdiff_t>(at + 2), a.size(), a.begin());
      return a;
    };
    if (code == 53 && length >= 1) type = f[at + 2];
    if (code == 50 && length >= 4) m.requested = address();
    if (code == 54 && length >= 4) m.server = address();
    at += 2 + length;
  }
  // An empty optional differs from both values, so a message without option 53 leaves here and the
  // dereference below is valid.
  if (type != kDiscover && type != kRequest) return std::nullopt;
  m.type = static_cast<MessageType>(*type);
  return m;
}

struct ReplyFields {
  MessageType type;
  Ipv4Address yiaddr{};
  Ipv4Address server{};
  bool wrongXid = false;
  bool wrongChaddr = false;
  bool udpPastCapture = false;
};

std::vector<std::uint8_t> BuildReply(const ClientMessage& m, const ReplyFields& r, const DhcpServerSettings& s,
                                     const MacAddress& serverMac) {
  std::vector<std::uint8_t> options = {53, 1, r.type, 54, 4};
  options.insert(options.end(), r.server.begin(), r.server.end());
  if (r.type != kNak) {
    const auto add = [&](std::uint8_t code, const Ipv4Address& a) {
      options.insert(options.end(), {code, 4});
      options.insert(options.end(), a.begin(), a.end());
    };
    // The lease time goes out with the high byte first: 86400 becomes 0, 1, 0x51, 0x80.
    options.insert(options.end(), {51, 4, static_cast<std::uint8_t>(s.lease_seconds >> 24),
                                   static_cast<std::uint8_t>(s.lease_seconds >> 16),
                                   static_cast<std::uint8_t>(s.lease_seconds >> 8),
                                   static_cast<std::uint8_t>(s.lease_seconds)});
    add(1, s.mask);
    add(3, s.router);
    // The router's address is also announced as the DNS server.
    add(6, s.router);
  }
  options.push_back(255);
  // An OFFER or ACK has 34 option bytes, so 236 + 4 + 34 = 274 is padded to 300 with zeros after
  // the end marker.
  const std::size_t bootpLength = std::max(kBootpMinimum, kBootpFixed + 4 + options.size());
  const std::size_t ip = kEthernetHeader;
  const std::size_t udp = ip + kIpv4HeaderBytes;
  const std::size_t bootp = udp + kUdpHeader;
  std::vector<std::uint8_t> f(bootp + bootpLength, 0);
  // The top flag bit is the client asking for a broadcast reply; without it the frame goes to the
  // client's own MAC.
  const bool broadcast = (m.flags & 0x8000) != 0;
  for (std::size_t i = 0; i < 6; ++i) f[i] = broadcast ? 0xFF : m.chaddr[i];
  std::copy(serverMac.begin(), serverMac.end(), f.begin() + 6);
  wire::PutU16BE(f.data() + 12, kIpv4Type);
  f[ip] = 0x45;
  wire::PutU16BE(f.data() + ip + 2, static_cast<std::uint16_t>(f.size() - ip));
  f[ip + 8] = 64;
  f[ip + 9] = 17;
  std::copy(r.server.begin(), r.server.end(), f.begin() + ip + 12);
  std::fill_n(f.begin() + ip + 16, 4, 0xFF);
  // Must follow the writes to the other IPv4 header fields, while the checksum field itself is
  // still zero.
  wire::PutU16BE(f.data() + ip + 10, InternetChecksum({f.data() + ip, kIpv4HeaderBytes}));
  wire::PutU16BE(f.data() + udp, kServerPort);
  wire::PutU16BE(f.data() + udp + 2, kClientPort);
  // The IPv4 length above stays true to the frame. The UDP checksum is left at 0, which in IPv4
  // means that none was computed.
  const std::size_t udpLength = f.size() - udp + (r.udpPastCapture ? kUdpPastCaptureExtra : 0);
  wire::PutU16BE(f.data() + udp + 4, static_cast<std::uint16_t>(udpLength));
  f[bootp] = kBootReply;
  f[bootp + 1] = 1;
  f[bootp + 2] = 6;
  wire::PutU32BE(f.data() + bootp + 4, m.xid + (r.wrongXid ? 1 : 0));
  wire::PutU16BE(f.data() + bootp + 10, m.flags);
  std::copy(r.yiaddr.begin(), r.yiaddr.end(), f.begin() + static_cast<std::ptrdiff_t>(bootp + 16));
  std::copy(r.server.begin(), r.server.end(), f.begin() + static_cast<std::ptrdiff_t>(bootp + 20));
  std::copy(m.chaddr.begin(), m.chaddr.end(), f.begin() + static_cast<std::ptrdiff_t>(bootp + 28));
  // Flips the last address byte in the BOOTP field only; the Ethernet destination stays right, so
  // the reply still reaches the client.
  if (r.wrongChaddr) f[bootp + 28 + 5] ^= 0xFF;
  wire::PutU32BE(f.data() + bootp + kBootpFixed, kMagicCookie);
  std::copy(options.begin(), options.end(), f.begin() + static_cast<std::ptrdiff_t>(bootp + kBootpFixed + 4));
  return f;
}

}  // namespace

void DhcpResponder::SetSwitch(PortAddress port, DhcpSwitch which, bool on) {
  if (on) {
    switches_.insert({port, which});
  } else {
    switches_.erase({port, which});
  }
}

bool DhcpResponder::Has(PortAddress port, DhcpSwitch which) const { return switches_.count({port, which}) != 0; }

// A client keeps its first address, even if Configure later changes the pool. New clients count up
// in the last byte: with a pool start ending in 10, the first gets 10 and the second 11.
Ipv4Address DhcpResponder::LeaseFor(const MacAddress& client) {
  const auto it = leases_.find(client);
  if (it != leases_.end()) return it->second;
  Ipv4Address a = settings_.pool_start;
  a[3] = static_cast<std::uint8_t>(a[3] + leases_.size());
  leases_.emplace(client, a);
  return a;
}

std::vector<std::vector<std::uint8_t>> DhcpResponder::Answer(PortAddress port, std::span<const std::uint8_t> frame,
                                                             const MacAddress& serverMac) {
  std::vector<std::vector<std::uint8_t>> replies;
  if (!settings_.enabled || Has(port, DhcpSwitch::kSilent)) return replies;
  const auto m = ReadClientMessage(frame);
  if (!m) return replies;
  ReplyFields r{kOffer};
  r.wrongXid = Has(port, DhcpSwitch::kWrongXid);
  r.wrongChaddr = Has(port, DhcpSwitch::kWrongChaddr);
  r.udpPastCapture = Has(port, DhcpSwitch::kUdpPastCapture);
  // Done for REQUEST too, so a client that never sent a DISCOVER also has a lease to compare with.
  const Ipv4Address lease = LeaseFor(m->chaddr);
  if (m->type == kDiscover) {
    r.yiaddr = lease;
    r.server = settings_.server_id;
    replies.push_back(BuildReply(*m, r, settings_, serverMac));
    // Both offers carry the same address and differ in the server identifier, which the client's
    // REQUEST then names.
    if (Has(port, DhcpSwitch::kSecondServer)) {
      r.server = settings_.second_server_id;
      replies.push_back(BuildReply(*m, r, settings_, serverMac));
    }
    return replies;
  }
  const bool second = Has(port, DhcpSwitch::kSecondServer) && m->server == settings_.second_server_id;
  // A REQUEST that names another server is not for this one and gets no answer. One that names
  // none is handled as the first server's.
  if (m->server && *m->server != settings_.server_id && !second) return replies;
  if (Has(port, DhcpSwitch::kOfferOnly)) return replies;
  r.server = second ? settings_.second_server_id : settings_.server_id;
  // Without a requested address there is nothing to compare, so the REQUEST is acknowledged unless
  // the switch forces a NAK. A NAK leaves `yiaddr` at zero.
  const bool nak = Has(port, DhcpSwitch::kNak) || (m->requested && *m->requested != lease);
  r.type = nak ? kNak : kAck;
  if (!nak) r.yiaddr = lease;
  replies.push_back(BuildReply(*m, r, settings_, serverMac));
  return replies;
}

}  // namespace qoemu
