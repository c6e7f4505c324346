#include "qoemu/emulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <thread>

#include "chassis_model.h"
#include "qo/platform/clock.h"
#include "qo/wire/discovery.h"
#include "qo/wire/group_setup.h"
#include "qo/wire/port_table.h"
#include "qo/wire/reservation.h"
#include "reports.h"
#include "stream_reader.h"
#include "timing.h"

namespace qoemu {

namespace wire = qo::wire;
using qo::platform::MonotonicMs;

namespace {

constexpr std::size_t kReadChunk = 65536;

bool IsSystemAddress(const wire::PacketHeader& h) {
  return h.chassis == wire::kSystemChassis && h.slot == wire::kSystemSlot && h.port == wire::kSystemPort;
}

int BindSocket(int type, const std::string& address, std::uint16_t port, std::uint16_t* boundPort, std::string* error) {
  const int fd = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::string("socket: ") + std::strerror(errno);
    return -1;
  }
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  if (::inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1) {
    *error = "not an IPv4 address: " + address;
    ::close(fd);
    return -1;
  }
  if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
      (type == SOCK_STREAM && ::listen(fd, 16) != 0)) {
    *error = "bind " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  socklen_t len = sizeof sa;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  *boundPort = ntohs(sa.sin_port);
  return fd;
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

struct Connection {
  int fd = -1;
  Channel channel = Channel::kCommand;
  std::uint16_t client_id = 0;
  StreamReader reader;
  std::deque<Packet> queued;  // waiting for their write (coalescing)
  std::uint64_t first_queued_ms = 0;
  std::vector<std::uint8_t> out;
  std::size_t out_pos = 0;
  std::uint64_t next_write_ms = 0;
  bool close_when_flushed = false;
  bool dead = false;

  bool HasOutput() const { return !queued.empty() || out_pos < out.size(); }
};

struct Session {
  std::uint16_t client_id = 0;
  std::uint32_t hello_port = 0;
  Connection* command = nullptr;
  Connection* receive = nullptr;
};

struct Emulator::Impl final : Outbox {
  Impl(ChassisConfig config, EmulatorOptions opts) : options(std::move(opts)), versionText(config.server_version), model(config) {}

  // --- Outbox ---
  void Reply(std::uint16_t clientId, std::uint16_t requestCmd, PortAddress port, Packet packet) override;
  void Report(std::uint16_t clientId, Packet packet) override;
  void ReportToAll(Packet packet) override;
  void After(std::uint32_t ms, std::function<void()> task) override {
    timers.emplace(MonotonicMs() + ms, std::move(task));
  }
  std::uint64_t NowMs() const override { return MonotonicMs(); }

  bool Start(std::string* error);
  void Stop();
  void Run();
  void Wake() {
    const std::uint64_t one = 1;
    if (wakeFd >= 0) [[maybe_unused]] auto r = ::write(wakeFd, &one, sizeof one);
  }

  void Accept(int listenFd, Channel channel);
  void ReadFrom(Connection& c);
  void OnPacket(Connection& c, Packet packet);
  void OnHello(Connection& c, const Packet& packet);
  void OnSystemRequest(Connection& c, const wire::PacketHeader& h, const Packet& packet);
  void OnCommand(Connection& c, const wire::PacketHeader& h, const Packet& packet);
  void OnDiscovery(int fd);
  void Enqueue(Connection* c, Packet packet);
  void Flush(Connection& c, std::uint64_t now);
  void Kill(Connection& c);
  void Reap();
  void BeginTermination();
  Session* FindSession(std::uint16_t clientId);
  Connection* ConnectionOf(std::uint16_t clientId, Channel channel);
  const FaultRule* MatchFault(std::uint16_t cmd, PortAddress port, FaultAction action);
  std::uint16_t NextClientId();
  int PollTimeout(std::uint64_t now) const;

  EmulatorOptions options;
  std::string versionText;
  mutable std::mutex mutex;
  ChassisModel model;
  Recorder recorder;

  int wakeFd = -1;
  int listenCommand = -1;
  int listenReceive = -1;
  std::vector<int> udp;
  int foreignUdp = -1;
  std::uint16_t commandPort = 0;
  std::uint16_t receivePort = 0;
  std::vector<std::uint16_t> udpPorts;

  std::map<int, std::unique_ptr<Connection>> connections;
  std::vector<Session> sessions;
  std::uint16_t nextClientId = 1;

  std::vector<FaultRule> faults;
  PortTableMode tableMode = PortTableMode::kNormal;
  DiscoveryMode discoveryMode = DiscoveryMode::kAnswer;
  StreamShaping shaping[2];

  std::multimap<std::uint64_t, std::function<void()>> timers;
  std::thread thread;
  bool running = false;
  bool stopping = false;
  bool terminating = false;
  std::uint64_t terminationDeadline = 0;
  bool terminated = false;
  mutable std::condition_variable terminatedChanged;
};

// ---------------------------------------------------------------- start and stop

bool Emulator::Impl::Start(std::string* error) {
  std::string why;
  wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  listenCommand = BindSocket(SOCK_STREAM, options.bind_address, options.command_port, &commandPort, &why);
  if (listenCommand >= 0) {
    listenReceive = BindSocket(SOCK_STREAM, options.bind_address, options.receive_port, &receivePort, &why);
  }
  bool ok = wakeFd >= 0 && listenCommand >= 0 && listenReceive >= 0;
  for (std::size_t i = 0; ok && i < options.discovery_ports.size(); ++i) {
    std::uint16_t bound = 0;
    const int fd = BindSocket(SOCK_DGRAM, options.bind_address, options.discovery_ports[i], &bound, &why);
    if (fd < 0) {
      ok = false;
      break;
    }
    udp.push_back(fd);
    udpPorts.push_back(bound);
  }
  if (!ok) {
    if (error) *error = why;
    CloseFd(wakeFd);
    CloseFd(listenCommand);
    CloseFd(listenReceive);
    for (int& fd : udp) CloseFd(fd);
    udp.clear();
    udpPorts.clear();
    return false;
  }
  running = true;
  thread = std::thread([this] { Run(); });
  return true;
}

void Emulator::Impl::Stop() {
  {
    std::lock_guard lock(mutex);
    if (!running) return;
    stopping = true;
  }
  Wake();
  thread.join();
  std::lock_guard lock(mutex);
  for (auto& [fd, c] : connections) ::close(fd);
  connections.clear();
  sessions.clear();
  CloseFd(listenCommand);
  CloseFd(listenReceive);
  for (int& fd : udp) CloseFd(fd);
  udp.clear();
  CloseFd(foreignUdp);
  CloseFd(wakeFd);
  timers.clear();
  running = false;
  terminated = true;
  terminatedChanged.notify_all();
}

// ---------------------------------------------------------------- the loop

int Emulator::Impl::PollTimeout(std::uint64_t now) const {
  std::uint64_t next = UINT64_MAX;
  if (!timers.empty()) next = timers.begin()->first;
  if (terminating) next = std::min(next, terminationDeadline);
  for (const auto& [fd, c] : connections) {
    if (c->out_pos < c->out.size()) next = std::min(next, c->next_write_ms);
    if (!c->queued.empty()) next = std::min(next, c->first_queued_ms + timing::kCoalesceFlush.Ms());
  }
  if (next == UINT64_MAX) return -1;
  return next <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(next - now, 60000));
}

void Emulator::Impl::Run() {
  std::unique_lock lock(mutex);
  std::vector<pollfd> fds;
  while (!stopping) {
    const std::uint64_t now = MonotonicMs();
    fds.clear();
    fds.push_back({wakeFd, POLLIN, 0});
    if (listenCommand >= 0) fds.push_back({listenCommand, POLLIN, 0});
    if (listenReceive >= 0) fds.push_back({listenReceive, POLLIN, 0});
    for (int fd : udp) fds.push_back({fd, POLLIN, 0});
    for (const auto& [fd, c] : connections) {
      short events = POLLIN;
      if (c->out_pos < c->out.size() && c->next_write_ms <= now) events |= POLLOUT;
      fds.push_back({fd, events, 0});
    }
    const int timeout = PollTimeout(now);
    lock.unlock();
    ::poll(fds.data(), fds.size(), timeout);
    lock.lock();
    if (stopping) break;

    for (const pollfd& p : fds) {
      if (p.revents == 0) continue;
      if (p.fd == wakeFd) {
        std::uint64_t v = 0;
        [[maybe_unused]] auto r = ::read(wakeFd, &v, sizeof v);
      } else if (p.fd == listenCommand) {
        Accept(listenCommand, Channel::kCommand);
      } else if (p.fd == listenReceive) {
        Accept(listenReceive, Channel::kReceive);
      } else if (std::find(udp.begin(), udp.end(), p.fd) != udp.end()) {
        OnDiscovery(p.fd);
      } else if ((p.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        const auto it = connections.find(p.fd);
        if (it != connections.end() && !it->second->dead) ReadFrom(*it->second);
      }
    }

    const std::uint64_t after = MonotonicMs();
    while (!timers.empty() && timers.begin()->first <= after) {
      auto task = std::move(timers.begin()->second);
      timers.erase(timers.begin());
      task();
    }
    for (auto& [fd, c] : connections) {
      if (!c->dead) Flush(*c, after);
    }
    if (terminating && after >= terminationDeadline) {
      for (auto& [fd, c] : connections) c->dead = true;
    }
    Reap();
    if (terminating && connections.empty() && !terminated) {
      terminated = true;
      terminatedChanged.notify_all();
    }
  }
}

void Emulator::Impl::Accept(int listenFd, Channel channel) {
  for (;;) {
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->channel = channel;
    connections[fd] = std::move(c);
  }
}

void Emulator::Impl::ReadFrom(Connection& c) {
  std::uint8_t buffer[kReadChunk];
  const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    c.dead = true;
    return;
  }
  if (n < 0) return;
  c.reader.Append(buffer, static_cast<std::size_t>(n));
  Packet packet;
  for (;;) {
    const auto status = c.reader.Next(&packet);
    if (status != StreamReader::Status::kPacket) break;
    OnPacket(c, std::move(packet));
    if (c.dead) break;
  }
}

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

std::uint16_t Emulator::Impl::NextClientId() {
  for (;;) {
    const std::uint16_t id = nextClientId++;
    if (id == kNoOwner || id == kPhantomClient || FindSession(id) != nullptr) continue;
    return id;
  }
}

void Emulator::Impl::OnHello(Connection& c, const Packet& packet) {
  const std::uint32_t helloPort = wire::GetU32BE(packet.data() + wire::offset::kChassis);
  if (c.client_id == 0) {
    Session* session = nullptr;
    if (c.channel == Channel::kReceive) {
      // The receive connection's hello names the command connection's local port.
      for (auto& s : sessions) {
        if (s.hello_port == helloPort && s.receive == nullptr && s.command != nullptr) {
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
      Report(id, BuildClientCountReply(id, static_cast<std::uint8_t>(std::min<std::size_t>(sessions.size(), 255))));
      return;
    case wire::msg::kReconnect:
      Report(id, BuildReconnectReply(id, static_cast<std::uint16_t>(model.PortCount())));
      return;
    case wire::msg::kServerVersion:
      Report(id, BuildServerVersionReply(id, versionText));
      return;
    case wire::msg::kTerminateServer:
      BeginTermination();
      return;
    case wire::kReservationCommand:
      model.HandleReservation(id, packet, *this);
      return;
    case wire::kGroupSetupCommand:
      model.HandleGroupSetup(id, packet, *this);
      return;
    default:
      OnCommand(c, h, packet);  // a group command
      return;
  }
}

void Emulator::Impl::OnCommand(Connection& c, const wire::PacketHeader& h, const Packet& packet) {
  const PortAddress port{h.chassis, h.slot, h.port};
  if (MatchFault(h.cmd, port, FaultAction::kNeverAnswer) != nullptr) return;
  if (MatchFault(h.cmd, port, FaultAction::kCloseConnection) != nullptr) {
    if (Session* s = FindSession(c.client_id)) {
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

const FaultRule* Emulator::Impl::MatchFault(std::uint16_t cmd, PortAddress port, FaultAction action) {
  for (auto& rule : faults) {
    if (rule.action != action) continue;
    if (rule.command && *rule.command != cmd) continue;
    if (rule.port && *rule.port != port) continue;
    return &rule;
  }
  return nullptr;
}

void Emulator::Impl::OnDiscovery(int fd) {
  std::uint8_t buffer[512];
  sockaddr_in from{};
  socklen_t fromLen = sizeof from;
  const ssize_t n = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
  if (n < 0) return;
  const auto length = static_cast<std::size_t>(n);
  recorder.Add(RecordedPacket{Channel::kDiscovery, 0, MonotonicMs(), Packet(buffer, buffer + length)});
  if (!wire::discovery::IsDiscoveryDatagram(buffer, length) || discoveryMode == DiscoveryMode::kMute || terminating) {
    return;
  }
  wire::discovery::Datagram probe{};
  std::copy_n(buffer, probe.size(), probe.begin());
  const auto answer = wire::discovery::BuildAnswer(probe, commandPort, receivePort);
  int sender = fd;
  if (discoveryMode == DiscoveryMode::kForeignAddress) {
    if (foreignUdp < 0) {
      std::string why;
      std::uint16_t ignored = 0;
      foreignUdp = BindSocket(SOCK_DGRAM, options.foreign_address, 0, &ignored, &why);
    }
    if (foreignUdp < 0) return;
    sender = foreignUdp;
  }
  ::sendto(sender, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLen);
}

// ---------------------------------------------------------------- output

Session* Emulator::Impl::FindSession(std::uint16_t clientId) {
  for (auto& s : sessions) {
    if (s.client_id == clientId) return &s;
  }
  return nullptr;
}

Connection* Emulator::Impl::ConnectionOf(std::uint16_t clientId, Channel channel) {
  Session* s = FindSession(clientId);
  if (s == nullptr) return nullptr;
  Connection* c = channel == Channel::kCommand ? s->command : s->receive;
  return c != nullptr && !c->dead ? c : nullptr;
}

void Emulator::Impl::Enqueue(Connection* c, Packet packet) {
  if (c == nullptr || c->dead) return;
  if (c->queued.empty()) c->first_queued_ms = MonotonicMs();
  c->queued.push_back(std::move(packet));
  Wake();
}

void Emulator::Impl::Reply(std::uint16_t clientId, std::uint16_t requestCmd, PortAddress port, Packet packet) {
  Connection* c = ConnectionOf(clientId, Channel::kCommand);
  if (c == nullptr) c = ConnectionOf(clientId, Channel::kReceive);
  if (c == nullptr) return;
  if (FaultRule* drop = const_cast<FaultRule*>(MatchFault(requestCmd, port, FaultAction::kDropAcks));
      drop != nullptr && drop->count > 0) {
    --drop->count;
    return;
  }
  const bool twice = MatchFault(requestCmd, port, FaultAction::kDuplicateAcks) != nullptr;
  if (const FaultRule* delay = MatchFault(requestCmd, port, FaultAction::kDelayAcks)) {
    After(delay->delay_ms, [this, clientId, twice, packet] {
      for (int i = 0; i < (twice ? 2 : 1); ++i) Enqueue(ConnectionOf(clientId, Channel::kCommand), packet);
    });
    return;
  }
  if (twice) Enqueue(c, packet);
  Enqueue(c, std::move(packet));
}

void Emulator::Impl::Report(std::uint16_t clientId, Packet packet) {
  Connection* c = ConnectionOf(clientId, Channel::kReceive);
  if (c == nullptr) c = ConnectionOf(clientId, Channel::kCommand);
  Enqueue(c, std::move(packet));
}

void Emulator::Impl::ReportToAll(Packet packet) {
  for (auto& s : sessions) Enqueue(ConnectionOf(s.client_id, Channel::kReceive), packet);
}

void Emulator::Impl::Flush(Connection& c, std::uint64_t now) {
  const StreamShaping& shape = shaping[c.channel == Channel::kCommand ? 0 : 1];
  const bool hold = shape.coalesce_packets > 1 && c.queued.size() < shape.coalesce_packets &&
                    now < c.first_queued_ms + timing::kCoalesceFlush.Ms();
  if (!hold) {
    if (c.out_pos == c.out.size()) {
      c.out.clear();
      c.out_pos = 0;
    }
    for (auto& p : c.queued) c.out.insert(c.out.end(), p.begin(), p.end());
    c.queued.clear();
  }
  while (c.out_pos < c.out.size() && c.next_write_ms <= now) {
    std::size_t n = c.out.size() - c.out_pos;
    if (shape.chunk_bytes > 0) n = std::min<std::size_t>(n, shape.chunk_bytes);
    const ssize_t w = ::send(c.fd, c.out.data() + c.out_pos, n, MSG_NOSIGNAL);
    if (w < 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) c.dead = true;
      break;
    }
    c.out_pos += static_cast<std::size_t>(w);
    if (shape.chunk_bytes > 0) c.next_write_ms = now + timing::kChunkPause.Ms();
  }
  if (c.close_when_flushed && !c.HasOutput()) c.dead = true;
}

void Emulator::Impl::Kill(Connection& c) {
  for (auto it = sessions.begin(); it != sessions.end(); ++it) {
    if (it->command != &c && it->receive != &c) continue;
    (it->command == &c ? it->command : it->receive) = nullptr;
    if (it->command == nullptr && it->receive == nullptr) {
      const std::uint16_t id = it->client_id;
      sessions.erase(it);
      if (!terminating) model.ReleaseClient(id, *this);
    }
    break;
  }
  ::close(c.fd);
}

void Emulator::Impl::Reap() {
  for (auto it = connections.begin(); it != connections.end();) {
    if (it->second->dead) {
      Kill(*it->second);
      it = connections.erase(it);
    } else {
      ++it;
    }
  }
}

void Emulator::Impl::BeginTermination() {
  if (terminating) return;
  terminating = true;
  terminationDeadline = MonotonicMs() + timing::kShutdownFlush.Ms();
  for (auto& s : sessions) Report(s.client_id, BuildServerTerminated(s.client_id));
  for (auto& [fd, c] : connections) c->close_when_flushed = true;
  CloseFd(listenCommand);
  CloseFd(listenReceive);
  for (int& fd : udp) CloseFd(fd);
  udp.clear();
  Wake();
}

// ---------------------------------------------------------------- public face

Emulator::Emulator(ChassisConfig chassis, EmulatorOptions options)
    : impl_(std::make_unique<Impl>(std::move(chassis), std::move(options))) {}

Emulator::~Emulator() { impl_->Stop(); }

bool Emulator::Start(std::string* error) { return impl_->Start(error); }

void Emulator::Stop() { impl_->Stop(); }

void Emulator::Shutdown() {
  {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->running) return;
    impl_->BeginTermination();
  }
  WaitTerminated(timing::kShutdownFlush.Ms() * 2);
  Stop();
}

bool Emulator::WaitTerminated(std::uint32_t timeoutMs) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->terminatedChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                           [&] { return impl_->terminated; });
}

bool Emulator::Terminated() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->terminated;
}

std::uint16_t Emulator::CommandPort() const { return impl_->commandPort; }
std::uint16_t Emulator::ReceivePort() const { return impl_->receivePort; }
std::vector<std::uint16_t> Emulator::DiscoveryPorts() const { return impl_->udpPorts; }

void Emulator::SetPortOwner(PortAddress port, std::uint16_t owner) {
  std::lock_guard lock(impl_->mutex);
  impl_->model.SetOwner(port, owner, *impl_);
}

void Emulator::SetEeprom(PortAddress port, std::vector<std::uint8_t> image) {
  std::lock_guard lock(impl_->mutex);
  if (PortState* p = impl_->model.Find(port)) {
    image.resize(p->config.eeprom.size(), 0);
    p->config.eeprom = std::move(image);
  }
}

void Emulator::SetLinkCode(PortAddress port, std::uint8_t linkCode) {
  std::lock_guard lock(impl_->mutex);
  if (PortState* p = impl_->model.Find(port)) p->link_code = linkCode;
}

void Emulator::SetPeer(PortAddress from, PortAddress to) {
  std::lock_guard lock(impl_->mutex);
  if (PortState* p = impl_->model.Find(from)) p->config.peer = to;
}

bool Emulator::Snapshot(PortAddress port, PortSnapshot* out) const {
  std::lock_guard lock(impl_->mutex);
  const PortState* p = impl_->model.Find(port);
  if (p == nullptr) return false;
  out->config = p->config;
  out->config.link_code = p->link_code;
  out->counters = p->counters;
  out->armed_frames = p->armed_frames;
  out->transmitting = p->transmitting;
  return true;
}

std::vector<std::uint16_t> Emulator::ClientIds() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::uint16_t> ids;
  for (const auto& s : impl_->sessions) ids.push_back(s.client_id);
  return ids;
}

std::uint8_t Emulator::GroupKey(std::uint16_t clientId, PortAddress port) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->model.GroupKey(clientId, port);
}

void Emulator::AddFault(const FaultRule& rule) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.push_back(rule);
}

void Emulator::ClearFaults() {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.clear();
}

void Emulator::SetPortTableMode(PortTableMode mode) {
  std::lock_guard lock(impl_->mutex);
  impl_->tableMode = mode;
}

void Emulator::SetDiscoveryMode(DiscoveryMode mode) {
  std::lock_guard lock(impl_->mutex);
  impl_->discoveryMode = mode;
}

void Emulator::SetStreamShaping(Channel channel, StreamShaping shaping) {
  if (channel == Channel::kDiscovery) return;
  std::lock_guard lock(impl_->mutex);
  impl_->shaping[channel == Channel::kCommand ? 0 : 1] = shaping;
}

bool Emulator::InjectRaw(std::uint16_t clientId, Channel channel, std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(impl_->mutex);
  Connection* c = impl_->ConnectionOf(clientId, channel);
  if (c == nullptr) return false;
  impl_->Enqueue(c, std::move(bytes));
  return true;
}

bool Emulator::SendPacket(std::uint16_t clientId, Channel channel, std::vector<std::uint8_t> packet) {
  return InjectRaw(clientId, channel, std::move(packet));
}

const Recorder& Emulator::recorder() const { return impl_->recorder; }
Recorder& Emulator::recorder() { return impl_->recorder; }

std::vector<std::uint8_t> MalformedPacket(std::uint16_t command, std::uint16_t lengthField) {
  std::vector<std::uint8_t> packet(wire::kMinSendSize, 0);
  wire::PutU16BE(packet.data() + wire::offset::kCmd, command);
  wire::PutU16BE(packet.data() + wire::offset::kLength, lengthField);
  return packet;
}

}  // namespace qoemu
