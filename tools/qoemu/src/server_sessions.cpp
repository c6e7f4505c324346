// What arrives on a connection: greetings, system requests and commands, routed to the
// clients and the chassis model.
#include <algorithm>

#include "qo/platform/clock.h"
#include "qo/wire/group_setup.h"
#include "qo/wire/port_table.h"
#include "qo/wire/reservation.h"
#include "server.h"

namespace qoemu {

namespace wire = qo::wire;
using qo::platform::MonotonicMs;

namespace {
bool IsSystemAddress(const wire::PacketHeader& h) {
  return h.chassis == wire::kSystemChassis && h.slot == wire::kSystemSlot && h.port == wire::kSystemPort;
}
}  // namespace

// Routes one packet by its command and address. The hello is handled before recording so that its
// record already carries the new client id.
void Emulator::Impl::OnPacket(Connection& c, Packet packet) {
  const std::uint16_t cmd = wire::GetU16BE(packet.data());
  if (cmd == wire::msg::kClientHello) OnHello(c, packet);
  recorder.Add(RecordedPacket{c.channel, c.client_id, MonotonicMs(), packet});
  if (cmd == wire::msg::kClientHello || cmd == wire::msg::kKeepalive) return;
  if (c.client_id == 0 || terminating) return;  // nothing is served before the hello
  const wire::PacketHeader h = wire::DecodeHeader(packet.data());
  if (IsSystemAddress(h)) {
    OnSystemRequest(c, h, packet);
  } else {
    OnCommand(c, h, packet);
  }
}

// Skips the two reserved ids and those of open sessions, since the 16-bit counter wraps after
// 65535 and could otherwise hand out an id still in use.
std::uint16_t Emulator::Impl::NextClientId() {
  for (;;) {
    const std::uint16_t id = nextClientId++;
    if (id == kNoOwner || id == kPhantomClient || FindSession(id) != nullptr) continue;
    return id;
  }
}

// Ties the connection to a client and then answers as tableMode says. A command hello opens a new
// session and a receive hello looks for one, so the command connection has to greet first for both
// to share an id. A repeated hello keeps the id and is answered again.
void Emulator::Impl::OnHello(Connection& c, const Packet& packet) {
  const std::uint32_t helloPort = wire::GetU32BE(packet.data() + wire::offset::kChassis);
  if (c.client_id == 0) {
    Session* session = nullptr;
    if (c.channel == Channel::kReceive) {
      // The receive connection's hello names the command connection's local port, which
      // is unique only together with the client's address.
      for (auto& s : sessions) {
        // Two machines may both use local port 40000; the address tells their sessions apart. A
        // session that already has a receive connection is passed over.
        if (s.hello_port == helloPort && s.receive == nullptr && s.command != nullptr &&
            s.command->peer_address == c.peer_address) {
          session = &s;
          break;
        }
      }
    }
    if (session == nullptr) {
      sessions.push_back(Session{NextClientId(), helloPort, nullptr, nullptr});
      session = &sessions.back();
    }
    (c.channel == Channel::kCommand ? session->command : session->receive) = &c;
    c.client_id = session->client_id;
  }
  switch (tableMode) {
    case PortTableMode::kNormal: {
      const auto entries = model.PortTableFor(c.client_id);
      Enqueue(&c, wire::BuildPortTable(c.client_id, entries));
      break;
    }
    case PortTableMode::kNoTable:
      Enqueue(&c, wire::BuildNoPortTable(c.client_id));
      break;
    case PortTableMode::kWithhold:
      break;
  }
}

void Emulator::Impl::OnSystemRequest(Connection& c, const wire::PacketHeader& h, const Packet& packet) {
  const std::uint16_t id = c.client_id;
  switch (h.cmd) {
    case wire::msg::kQueryClientNumber:
      // Capped because the field is one byte: 300 sessions report 255, where a bare cast would
      // give 44.
      Report(id, BuildClientCountReply(id, static_cast<std::uint8_t>(std::min<std::size_t>(sessions.size(), 255))));
      return;
    case wire::msg::kReconnect:
      Report(id, BuildReconnectReply(id, tableMode == PortTableMode::kNoTable
                                              ? wire::kNoPortTable
                                              : static_cast<std::uint16_t>(model.PortCount())));
      return;
    case wire::msg::kServerVersion:
      Report(id, BuildServerVersionReply(id, versionText));
      return;
    case wire::msg::kTerminateServer:
      BeginTermination();
      return;
    case wire::kReservationCommand:
      if (lockReportDelay.delay_ms > 0 && lockReportDelay.requests > 0) {
        // The default count means no limit. Another count is used up: with 2, two requests are
        // reported late and the third goes the normal way.
        if (lockReportDelay.requests != LockReportDelay{}.requests) --lockReportDelay.requests;
        HandleReservationLate(id, packet);
      } else {
        model.HandleReservation(id, packet, *this);
      }
      return;
    case wire::kGroupSetupCommand:
      model.HandleGroupSetup(id, packet, *this);
      return;
    default:
      // Of the cases here, only this one goes through the never-answer and close-connection faults
      // in OnCommand.
      OnCommand(c, h, packet);  // a group command
      return;
  }
}

void Emulator::Impl::OnCommand(Connection& c, const wire::PacketHeader& h, const Packet& packet) {
  const PortAddress port{h.chassis, h.slot, h.port};
  // Checked first, so a rule for silence wins over one that closes the connection.
  if (MatchFault(h.cmd, port, FaultAction::kNeverAnswer) != nullptr) return;
  if (MatchFault(h.cmd, port, FaultAction::kCloseConnection) != nullptr) {
    if (Session* s = FindSession(c.client_id)) {
      // Marked, not closed: ReadFrom still holds a reference to the current connection, and Reap
      // does the closing.
      if (s->command) s->command->dead = true;
      if (s->receive) s->receive->dead = true;
    }
    c.dead = true;
    return;
  }
  if (IsSystemAddress(h)) {
    model.HandleGroupCommand(c.client_id, packet, *this);
  } else {
    model.HandlePortCommand(c.client_id, packet, *this);
  }
}

// Returns the first rule in list order that fits; an unset command or port fits any value. The
// pointer leads into faults, so Reply can count a drop rule down through it.
FaultRule* Emulator::Impl::MatchFault(std::uint16_t cmd, PortAddress port, FaultAction action) {
  for (auto& rule : faults) {
    if (rule.action != action) continue;
    if (rule.command && *rule.command != cmd) continue;
    if (rule.port && *rule.port != port) continue;
    return &rule;
  }
  return nullptr;
}

Session* Emulator::Impl::FindSession(std::uint16_t clientId) {
  for (auto& s : sessions) {
    if (s.client_id == clientId) return &s;
  }
  return nullptr;
}

// A dead connection stays in its session until Reap, so it is filtered out here and callers see
// null.
Connection* Emulator::Impl::ConnectionOf(std::uint16_t clientId, Channel channel) {
  Session* s = FindSession(clientId);
  if (s == nullptr) return nullptr;
  Connection* c = channel == Channel::kCommand ? s->command : s->receive;
  return c != nullptr && !c->dead ? c : nullptr;
}

namespace {

// Keeps the reports of one request back; the rest goes through as usual.
class HeldReports final : public Outbox {
 public:
  explicit HeldReports(Outbox& out) : out_(out) {}
  // Acknowledgements pass straight through, so only the reports come late.
  void Reply(std::uint16_t clientId, std::uint16_t requestCmd, PortAddress port, Packet packet) override {
    out_.Reply(clientId, requestCmd, port, std::move(packet));
  }
  void Report(std::uint16_t clientId, Packet packet) override { held.push_back({clientId, false, std::move(packet)}); }
  void ReportToAll(Packet packet) override { held.push_back({0, true, std::move(packet)}); }
  void After(std::uint32_t ms, std::function<void()> task) override { out_.After(ms, std::move(task)); }
  std::uint64_t NowMs() const override { return out_.NowMs(); }

  struct Held {
    std::uint16_t clientId;
    bool toAll;
    Packet packet;
  };
  std::vector<Held> held;

 private:
  Outbox& out_;
};

}  // namespace

// The model handles the request now; only its reports wait. The task keeps client ids, not
// connections, so a client that has left by then is skipped, and ReportToAll reaches the sessions
// open at that time.
void Emulator::Impl::HandleReservationLate(std::uint16_t clientId, const Packet& packet) {
  HeldReports reports(*this);
  model.HandleReservation(clientId, packet, reports);
  After(lockReportDelay.delay_ms, [this, held = std::move(reports.held)]() mutable {
    for (auto& r : held) {
      if (r.toAll) {
        ReportToAll(std::move(r.packet));
      } else {
        Report(r.clientId, std::move(r.packet));
      }
    }
  });
}

}  // namespace qoemu
