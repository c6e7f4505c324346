/*
 * Builds report and reply packets for clients, one function for each kind. All but BuildLockReport
 * start from Skeleton, which makes a zeroed buffer of at least kMinSendSize bytes with the header
 * encoded; they then write their own fields at fixed offsets, and bytes they leave alone stay
 * zero. Replies about the server itself go through SystemReply, which fills in the system address
 * and card type 0. The functions share no state.
 */
#include "reports.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "qo/wire/module_reports.h"
#include "qo/wire/reservation.h"

namespace qoemu {

namespace wire = qo::wire;
namespace rep = qo::wire::report;

namespace {

Packet Skeleton(std::uint16_t cmd, std::size_t size, PortAddress port, std::uint8_t cardType,
                std::uint16_t clientId = 0) {
  Packet packet(std::max(size, wire::kMinSendSize), 0);
  wire::PacketHeader h;
  h.cmd = cmd;
  h.client_id = clientId;
  h.card_type = cardType;
  // The length after padding to the minimum, not the size asked for. The field has 16 bits, so a
  // packet must stay below 65536 bytes.
  h.length = static_cast<std::uint16_t>(packet.size());
  h.chassis = port.chassis;
  h.slot = port.slot;
  h.port = port.port;
  wire::EncodeHeader(h, packet.data());
  return packet;
}

constexpr PortAddress kSystemAddress{wire::kSystemChassis, wire::kSystemSlot, wire::kSystemPort};

Packet SystemReply(std::uint16_t cmd, std::uint16_t clientId) {
  return Skeleton(cmd, wire::kMinSendSize, kSystemAddress, 0, clientId);
}

}  // namespace

Packet BuildAck(const wire::PacketHeader& request, std::uint16_t clientId, std::uint8_t cardType, PortAddress port) {
  Packet packet = Skeleton(wire::ReplyId(request.cmd), wire::kMinSendSize, port, cardType, clientId);
  // Sequence number, sub-command and group key go back as the request had them, so that the client
  // can tell which request is answered.
  wire::PutU32BE(packet.data() + wire::offset::kSeq, request.seq);
  wire::PutU16BE(packet.data() + wire::offset::kSubcmd, request.subcmd);
  wire::PutU8(packet.data() + wire::offset::kGroupKey, request.group_key);
  return packet;
}

Packet BuildTxEndReport(PortAddress port, std::uint8_t cardType) {
  return Skeleton(wire::msg::kTxEndReport, wire::kMinSendSize, port, cardType);
}

Packet BuildLinkStatusReport(PortAddress port, std::uint8_t cardType, std::uint8_t mediaByte, std::uint8_t linkCode) {
  Packet packet = Skeleton(wire::msg::kLinkStatusServer, wire::kMinSendSize, port, cardType);
  packet[rep::kLinkMediaOffset] = mediaByte;
  packet[rep::kLinkCodeOffset] = linkCode;
  return packet;
}

Packet BuildEepromReport(PortAddress port, std::uint8_t cardType, const std::vector<std::uint8_t>& image) {
  const std::size_t size = rep::EepromImageSize(cardType);
  Packet packet = Skeleton(wire::msg::kEepromReadReport, rep::kEepromImageOffset + size, port, cardType);
  // The report's size follows from the card type, not from the image: a shorter image leaves zeros
  // at the end, a longer one is cut.
  std::copy_n(image.begin(), std::min(size, image.size()), packet.begin() + rep::kEepromImageOffset);
  return packet;
}

Packet BuildVersionReport(PortAddress port, std::uint8_t cardType, const BoardVersions& v) {
  Packet packet = Skeleton(rep::kVersionReport, rep::kVersionReportSize, port, cardType);
  std::uint8_t* p = packet.data();
  struct Field {
    std::size_t offset;
    std::uint16_t value;
  };
  const Field fields[] = {
      {rep::kFirmwareMajor, v.firmware[0]}, {rep::kFirmwareMinor, v.firmware[1]}, {rep::kFirmwareBuild, v.firmware[2]},
      {rep::kFpgaMajor, v.fpga[0]},         {rep::kFpgaMinor, v.fpga[1]},         {rep::kFpgaBuild, v.fpga[2]},
      {rep::kPromMajor, v.prom[0]},         {rep::kPromMinor, v.prom[1]},         {rep::kPromBuild, v.prom[2]},
      {rep::kModuleHardware, v.module_hardware}, {rep::kBoardHardware, v.board_hardware},
  };
  for (const auto& f : fields) wire::PutU16BE(p + f.offset, f.value);
  const auto mac = PortMac(port);
  std::copy(mac.begin(), mac.end(), packet.begin() + rep::kMacAddress);
  return packet;
}

Packet BuildCounterReport(PortAddress port, std::uint8_t cardType, const PortCounters& c) {
  Packet packet = Skeleton(wire::msg::kCounterReport, rep::kCounterReportSize, port, cardType);
  std::uint8_t* record = packet.data() + rep::kCounterRecordOffset;
  // Good frames are those neither too short nor too long: 100 frames with 3 undersize and 2
  // oversize leave 95. The min holds the result at 0 should the two counts exceed the total, where
  // the unsigned subtraction would wrap.
  const std::uint64_t good = c.rx_frames - std::min(c.rx_frames, c.rx_undersize + c.rx_oversize);
  const std::pair<std::size_t, std::uint64_t> fields[] = {
      {rep::kRxVlanFrames, c.rx_vlan},     {rep::kRxIpv4Frames, c.rx_ipv4}, {rep::kRxUndersize, c.rx_undersize},
      {rep::kRxOversize, c.rx_oversize},   {rep::kRxGoodFrames, good},      {rep::kRxFrames, c.rx_frames},
      {rep::kRxIpv6Frames, c.rx_ipv6},     {rep::kRxBytes, c.rx_bytes},     {rep::kTxFrames, c.tx_frames},
      {rep::kTxBytes, c.tx_bytes},
  };
  for (const auto& [offset, value] : fields) wire::PutU64BE(record + offset, value);
  // The size classes sit side by side, 8 bytes each, so rx_by_size must keep the order of the
  // report.
  for (std::size_t i = 0; i < c.rx_by_size.size(); ++i) wire::PutU64BE(record + rep::kRxSizeClass64 + 8 * i, c.rx_by_size[i]);
  return packet;
}

Packet BuildPingReport(PortAddress port, std::uint8_t cardType, const std::vector<std::uint8_t>& frame) {
  Packet packet = Skeleton(rep::kPingReport, rep::kPingFrameOffset + frame.size(), port, cardType);
  wire::PutU16BE(packet.data() + rep::kPingStatusOffset, 0);
  std::copy(frame.begin(), frame.end(), packet.begin() + rep::kPingFrameOffset);
  return packet;
}

Packet BuildCapturedPacketReport(PortAddress port, std::uint8_t cardType, std::span<const std::uint8_t> frame) {
  Packet packet = Skeleton(rep::kCapturedPacketReport, rep::kCapturedFrameOffset + frame.size(), port, cardType);
  const auto length = static_cast<std::uint16_t>(frame.size());
  // The frame's own length, since padding can make the packet longer than its contents. memcpy
  // stores it in the host's byte order, unlike the big-endian fields: on a little-endian host 60
  // becomes 3C 00.
  std::memcpy(packet.data() + rep::kCapturedLengthOffset, &length, sizeof length);
  std::copy(frame.begin(), frame.end(), packet.begin() + rep::kCapturedFrameOffset);
  return packet;
}

Packet BuildStreamCounterReport(PortAddress port, std::uint8_t cardType, const std::vector<StreamCount>& entries) {
  // Entries beyond what one report holds are left out, so a caller with more of them has to build
  // several reports.
  const std::size_t n = std::min(entries.size(), rep::kStreamMaxEntries);
  Packet packet =
      Skeleton(wire::msg::kStreamCounterReport, rep::kStreamEntriesOffset + n * rep::kStreamEntrySize, port, cardType);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* e = packet.data() + rep::kStreamEntriesOffset + i * rep::kStreamEntrySize;
    e[0] = rep::kStreamEntryUsed;
    e[rep::kStreamEntrySource] = entries[i].source;
    // The count has 48 bits on the wire, the top 16 written first and then the lower 32:
    // 0x100000005 frames are stored as 1 and 5. A count of 2^48 starts again at 0.
    const std::uint64_t frames = entries[i].frames & 0xFFFFFFFFFFFFull;
    wire::PutU16BE(e + rep::kStreamEntryCount, static_cast<std::uint16_t>(frames >> 32));
    wire::PutU32BE(e + rep::kStreamEntryCount + 2, static_cast<std::uint32_t>(frames));
    wire::PutU32BE(e + rep::kStreamEntryLatency, entries[i].latency_units);
  }
  return packet;
}

Packet BuildLockReport(PortAddress port, std::uint8_t cardType, std::uint16_t owner) {
  // EncodeLockReport fills this packet by itself, so no Skeleton header goes in first.
  Packet packet(wire::kMinSendSize, 0);
  wire::LockReport r;
  r.chassis = port.chassis;
  r.slot = port.slot;
  r.port = port.port;
  r.card_type = cardType;
  // The flag and the owner come from the same argument, so they cannot disagree: kNoOwner is the
  // only value that reports an unlocked port.
  r.locked = owner != kNoOwner;
  r.owner = owner;
  wire::EncodeLockReport(r, packet.data());
  return packet;
}

Packet BuildClientCountReply(std::uint16_t clientId, std::uint8_t clientCount) {
  Packet packet = SystemReply(wire::msg::kQueryClientNumberAck, clientId);
  packet[wire::offset::kPayload] = clientCount;
  return packet;
}

Packet BuildReconnectReply(std::uint16_t clientId, std::uint16_t portCount) {
  Packet packet = SystemReply(wire::msg::kReconnectAck, clientId);
  // The port count takes the place of the chassis number, so it has to be written after
  // SystemReply has encoded the header.
  wire::PutU16BE(packet.data() + wire::offset::kChassis, portCount);
  return packet;
}

Packet BuildServerVersionReply(std::uint16_t clientId, std::string_view version) {
  Packet packet = SystemReply(wire::msg::kServerVersionAck, clientId);
  // The text, NUL-terminated, within the 60 bytes.
  const std::size_t room = packet.size() - wire::offset::kPayload - 1;
  // The last byte is held back and stays zero as the terminator; a longer version text is cut to
  // fit.
  std::copy_n(version.begin(), std::min(room, version.size()), packet.begin() + wire::offset::kPayload);
  return packet;
}

Packet BuildServerTerminated(std::uint16_t clientId) { return SystemReply(wire::msg::kServerTerminated, clientId); }

std::array<std::uint8_t, 6> PortMac(PortAddress port) {
  // The first byte has the locally administered bit set and the group bit clear. Chassis 1, slot
  // 2, port 3 ends in 01 02 03; only the low byte of the chassis number goes in, so chassis 257
  // gives the same.
  return {0x06, 0xD4, 0xB1, static_cast<std::uint8_t>(port.chassis & 0xFF), port.slot, port.port};
}

}  // namespace qoemu
