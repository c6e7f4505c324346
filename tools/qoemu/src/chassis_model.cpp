// The chassis model: ports and their owners, reservations, groups, and the tables that route
// every command to what it does.
#include "chassis_model.h"

#include <algorithm>

#include "card_types.h"
#include "qo/wire/group_setup.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/module_reports.h"
#include "qo/wire/reservation.h"

namespace qoemu {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

namespace {

PortAddress AddressOf(const wire::PacketHeader& h) { return PortAddress{h.chassis, h.slot, h.port}; }

// The value a re-query answers: the earlier command is done.
constexpr std::uint32_t kRequeryDone = 1;
constexpr std::uint8_t kControllerSlot64 = 18;
constexpr std::uint8_t kTgh533 = 200;

}  // namespace

// Fills what the config left open, so that the handlers can rely on every port having an image of
// the right size, versions and a link code.
ChassisModel::ChassisModel(const ChassisConfig& config) : device_(config.device) {
  ports_.reserve(config.ports.size());
  for (const auto& pc : config.ports) {
    PortState s;
    s.config = pc;
    if (s.config.eeprom.empty()) s.config.eeprom = DefaultEeprom(pc.card_type, pc.address);
    // Comes after the default is chosen, so a short image from the config is padded with zeros and
    // not with default bytes, and a long one is cut. OnEepromWrite picks its packet form by this
    // size.
    s.config.eeprom.resize(wire::report::EepromImageSize(pc.card_type), 0);
    // From here on the versions are set, which lets OnBoardStatus read them without a check.
    if (!s.config.versions) s.config.versions = config.versions;
    s.link_code = pc.link_code.value_or(UsualLinkCode(pc.card_type));
    ports_.push_back(std::move(s));
  }
}

// Returns a pointer into ports_, or null if no port has the address. The vector must not grow
// while such a pointer is in use.
PortState* ChassisModel::Find(PortAddress address) {
  for (auto& p : ports_) {
    if (p.config.address == address) return &p;
  }
  return nullptr;
}

const PortState* ChassisModel::Find(PortAddress address) const {
  // The cast only reuses the search above, which changes nothing, and the result is const again.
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
    // The state depends on who asks: the same port is reserved by self for its owner and by other
    // for everyone else.
    e.lock_state = p.config.owner == kNoOwner     ? wire::kPortFree
                   : p.config.owner == clientId ? wire::kPortReservedBySelf
                                                : wire::kPortReservedByOther;
    entries.push_back(e);
  }
  return entries;
}

// Goes to all clients, not just the one that asked, so that each can follow who holds the port.
void ChassisModel::ReportLock(const PortState& port, Outbox& out) {
  out.ReportToAll(BuildLockReport(port.config.address, port.config.card_type, port.config.owner));
}

// Sets the owner without asking who holds the port now, unlike a client's request in
// HandleReservation.
void ChassisModel::SetOwner(PortAddress address, std::uint16_t owner, Outbox& out) {
  PortState* port = Find(address);
  if (port == nullptr) return;
  port->config.owner = owner;
  ReportLock(*port, out);
}

// Applies one request to every selected port that exists. A packet that is too short or has an
// unknown mode is dropped without an answer.
void ChassisModel::HandleReservation(std::uint16_t clientId, const Packet& packet, Outbox& out) {
  if (packet.size() < wire::kReservationFillOffset) return;
  const wire::ReservationRequest request = wire::DecodeReservation(packet.data());
  // Must come before the cast, so that the switch below only meets modes it has a case for.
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
        // A refused lock is not an error: the owner stays, and the report below tells the client
        // who it is. If client 7 asks without force for a port held by client 3, the report still
        // names 3.
        if (owner == kNoOwner || mine || request.forced) owner = clientId;
        break;
      case wire::LockMode::kUnlock:
        if (mine || request.forced) owner = kNoOwner;
        break;
      // Changes nothing; the report after the switch repeats the current owner.
      case wire::LockMode::kForcedUnlockQuery:
        break;
      case wire::LockMode::kForcedUnlockResponse:
        // Being the owner is not enough here: only the forced flag frees the port.
        if (request.forced) owner = kNoOwner;
        break;
    }
    ReportLock(*port, out);
  });
}

// Puts the selected ports into a group of this client and acknowledges each one found. The ports
// need not be reserved for this.
void ChassisModel::HandleGroupSetup(std::uint16_t clientId, const Packet& packet, Outbox& out) {
  if (packet.size() <= wire::kGroupSetupKeyOffset) return;
  const wire::PacketHeader h = wire::DecodeHeader(packet.data());
  const wire::PortSelection selection = wire::DecodePortSelection(packet.data());
  const std::uint8_t key = packet[wire::kGroupSetupKeyOffset];
  const auto chassis = static_cast<std::uint16_t>(selection.chassis);
  selection.mask.ForEach([&](std::uint8_t slot, std::uint8_t portNumber) {
    PortState* port = Find(PortAddress{chassis, slot, portNumber});
    if (port == nullptr) return;
    // The key belongs to the pair of client and port, so clients can group the same port
    // differently, and a second setup by the same client replaces the first.
    group_keys_[{clientId, port->config.address}] = key;
    Acknowledge(clientId, h, *port, out);
  });
}

std::uint8_t ChassisModel::GroupKey(std::uint16_t clientId, PortAddress port) const {
  const auto it = group_keys_.find({clientId, port});
  // 0 stands for a port that this client has put into no group.
  return it == group_keys_.end() ? 0 : it->second;
}

// Lets go of what a client holds in the model: its reservations, with a lock report for each, its
// group keys and the stream reports sent to it.
void ChassisModel::ReleaseClient(std::uint16_t clientId, Outbox& out) {
  for (auto& p : ports_) {
    if (p.config.owner == clientId) {
      p.config.owner = kNoOwner;
      ReportLock(p, out);
    }
  }
  std::erase_if(group_keys_, [&](const auto& kv) { return kv.first.first == clientId; });
  for (auto& p : ports_) {
    // Tested apart from ownership, because a port can change owner while its stream reports still
    // go to this client.
    if (p.stream_reports_on && p.stream_reports_to == clientId) {
      p.stream_reports_on = false;
      ++p.stream_report_generation;
    }
  }
}

// Each row gives the command, its handler and whether the sender must hold the port. The table is
// built once and shared by all models. A module command without a row is acknowledged only, and
// needs the reservation.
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
      {cmd::kEepromWrite, &ChassisModel::OnEepromWrite, true},
      {cmd::kSetStreamCounter, &ChassisModel::OnSetStreamCounter, true},
      {cmd::kReadStreamCounter, &ChassisModel::OnReadStreamCounter, true},
      {cmd::kClearStreamCounter, &ChassisModel::OnClearStreamCounter, true},
      // Downloads are acknowledged; the path they carry is never opened.
      {cmd::kDownloadFirmware, &ChassisModel::OnAckOnly, false},
      {cmd::kDownloadFpga, &ChassisModel::OnAckOnly, false},
      // Counters and the traffic the device under test sees.
      {cmd::kStartCounterStatistics, &ChassisModel::OnStartCounters, true},
      {cmd::kStopCounterStatistics, &ChassisModel::OnStopCounters, true},
      {cmd::kStartStreamCounter, &ChassisModel::OnStartStreamCounter, true},
      {cmd::kStopStreamCounter, &ChassisModel::OnStopStreamCounter, true},
      {cmd::kPing, &ChassisModel::OnPing, true},
      {cmd::kAutoArpReply, &ChassisModel::OnAutoArp, true},
      {cmd::kNicMode, &ChassisModel::OnNicMode, true},
      {cmd::kStartRxCapture, &ChassisModel::OnStartCapture, true},
      {cmd::kStopRxCapture, &ChassisModel::OnStopCapture, true},
      {cmd::kPortConfig, &ChassisModel::OnPortConfig, true},
  };
  return rows;
}

// No row asks for a reservation, so any client can query a controller.
const std::vector<ChassisModel::CommandRow>& ChassisModel::ControllerCommands() {
  static const std::vector<CommandRow> rows{
      {cmd::kGlobal, &ChassisModel::OnGlobal, false},
      {cmd::kLinkStatus, &ChassisModel::OnLinkStatus, false},
      {cmd::kBoardStatus, &ChassisModel::OnBoardStatus, false},
      {cmd::kEepromRead, &ChassisModel::OnEepromRead, false},
  };
  return rows;
}

// Picks the port that answers a command. This is usually the addressed one, but the two cases
// below hand the command to a controller instead, and fall back to the address as sent if that
// controller is not there.
PortState* ChassisModel::Responder(const wire::PacketHeader& h) {
  const auto controllerAt = [&](std::uint8_t slot, auto&& accept) -> PortState* {
    for (auto& p : ports_) {
      if (p.config.address.chassis == h.chassis && p.config.address.slot == slot && accept(p.config.card_type)) return &p;
    }
    return nullptr;
  };
  // Subcommands 1 and 2 of an FPGA download go to the controller at slot 18 of the same chassis,
  // even if the header names a module's port.
  const bool fpgaPart = h.cmd == cmd::kDownloadFpga && (h.subcmd == 1 || h.subcmd == 2);
  if (fpgaPart) {
    if (PortState* c = controllerAt(kControllerSlot64, IsControllerCardType)) return c;
  }
  // The Tgh533 controller is addressed at port 0xFF, whatever the slot.
  if (h.port == wire::kSystemPort) {
    if (PortState* c = controllerAt(1, [](std::uint8_t type) { return type == kTgh533; })) return c;
  }
  return Find(AddressOf(h));
}

// The packet must already hold a whole header, as it is decoded without a size check. The order
// matters: find the responder, answer a re-query, check the reservation, and only then run the
// handler.
void ChassisModel::HandlePortCommand(std::uint16_t clientId, const Packet& packet, Outbox& out) {
  AdvanceTraffic(out.NowMs());
  const wire::PacketHeader h = wire::DecodeHeader(packet.data());
  PortState* port = Responder(h);
  if (port == nullptr) return;
  // Answered before the reservation check and without running the handler, so a re-query never
  // repeats the command and works for clients that do not hold the port.
  if (h.subcmd == wire::kRequerySubcmd) {
    Packet answer = BuildAck(h, clientId, port->config.card_type, port->config.address);
    wire::PutU32BE(answer.data() + wire::offset::kPayload, kRequeryDone);
    out.Reply(clientId, h.cmd, port->config.address, std::move(answer));
    return;
  }
  const bool controller = IsControllerCardType(port->config.card_type);
  const auto& table = controller ? ControllerCommands() : ModuleCommands();
  const auto row = std::find_if(table.begin(), table.end(), [&](const CommandRow& r) { return r.cmd == h.cmd; });
  // Every other command of a module needs the reservation and is acknowledged as it is;
  // controllers need none.
  const bool needsReservation = row != table.end() ? row->needs_reservation : !controller;
  // A client without the reservation gets no answer at all, not even a refusal.
  if (needsReservation && port->config.owner != clientId) return;
  const Handler handler = row != table.end() ? row->handler : &ChassisModel::OnAckOnly;
  (this->*handler)(clientId, h, packet, *port, out);
}

// Runs the command for each port in the client's group as if it had been sent to that port alone.
// The reservation column of the tables is not used here: apart from the three commands below, a
// member must be held by the client, so even an EEPROM read skips ports it does not hold.
void ChassisModel::HandleGroupCommand(std::uint16_t clientId, const Packet& packet, Outbox& out) {
  AdvanceTraffic(out.NowMs());
  const wire::PacketHeader h = wire::DecodeHeader(packet.data());
  // Link and board status go to every member; firmware downloads too, held or not.
  const bool everyMember = h.cmd == cmd::kLinkStatus || h.cmd == cmd::kBoardStatus || h.cmd == cmd::kDownloadFirmware;
  // One copy serves all members. Its address bytes are rewritten for each port, and the header
  // likewise below, because handlers receive both and they must agree.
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

// Answers with the port's own address and card type, which can differ from the header's address
// when a controller responds for another port.
void ChassisModel::Acknowledge(std::uint16_t clientId, const wire::PacketHeader& h, PortState& port, Outbox& out) {
  out.Reply(clientId, h.cmd, port.config.address, BuildAck(h, clientId, port.config.card_type, port.config.address));
}

void ChassisModel::OnAckOnly(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&, PortState& port,
                             Outbox& out) {
  Acknowledge(clientId, h, port, out);
}

// The acknowledgement is queued before the report, as in the other two status handlers below.
void ChassisModel::OnLinkStatus(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&, PortState& port,
                                Outbox& out) {
  Acknowledge(clientId, h, port, out);
  ReportLink(clientId, port, out);
}

void ChassisModel::OnBoardStatus(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&,
                                 PortState& port, Outbox& out) {
  Acknowledge(clientId, h, port, out);
  out.Report(clientId, BuildVersionReport(port.config.address, port.config.card_type, *port.config.versions));
}

void ChassisModel::OnEepromRead(std::uint16_t clientId, const wire::PacketHeader& h, const Packet&, PortState& port,
                                Outbox& out) {
  Acknowledge(clientId, h, port, out);
  // Sends the image as it stands now, including words that OnEepromWrite has replaced.
  out.Report(clientId, BuildEepromReport(port.config.address, port.config.card_type, port.config.eeprom));
}

}  // namespace qoemu
