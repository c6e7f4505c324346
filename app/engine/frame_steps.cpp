// The engine's test-frame and transmit-configuration steps: records built and sent per stream.
#include "engine/module_records.h"
#include "engine/test_engine.h"
#include "engine/test_frames.h"

namespace qo::engine {
namespace {

// Writes two upper-case digits and a space for each byte, so the text ends in a space: 0x0A, 0xFF
// becomes "0A FF ".
std::string HexBytes(const std::uint8_t* bytes, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += view::FormatText("%02X ", bytes[i]);
  return text;
}

void LogIPv6Addresses(view::ViewLog& log, const TxEntryInputs& in, const KdModule_TXENTRY_T& record) {
  if (!log.Enabled()) return;
  // The fixed IPv6 header is 40 bytes long and is taken to be the last part of the frame header,
  // so a header length of 54 puts its first byte at offset 14. The length must be at least 40, or
  // the unsigned subtraction wraps round.
  const std::size_t ipv6 = static_cast<std::size_t>(record.hearder_len) - 40;  // the header's first byte
  const std::uint8_t* header = record.header + ipv6;
  std::string text = view::FormatText("S_info_IPv6: %s\n", in.transmitter.Addr_IPv6.ToString(0).c_str());
  // In an IPv6 header the source address starts at byte 8 and the destination address at byte 24,
  // each 16 bytes long. Both are read from the finished record, so the log shows the bytes sent
  // beside the addresses expected.
  text += "Payload_Index+8: " + HexBytes(header + 8, 16) + "\n";
  const model::IPv6Addr* destination = nullptr;
  // The direction is found by comparing addresses: the end that is not the transmitter is the
  // destination. If the transmitter's address matches neither end, the line for the expected
  // destination is left out.
  if (in.transmitter.Addr_IPv6 == in.pair.S_IPv6) destination = &in.pair.D_IPv6;
  else if (in.transmitter.Addr_IPv6 == in.pair.D_IPv6) destination = &in.pair.S_IPv6;
  if (destination != nullptr) text += view::FormatText("D_info_IPv6: %s\n", destination->ToString(0).c_str());
  text += "Payload_Index+24: " + HexBytes(header + 24, 16) + "\n";
  log.Write(text);
}

}  // namespace

// Works in two stages: it copies all it needs from the shared data under the lock, then builds,
// logs and sends the entry from those copies. The lock is not held during the hardware call, which
// may wait for an acknowledgement. A pair or port index out of range ends the method with nothing
// sent and the record unchanged.
void TestEngine::FillTxEntry(int pairIndex, int transmitter, std::int16_t frameSize, double load,
                             KdModule_TXENTRY_T& record) {
  PortRelation_T pair;
  PortInfo_T tx;
  PortInfo_T rx;
  int receiver = 0;
  std::size_t pairCount = 0;
  std::uint16_t burstCount = 1;
  bool enableUdp = false;
  {
    auto lock = s_.data.Lock();
    const auto& pairs = s_.data.Ports_Relation;
    const auto& ports = s_.data.Port_Info;
    if (pairIndex < 0 || static_cast<std::size_t>(pairIndex) >= pairs.size()) return;
    pair = pairs[static_cast<std::size_t>(pairIndex)];
    // One pair serves both directions. With Infoid {2, 5}, transmitter 2 gives receiver 5 and
    // transmitter 5 gives receiver 2.
    const bool fromSource = transmitter == pair.Infoid[model::kInfoidSource];
    receiver = pair.Infoid[fromSource ? model::kInfoidDestination : model::kInfoidSource];
    if (transmitter < 0 || static_cast<std::size_t>(transmitter) >= ports.size() ||
        static_cast<std::size_t>(receiver) >= ports.size()) {
      return;
    }
    tx = ports[static_cast<std::size_t>(transmitter)];
    rx = ports[static_cast<std::size_t>(receiver)];
    pairCount = pairs.size();
    // The loop count is cut to 16 bits here, so only values up to 65535 arrive whole.
    burstCount = static_cast<std::uint16_t>(s_.data.m_nLoopCnt);
    enableUdp = s_.data.Test_EnableUDP != 0;
  }
  const TxEntryInputs in{tx,
                         transmitter,
                         rx,
                         receiver,
                         pair,
                         pairIndex,
                         static_cast<int>(pairCount),
                         s_.context.topology,
                         s_.context.meshPortCount,
                         s_.context.protocol,
                         burstCount,
                         enableUdp,
                         RunningConfig().Payload,
                         frameSize,
                         load};
  // Must come before the logging below, which prints fields and header bytes of the finished
  // record.
  BuildTxEntry(in, record);
  if (in.protocol == model::kLayer3IPv6) LogIPv6Addresses(s_.log, in, record);
  const PortAddress address = AddressOf(tx);
  view::LogPrintf(s_.log,
                  "Qo_KdModule_FillTxPkt_AddEntry(%u, %u, %u) len(%u), entry(%u), gap(%u), hearder_len(%u), "
                  "payload_ctrl(%u)\n",
                  address.chassis, address.slot, address.port, record.len, record.entry, record.gap,
                  record.hearder_len, record.payload_ctrl);
  Logged("Qo_KdModule_FillTxPkt_AddEntry", address, s_.hardware.KdModule_FillTxPkt_AddEntry(address, record));
}

void TestEngine::FillTxConfig(int transmitter, std::int16_t frameSize, KdModule_TXCONFIG_T& record) {
  const std::optional<PortInfo_T> port = PortCopy(transmitter);
  // An unknown port sends nothing and leaves the caller's record as it was.
  if (!port) return;
  BuildTxConfig(*port, frameSize, s_.context.protocol, record);
  const PortAddress address = AddressOf(*port);
  Logged("Qo_KdModule_FillTxPkt_TxConfig", address, s_.hardware.KdModule_FillTxPkt_TxConfig(address, record));
}

}  // namespace qo::engine
