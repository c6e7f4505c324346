// What the chassis model does with traffic: transmit entries, transmissions through cables
// and the device under test, their ends, and the controllers' chassis-wide start and stop.
#include <algorithm>

#include "card_types.h"
#include "chassis_model.h"
#include "qo/wire/group_commands.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/module_reports.h"
#include "qo/wire/vz_modules.h"
#include "timing.h"

namespace qoemu {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

namespace {

// Entry lengths leave out the Ethernet check sequence. These four bytes are added wherever bytes
// are counted or a size is classed, so a stream of length 60 counts as 64 bytes.
constexpr std::uint32_t kCheckSequence = 4;
constexpr std::uint32_t kSmallest = 64;
constexpr std::uint32_t kLargest = 1522;
// The highest size of each class, in the order of rx_by_size. They must stay ascending, because
// CountDelivered finds the class by binary search.
constexpr std::uint32_t kSizeClassTops[] = {64, 127, 255, 511, 1023, 1522};

}  // namespace

void ChassisModel::OnFillTx(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet,
                            PortState& port, Outbox& out) {
  if (h.subcmd == cmd::kFillTxAddEntry) {
    TxEntry entry = ParseTxEntry(PacketFields(packet));
    // An index past the table is dropped but still acknowledged. A known index replaces the old
    // entry, while a running transmission keeps the plan it made at its start.
    if (entry.index < kMaxTxEntries) port.tx_entries[entry.index] = std::move(entry);
  }
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnStartTx(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet,
                             PortState& port, Outbox& out) {
  // IMIX, sequence and multi-port starts carry tables, not a frame count: they arm nothing.
  if (h.subcmd == cmd::kStartTxImix || h.subcmd == wire::group::kStartTxSequence ||
      h.subcmd == wire::group::kStartTxMass) {
    Acknowledge(clientId, h, port, out);
    return;
  }
  // A Vz module starts at once, whatever its mode.
  if (wire::vz::IsTrafficCard(port.config.card_type)) {
    // The acknowledgement goes first, so the client has its answer before anything the start
    // brings about.
    Acknowledge(clientId, h, port, out);
    StartModeTransmission(port, clientId, out);
    return;
  }
  const PacketFields fields(packet);
  // Count and first entry are stored even without the start flag: OnGlobal later starts the ports
  // whose armed count is above zero.
  port.armed_frames = fields.U64(cmd::kStartTxPacketCount);
  port.first_entry = fields.U16(cmd::kStartTxFirstEntry);
  const bool atOnce = fields.U16(cmd::kStartTxFlag) == 1;
  Acknowledge(clientId, h, port, out);
  if (atOnce) StartTransmissions({&port}, clientId, out);
}

void ChassisModel::OnStopTx(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&, PortState& port,
                            Outbox& out) {
  // Acknowledged before stopping, because the stop itself may send an end report. On an idle port
  // the acknowledgement is all that happens.
  Acknowledge(clientId, h, port, out);
  StopTransmission(port, out);
}

void ChassisModel::OnGlobal(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet,
                            PortState& controller, Outbox& out) {
  Acknowledge(clientId, h, controller, out);
  if (h.subcmd != cmd::kGlobalStartTx && h.subcmd != cmd::kGlobalStopTx) return;
  // The 64-bit form carries a u64 at 28; the 32-bit form leaves 32..35 zero and the
  // two-word form puts its second word at 36.
  const PacketFields fields(packet);
  std::uint64_t mask = 0;
  // Other slots join two 32-bit words, the first as the low half: words 1 and 2 give 0x200000001,
  // which selects bits 0 and 33.
  if (controller.config.address.slot == 18) {
    mask = fields.U64(cmd::kGlobalMaskOffset);
  } else {
    mask = fields.U32(cmd::kGlobalMaskOffset) | (std::uint64_t{fields.U32(cmd::kGlobalSecondWordOffset)} << 32);
  }
  std::vector<PortState*> selected;
  for (auto& p : ports_) {
    const PortAddress& a = p.config.address;
    if (a.chassis != controller.config.address.chassis || IsControllerCardType(p.config.card_type)) continue;
    const int bit = cmd::GlobalMaskBit(a.slot, a.port);
    // The bit's range is tested before the shift, since shifting a 64-bit mask by a negative count
    // or by 64 and more is undefined.
    if (a.port < 1 || a.port > 4 || bit < 0 || bit > 63 || ((mask >> bit) & 1u) == 0) continue;
    // Stops take effect port by port, but starts are gathered first, so that StartTransmissions
    // can teach the device all their addresses before it plans the first port.
    if (h.subcmd == cmd::kGlobalStopTx) {
      StopTransmission(p, out);
    } else if (p.armed_frames > 0) {
      selected.push_back(&p);
    }
  }
  if (!selected.empty()) StartTransmissions(selected, clientId, out);
}

// Works out once, at the start, where each stream goes and how much it loads its egress port.
// Streams keep the order of the ring, and StartTransmissions relies on that when it pairs them by
// index. With the link down each stream gets zero frames, so nothing is counted, yet the
// transmission still runs and ends.
Transmission ChassisModel::PlanTransmission(PortState& port) {
  Transmission t;
  t.frames = port.armed_frames;
  t.sends = LinkUp(port);
  const std::vector<TxEntry> ring = RingOf(port.tx_entries, port.first_entry);
  const std::uint32_t rate = LineRateMbps(port.config.card_type, EffectiveLinkCode(port));
  for (std::size_t j = 0; j < ring.size(); ++j) {
    StreamPlan s;
    s.length = ring[j].length;
    s.tag = ring[j].tag;
    s.frame = InspectFrame(OutgoingFrame(ring[j], kInspectedBytes));
    s.frames = t.sends ? StreamShare(t.frames, ring.size(), j) : 0;
    if (s.frames > 0 && port.config.peer) {
      // A cable passes everything to a peer whose link is up.
      const PortState* peer = Find(*port.config.peer);
      if (peer != nullptr && LinkUp(*peer)) s.egress = peer->config.address;
    } else if (s.frames > 0) {
      const auto to = device_.Route(s.frame);
      const PortState* receiver = to ? Find(*to) : nullptr;
      // The device hands a frame only to another port that has no cable and whose link is up.
      // Otherwise the egress stays empty: the frames count as sent and arrive nowhere.
      if (receiver != nullptr && receiver != &port && AttachedToDevice(*receiver) && LinkUp(*receiver)) {
        s.egress = *to;
        s.through_device = true;
        // Entries take turns, so each gets its share of the line, converted from the sender's rate
        // to the receiver's. Two entries offering 100 percent at 1000 Mbit/s towards a 100 Mbit/s
        // port load it with 50 * 1000 / 100 = 500 percent each.
        const double share = OfferedLoadPercent(ring[j].length, ring[j].gap_bits) / static_cast<double>(ring.size());
        s.load_percent =
            share * rate / LineRateMbps(receiver->config.card_type, EffectiveLinkCode(*receiver));
        t.own_load[*to] += s.load_percent;
      }
    }
    t.streams.push_back(std::move(s));
  }
  return t;
}

void ChassisModel::StartTransmissions(const std::vector<PortState*>& ports, std::uint16_t clientId, Outbox& out) {
  std::vector<PortState*> starting;
  // A port that is already sending keeps its running transmission, and a second start does not
  // touch it.
  for (PortState* p : ports) {
    if (!p->transmitting) starting.push_back(p);
  }
  // Ports that start together teach the device their addresses before any frame is routed.
  for (PortState* p : starting) {
    if (p->armed_frames == 0 || !AttachedToDevice(*p) || !LinkUp(*p)) continue;
    for (const TxEntry& entry : RingOf(p->tx_entries, p->first_entry)) {
      const FrameInfo info = InspectFrame(OutgoingFrame(entry, kInspectedBytes));
      if (info.has_addresses) device_.Learn(info.source, p->config.address);
    }
  }
  const std::uint64_t now = out.NowMs();
  for (PortState* p : starting) {
    p->tx = PlanTransmission(*p);
    // Overlapping transmissions share the egress ports they reach.
    for (auto& other : ports_) {
      if (!other.transmitting) continue;
      for (const auto& [egress, load] : p->tx.own_load) other.tx.seen_load[egress] += load;
      for (const auto& [egress, load] : other.tx.own_load) p->tx.seen_load[egress] += load;
    }
    for (const auto& [egress, load] : p->tx.own_load) p->tx.seen_load[egress] += load;
    const std::vector<TxEntry> ring = RingOf(p->tx_entries, p->first_entry);
    const std::uint64_t designMs = TransmissionMs(TransmissionBits(ring, p->armed_frames),
                                                  LineRateMbps(p->config.card_type, EffectiveLinkCode(*p)),
                                                  timing::kMaxTransmission.designMs);
    p->transmitting = true;
    p->started_by = clientId;
    p->started_ms = now;
    p->duration_ms = designMs == 0 ? 0 : qo::platform::ScaledMs(static_cast<std::uint32_t>(designMs));
    // One frame is written for each stream that sends, not one per repetition. Without a capture
    // file the loop ends at once.
    for (std::size_t j = 0; capture_ && j < ring.size(); ++j) {
      if (p->tx.streams[j].frames > 0) Capture(OutgoingFrame(ring[j]), out);
    }
    ScheduleEnd(*p, out);
  }
}

void ChassisModel::StartModeTransmission(PortState& port, std::uint16_t clientId, Outbox& out) {
  if (port.transmitting) return;
  // An empty plan has no streams, so Progress finds nothing to count and only the end is left to
  // happen.
  port.tx = Transmission{};
  port.transmitting = true;
  port.started_by = clientId;
  port.started_ms = out.NowMs();
  port.duration_ms = mode_start_ms_ != 0 ? mode_start_ms_ : timing::kModeStartRun.Ms();
  ScheduleEnd(port, out);
}

void ChassisModel::ScheduleEnd(PortState& port, Outbox& out) {
  // Each start and each finish raises the generation. If a start takes 5, its stop 6 and the next
  // start 7, the first timer still holds 5 and does nothing when it fires.
  const std::uint64_t generation = ++port.generation;
  const PortAddress address = port.config.address;
  // The task looks the port up again by its address. It also keeps `this` and `out` by reference,
  // so both must outlive pending timers.
  out.After(static_cast<std::uint32_t>(port.duration_ms), [this, address, generation, &out] {
    // Brings every running transmission up to now first, so that counters read after the end
    // report are current for the other senders too.
    AdvanceTraffic(out.NowMs());
    PortState* p = Find(address);
    if (p == nullptr || !p->transmitting || p->generation != generation) return;
    FinishTransmission(*p, p->tx.frames, out);
  });
}

void ChassisModel::AdvanceTraffic(std::uint64_t nowMs) {
  for (auto& p : ports_) {
    if (!p.transmitting) continue;
    // The minimum keeps the unsigned difference from wrapping: a start later than nowMs gives zero
    // elapsed time.
    const std::uint64_t elapsed = nowMs - std::min(nowMs, p.started_ms);
    Progress(p, SentAfter(p.tx.frames, elapsed, p.duration_ms), false);
  }
}

// Takes totals, not increments: `sent` and `delivered` of each stream remember what was already
// counted, so a repeated call with the same total adds nothing.
void ChassisModel::Progress(PortState& port, std::uint64_t sent, bool ending) {
  Transmission& t = port.tx;
  for (std::size_t j = 0; j < t.streams.size(); ++j) {
    StreamPlan& s = t.streams[j];
    const std::uint64_t sentNow = std::min(StreamShare(sent, t.streams.size(), j), s.frames);
    if (sentNow > s.sent) {
      if (!port.counters_frozen) {
        port.counters.tx_frames += sentNow - s.sent;
        port.counters.tx_bytes += (sentNow - s.sent) * (s.length + kCheckSequence);
      }
      // Moves on even while the counters are frozen, so frames sent during the freeze are not
      // counted afterwards.
      s.sent = sentNow;
    }
    if (!s.egress) continue;
    const auto arriving = [&](std::uint64_t frames) {
      return s.through_device ? device_.Deliver(frames, t.seen_load[*s.egress]) : frames;
    };
    // While it runs, what arrives grows with what left; at its end the device's rules
    // apply to what left as a whole.
    const std::uint64_t target =
        ending ? arriving(s.sent)
               : (s.frames == 0 ? 0 : static_cast<std::uint64_t>(Wide{arriving(s.frames)} * s.sent / s.frames));
    // The final figure can be lower than the running estimate. What was already counted as arrived
    // is not taken back.
    if (target <= s.delivered) continue;
    if (PortState* receiver = Find(*s.egress)) CountDelivered(*receiver, s, target - s.delivered);
    s.delivered = target;
  }
}

void ChassisModel::CountDelivered(PortState& receiver, const StreamPlan& stream, std::uint64_t frames) {
  // With base 100 the tags 100 to 163 count. Tag 0 does not, and testing against the base first
  // keeps the unsigned subtraction from wrapping.
  const bool tagged = stream.tag != 0 && stream.tag >= receiver.stream_base && stream.tag - receiver.stream_base < 64;
  if (tagged && !receiver.streams_frozen) receiver.rx_streams[stream.tag] += frames;
  // Stream counters have a freeze of their own and are served above, so stopping the port counters
  // does not stop them.
  if (receiver.counters_frozen) return;
  PortCounters& c = receiver.counters;
  const std::uint32_t size = stream.length + kCheckSequence;
  c.rx_frames += frames;
  c.rx_bytes += frames * size;
  if (stream.frame.vlan) c.rx_vlan += frames;
  if (stream.frame.ether_type == kIpv4Type) c.rx_ipv4 += frames;
  if (stream.frame.ether_type == kIpv6Type) c.rx_ipv6 += frames;
  if (size < kSmallest) {
    c.rx_undersize += frames;
  } else if (size > kLargest) {
    c.rx_oversize += frames;
  } else {
    // Finds the first top not below the size: 64 gives class 0, 65 gives class 1 and 1522 gives
    // class 5.
    const auto* top = std::lower_bound(std::begin(kSizeClassTops), std::end(kSizeClassTops), size);
    c.rx_by_size[static_cast<std::size_t>(top - std::begin(kSizeClassTops))] += frames;
  }
}

void ChassisModel::StopTransmission(PortState& port, Outbox& out) {
  if (!port.transmitting) return;
  const std::uint64_t elapsed = out.NowMs() - std::min(out.NowMs(), port.started_ms);
  FinishTransmission(port, SentAfter(port.tx.frames, elapsed, port.duration_ms), out);
}

void ChassisModel::FinishTransmission(PortState& port, std::uint64_t sent, Outbox& out) {
  Progress(port, sent, true);
  port.transmitting = false;
  // Voids the end timer still pending when a stop came early.
  ++port.generation;
  if (device_.IsOn(Device::Switch::kNoTxEnd, port.config.address)) return;
  // Goes to the client that started the transmission, even if another one stopped it.
  out.Report(port.started_by, BuildTxEndReport(port.config.address, port.config.card_type));
}

}  // namespace qoemu
