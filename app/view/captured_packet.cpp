// Frames captured while the port settings page's DHCP client runs: DHCP replies go to it.
#include <algorithm>
#include <vector>

#include "view/server_event_decoder.h"
#include "view/server_messages.h"

namespace qo::view {
namespace {

constexpr std::uint16_t kMinDhcpFrameLength = 286;
constexpr std::size_t kFirstEtherTypeAt = 12;
constexpr std::size_t kEtherTypeSearchEnd = 50;  // k + 11 stays below this
constexpr std::size_t kIpProtocolFromEtherType = 11;
constexpr std::uint8_t kIpProtocolUdp = 17;
constexpr std::size_t kUdpFromEtherType = 22;
constexpr std::size_t kBootpFromUdp = 8;
constexpr std::uint16_t kDhcpServerPort = 67;
constexpr std::uint16_t kDhcpClientPort = 68;
constexpr std::size_t kMagicCookieAt = 236;
constexpr std::uint32_t kDhcpMagicCookie = 0x63825363;
constexpr std::uint8_t kBootReplyHeader[] = {2, 1, 6};  // reply, Ethernet, address length 6

// The BOOTP message's offset in the frame, when the frame is a DHCP reply.
std::optional<std::size_t> FindDhcpReply(const MessageReader& r) {
  const std::size_t f = layout::kCapturedFrame;
  for (std::size_t k = kFirstEtherTypeAt; k + kIpProtocolFromEtherType < kEtherTypeSearchEnd; ++k) {
    if (r.U16BE(f + k) != layout::kEtherTypeIPv4 || r.U8(f + k + kIpProtocolFromEtherType) != kIpProtocolUdp) continue;
    const std::size_t u = k + kUdpFromEtherType;
    if (r.U16BE(f + u) != kDhcpServerPort && r.U16BE(f + u + 2) != kDhcpClientPort) return std::nullopt;
    const std::size_t b = u + kBootpFromUdp;
    if (r.U32BE(f + b + kMagicCookieAt) != kDhcpMagicCookie) return std::nullopt;
    for (std::size_t i = 0; i < std::size(kBootReplyHeader); ++i) {
      if (r.U8(f + b + i) != kBootReplyHeader[i]) return std::nullopt;
    }
    return b;
  }
  return std::nullopt;
}

}  // namespace

void HandleCapturedPacket(const ServerMessage& m, SharedTestData&, const ViewServices& s) {
  if (s.portSettings.DhcpClientIdle() != 0) return;
  // The captured length is taken as the library delivers it.
  const auto length = m.stored.U16Host(layout::kCapturedLength);
  if (!length || *length < kMinDhcpFrameLength) return;
  const auto bootp = FindDhcpReply(m.stored);
  if (!bootp) return;
  std::vector<std::uint8_t> record(layout::kCapturedRecordSize, 0);
  const auto stored = m.stored.Bytes().subspan(layout::kCapturedRecord);
  std::copy_n(stored.begin(), std::min(stored.size(), record.size()), record.begin());
  const int entry = s.portSettings.AddCapturedPacket(std::move(record));
  s.portSettings.PostCapturedDhcpPacket(entry, static_cast<int>(*bootp));
}

}  // namespace qo::view
