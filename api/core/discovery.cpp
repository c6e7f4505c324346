/*
 * Discover resolves the target and tries the source addresses one after another through ProbeFrom.
 * That binds a fresh socket to the source, sends the same probe to each discovery port, and then
 * lets ReceiveAnswer check what comes back. The first acceptable answer ends the whole search. The
 * calling thread pumps during the pauses and between receive attempts, so other work may run on it
 * before Discover returns.
 */
#include "discovery.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "pump.h"
#include "qo/wire/local_addresses.h"
#include "timing.h"

namespace qo::api {

namespace discovery = qo::wire::discovery;

namespace {

// Attempts per source. Each takes at most one datagram, so a rejected datagram uses up an attempt
// just as a timeout does.
constexpr int kReceiveAttempts = 5;

// Owns the descriptor and cannot be copied, so it is closed once. The constructor does not report
// failure: fd() is then negative and the user must check it.
class UdpSocket {
 public:
  UdpSocket() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
  ~UdpSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Waits for one datagram and returns it when it is an acceptable answer.
std::optional<DiscoveryAnswer> ReceiveAnswer(int fd, const in_addr& target, bool broadcast) {
  pollfd p{fd, POLLIN, 0};
  // Zero means a timeout and a negative result an error, including an interrupted wait; both just
  // end this attempt.
  if (::poll(&p, 1, static_cast<int>(timing::kDiscoveryReceiveWait.Ms())) <= 0) return std::nullopt;
  std::uint8_t buffer[64];
  sockaddr_in from{};
  socklen_t fromLength = sizeof from;
  // MSG_DONTWAIT matters even after poll: the kernel may report a datagram and then discard it,
  // for instance on a bad checksum, and a blocking call would hang here.
  const ssize_t n = ::recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLength);
  if (n <= 0) return std::nullopt;
  const auto ports = discovery::ParseAnswer(buffer, static_cast<std::size_t>(n));
  if (!ports || ports->command == 0 || ports->receive == 0) return std::nullopt;
  // Anyone could answer a probe; only the server we asked may redirect the connection.
  if (!broadcast && from.sin_addr.s_addr != target.s_addr) return std::nullopt;
  DiscoveryAnswer answer;
  std::copy(buffer, buffer + discovery::kDatagramSize, answer.bytes.begin());
  answer.senderIPv4 = ntohl(from.sin_addr.s_addr);
  answer.ports = *ports;
  return answer;
}

// nullopt also when no socket could be bound to the source.
std::optional<DiscoveryAnswer> ProbeFrom(const std::string& source, const in_addr& target, bool broadcast) {
  UdpSocket socket;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  // inet_pton returns 0 for malformed text, hence the comparison with 1. The local port stays
  // zero, so bind picks a free one, to which the answers come back.
  if (socket.fd() < 0 || ::inet_pton(AF_INET, source.c_str(), &local.sin_addr) != 1 ||
      ::bind(socket.fd(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    return std::nullopt;
  }
  // Without SO_BROADCAST the kernel refuses to send to 255.255.255.255.
  if (broadcast) {
    const int on = 1;
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  }
  const discovery::Datagram probe = discovery::BuildProbe();
  WaitTicksPumping(timing::kDiscoveryPause.Ms());
  // The probes all go out before the first receive; answers that arrive meanwhile wait in the
  // socket's buffer. There is one pause before the first probe and one after each, so three ports
  // mean four pauses.
  for (std::uint16_t port : DiscoveryPorts()) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = target;
    to.sin_port = htons(port);
    ::sendto(socket.fd(), probe.data(), probe.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    WaitTicksPumping(timing::kDiscoveryPause.Ms());
  }
  for (int attempt = 0; attempt < kReceiveAttempts; ++attempt) {
    if (auto answer = ReceiveAnswer(socket.fd(), target, broadcast)) return answer;
    PumpMessages();
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> LocalAddresses() {
  std::vector<qo::wire::LocalIPv4Address> all;
  qo::wire::ListLocalIPv4Addresses(all);
  std::vector<std::string> texts;
  for (std::uint32_t address : qo::wire::ProbeSourceAddresses(all)) texts.push_back(qo::wire::FormatDottedIPv4(address));
  return texts;
}

std::vector<std::string> ProbeSources(const std::string& target) {
  return target == "127.0.0.1" ? std::vector<std::string>{"127.0.0.1"} : LocalAddresses();
}

// The variable is read again on each call. Entries that are not numbers from 1 to 65535 are
// dropped, so "8787,abc,70000" gives 8787 alone; if nothing remains, the built-in ports are used.
std::vector<std::uint16_t> DiscoveryPorts() {
  const char* text = std::getenv("QO_DISCOVERY_PORTS");
  std::vector<std::uint16_t> ports;
  if (text != nullptr) {
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
      const long port = std::strtol(item.c_str(), nullptr, 10);
      if (port > 0 && port <= 0xFFFF) ports.push_back(static_cast<std::uint16_t>(port));
    }
  }
  if (ports.empty()) ports.assign(discovery::kServerPorts.begin(), discovery::kServerPorts.end());
  return ports;
}

std::optional<DiscoveryAnswer> Discover(const std::string& target, const std::vector<std::string>& sources) {
  in_addr to{};
  to.s_addr = htonl(qo::wire::ResolveHostText(target.c_str()));
  // The broadcast address has all bits set, so it compares equal in either byte order.
  const bool broadcast = to.s_addr == INADDR_BROADCAST;
  // A source that cannot be bound (an interface gone down since the list was read) is
  // skipped: it must not hide the others.
  for (const std::string& source : sources) {
    if (auto answer = ProbeFrom(source, to, broadcast)) return answer;
  }
  return std::nullopt;
}

}  // namespace qo::api
