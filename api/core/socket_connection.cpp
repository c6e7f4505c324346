/*
 * Implements a TCP client connection whose incoming bytes are read by one watcher thread while
 * other threads send. Connect makes the descriptor and publishes it in fd_, StartWatcher begins
 * the receive loop, and Close ends both. The life mutex orders these three; the send mutex keeps
 * packets whole and holds off the closing of a descriptor in use. Shutdown takes neither lock, so
 * it can wake a blocked receive or end a send that is waiting for room.
 */
#include "socket_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "qo/platform/clock.h"
#include "qo/wire/local_addresses.h"
#include "timing.h"

namespace qo::api {

namespace {

bool SetBlocking(int fd, bool blocking) {
  const int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0) return false;
  return ::fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) == 0;
}

// Waits for a non-blocking connect to finish; true when it succeeded.
bool FinishConnect(int fd, std::uint32_t timeoutMs) {
  // A fixed deadline keeps interrupted polls from extending the wait: with 3000 ms, a signal after
  // 1000 ms leaves 2000 ms for the next poll.
  const auto deadline = qo::platform::Deadline::After(timeoutMs);
  for (;;) {
    pollfd p{fd, POLLOUT, 0};
    const int r = ::poll(&p, 1, static_cast<int>(deadline.RemainingMs()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    int error = 0;
    socklen_t len = sizeof error;
    // A failed connect also makes the socket writable, so only the pending socket error tells
    // success from refusal.
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
  }
}

// Runs before the connect. The results are ignored, so an option that cannot be set leaves the
// system default and does not fail the connection.
void TuneSocket(int fd) {
  const int on = 1;
  const int size = 32768;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

}  // namespace

SocketConnection::~SocketConnection() {
  // Derived classes close first; this only guards against a forgotten Close.
  Close();
}

bool SocketConnection::Connect(const char* host, std::uint16_t port, std::uint32_t timeoutMs) {
  std::lock_guard life(lifeMutex_);
  if (IsOpen()) return false;
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  // A name that does not resolve is the broadcast address, to which no connection succeeds.
  target.sin_addr.s_addr = htonl(qo::wire::ResolveHostText(host));
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  TuneSocket(fd);
  // Non-blocking mode is needed only to bound the connect by timeoutMs; blocking mode is restored
  // afterwards so that the watcher can sleep in recv.
  bool connected = SetBlocking(fd, false);
  if (connected) {
    const int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    connected = (r == 0) || (errno == EINPROGRESS && FinishConnect(fd, timeoutMs));
  }
  if (!connected || !SetBlocking(fd, true)) {
    ::close(fd);
    return false;
  }
  // Cleared before the descriptor is published; otherwise a sender could see the new descriptor
  // with the flag left from the last Close and give up.
  closing_ = false;
  fd_ = fd;
  return true;
}

bool SocketConnection::StartWatcher() {
  std::lock_guard life(lifeMutex_);
  // A watcher that has ended by itself is still joinable, so a new one can start only after Close
  // has joined the old one.
  if (!IsOpen() || watcher_.joinable()) return false;
  watcher_ = std::thread([this] { WatcherLoop(); });
  return true;
}

int SocketConnection::Send(const std::uint8_t* data, std::size_t length) {
  if (data == nullptr || length == 0) return 0;
  std::lock_guard lock(sendMutex_);
  // Read under the send lock, which Close also takes before closing, so the descriptor stays valid
  // for the whole loop.
  const int fd = fd_.load();
  if (fd < 0) return 0;
  std::size_t sent = 0;
  while (sent < length) {
    // A peer that stopped reading never makes room: the send then ends when the connection closes.
    if (closing_.load()) return -1;
    // The socket is blocking, so MSG_DONTWAIT is what lets the loop look at closing_ between
    // tries; MSG_NOSIGNAL turns a broken pipe into an error instead of a signal.
    const ssize_t n = ::send(fd, data + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      // The kernel may take only part: of 100 bytes it may accept 60, and the next round offers
      // the remaining 40.
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, static_cast<int>(timing::kSendRoomPoll.Ms()));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return -1;
    }
  }
  return static_cast<int>(sent);
}

void SocketConnection::Shutdown() {
  const int fd = fd_.load();
  if (fd < 0) return;
  // Set before the shutdown wakes the watcher, which then ends without reporting a closed peer.
  closing_ = true;
  ::shutdown(fd, SHUT_RDWR);
}

void SocketConnection::Close() {
  std::lock_guard life(lifeMutex_);
  Shutdown();
  if (watcher_.joinable()) {
    // A thread cannot join itself, so a Close made from one of the watcher's own callbacks
    // detaches it instead.
    if (watcher_.get_id() == std::this_thread::get_id()) {
      watcher_.detach();
    } else {
      watcher_.join();
    }
  }
  std::lock_guard lock(sendMutex_);
  // The exchange leaves -1 behind, so a repeated Close finds nothing to close.
  const int fd = fd_.exchange(-1);
  if (fd >= 0) ::close(fd);
}

std::uint16_t SocketConnection::LocalPort() const {
  const int fd = fd_.load();
  if (fd < 0) return 0;
  sockaddr_in local{};
  socklen_t len = sizeof local;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0 || local.sin_family != AF_INET) return 0;
  return ntohs(local.sin_port);
}

void SocketConnection::WatcherLoop() {
  std::vector<std::uint8_t> buffer(kReceiveBufferSize);
  const int fd = fd_.load();
  for (;;) {
    const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Zero bytes means the peer closed in order, a negative count an error. The descriptor stays
      // open in both cases until Close, so IsOpen still returns true.
      if (!closing_.load()) OnPeerClosed();
      return;
    }
    // The buffer is reused by the next receive, so the callee must copy what it keeps. A chunk may
    // end anywhere within a packet.
    OnReceived(buffer.data(), static_cast<std::size_t>(n));
  }
}

}  // namespace qo::api
