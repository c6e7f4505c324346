#include "chassis_model.h"

#include <algorithm>

#include "card_types.h"
#include "qo/wire/group_setup.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/module_reports.h"
#include "qo/wire/reservation.h"
#include "timing.h"

namespace qoemu {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

namespace {

PortAddress AddressOf(const wire::PacketHeader& h) { return PortAddress{h.chassis, h.slot, h.port}; }

// Bits on the wire per frame: the frame, its check sequence, preamble and gap.
std::uint64_t WireBits(std::uint16_t frameLength) { return (static_cast<std::uint64_t>(frameLength) + 4 + 20) * 8; }

std::uint32_t TransmissionMs(const PortState& port) {
  const auto info = FindCardType(port.config.card_type);
  const std::uint64_t mbps = info && info->line_rate_mbps ? info->line_rate_mbps : 1000;
  const std::uint64_t bits = port.armed_frames * WireBits(port.frame_length);
  const std::uint64_t designMs = (bits + mbps * 1000 - 1) / (mbps * 1000);
  const std::uint64_t capped = std::min<std::uint64_t>(designMs, timing::kMaxTransmission.designMs);
  return capped == 0 ? 0 : qo::platform::ScaledMs(static_cast<std::uint32_t>(capped));
}

}  // namespace

ChassisModel::ChassisModel(const ChassisConfig& config) : versions_(config.versions) {
  ports_.reserve(config.ports.size());
  for (const auto& pc : config.ports) {
    PortState s;
    s.config = pc;
    s.config.eeprom.resize(wire::report::EepromImageSize(pc.card_type), 0);
    s.link_code = pc.link_code.value_or(UsualLinkCode(pc.card_type));
    ports_.push_back(std::move(s));
  }
}

PortState* ChassisModel::Find(PortAddress address) {
  for (auto& p : ports_) {
    if (p.config.address == address) return &p;
  }
  return nullptr;
}

const PortState* ChassisModel::Find(PortAddress address) const {
  return const_cast<ChassisModel*>(this)->Find(address);
}

std::vector<PortAddress> ChassisModel::Addresses() const {
  std::vector<PortAddress> out;
  for (const auto& p : ports_) out.push_back(p.config.address);
  return out;
}

std::vector<wire::PortTableEntry> ChassisModel::PortTableFor(std::uint16_t clientId) const {
  std::vector<wire::PortTableEntry> entries;
  for (const auto& p : ports_) {
    wire::PortTableEntry e;
    e.chassis = p.config.address.chassis;
    e.slot = p.config.address.slot;
    e.port = p.config.address.port;
    e.card_type = p.config.card_type;
    e.lock_state = p.config.owner == kNoOwner     ? wire::kPortFree
                   : p.config.owner == clientId ? wire::kPortReservedBySelf
                                                : wire::kPortReservedByOther;
    entries.push_back(e);
  }
  return entries;
}

void ChassisModel::ReportLock(const PortState& port, Outbox& out) {
  out.ReportToAll(BuildLockReport(port.config.address, port.config.card_type, port.config.owner));
}

void ChassisModel::SetOwner(PortAddress address, std::uint16_t owner, Outbox& out) {
  PortState* port = Find(address);
  if (port == nullptr) return;
  port->config.owner = owner;
  ReportLock(*port, out);
}

void ChassisModel::HandleReservation(std::uint16_t clientId, const Packet& packet, Outbox& out) {
  if (packet.size() < wire::kReservationFillOffset) return;
  const wire::ReservationRequest request = wire::DecodeReservation(packet.data());
  if (request.mode > wire::kLastLockMode) return;
  const auto mode = static_cast<wire::LockMode>(request.mode);
  const auto chassis = static_cast<std::uint16_t>(request.selection.chassis);
  request.selection.mask.ForEach([&](std::uint8_t slot, std::uint8_t portNumber) {
    PortState* port = Find(PortAddress{chassis, slot, portNumber});
    if (port == nullptr) return;
    std::uint16_t& owner = port->config.owner;
    const bool mine = owner == clientId;
    switch (mode) {
      case wire::LockMode::kLock:
        if (owner == kNoOwner || mine || request.forced) owner = clientId;
        break;
      case wire::LockMode::kUnlock:
        if (mine || request.forced) owner = kNoOwner;
        break;
      case wire::LockMode::kForcedUnlockQuery:
        break;
      case wire::LockMode::kForcedUnlockResponse:
        if (request.forced) owner = kNoOwner;
        break;
    }
    ReportLock(*port, out);
  });
}

void ChassisModel::HandleGroupSetup(std::uint16_t clientId, const Packet& packet, Outbox& out) {
  if (packet.size() <= wire::kGroupSetupKeyOffset) return;
  const wire::PacketHeader h = wire::DecodeHeader(packet.data());
  const wire::PortSelection selection = wire::DecodePortSelection(packet.data());
  const std::uint8_t key = packet[wire::kGroupSetupKeyOffset];
  const auto chassis = static_cast<std::uint16_t>(selection.chassis);
  selection.mask.ForEach([&](std::uint8_t slot, std::uint8_t portNumber) {
    PortState* port = Find(PortAddress{chassis, slot, portNumber});
    if (port == nullptr) return;
    group_keys_[{clientId, port->config.address}] = key;
    Acknowledge(clientId, h, *port, out);
  });
}

std::uint8_t ChassisModel::GroupKey(std::uint16_t clientId, PortAddress port) const {
  const auto it = group_keys_.find({clientId, port});
  return it == group_keys_.end() ? 0 : it->second;
}

void ChassisModel::ReleaseClient(std::uint16_t clientId, Outbox& out) {
  for (auto& p : ports_) {
    if (p.config.owner == clientId) {
      p.config.owner = kNoOwner;
      ReportLock(p, out);
    }
  }
  std::erase_if(group_keys_, [&](const auto& kv) { return kv.first.first == clientId; });
}

const std::vector<ChassisModel::CommandRow>& ChassisModel::ModuleCommands() {
  static const std::vector<CommandRow> rows{
      {cmd::kMediaChange, &ChassisModel::OnMediaChange, true},
      {cmd::kFillTxPacket, &ChassisModel::OnFillTx, true},
      {cmd::kStartTx, &ChassisModel::OnStartTx, true},
      {cmd::kStopTx, &ChassisModel::OnStopTx, true},
      {cmd::kReadCounterStatistics, &ChassisModel::OnReadCounters, true},
      {cmd::kClearCounterStatistics, &ChassisModel::OnClearCounters, true},
      {cmd::kLinkStatus, &ChassisModel::OnLinkStatus, false},
      {cmd::kBoardStatus, &ChassisModel::OnBoardStatus, false},
      {cmd::kEepromRead, &ChassisModel::OnEepromRead, false},
  };
  return rows;
}

const std::vector<ChassisModel::CommandRow>& ChassisModel::ControllerCommands() {
  static const std::vector<CommandRow> rows{
      {cmd::kGlobal, &ChassisModel::OnGlobal, false},
      {cmd::kLinkStatus, &ChassisModel::OnLinkStatus, false},
      {cmd::kBoardStatus, &ChassisModel::OnBoardStatus, false},
      {cmd::kEepromRead, &ChassisModel::OnEepromRead, false},
  };
  return rows;
}

void ChassisModel::HandlePortCommand(std::uint16_t clientId, const Packet& packet, Outbox& out) {
  const wire::PacketHeader h = wire::DecodeHeader(packet.data());
  PortState* port = Find(AddressOf(h));
  if (port == nullptr) return;
  const bool controller = IsControllerCardType(port->config.card_type);
  const auto& table = controller ? ControllerCommands() : ModuleCommands();
  const auto row = std::find_if(table.begin(), table.end(), [&](const CommandRow& r) { return r.cmd == h.cmd; });
  // Every other command of a module needs the reservation and is acknowledged as it is;
  // controllers need none.
  const bool needsReservation = row != table.end() ? row->needs_reservation : !controller;
  if (needsReservation && port->config.owner != clientId) return;
  const Handler handler = row != table.end() ? row->handler : &ChassisModel::OnAckOnly;
  (this->*handler)(clientId, h, packet, *port, out);
}

void ChassisModel::HandleGroupCommand(std::uint16_t clientId, const Packet& packet, Outbox& out) {
  const wire::PacketHeader h = wire::DecodeHeader(packet.data());
  // Link and board status go to every member; firmware downloads too, held or not.
  const bool everyMember = h.cmd == cmd::kLinkStatus || h.cmd == cmd::kBoardStatus || h.cmd == cmd::kDownloadFirmware;
  Packet perPort = packet;
  for (auto& p : ports_) {
    if (GroupKey(clientId, p.config.address) != h.group_key) continue;
    if (!everyMember && p.config.owner != clientId) continue;
    wire::PutU16BE(perPort.data() + wire::offset::kChassis, p.config.address.chassis);
    perPort[wire::offset::kSlot] = p.config.address.slot;
    perPort[wire::offset::kPort] = p.config.address.port;
    const auto& table = IsControllerCardType(p.config.card_type) ? ControllerCommands() : ModuleCommands();
    const auto row = std::find_if(table.begin(), table.end(), [&](const CommandRow& r) { return r.cmd == h.cmd; });
    const Handler handler = row != table.end() ? row->handler : &ChassisModel::OnAckOnly;
    wire::PacketHeader ph = h;
    ph.chassis = p.config.address.chassis;
    ph.slot = p.config.address.slot;
    ph.port = p.config.address.port;
    (this->*handler)(clientId, ph, perPort, p, out);
  }
}

void ChassisModel::Acknowledge(std::uint16_t clientId, const wire::PacketHeader& h, PortState& port, Outbox& out) {
  out.Reply(clientId, h.cmd, port.config.address, BuildAck(h, clientId, port.config.card_type, port.config.address));
}

void ChassisModel::OnAckOnly(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&, PortState& port,
                             Outbox& out) {
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnMediaChange(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet,
                                 PortState& port, Outbox& out) {
  Acknowledge(clientId, h, port, out);
  // The media code's low byte is the link the port comes up with.
  const std::uint8_t code = packet[cmd::kMediaCodeOffset + 1];
  if (code <= 17) port.link_code = code;
  out.Report(clientId, BuildLinkStatusReport(port.config.address, port.config.card_type, port.config.media_byte,
                                             port.link_code));
}

void ChassisModel::OnFillTx(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet,
                            PortState& port, Outbox& out) {
  if (h.subcmd == cmd::kFillTxAddEntry && packet.size() >= cmd::kTxEntryFrameLength + 2) {
    const std::uint16_t length = wire::GetU16BE(packet.data() + cmd::kTxEntryFrameLength);
    if (length >= 1) port.frame_length = length;
  }
  Acknowledge(clientId, h, port, out);
}

void ChassisModel::OnStartTx(std::uint16_t clientId, const wire::PacketHeader& h, const Packet& packet,
                             PortState& port, Outbox& out) {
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

void ChassisModel::OnLinkStatus(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&, PortState& port,
                                Outbox& out) {
  Acknowledge(clientId, h, port, out);
  out.Report(clientId, BuildLinkStatusReport(port.config.address, port.config.card_type, port.config.media_byte,
                                             port.link_code));
}

void ChassisModel::OnBoardStatus(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&,
                                 PortState& port, Outbox& out) {
  Acknowledge(clientId, h, port, out);
  out.Report(clientId, BuildVersionReport(port.config.address, port.config.card_type, versions_));
}

void ChassisModel::OnEepromRead(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&, PortState& port,
                                Outbox& out) {
  Acknowledge(clientId, h, port, out);
  out.Report(clientId, BuildEepromReport(port.config.address, port.config.card_type, port.config.eeprom));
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
  if (port.transmitting) return;
  port.transmitting = true;
  port.started_by = clientId;
  port.started_ms = out.NowMs();
  port.duration_ms = TransmissionMs(port);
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
    }
  }
  out.Report(port.started_by, BuildTxEndReport(port.config.address, port.config.card_type));
}

}  // namespace qoemu
