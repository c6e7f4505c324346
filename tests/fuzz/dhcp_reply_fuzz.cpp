// Feeds arbitrary captured frames to the DHCP reply parser and hands what it reads to a port's
// exchange. The first input byte picks the BOOTP offset, the rest is the frame.
#include <cstddef>
#include <cstdint>
#include <span>

#include "qo/ports/dhcp.h"

namespace {

const qo::model::MacAddr kSmac{{0x06, 0xD4, 0xB1, 0x01, 0x02, 0x01}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t bootpOffset = data[0];
  const std::span<const std::uint8_t> frame(data + 1, size - 1);
  const auto reply = qo::ports::ParseDhcpReply(frame, bootpOffset);
  if (!reply) return 0;
  if (bootpOffset < 8 || bootpOffset + 240 > frame.size()) __builtin_trap();
  // Our own xid and MAC, so the exchange acts on the reply.
  qo::ports::DhcpPortExchange exchange(kSmac, reply->xid, [](std::span<const std::uint8_t> sent) {
    if (sent.size() != qo::ports::kDhcpDiscoverLength && sent.size() != qo::ports::kDhcpRequestLength) {
      __builtin_trap();
    }
  });
  qo::ports::DhcpReply ours = *reply;
  ours.chaddr = kSmac;
  exchange.SendDiscover();
  exchange.TakeReply(ours);
  ours.kind = qo::ports::DhcpMessageKind::Ack;
  exchange.TakeReply(ours);
  return 0;
}
