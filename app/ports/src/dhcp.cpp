/*
 * Builds DHCP discover and request frames, parses the replies, and drives one exchange from the
 * first discover to the ack. Both builders start from the headers written by CommonPart, append
 * their options and let Finish add the IP checksum last. RunDhcpDiscovery sends discovers and
 * polls, while replies come in through TakeReply, which answers the first offer with a request and
 * keeps the lease from a matching ack. The two sides meet in the state bits of DhcpPortExchange,
 * so the order in which fields and bits are set matters.
 */
#include "qo/ports/dhcp.h"

#include <algorithm>
#include <array>

#include "qo/model/ip_helpers.h"

namespace qo::ports {
namespace {

constexpr std::size_t kEthernetHeader = 14;
constexpr std::size_t kIpHeaderAt = 14;
constexpr std::size_t kUdpAt = 34;
constexpr std::size_t kUdpHeader = 8;
constexpr std::size_t kBootpFixed = 236;  // the BOOTP fields before the magic cookie
constexpr std::size_t kOptionsFromBootp = 240;
// Smallest UDP length that holds the UDP header and the BOOTP part with its cookie. A message of
// exactly this length has an empty option area and still parses.
constexpr std::size_t kMinUdpLength = kUdpHeader + kOptionsFromBootp;  // 248
constexpr std::uint32_t kMagicCookie = 0x63825363;
constexpr char kHostName[] = "Korvane";

enum Option : std::uint8_t {
  kPad = 0,
  kSubnetMask = 1,
  kRouter = 3,
  kDnsServer = 6,
  kHostNameOption = 12,
  kRequestedAddress = 50,
  kLeaseTime = 51,
  kMessageType = 53,
  kServerId = 54,
  kParameterList = 55,
  kClientId = 61,
  kAutoConfigure = 116,
  kEnd = 255,
};

// A zero-filled frame with big-endian writes at absolute offsets. Positions are not checked, so
// the length given at construction must cover the last byte written. Bytes that are not written
// stay zero, and CommonPart relies on that for its empty fields.
class FrameWriter {
 public:
  explicit FrameWriter(std::size_t length) : bytes_(length, 0) {}
  void U8(std::size_t at, std::uint8_t v) { bytes_[at] = v; }
  void U16(std::size_t at, std::uint16_t v) {
    bytes_[at] = static_cast<std::uint8_t>(v >> 8);
    bytes_[at + 1] = static_cast<std::uint8_t>(v);
  }
  void U32(std::size_t at, std::uint32_t v) {
    U16(at, static_cast<std::uint16_t>(v >> 16));
    U16(at + 2, static_cast<std::uint16_t>(v));
  }
  void Bytes(std::size_t at, std::span<const std::uint8_t> v) { std::copy(v.begin(), v.end(), bytes_.begin() + at); }
  // Appends one option at `at`; returns the position after it.
  std::size_t Option(std::size_t at, std::uint8_t code, std::span<const std::uint8_t> value) {
    U8(at, code);
    // One byte holds the length, so a value may have at most 255 bytes; the code and length bytes
    // are not counted.
    U8(at + 1, static_cast<std::uint8_t>(value.size()));
    Bytes(at + 2, value);
    return at + 2 + value.size();
  }
  std::vector<std::uint8_t>& Data() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Bytes 0-281: Ethernet, IPv4, UDP and BOOTP up to the magic cookie.
FrameWriter CommonPart(std::size_t length, const model::MacAddr& smac, std::uint32_t xid) {
  FrameWriter w(length);
  for (std::size_t i = 0; i < 6; ++i) w.U8(i, 0xFF);
  w.Bytes(6, smac.bytes);
  w.U16(12, 0x0800);
  w.U8(14, 0x45);
  // The IP length covers everything after the Ethernet header and the UDP length everything after
  // the IP header: a 312-byte frame gives 298 and 278.
  w.U16(16, static_cast<std::uint16_t>(length - kEthernetHeader));
  w.U16(18, 1);
  w.U8(22, 64);
  w.U8(23, 17);
  // The source address in bytes 26 to 29 stays zero because the client has none yet; the
  // destination is broadcast.
  for (std::size_t i = 30; i < 34; ++i) w.U8(i, 0xFF);
  w.U16(34, 68);
  w.U16(36, 67);
  // The UDP checksum that follows at 40 stays zero, which in IPv4 means that none was computed.
  w.U16(38, static_cast<std::uint16_t>(length - kUdpAt));
  w.U8(42, 1);
  w.U8(43, 1);
  w.U8(44, 6);
  w.U32(46, xid);
  // The broadcast flag asks for a broadcast reply, as a client without an address may be unable to
  // receive a unicast one.
  w.U16(52, 0x8000);
  w.Bytes(70, smac.bytes);
  w.U32(kBootpOffsetInFrame + kBootpFixed, kMagicCookie);
  return w;
}

// The leading 1 is the hardware type for Ethernet; the six MAC bytes follow it.
std::array<std::uint8_t, 7> ClientId(const model::MacAddr& smac) {
  std::array<std::uint8_t, 7> id{1};
  std::copy(smac.bytes.begin(), smac.bytes.end(), id.begin() + 1);
  return id;
}

std::vector<std::uint8_t> Finish(FrameWriter& w) {
  auto& bytes = w.Data();
  // The checksum field is still zero at this point, as the sum requires. Header fields must be
  // final before this call, or the checksum no longer fits them.
  const std::uint16_t checksum = model::CalcIPv4HeaderChecksum(bytes.data() + kIpHeaderAt);
  w.U16(kIpHeaderAt + model::kIPv4ChecksumOffset, checksum);
  // Since bytes is a reference, returning it without the move would copy the frame. The writer has
  // given up its data and must not be used afterwards.
  return std::move(bytes);
}

constexpr std::uint8_t kHostNameBytes[] = {'K', 'o', 'r', 'v', 'a', 'n', 'e'};
static_assert(sizeof(kHostNameBytes) == sizeof(kHostName) - 1);
constexpr std::uint8_t kParameters[] = {kSubnetMask, kRouter, kDnsServer};

std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

model::IPv4Addr ReadAddress(std::span<const std::uint8_t> b, std::size_t at) {
  model::IPv4Addr a;
  std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(at), 4, a.bytes.begin());
  return a;
}

bool Refuse(std::string* why, const char* reason) {
  if (why != nullptr) *why = reason;
  return false;
}

// Walks the options in [begin, end); false for an option that runs past the end.
bool ReadOptions(std::span<const std::uint8_t> b, std::size_t begin, std::size_t end, DhcpReply& reply,
                 std::string* why) {
  std::size_t at = begin;
  while (at < end) {
    const std::uint8_t code = b[at];
    if (code == kEnd) return true;
    if (code == kPad) {
      ++at;
      continue;
    }
    if (at + 1 >= end) return Refuse(why, "option length past the end");
    const std::size_t length = b[at + 1];
    const std::size_t value = at + 2;
    if (value + length > end) return Refuse(why, "option value past the end");
    // Address and lease options shorter than four bytes are skipped without failing the parse. Of
    // a longer list the first entry counts, so a router option of 8 bytes gives its first router.
    // If an option repeats, the later one wins.
    const bool address = length >= 4;
    switch (code) {
      case kSubnetMask:
        if (address) reply.mask = ReadAddress(b, value);
        break;
      case kRouter:
        if (address) reply.router = ReadAddress(b, value);
        break;
      case kDnsServer:
        if (address) reply.dns = ReadAddress(b, value);
        break;
      case kRequestedAddress:
        if (address) reply.address = ReadAddress(b, value);
        break;
      case kServerId:
        if (address) reply.server = ReadAddress(b, value);
        break;
      case kLeaseTime:
        if (address) reply.leaseSeconds = ReadU32(b, value);
        break;
      case kMessageType:
        if (length >= 1) {
          const std::uint8_t kind = b[value];
          // Takes offer (2), ack (5) and nak (6); another type leaves kind as it was.
          if (kind == 2 || kind == 5 || kind == 6) reply.kind = static_cast<DhcpMessageKind>(kind);
        }
        break;
      default:
        break;
    }
    at = value + length;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> BuildDhcpDiscover(const model::MacAddr& smac, std::uint32_t xid) {
  FrameWriter w = CommonPart(kDhcpDiscoverLength, smac, xid);
  // First byte after the cookie. The options take 3 + 3 + 9 + 9 + 5 bytes and the end mark one
  // more, filling 282 to 311, so kDhcpDiscoverLength must be at least 312.
  std::size_t at = 282;
  at = w.Option(at, kMessageType, std::array<std::uint8_t, 1>{1});
  at = w.Option(at, kAutoConfigure, std::array<std::uint8_t, 1>{1});
  at = w.Option(at, kHostNameOption, kHostNameBytes);
  at = w.Option(at, kClientId, ClientId(smac));
  at = w.Option(at, kParameterList, kParameters);
  w.U8(at, kEnd);
  return Finish(w);
}

std::vector<std::uint8_t> BuildDhcpRequest(const model::MacAddr& smac, std::uint32_t xid,
                                           const model::IPv4Addr& requested, const model::IPv4Addr& server) {
  FrameWriter w = CommonPart(kDhcpRequestLength, smac, xid);
  // Here the options take 3 + 9 + 6 + 6 + 9 + 5 bytes plus the end mark, so kDhcpRequestLength
  // must be at least 321.
  std::size_t at = 282;
  at = w.Option(at, kMessageType, std::array<std::uint8_t, 1>{3});
  at = w.Option(at, kClientId, ClientId(smac));
  at = w.Option(at, kRequestedAddress, requested.bytes);
  at = w.Option(at, kServerId, server.bytes);
  at = w.Option(at, kHostNameOption, kHostNameBytes);
  at = w.Option(at, kParameterList, kParameters);
  w.U8(at, kEnd);
  return Finish(w);
}

std::optional<DhcpReply> ParseDhcpReply(std::span<const std::uint8_t> frame, std::size_t bootpOffset,
                                        std::string* why) {
  // The first two tests keep the subtraction in the third, and the one for udp below, from
  // wrapping around zero.
  if (bootpOffset < kUdpHeader || bootpOffset > frame.size() || frame.size() - bootpOffset < kOptionsFromBootp) {
    Refuse(why, "BOOTP message past the capture");
    return std::nullopt;
  }
  const std::size_t udp = bootpOffset - kUdpHeader;
  const std::size_t udpLength = static_cast<std::size_t>(frame[udp + 4]) << 8 | frame[udp + 5];
  if (udpLength < kMinUdpLength) {
    Refuse(why, "UDP length leaves no room for options");
    return std::nullopt;
  }
  // Options end with the UDP length and not with the capture, so Ethernet padding is not read as
  // options. With BOOTP at 42 and a UDP length of 300 they span 282 up to, but not including, 334.
  if (udpLength > frame.size() - udp) {
    Refuse(why, "UDP length past the capture");
    return std::nullopt;
  }
  DhcpReply reply;
  reply.xid = ReadU32(frame, bootpOffset + 4);
  std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(bootpOffset + 28), 6, reply.chaddr.bytes.begin());
  if (!ReadOptions(frame, bootpOffset + kOptionsFromBootp, udp + udpLength, reply, why)) return std::nullopt;
  // Without an address from option 50, the one in the fixed BOOTP field at offset 16 is used.
  if (reply.address == model::IPv4Addr{}) reply.address = ReadAddress(frame, bootpOffset + 16);
  return reply;
}

DhcpPortExchange::DhcpPortExchange(const model::MacAddr& smac, std::uint32_t xid, FrameSender send)
    : smac_(smac), xid_(xid), send_(std::move(send)) {}

void DhcpPortExchange::SendDiscover() {
  const std::vector<std::uint8_t> frame = BuildDhcpDiscover(smac_, xid_);
  state_.fetch_or(kDhcpDiscoverSent);
  if (send_) send_(frame);
}

DhcpReplyOutcome DhcpPortExchange::TakeReply(const DhcpReply& reply) {
  if (Complete() || reply.xid != xid_ || reply.chaddr != smac_) return DhcpReplyOutcome::Ignored;
  if (reply.kind == DhcpMessageKind::Offer) {
    if (offerServer_) return DhcpReplyOutcome::Ignored;
    // Stored before the request goes out, so an ack handled while send_ is still running can be
    // checked against it. It also makes later offers ignored.
    offerServer_ = reply.server;
    const std::vector<std::uint8_t> frame = BuildDhcpRequest(smac_, xid_, reply.address, reply.server);
    state_.fetch_or(kDhcpRequestSent);
    if (send_) send_(frame);
    state_.fetch_or(kDhcpOfferTaken);
    return DhcpReplyOutcome::RequestSent;
  }
  if (reply.kind == DhcpMessageKind::Ack) {
    if (!offerServer_) return DhcpReplyOutcome::Ignored;
    // Servers are compared only if both the offer and the ack name one; otherwise the matching
    // transaction id and MAC are enough.
    const bool namesServer = reply.server != model::IPv4Addr{};
    if (namesServer && *offerServer_ != model::IPv4Addr{} && reply.server != *offerServer_) {
      return DhcpReplyOutcome::Ignored;
    }
    // The lease is filled before the ack bit is set, so whoever sees the bit finds the lease in
    // place.
    lease_ = reply;
    state_.fetch_or(kDhcpAckTaken);
    return DhcpReplyOutcome::Acked;
  }
  return DhcpReplyOutcome::Ignored;
}

// Each attempt reuses the same transaction id, so a late answer to an earlier discover still
// counts. Once an offer is taken no further discover goes out, and the current wait goes on for
// the ack. The result is true only for a completed exchange.
bool RunDhcpDiscovery(DhcpPortExchange& exchange, DhcpClock& clock, const DhcpTimings& timings) {
  for (int attempt = 0; attempt < timings.attempts && exchange.State() < kDhcpOfferTaken; ++attempt) {
    exchange.SendDiscover();
    const std::int64_t start = clock.NowMs();
    while (!exchange.Complete() && clock.NowMs() - start < timings.replyWaitMs) clock.WaitMs(timings.pollMs);
  }
  return exchange.Complete();
}

// The generator must give a nonzero value sooner or later, as the loop has no other way out.
std::uint32_t NonzeroXid(const std::function<std::uint32_t()>& random) {
  for (;;) {
    const std::uint32_t xid = random();
    if (xid != 0) return xid;
  }
}

}  // namespace qo::ports
