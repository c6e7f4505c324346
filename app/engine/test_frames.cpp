/*
 * Fills the module's transmit records: one entry per stream, with descriptor and header template,
 * and one configuration per port. Both builders first set the whole record to 0xFF and then write
 * chosen fields by byte offset, so a field not written keeps 0xFF. A frame size of 0 stands for
 * mixed sizes, and EffectiveFrameSize supplies the length to calculate with. Descriptor fields are
 * in host order, while the header template is in network order.
 */
#include "engine/test_frames.h"

#include <array>

#include "engine/arithmetic.h"
#include "engine/ethernet_header.h"
#include "engine/record_bytes.h"
#include "qo/model/benchmark_config.h"
#include "qo/model/ip_helpers.h"

namespace qo::engine {
namespace {

// Payload control by pattern: "Random", "Increase", "0x55AA", "0x00FF", "All 1", "All 0".
constexpr std::array<std::uint16_t, 6> kPayloadControl = {14, 2, 6, 8, 15, 0};

constexpr std::uint8_t kLengthModeGiven = 0;
constexpr std::uint8_t kLengthModeMixed = 3;
constexpr std::uint8_t kLengthParamMixed = 2;
constexpr std::uint8_t kProtocolUdp = 17;
constexpr std::uint8_t kProtocolNone = 0xFF;
constexpr std::uint8_t kIPv6NoNextHeader = 0x3B;
constexpr std::size_t kUdpHeader = 8;
constexpr std::size_t kIPv6Header = 40;
// The Ethernet check sequence is part of the frame size but not of the lengths written to the
// records.
constexpr int kCheckSequence = 4;
// These limits exclude the check sequence: 60 and 1514 correspond to Ethernet frames of 64 and
// 1518 bytes.
constexpr std::uint16_t kShortestMixed = 60;
constexpr std::uint16_t kShortestMixedIPv6 = 76;
constexpr std::uint16_t kLongestMixed = 1514;

// The defaults describe a ring of one: entry 0 followed by itself.
struct EntryChain {
  std::uint32_t entry = 0;
  std::uint16_t next = 0;
};

// Entries of one port form a ring: One to Many one per pair, Fully Meshed one per
// destination of the source; elsewhere entry 0 alone.
EntryChain ChainOf(const TxEntryInputs& in) {
  // With three pairs the entries run 0, 1, 2 and back to 0.
  if (in.topology == model::kOneToMany) {
    const bool last = in.pairIndex + 1 >= in.pairCount;
    return {static_cast<std::uint32_t>(in.pairIndex), static_cast<std::uint16_t>(last ? 0 : in.pairIndex + 1)};
  }
  // Each source has meshPortCount - 1 destinations in consecutive pairs. With 4 ports, pair 7 is
  // entry 1 (7 % 3) followed by 2, and pair 8 is entry 2, the last, followed by 0. The test for
  // more than one port also prevents a division by zero.
  if (in.topology == model::kFullyMeshed && in.meshPortCount > 1) {
    const int entry = in.pairIndex % (in.meshPortCount - 1);
    const bool last = entry + 2 == in.meshPortCount;
    return {static_cast<std::uint32_t>(entry), static_cast<std::uint16_t>(last ? 0 : entry + 1)};
  }
  return {};
}

// The template's headers from `at`; returns the header length.
std::size_t WriteHeaders(const TxEntryInputs& in, RecordBytes& r, std::size_t at) {
  const std::size_t start = at;
  const PortInfo_T& tx = in.transmitter;
  // A pair can be sent in either direction; when its destination end transmits, the frame goes to
  // the source's MAC address.
  const bool txIsDestination = in.transmitterIndex == in.pair.Infoid[model::kInfoidDestination];
  const model::MacAddr& destination = txIsDestination ? in.pair.S_MAC : in.pair.D_MAC;
  at = WriteEthernetHeader(r, at, destination.bytes.data(), tx, in.protocol);
  const std::size_t ethernet = at - start;  // with the type
  if (in.protocol == model::kLayer3IPv4) {
    std::uint8_t* ip = r.At(at, model::kIPv4HeaderSize);
    r.U8(at, 0x45);
    r.U8(at + 1, 0);
    r.BigEndian16(at + 2, static_cast<std::uint16_t>(in.frameSize - kCheckSequence - static_cast<int>(ethernet)));
    r.Fill(at + 4, 4, 0);
    r.U8(at + 8, tx.TTL);
    r.U8(at + 9, in.enableUdp ? kProtocolUdp : kProtocolNone);
    r.Copy(at + 12, tx.Addr_IPv4.bytes.data(), 4);
    const bool fromSource = tx.Addr_IPv4 == in.pair.S_IPv4;
    r.Copy(at + 16, (fromSource ? in.pair.D_IPv4 : in.pair.S_IPv4).bytes.data(), 4);
    // Written after the other header fields, because the checksum covers them.
    r.BigEndian16(at + model::kIPv4ChecksumOffset, model::CalcIPv4HeaderChecksum(ip));
    at += model::kIPv4HeaderSize;
    if (in.enableUdp) {
      const int frame = EffectiveFrameSize(in.frameSize, in.protocol);
      r.BigEndian16(at, tx.UDP_Port);
      r.BigEndian16(at + 2, in.receiver.UDP_Port);
      // at - start is the length of the headers before UDP. For an effective frame of 128 bytes
      // and 34 bytes of Ethernet and IPv4 headers this gives 90: 8 of UDP header and 82 of data.
      r.BigEndian16(at + 4, static_cast<std::uint16_t>(frame - kCheckSequence - static_cast<int>(at - start)));
      // Over IPv4 a zero UDP checksum means that none was calculated.
      r.BigEndian16(at + 6, 0);
      at += kUdpHeader;
    }
  } else if (in.protocol == model::kLayer3IPv6) {
    // The mixed frame size counts as its own length here, as in the descriptor.
    const int frame = EffectiveFrameSize(in.frameSize, in.protocol);
    r.U8(at, 0x60);
    r.Fill(at + 1, 3, 0);
    // The IPv6 payload length leaves out the fixed header: 128 - 4 - 14 - 40 = 70 for an effective
    // frame of 128 bytes with a 14-byte Ethernet header.
    r.BigEndian16(at + 4, static_cast<std::uint16_t>(frame - kCheckSequence - static_cast<int>(ethernet) -
                                                     static_cast<int>(kIPv6Header)));
    r.U8(at + 6, kIPv6NoNextHeader);
    r.U8(at + 7, tx.TTL);
    tx.Addr_IPv6.WriteNetworkOrder(r.At(at + 8, 16), 0);
    if (tx.Addr_IPv6 == in.pair.S_IPv6) {
      in.pair.D_IPv6.WriteNetworkOrder(r.At(at + 24, 16), 0);
    } else if (tx.Addr_IPv6 == in.pair.D_IPv6) {
      in.pair.S_IPv6.WriteNetworkOrder(r.At(at + 24, 16), 0);
    }
    at += kIPv6Header;
  }
  return at - start;
}

}  // namespace

// Receiver 2 and transmitter 5 give 2 * 64 + 5 + 1 = 134. Identifiers are distinct as long as
// transmitter indexes stay below 64 and the result fits in 16 bits.
std::uint16_t StreamIdentifier(int receiverIndex, int transmitterIndex) {
  return static_cast<std::uint16_t>(receiverIndex * 64 + transmitterIndex + 1);
}

void BuildTxEntry(const TxEntryInputs& in, KdModule_TXENTRY_T& record) {
  RecordBytes r(record);
  r.Fill(0, sizeof record, 0xFF);
  const std::int16_t frame = EffectiveFrameSize(in.frameSize, in.protocol);
  const EntryChain chain = ChainOf(in);
  r.Address(0, {in.transmitter.Chassis_ID, in.transmitter.Board_ID, in.transmitter.Port_ID});
  r.U32(4, chain.entry);
  r.U16(24, 0);
  const bool knownPayload = in.payload >= 0 && in.payload < static_cast<int>(kPayloadControl.size());
  // An unknown pattern leaves the field at 0xFFFF from the fill above.
  if (knownPayload) r.U16(26, kPayloadControl[static_cast<std::size_t>(in.payload)]);
  r.U16(28, 1);
  r.U16(30, 1);
  r.U16(32, 1);
  r.U16(34, 0);
  r.U16(36, 0);
  r.U16(38, static_cast<std::uint16_t>(frame - kCheckSequence));
  const auto gap = static_cast<std::uint32_t>(CalcInterFrameGap(in.transmitter.Rate, frame, true, in.load) * 8);
  r.U32(8, gap);
  r.U32(12, gap);
  r.U32(16, in.burstCount);
  r.U16(40, chain.next);
  r.U16(42, 0);
  r.U16(44, StreamIdentifier(in.receiverIndex, in.transmitterIndex));
  r.U16(46, 0);
  const std::size_t headerLength = WriteHeaders(in, r, kTxDescriptorSize);
  r.U16(78, static_cast<std::uint16_t>(headerLength));
  // Tests the requested size, not frame, since the effective length no longer shows that mixed
  // sizes were asked for.
  r.U8(80, in.frameSize == 0 ? kLengthModeMixed : kLengthModeGiven);
  if (in.frameSize == 0) r.U8(81, kLengthParamMixed);
  // Clears the rest of the template's header area, which would otherwise keep 0xFF. The
  // subtraction is unsigned, so the headers must not be longer than kTemplateHeaderEnd.
  r.Fill(kTxDescriptorSize + headerLength, kTemplateHeaderEnd - headerLength, 0);
}

void BuildTxConfig(const PortInfo_T& port, std::int16_t frameSize, std::uint8_t protocol, KdModule_TXCONFIG_T& record) {
  RecordBytes r(record);
  r.Fill(0, sizeof record, 0xFF);
  r.Address(0, {port.Chassis_ID, port.Board_ID, port.Port_ID});
  r.U8(8, port.Board_ID);
  r.U8(9, port.Port_ID);
  r.U8(13, 0);
  r.U8(26, port.ElongatedCtrl);
  // Only mixed sizes need length limits; for a given size these fields stay 0xFF. IPv6 has a
  // higher minimum, 76 instead of 60.
  if (frameSize == 0) {
    r.U16(44, protocol == model::kLayer3IPv6 ? kShortestMixedIPv6 : kShortestMixed);
    r.U16(46, kLongestMixed);
    r.Fill(48, 12, 0);
  }
}

}  // namespace qo::engine
