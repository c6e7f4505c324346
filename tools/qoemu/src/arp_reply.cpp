/*
 * Filters a raw frame through ever narrower checks (length, type, destination, ARP header,
 * operation, target address) and gives up at the first mismatch. Only a frame that passes them all
 * gets a reply, built in a fresh buffer so that the request stays untouched. The same body offsets
 * serve for reading the request and for writing the reply.
 */
#include "arp_reply.h"

#include <algorithm>

#include "frames.h"
#include "qo/wire/byte_order.h"

namespace qoemu {
namespace {

namespace wire = qo::wire;

constexpr std::uint16_t kArpType = 0x0806;
constexpr std::size_t kArpBody = 28;
constexpr std::size_t kMinFrame = 60;
constexpr std::uint16_t kRequest = 1;
constexpr std::uint16_t kReply = 2;
// From the body's start.
constexpr std::size_t kOperation = 6;
constexpr std::size_t kSenderMac = 8;
constexpr std::size_t kSenderIp = 14;
constexpr std::size_t kTargetMac = 18;
constexpr std::size_t kTargetIp = 24;
constexpr std::uint8_t kEthernetIpv4Header[] = {0x00, 0x01, 0x08, 0x00, 6, 4};

}  // namespace

std::optional<std::vector<std::uint8_t>> ArpReplyFrame(std::span<const std::uint8_t> frame, const MacAddress& mac,
                                                       const std::array<std::uint8_t, 4>& ipv4) {
  // The length check has to come first, because every read below uses fixed offsets without
  // checking again.
  if (ipv4 == std::array<std::uint8_t, 4>{} || frame.size() < kEthernetHeader + kArpBody) return std::nullopt;
  // A VLAN-tagged frame carries the tag's type at offset 12, so it drops out here.
  if (wire::GetU16BE(frame.data() + 12) != kArpType) return std::nullopt;
  const MacAddress broadcast{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const auto destination = frame.first(6);
  if (!std::equal(destination.begin(), destination.end(), broadcast.begin()) &&
      !std::equal(destination.begin(), destination.end(), mac.begin())) {
    return std::nullopt;
  }
  const auto body = frame.subspan(kEthernetHeader, kArpBody);
  // The six header bytes fix the address lengths at 6 and 4; the sender and target offsets hold
  // only for those lengths.
  if (!std::equal(std::begin(kEthernetIpv4Header), std::end(kEthernetIpv4Header), body.begin()) ||
      wire::GetU16BE(body.data() + kOperation) != kRequest ||
      !std::equal(ipv4.begin(), ipv4.end(), body.begin() + kTargetIp)) {
    return std::nullopt;
  }
  // The zero fill doubles as the padding behind the ARP body.
  std::vector<std::uint8_t> reply(kMinFrame, 0);
  std::copy_n(body.begin() + kSenderMac, 6, reply.begin());  // to the asker
  std::copy(mac.begin(), mac.end(), reply.begin() + 6);
  wire::PutU16BE(reply.data() + 12, kArpType);
  const auto out = reply.begin() + kEthernetHeader;
  std::copy(std::begin(kEthernetIpv4Header), std::end(kEthernetIpv4Header), out);
  wire::PutU16BE(reply.data() + kEthernetHeader + kOperation, kReply);
  std::copy(mac.begin(), mac.end(), out + kSenderMac);
  std::copy(ipv4.begin(), ipv4.end(), out + kSenderIp);
  // The asker's addresses move from the sender fields to the target fields, while the device's own
  // pair takes the sender's place.
  std::copy_n(body.begin() + kSenderMac, 6, out + kTargetMac);
  std::copy_n(body.begin() + kSenderIp, 4, out + kTargetIp);
  return reply;
}

}  // namespace qoemu
