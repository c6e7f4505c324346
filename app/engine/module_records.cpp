/*
 * Fills the fixed-layout records meant for the hardware, by byte offset instead of by field name.
 * Each builder wraps the caller's record in a RecordBytes, puts the port's address at offset 0 and
 * writes the rest from its arguments and constants; nothing is sent or kept here. Where a builder
 * fills the whole record, that fill must stay first, since it would wipe the other fields.
 */
#include "engine/module_records.h"

#include "engine/ethernet_header.h"
#include "engine/record_bytes.h"
#include "qo/model/ip_helpers.h"

namespace qo::engine {
namespace {

constexpr std::size_t kFrameStart = 108;  // the template after the transmit descriptor
constexpr std::uint32_t kLearningGap = 96000;
constexpr std::uint16_t kRandomPayload = 14;
constexpr std::uint8_t kIcmp = 1;
constexpr std::uint16_t kIPv6LearningPayload = 0x2E;

constexpr std::uint8_t kBroadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace

// Bytes below 108 describe the transmission and the frame follows. A protocol that is neither IPv4
// nor IPv6 gets the Ethernet header alone.
void BuildLearningFrame(const PortInfo_T& port, std::uint8_t protocol, KdModule_TXENTRY_T& record) {
  RecordBytes r(record);
  r.Address(0, AddressOf(port));
  r.U32(4, 0);
  r.U32(8, kLearningGap);
  r.U32(12, kLearningGap);
  r.U32(16, 1);
  r.U32(20, 0xFFFFFFFF);
  r.U16(24, 0);
  r.U16(26, kRandomPayload);
  r.U16(28, 1);
  r.U16(30, 1);
  r.U16(32, 1);
  r.U16(34, 0);
  r.U16(36, 0);
  r.U16(38, kLearningFrameLength);
  r.U16(40, 0);
  r.U16(42, 0xFFFF);
  r.U16(44, 1);
  r.Fill(46, 12, 0);
  r.U16(78, kLearningFrameLength);
  r.U8(80, 0);
  r.U8(81, 0xFF);
  r.U16(82, 0xFFFF);
  r.Fill(84, 16, 0xFF);
  for (std::size_t at = 100; at <= 106; at += 2) r.U16(at, 0xFFFF);

  std::size_t at = WriteEthernetHeader(r, kFrameStart, kBroadcast, port, protocol);
  if (protocol == model::kLayer3IPv4) {
    std::uint8_t* ip = r.At(at, model::kIPv4HeaderSize);
    const std::uint8_t head[] = {0x45, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x00};
    r.Copy(at, head, sizeof head);
    r.U8(at + 8, port.TTL);
    r.U8(at + 9, kIcmp);
    r.Copy(at + 12, port.Addr_IPv4.bytes.data(), 4);
    // The target is the port's own gateway, as in the IPv6 branch, so no partner port is needed.
    r.Copy(at + 16, port.Gateway_IPv4.bytes.data(), 4);
    // Comes after the other header fields because the sum covers them; changing one afterwards
    // would make the header invalid.
    r.BigEndian16(at + model::kIPv4ChecksumOffset, model::CalcIPv4HeaderChecksum(ip));
    const std::uint8_t echoRequest[] = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00};
    r.Copy(at + model::kIPv4HeaderSize, echoRequest, sizeof echoRequest);
  } else if (protocol == model::kLayer3IPv6) {
    const std::uint8_t head[] = {0x60, 0x00, 0x00, 0x00};
    r.Copy(at, head, sizeof head);
    r.BigEndian16(at + 4, kIPv6LearningPayload);
    r.U8(at + 6, 0x3B);
    r.U8(at + 7, port.TTL);
    port.Addr_IPv6.WriteNetworkOrder(r.At(at + 8, 16), 0);
    port.Gateway_IPv6.WriteNetworkOrder(r.At(at + 24, 16), 0);
  }
}

// Bytes not set after the fill stay 0xFF.
void BuildPingRecord(const PortInfo_T& from, const PortInfo_T& to, std::uint16_t retries, KdModule_PING_T& record) {
  RecordBytes r(record);
  r.Fill(0, sizeof record, 0xFF);
  r.Address(0, AddressOf(from));
  r.Copy(4, to.Addr_IPv4.bytes.data(), 4);
  r.Copy(8, from.Addr_IPv4.bytes.data(), 4);
  r.Copy(12, from.Gateway_IPv4.bytes.data(), 4);
  r.U16(16, 0);
  r.U16(18, retries);
  r.U32(20, 60);
  r.U32(24, 1000);
  r.U32(28, 1000);
  r.U16(32, 0);
  r.U16(34, model::GetMaskPrefixLength(from.MASK_v4));
  r.Copy(36, from.SMAC.bytes.data(), 6);
}

// Same order of fields as the IPv4 ping. Three addresses of 16 bytes instead of 4 move what
// follows by 36, so the retries go from offset 18 to 54.
void BuildPingV6Record(const PortInfo_T& from, const PortInfo_T& to, std::uint16_t retries,
                       KdModule_PINGV6_T& record) {
  RecordBytes r(record);
  r.Fill(0, sizeof record, 0xFF);
  r.Address(0, AddressOf(from));
  to.Addr_IPv6.WriteNetworkOrder(r.At(4, 16), 0);
  from.Addr_IPv6.WriteNetworkOrder(r.At(20, 16), 0);
  from.Gateway_IPv6.WriteNetworkOrder(r.At(36, 16), 0);
  r.U16(52, 0);
  r.U16(54, retries);
  r.U32(56, 76);
  r.U32(60, 1000);
  r.U32(64, 1000);
  r.U16(68, 0);
  r.U16(70, from.MASK_v6);
  r.Copy(72, from.SMAC.bytes.data(), 6);
}

// Writes bytes 0 to 23 without a fill, so a longer record keeps the caller's bytes after them.
void BuildStartTxRecord(const view::PortAddress& port, std::uint16_t lastEntry, std::uint64_t count,
                        std::uint16_t startNow, KdModule_STARTTX_T& record) {
  RecordBytes r(record);
  r.Address(0, port);
  r.U16(4, 0);
  r.U16(6, lastEntry);
  r.U64(8, count);
  r.U32(16, 0);
  r.U16(20, 0);
  r.U16(22, startNow);
}

// StreamCounterBase gives 1, 65 and 129 for port indexes 0, 1 and 2, one block of identifiers
// after the other.
void BuildStreamCounterRecord(const view::PortAddress& port, std::uint32_t base, KdModule_STREAMCOUNTER_T& record) {
  RecordBytes r(record);
  r.Fill(0, sizeof record, 0);
  r.Address(0, port);
  r.U32(4, base);
  r.Fill(76, 9, 0xFF);
  r.U8(652, 14);
}

void BuildAutoArpRecord(const PortInfo_T& port, std::uint8_t protocol, KdModule_AUTOARP_T& record) {
  RecordBytes r(record);
  r.Fill(0, sizeof record, 0xFF);
  r.Address(0, AddressOf(port));
  const std::uint8_t options[] = {1, 1, 0, 1};
  r.Copy(4, options, sizeof options);
  r.U16(8, 0);
  r.U16(10, 1);
  constexpr std::size_t e = 12;  // entry 0
  r.Copy(e, port.SMAC.bytes.data(), 6);
  // Without a VLAN, bytes 18 to 21 keep the 0xFF of the fill.
  if (port.Enable_VLAN != 0) {
    r.BigEndian16(e + 6, 0x8100);
    r.BigEndian16(e + 8, VlanTagControl(port));
  }
  r.Copy(e + 14, port.Addr_IPv4.bytes.data(), 4);
  r.Copy(e + 18, port.Gateway_IPv4.bytes.data(), 4);
  port.Addr_IPv6.WriteNetworkOrder(r.At(e + 22, 16), 0);
  port.Gateway_IPv6.WriteNetworkOrder(r.At(e + 38, 16), 0);
  r.U8(e + 54, model::GetMaskPrefixLength(port.MASK_v4));
  r.U8(e + 55, static_cast<std::uint8_t>(port.MASK_v6));
  // Both address families are written above whatever the protocol; only these two bytes depend on
  // it, and they stay 0xFF for another protocol.
  if (protocol == model::kLayer3IPv4) r.U16(e + 56, 0x8801);
  if (protocol == model::kLayer3IPv6) r.U16(e + 56, 0x8081);
}

}  // namespace qo::engine
