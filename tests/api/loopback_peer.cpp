/*
 * Gives the connection tests plain blocking sockets on loopback, with time-outs on accepting and
 * receiving so that a silent library fails a test and does not hang it. The listener owns only its
 * listening descriptor; one returned by Accept belongs to the caller, who ends it with CloseFd.
 * Packets are read in two steps, since the header holds the length of the rest.
 */
#include "loopback_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace qo::test {

LoopbackListener::LoopbackListener() {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free one, which getsockname reads back after the bind.
  a.sin_port = 0;
  ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(fd_, 8);
  socklen_t len = sizeof a;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
}

LoopbackListener::~LoopbackListener() { CloseFd(fd_); }

int LoopbackListener::Accept(int timeoutMs) {
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return -1;
  return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

bool SendAll(int fd, const void* data, std::size_t length) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (length > 0) {
    // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE and end the test
    // process.
    const ssize_t n = ::send(fd, p, length, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

bool SendAll(int fd, const std::vector<std::uint8_t>& bytes) { return SendAll(fd, bytes.data(), bytes.size()); }

bool ReceiveExact(int fd, void* data, std::size_t length, int timeoutMs) {
  auto* p = static_cast<std::uint8_t*>(data);
  while (length > 0) {
    pollfd pf{fd, POLLIN, 0};
    // The time-out starts anew for each piece received, so it limits silence and not the whole
    // read.
    if (::poll(&pf, 1, timeoutMs) <= 0) return false;
    const ssize_t n = ::recv(fd, p, length, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

std::vector<std::uint8_t> ReceivePacket(int fd, int timeoutMs) {
  std::vector<std::uint8_t> packet(24);
  if (!ReceiveExact(fd, packet.data(), 24, timeoutMs)) return {};
  std::size_t length = static_cast<std::size_t>(packet[12] << 8 | packet[13]);
  if (length < 24) length = 24;  // the keepalive carries length 0
  packet.resize(length);
  if (length > 24 && !ReceiveExact(fd, packet.data() + 24, length - 24, timeoutMs)) return {};
  return packet;
}

void CloseFd(int fd) {
  if (fd >= 0) ::close(fd);
}

}  // namespace qo::test
