// What the chassis model does with traffic: transmit entries, transmissions and their ends,
// port counters and stream counters, and the controllers' chassis-wide start and stop.
#include <algorithm>

#include "card_types.h"
#include "chassis_model.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/module_reports.h"
#include "qo/wire/vz_modules.h"
#include "timing.h"

namespace qoemu {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

namespace {

// Latency every stream of the model shows: 10 microseconds, in the report's 40 ns units.
constexpr std::uint32_t kModelLatencyUnits = 10000 / wire::report::kStreamLatencyUnitNs;

// Bits on the wire per frame: the frame, its check sequence, preamble and gap.
std::uint64_t WireBits(std::uint16_t frameLength) { return (static_cast<std::uint64_t>(frameLength) + 4 + 20) * 8; }

std::uint32_t TransmissionMs(const PortState& port) {
  const auto info = FindCardType(port.config.card_type);
  const std::uint64_t mbps = info && info->line_rate_mbps ? info->line_rate_mbps : 1000;
  const std::uint64_t maxMs = timing::kMaxTransmission.designMs;
  // Counts whose duration would not even fit the arithmetic last the longest time.
  const std::uint64_t bitsPerMs = mbps * 1000;
  const bool huge = port.armed_frames > (maxMs * bitsPerMs) / WireBits(port.frame_length);
  const std::uint64_t bits = huge ? 0 : port.armed_frames * WireBits(port.frame_length);
  const std::uint64_t capped = huge ? maxMs : std::min<std::uint64_t>((bits + bitsPerMs - 1) / bitsPerMs, maxMs);
  return capped == 0 ? 0 : qo::platform::ScaledMs(static_cast<std::uint32_t>(capped));
}

}  // namespace

void ChassisModel::OnFillTx(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet,
                            PortState& port, Outbox& out) {
  if (h.subcmd == cmd::kFillTxAddEntry && packet.size() >= cmd::kTxEntryStreamTag + 2) {
    const std::uint16_t length = wire::GetU16BE(packet.data() + cmd::kTxEntryFrameLength);
    if (length >= 1) port.frame_length = length;
    port.tx_stream_tag = wire::GetU16BE(packet.data() + cmd::kTxEntryStreamTag);
  }
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnStartTx(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet,
                             PortState& port, Outbox& out) {
  // A Vz module starts at once, whatever its mode, and ends after the set time.
  if (wire::vz::IsTrafficCard(port.config.card_type)) {
    Acknowledge(clientId, h, port, out);
    StartTransmissionFor(port, clientId, mode_start_ms_ != 0 ? mode_start_ms_ : timing::kModeStartRun.Ms(), out);
    return;
  }
  port.armed_frames = wire::GetU64BE(packet.data() + cmd::kStartTxPacketCount);
  const bool atOnce = wire::GetU16BE(packet.data() + cmd::kStartTxFlag) == 1;
  Acknowledge(clientId, h, port, out);
  if (atOnce) StartTransmission(port, clientId, out);
}

void ChassisModel::OnStopTx(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&, PortState& port,
                            Outbox& out) {
  Acknowledge(clientId, h, port, out);
  StopTransmission(port, out);
}

void ChassisModel::OnReadCounters(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&,
                                  PortState& port, Outbox& out) {
  Acknowledge(clientId, h, port, out);
  out.Report(clientId,
             BuildCounterReport(port.config.address, port.config.card_type, port.counters, port.rx_frame_length));
}

void ChassisModel::OnClearCounters(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&,
                                   PortState& port, Outbox& out) {
  port.counters = PortCounters{};
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnSetStreamCounter(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet,
                                      PortState& port, Outbox& out) {
  port.stream_base = wire::GetU32BE(packet.data() + cmd::kStreamCounterBase);
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnReadStreamCounter(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&,
                                       PortState& port, Outbox& out) {
  Acknowledge(clientId, h, port, out);
  // Tags base .. base + 63 come from the sending ports 0 .. 63.
  std::vector<StreamCount> entries;
  for (const auto& [tag, frames] : port.rx_streams) {
    if (tag < port.stream_base || tag - port.stream_base >= 64) continue;
    entries.push_back(StreamCount{static_cast<std::uint8_t>(tag - port.stream_base), frames, kModelLatencyUnits});
  }
  out.Report(clientId, BuildStreamCounterReport(port.config.address, port.config.card_type, entries));
}

void ChassisModel::OnClearStreamCounter(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&,
                                        PortState& port, Outbox& out) {
  port.rx_streams.clear();
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnGlobal(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet,
                            PortState& controller, Outbox& out) {
  Acknowledge(clientId, h, controller, out);
  if (h.subcmd != cmd::kGlobalStartTx && h.subcmd != cmd::kGlobalStopTx) return;
  // The 64-bit form carries a u64 at 28; the 32-bit form leaves 32..35 zero and the
  // two-word form puts its second word at 36.
  std::uint64_t mask = 0;
  if (controller.config.address.slot == 18) {
    mask = wire::GetU64BE(packet.data() + cmd::kGlobalMaskOffset);
  } else {
    mask = wire::GetU32BE(packet.data() + cmd::kGlobalMaskOffset) |
           (static_cast<std::uint64_t>(wire::GetU32BE(packet.data() + cmd::kGlobalSecondWordOffset)) << 32);
  }
  for (auto& p : ports_) {
    const PortAddress& a = p.config.address;
    if (a.chassis != controller.config.address.chassis || IsControllerCardType(p.config.card_type)) continue;
    const int bit = cmd::GlobalMaskBit(a.slot, a.port);
    if (a.port < 1 || a.port > 4 || bit < 0 || bit > 63 || ((mask >> bit) & 1u) == 0) continue;
    if (h.subcmd == cmd::kGlobalStartTx) {
      if (p.armed_frames > 0) StartTransmission(p, clientId, out);
    } else {
      StopTransmission(p, out);
    }
  }
}

void ChassisModel::StartTransmission(PortState& port, std::uint16_t clientId, Outbox& out) {
  StartTransmissionFor(port, clientId, TransmissionMs(port), out);
}

void ChassisModel::StartTransmissionFor(PortState& port, std::uint16_t clientId, std::uint32_t durationMs,
                                        Outbox& out) {
  if (port.transmitting) return;
  port.transmitting = true;
  port.started_by = clientId;
  port.started_ms = out.NowMs();
  port.duration_ms = durationMs;
  const std::uint64_t generation = ++port.generation;
  const PortAddress address = port.config.address;
  out.After(port.duration_ms, [this, address, generation, &out] {
    PortState* p = Find(address);
    if (p == nullptr || !p->transmitting || p->generation != generation) return;
    EndTransmission(*p, p->armed_frames, out);
  });
}

void ChassisModel::StopTransmission(PortState& port, Outbox& out) {
  if (!port.transmitting) return;
  const std::uint64_t elapsed = out.NowMs() - port.started_ms;
  const std::uint64_t sent =
      port.duration_ms == 0 ? port.armed_frames
                            : std::min<std::uint64_t>(port.armed_frames, port.armed_frames * elapsed / port.duration_ms);
  EndTransmission(port, sent, out);
}

void ChassisModel::EndTransmission(PortState& port, std::uint64_t framesSent, Outbox& out) {
  port.transmitting = false;
  ++port.generation;
  const std::uint64_t bytes = framesSent * (port.frame_length + 4u);
  port.counters.tx_frames += framesSent;
  port.counters.tx_bytes += bytes;
  if (port.config.peer) {
    if (PortState* peer = Find(*port.config.peer)) {
      peer->counters.rx_frames += framesSent;
      peer->counters.rx_bytes += bytes;
      peer->rx_frame_length = port.frame_length;
      if (port.tx_stream_tag != 0) peer->rx_streams[port.tx_stream_tag] += framesSent;
    }
  }
  out.Report(port.started_by, BuildTxEndReport(port.config.address, port.config.card_type));
}
}  // namespace qoemu
