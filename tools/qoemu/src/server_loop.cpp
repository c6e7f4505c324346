// The serving thread: sockets up and down, the poll loop, reading, and the end of
// connections and of the server.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "qo/platform/clock.h"
#include "server.h"
#include "sockets.h"
#include "timing.h"

namespace qoemu {

using qo::platform::MonotonicMs;

namespace {
// Upper bound of one recv. What does not fit stays in the socket, and poll reports it on the next
// pass, so one busy connection cannot keep the loop from the others.
constexpr std::size_t kReadChunk = 65536;
}  // namespace

// Opens the sockets in turn and starts the thread only when all are up. After a failed bind
// everything is closed and the lists are emptied, so Start may be called again; after Stop it may
// not.
bool Emulator::Impl::Start(std::string* error) {
  if (running || stopping || terminated) {
    if (error) *error = "an emulator serves once";
    return false;
  }
  if (!deviceError.empty()) {
    if (error) *error = "device: " + deviceError;
    return false;
  }
  std::string why;
  wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  listenCommand = BindSocket(SOCK_STREAM, options.bind_address, options.command_port, &commandPort, &why);
  if (listenCommand >= 0) {
    listenReceive = BindSocket(SOCK_STREAM, options.bind_address, options.receive_port, &receivePort, &why);
  }
  // Accepted connections take the listening socket's buffer size.
  if (options.socket_receive_buffer > 0) {
    for (int fd : {listenCommand, listenReceive}) {
      if (fd >= 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &options.socket_receive_buffer, sizeof(int));
    }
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

// Ends the thread and then closes what it used. The mutex must be free during the join, because
// Run needs it to see stopping and return. Connections are dropped without Kill, so the model is
// not told to release their clients.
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
  // UINT64_MAX stands for no deadline and becomes -1, which lets poll wait without limit.
  std::uint64_t next = UINT64_MAX;
  if (!timers.empty()) next = timers.begin()->first;
  if (terminating) next = std::min(next, terminationDeadline);
  for (const auto& [fd, c] : connections) {
    if (c->out_pos < c->out.size()) next = std::min(next, c->next_write_ms);
    if (!c->queued.empty()) {
      const bool coalescing = ShapingOf(*c).coalesce_packets > 1;
      next = std::min(next, coalescing ? c->first_queued_ms + timing::kCoalesceFlush.Ms() : c->next_write_ms);
    }
  }
  if (next == UINT64_MAX) return -1;
  // The cap keeps the wait within an int: a deadline 90000 ms away gives 60000, and the next pass
  // works out the rest.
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
      short events = reading ? POLLIN : 0;
      // Asking for POLLOUT during a pause would make poll return at once, since a socket with free
      // buffer space counts as writable.
      if (c->out_pos < c->out.size() && c->next_write_ms <= now) events |= POLLOUT;
      // poll reports hang-ups even when no events are asked for, so an idle connection is left
      // out; with reading off, a closed peer would otherwise wake the loop again and again.
      if (events != 0) fds.push_back({fd, events, 0});
    }
    const int timeout = PollTimeout(now);
    // Other threads can get at the shared state while the lock is open here; fds is a local list,
    // so poll touches none of that state.
    lock.unlock();
    ::poll(fds.data(), fds.size(), timeout);
    lock.lock();
    if (stopping) break;

    for (const pollfd& p : fds) {
      if (p.revents == 0) continue;
      if (p.fd == wakeFd) {
        // Reading resets the eventfd counter; without it poll would return at once on each pass.
        std::uint64_t v = 0;
        [[maybe_unused]] auto r = ::read(wakeFd, &v, sizeof v);
      } else if (p.fd == listenCommand) {
        Accept(listenCommand, Channel::kCommand);
      } else if (p.fd == listenReceive) {
        Accept(listenReceive, Channel::kReceive);
      } else if (std::find(udp.begin(), udp.end(), p.fd) != udp.end()) {
        OnDiscovery(p.fd);
      } else if (reading && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        const auto it = connections.find(p.fd);
        if (it != connections.end() && !it->second->dead) ReadFrom(*it->second);
      }
    }

    const std::uint64_t after = MonotonicMs();
    while (!timers.empty() && timers.begin()->first <= after) {
      // Moved out and erased before it runs, so a task may call After freely. One it adds that is
      // already due runs in this same loop.
      auto task = std::move(timers.begin()->second);
      timers.erase(timers.begin());
      task();
    }
    for (auto& [fd, c] : connections) {
      // Comes after input and timers, so what they queued can go out in this pass.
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
    sockaddr_in peer{};
    socklen_t peerLength = sizeof peer;
    const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    // Over the limit the connection is taken and closed; left in the backlog it would make poll
    // report the listener again and again.
    if (connections.size() >= options.max_connections) {
      ::close(fd);
      continue;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->channel = channel;
    c->peer_address = peer.sin_addr.s_addr;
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

// Detaches a connection from its session and closes it. The client is released only when its last
// connection goes, and the session is erased first, so reports sent to all during the release no
// longer look it up.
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

// Order matters: the notice is queued before close_when_flushed is set, so Flush sends it and then
// marks the connection dead. Connections that do not drain in time are cut at the deadline.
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

}  // namespace qoemu
