// Port counters and stream counters: start, stop, clear, read, and the stream reports a
// running stream counter sends once a second.
#include <algorithm>

#include "card_types.h"
#include "chassis_model.h"
#include "latency_offsets.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/module_reports.h"
#include "timing.h"

namespace qoemu {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;
namespace rep = qo::wire::report;

namespace {
// A stream report covers the 64 tags that start at the port's stream_base.
constexpr std::uint32_t kStreamBlock = 64;
constexpr std::uint8_t kFibreCardType = 55;
constexpr std::uint8_t kFibreMediaByte = 0x80;
}  // namespace

// The acknowledgement is queued ahead of the report. Reading leaves the counters as they are; only
// OnClearCounters resets them.
void ChassisModel::OnReadCounters(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&,
                                  PortState& port, Outbox& out) {
  Acknowledge(clientId, h, port, out);
  out.Report(clientId, BuildCounterReport(port.config.address, port.config.card_type, port.counters));
}

void ChassisModel::OnClearCounters(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&,
                                   PortState& port, Outbox& out) {
  port.counters = PortCounters{};
  // Clearing also lifts a freeze left by OnStopCounters, so no separate start is needed
  // afterwards.
  port.counters_frozen = false;
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnStartCounters(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&,
                                   PortState& port, Outbox& out) {
  port.counters_frozen = false;
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnStopCounters(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&,
                                  PortState& port, Outbox& out) {
  // Stopping only sets the flag; the figures stay and can still be read.
  port.counters_frozen = true;
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnSetStreamCounter(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet,
                                      PortState& port, Outbox& out) {
  // The base is applied when a report is built, so a change affects the next report without
  // touching the counts already collected in rx_streams.
  port.stream_base = PacketFields(packet).U32(cmd::kStreamCounterBase);
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnStartStreamCounter(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&,
                                        PortState& port, Outbox& out) {
  port.streams_frozen = false;
  // The client that started last gets the periodic reports, even if another one started them.
  port.stream_reports_to = clientId;
  Acknowledge(clientId, h, port, out);
  // A timer chain is already running. A second one would double the rate of the reports.
  if (port.stream_reports_on) return;
  port.stream_reports_on = true;
  ++port.stream_report_generation;
  ScheduleStreamReport(port, out);
}

void ChassisModel::OnStopStreamCounter(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&,
                                       PortState& port, Outbox& out) {
  port.streams_frozen = true;
  port.stream_reports_on = false;
  // Makes the pending timer stale. If it holds generation 5, this stop makes 6 and a quick restart
  // 7, so the old timer ends quietly instead of running beside the new chain.
  ++port.stream_report_generation;
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnReadStreamCounter(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&,
                                       PortState& port, Outbox& out) {
  Acknowledge(clientId, h, port, out);
  SendStreamReport(port, clientId, out);
}

void ChassisModel::OnClearStreamCounter(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&,
                                        PortState& port, Outbox& out) {
  // Drops the counts and lifts the freeze, but leaves periodic reports as they were: a running
  // chain goes on with empty figures.
  port.rx_streams.clear();
  port.streams_frozen = false;
  Acknowledge(clientId, h, port, out);
}

// Arms one timer, which sends a report and arms the next. The callback keeps the address, not the
// port, and looks it up again when it fires. It also holds this model and the outbox by reference,
// so both must outlive it.
void ChassisModel::ScheduleStreamReport(PortState& port, Outbox& out) {
  const PortAddress address = port.config.address;
  const std::uint64_t generation = port.stream_report_generation;
  out.After(timing::kStreamReportInterval.Ms(), [this, address, generation, &out] {
    PortState* p = Find(address);
    if (p == nullptr || !p->stream_reports_on || p->stream_report_generation != generation) return;
    // Traffic is brought up to the present first, so that the report doesn't show the state of an
    // earlier moment.
    AdvanceTraffic(out.NowMs());
    SendStreamReport(*p, p->stream_reports_to, out);
    ScheduleStreamReport(*p, out);
  });
}

// Serves both the periodic reports and single reads. It works out one latency, collects the
// streams of the port's block, then splits them over as many messages as needed.
void ChassisModel::SendStreamReport(PortState& port, std::uint16_t clientId, Outbox& out) {
  const std::uint8_t cardType = port.config.card_type;
  const bool fibre = cardType == kFibreCardType && port.config.media_byte == kFibreMediaByte;
  const double offset =
      LatencyOffsetUs(cardType, port.config.address.port, SpeedCode(cardType, EffectiveLinkCode(port)), fibre);
  // Taken once per report, before the split, so that all entries share one value and a report
  // split over several messages uses up just one jitter step.
  const std::uint32_t latency = device_.NextReportLatency(port.config.address, offset);
  // One entry per stream of the port's block that received frames since the clear.
  std::vector<StreamCount> entries;
  for (const auto& [tag, frames] : port.rx_streams) {
    // With base 100, tags 100 to 163 become entries 0 to 63 and tag 164 is left out. The lower
    // bound is tested before subtracting, and the upper one keeps the index within a byte.
    if (frames == 0 || tag < port.stream_base || tag - port.stream_base >= kStreamBlock) continue;
    entries.push_back(StreamCount{static_cast<std::uint8_t>(tag - port.stream_base), frames, latency});
  }
  // Further messages carry what one cannot; a port without streams still answers once.
  std::size_t at = 0;
  // The body runs before the test, so an empty list still yields one message. If a message held 25
  // entries, 60 streams would go out as 25, 25 and 10.
  do {
    const std::size_t n = std::min(entries.size() - at, rep::kStreamMaxEntries);
    const std::vector<StreamCount> part(entries.begin() + static_cast<std::ptrdiff_t>(at),
                                        entries.begin() + static_cast<std::ptrdiff_t>(at + n));
    out.Report(clientId, BuildStreamCounterReport(port.config.address, cardType, part));
    at += n;
  } while (at < entries.size());
}

}  // namespace qoemu
