/*
 * Converts the packet header between a struct and big-endian bytes at fixed offsets, and builds
 * the system request, hello and keepalive packets. BuildSystemRequest encodes a whole header and
 * then runs FinalizeForSend, which must come second because it overwrites length, tag and reserved
 * word. The hello and keepalive builders write their few fields straight into a zeroed array.
 */
#include "qo/wire/protocol.h"

namespace qo::wire {

void EncodeHeader(const PacketHeader& h, std::uint8_t* out) {
  PutU16BE(out + offset::kCmd, h.cmd);
  PutU16BE(out + offset::kClientId, h.client_id);
  PutU32BE(out + offset::kSeq, h.seq);
  PutU16BE(out + offset::kCardType, h.card_type);
  PutU16BE(out + offset::kSubcmd, h.subcmd);
  PutU16BE(out + offset::kLength, h.length);
  PutU8(out + offset::kHdrTag, h.hdr_tag);
  PutU32BE(out + offset::kReserved, h.reserved);
  PutU8(out + offset::kGroupKey, h.group_key);
  PutU16BE(out + offset::kChassis, h.chassis);
  PutU8(out + offset::kSlot, h.slot);
  PutU8(out + offset::kPort, h.port);
}

PacketHeader DecodeHeader(const std::uint8_t* in) {
  PacketHeader h;
  h.cmd = GetU16BE(in + offset::kCmd);
  h.client_id = GetU16BE(in + offset::kClientId);
  h.seq = GetU32BE(in + offset::kSeq);
  h.card_type = GetU16BE(in + offset::kCardType);
  h.subcmd = GetU16BE(in + offset::kSubcmd);
  h.length = GetU16BE(in + offset::kLength);
  h.hdr_tag = GetU8(in + offset::kHdrTag);
  h.reserved = GetU32BE(in + offset::kReserved);
  h.group_key = GetU8(in + offset::kGroupKey);
  h.chassis = GetU16BE(in + offset::kChassis);
  h.slot = GetU8(in + offset::kSlot);
  h.port = GetU8(in + offset::kPort);
  return h;
}

// Only the length is raised to the minimum, no bytes are cleared, so the buffer must hold at least
// kMinSendSize bytes with a defined tail. Callers should send the returned length, which can
// exceed the one passed in.
std::uint32_t FinalizeForSend(std::uint8_t* packet, std::uint32_t length) {
  if (length < kMinSendSize) length = kMinSendSize;
  PutU16BE(packet + offset::kLength, static_cast<std::uint16_t>(length));
  PutU8(packet + offset::kHdrTag, kSendTag);
  PutU32BE(packet + offset::kReserved, 0);
  return length;
}

std::array<std::uint8_t, kMinSendSize> BuildSystemRequest(std::uint16_t cmd, std::uint32_t seq) {
  std::array<std::uint8_t, kMinSendSize> packet{};
  PacketHeader h;
  h.cmd = cmd;
  h.seq = seq;
  h.chassis = kSystemChassis;
  h.slot = kSystemSlot;
  h.port = kSystemPort;
  EncodeHeader(h, packet.data());
  FinalizeForSend(packet.data(), static_cast<std::uint32_t>(kHeaderSize));
  return packet;
}

std::array<std::uint8_t, kHelloSize> BuildHello(std::uint32_t commandLocalPort) {
  std::array<std::uint8_t, kHelloSize> packet{};
  PutU16BE(packet.data() + offset::kCmd, msg::kClientHello);
  PutU16BE(packet.data() + offset::kLength, static_cast<std::uint16_t>(kHelloSize));
  // The port number is 32 bits wide, so it starts at the chassis field and runs past its two
  // bytes.
  PutU32BE(packet.data() + offset::kChassis, commandLocalPort);
  return packet;
}

std::array<std::uint8_t, kKeepaliveSize> BuildKeepalive() {
  std::array<std::uint8_t, kKeepaliveSize> packet{};
  PutU16BE(packet.data() + offset::kCmd, msg::kKeepalive);
  return packet;
}

}  // namespace qo::wire
