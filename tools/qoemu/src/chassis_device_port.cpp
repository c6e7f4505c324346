// What a port does with the device under test beside traffic: its link and media changes,
// pings answered through the device or a cable, address-resolution entries, raw sends with
// the device's answers to them, and the capture file of the frames that pass the emulator.
#include "arp_reply.h"
#include "card_types.h"
#include "chassis_model.h"
#include "ping_reply.h"
#include "qo/platform/timing.h"
#include "qo/wire/module_commands.h"

namespace qoemu {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

namespace {
// A media change asking for a code above this is still acknowledged, but the port comes back with
// the code it had before.
constexpr std::uint8_t kHighestLinkCode = 17;
}  // namespace

// The device's link-down switch hides the stored code without changing it, so the port's own code
// shows again once the switch is off. Link checks and link reports go through here rather than
// reading link_code.
std::uint8_t ChassisModel::EffectiveLinkCode(const PortState& port) const {
  return device_.IsOn(Device::Switch::kLinkDown, port.config.address) ? kLinkCodeDown : port.link_code;
}

bool ChassisModel::LinkUp(const PortState& port) const { return EffectiveLinkCode(port) != kLinkCodeDown; }

void ChassisModel::ReportLink(std::uint16_t clientId, const PortState& port, Outbox& out) {
  out.Report(clientId, BuildLinkStatusReport(port.config.address, port.config.card_type, port.config.media_byte,
                                             EffectiveLinkCode(port)));
}

// A change runs in two steps: the link drops and is reported down at once, then a timer sets the
// final code and reports again after the device's media delay.
void ChassisModel::OnMediaChange(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet,
                                 PortState& port, Outbox& out) {
  Acknowledge(clientId, h, port, out);
  // The media code's low byte is the link the port comes up with, unless it never gets there.
  const std::uint8_t requested = PacketFields(packet).U8(cmd::kMediaCodeOffset + 1);
  // While an earlier change is pending, link_code is already down, so the code to fall back to is
  // the one that change was heading for. With 9 pending, a request for 40 is out of range and the
  // port still ends on 9.
  const std::uint8_t before = port.media_pending ? port.media_code : port.link_code;
  const bool reached = requested <= kHighestLinkCode && !device_.IsOn(Device::Switch::kMediaNever, port.config.address);
  port.media_pending = true;
  port.media_code = reached ? requested : before;
  port.link_code = kLinkCodeDown;
  ReportLink(clientId, port, out);
  // Each change takes a new number. The timer of an earlier change finds a different one when it
  // fires and returns, so only the latest change brings the link up.
  const std::uint64_t generation = ++port.media_generation;
  const PortAddress address = port.config.address;
  // The timer holds the address and looks the port up again when it fires. It holds the outbox by
  // reference, so the outbox must outlive the delay.
  out.After(qo::platform::ScaledMs(device_.MediaDelayMs()), [this, address, generation, clientId, &out] {
    // Called before the link code changes, as the command entry points call it before their
    // handlers touch a port.
    AdvanceTraffic(out.NowMs());
    PortState* p = Find(address);
    if (p == nullptr || !p->media_pending || p->media_generation != generation) return;
    p->media_pending = false;
    p->link_code = p->media_code;
    ReportLink(clientId, *p, out);
  });
}

// The acknowledgement goes out whether or not the ping succeeds. A ping report follows only if one
// of the two paths below finds a MAC address to answer from; otherwise the client hears nothing
// more.
void ChassisModel::OnPing(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet, PortState& port,
                          Outbox& out) {
  Acknowledge(clientId, h, port, out);
  const auto request = ParsePing(PacketFields(packet), h.subcmd);
  if (!request || !LinkUp(port)) return;
  std::optional<MacAddress> from;
  if (port.config.peer) {
    // Through a cable the peer answers for its own addresses.
    const PortState* peer = Find(*port.config.peer);
    if (peer != nullptr && LinkUp(*peer)) {
      if (const auto entry = device_.EntryFor(peer->config.address, request->target, request->ipv6)) from = entry->mac;
    }
  } else if (device_.AnswersPings()) {
    std::array<std::uint8_t, 4> ipv4{};
    // An IPv4 target sits in the first four bytes of the address field.
    std::copy_n(request->target.begin(), ipv4.size(), ipv4.begin());
    const auto owner = request->ipv6 ? device_.OwnerOfIpv6(request->target) : device_.OwnerOfIpv4(ipv4);
    const PortState* target = owner ? Find(*owner) : nullptr;
    // The owner of the address must be a different port, on the device and with its link up, so a
    // port that pings its own address gets no answer. The reply carries the device's MAC address,
    // not the target port's.
    if (target != nullptr && target != &port && AttachedToDevice(*target) && LinkUp(*target)) from = device_.Mac();
  }
  if (!from) return;
  const std::vector<std::uint8_t> frame = EchoReplyFrame(*request, *from);
  Capture(frame, out);
  out.Report(clientId, BuildPingReport(port.config.address, port.config.card_type, frame));
}

// One packet carries a slice of the port's table, starting at the index it names. The loop ends at
// the packet's count, the limit per packet, the table's last index or the end of the data,
// whichever comes first.
void ChassisModel::OnAutoArp(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet,
                             PortState& port, Outbox& out) {
  const PacketFields fields(packet);
  const std::size_t first = fields.U16(cmd::kAutoArpFirstIndex);
  const std::size_t count = std::min<std::size_t>(fields.U16(cmd::kAutoArpCount), cmd::kAutoArpEntriesPerPacket);
  for (std::size_t i = 0; i < count && first + i < cmd::kAutoArpMaxEntries; ++i) {
    const std::size_t at = cmd::kAutoArpEntries + i * cmd::kAutoArpEntrySize;
    // An entry that is cut off is not stored; the whole entries before it are kept.
    if (at + cmd::kAutoArpEntrySize > packet.size()) break;
    ArpEntry entry;
    fields.Copy(at, &entry.mac);
    fields.Copy(at + cmd::kAutoArpEntryIpv4, &entry.ipv4);
    fields.Copy(at + cmd::kAutoArpEntryIpv6, &entry.ipv6);
    device_.StoreArpEntry(port.config.address, first + i, entry);
  }
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnNicMode(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet,
                             PortState& port, Outbox& out) {
  // Only the send form does any work; the other subcommands are just acknowledged.
  if (h.subcmd == cmd::kNicModeSend) {
    const PacketFields fields(packet);
    const std::size_t length = std::min<std::size_t>(fields.U16(cmd::kNicFrameLength), cmd::kNicMaxFrame);
    const auto frame = fields.Present(cmd::kNicFrame, length);
    Capture(frame, out);
    const FrameInfo info = InspectFrame(frame);
    // The source address is learned even while the device drops everything, since that switch is
    // tested only for the answers below.
    if (info.has_addresses && AttachedToDevice(port) && LinkUp(port)) device_.Learn(info.source, port.config.address);
    Acknowledge(clientId, h, port, out);
    if (AttachedToDevice(port) && LinkUp(port) && !device_.DropsAll()) {
      // DHCP answers and an ARP answer travel back to the sending port, so they are queued after
      // the acknowledgement.
      for (const auto& reply : dhcp_.Answer(port.config.address, frame, device_.Mac())) ReachPort(port, reply, out);
      if (const auto reply = ArpReplyFrame(frame, device_.Mac(), device_.Ipv4())) ReachPort(port, *reply, out);
    }
    return;
  }
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnStartCapture(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&, PortState& port,
                                  Outbox& out) {
  // Captured frames go to one client, the last one to start the capture.
  port.rx_capturing = true;
  port.rx_capture_client = clientId;
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnStopCapture(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&, PortState& port,
                                 Outbox& out) {
  port.rx_capturing = false;
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnPortConfig(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet,
                                PortState& port, Outbox& out) {
  // 0xFFFF leaves the mode as it is (the program's SFP-mode form sends only 0xFF bytes).
  const std::uint16_t mdix = PacketFields(packet).U16(cmd::kPortConfigMdix);
  // A packet too short to hold the two-byte field also leaves the mode alone, whatever was read
  // for it.
  if (mdix != 0xFFFF && packet.size() >= cmd::kPortConfigMdix + 2) port.mdix = mdix;
  Acknowledge(clientId, h, port, out);
}

// Delivers a frame to a port: it goes to the capture file in any case, and to the capturing client
// only while the port's capture is on.
void ChassisModel::ReachPort(PortState& port, std::span<const std::uint8_t> frame, Outbox& out) {
  Capture(frame, out);
  if (port.rx_capturing) {
    out.Report(port.rx_capture_client, BuildCapturedPacketReport(port.config.address, port.config.card_type, frame));
  }
}

void ChassisModel::Capture(std::span<const std::uint8_t> frame, Outbox& out) {
  if (capture_) capture_->Write(out.NowMs(), frame);
}

bool ChassisModel::SetCaptureFile(const std::string& path, std::uint64_t nowMs, std::string* error) {
  if (path.empty()) {
    capture_.reset();
    return true;
  }
  // The new file is opened before the current one is let go, so a failed open leaves the running
  // capture as it was. An empty path ends the capture.
  auto writer = PcapWriter::Open(path, nowMs, error);
  if (!writer) return false;
  capture_ = std::move(writer);
  return true;
}

}  // namespace qoemu
