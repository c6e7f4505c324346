/*
 * Finds servers and devices by sending UDP probes from the host's own addresses and collecting who
 * answers. DiscoverServer settles the mask, runs a ServerDiscovery and writes the resulting map
 * into the caller's record. Each socket has a thread that first sends the probes and then listens.
 * The threads add to results_ under mutex_ and only read kinds_ and the configuration, which are
 * set before they start. The call blocks until all threads have joined, and own addresses are
 * filtered out after that.
 */
#include "server_discovery.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

#include "qo/platform/clock.h"
#include "qo/wire/discovery.h"
#include "qo/wire/local_addresses.h"
#include "timing.h"

namespace qo::util {
namespace {

// Largest datagram a receive takes; anything the answer checks accept fits.
constexpr std::size_t kReceiveBufferSize = 1514;
// The probe builders are given no buffer size, so this must be at least as long as the longest
// probe of any row.
constexpr std::size_t kProbeBufferSize = qo::wire::kDeviceDiscoverySize;
constexpr int kSendsPerPort = 2;

// Takes address and port in host byte order and stores them in network order.
sockaddr_in SocketAddress(std::uint32_t address, std::uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(address);
  sa.sin_port = htons(port);
  return sa;
}

// Sole owner of one descriptor, with -1 for none. A move leaves -1 behind, so a descriptor is
// closed once even when sockets are moved into a vector.
class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket() { Close(); }
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;
  UdpSocket(UdpSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UdpSocket& operator=(UdpSocket&&) = delete;

  int Fd() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // A datagram socket bound to the address and a port the system chooses, allowed to broadcast.
  bool OpenBroadcast(std::uint32_t localAddress) {
    Close();
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    const sockaddr_in local = SocketAddress(localAddress, 0);
    const int on = 1;
    // Without SO_BROADCAST the system refuses to send to a broadcast address.
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
      Close();
      return false;
    }
    return true;
  }

 private:
  int fd_ = -1;
};

// False covers a timeout, a failed poll and a socket that reports only an error; callers treat
// them alike.
bool WaitSocket(int fd, short events, std::uint32_t timeoutMs) {
  pollfd p{fd, events, 0};
  return ::poll(&p, 1, static_cast<int>(timeoutMs)) > 0 && (p.revents & events) != 0;
}

}  // namespace

DiscoveryConfig DefaultDiscoveryConfig() {
  DiscoveryConfig config;
  std::vector<qo::wire::LocalIPv4Address> all;
  // If the addresses cannot be listed, bindAddresses stays empty and a run opens no socket and
  // finds nothing.
  if (qo::wire::ListLocalIPv4Addresses(all)) {
    config.bindAddresses = qo::wire::BroadcastSourceAddresses(all);
    for (const auto& local : all) config.ownAddresses.push_back(local.address);
  }
  config.probeDestinations = {kLimitedBroadcast};
  for (std::size_t i = 0; i < kDiscoveryKindCount; ++i) {
    const DiscoveryKindRow& row = kDiscoveryKinds[i];
    config.ports[i].probePorts.assign(row.probePorts.begin(), row.probePorts.begin() + row.probePortCount);
    config.ports[i].answerPort = row.answerPort;
  }
  config.listenWindowMs = timing::kDiscoveryListenWindow.Ms();
  config.receivePollMs = timing::kDiscoveryReceivePoll.Ms();
  config.writableWaitMs = timing::kDiscoveryWritableWait.Ms();
  return config;
}

ServerDiscovery::ServerDiscovery(DiscoveryConfig config) : config_(std::move(config)) {}

// Clears the earlier results, so the object can be used again, but for one run at a time: kinds_
// and ownAddresses_ are not guarded by the mutex.
DiscoveryMap ServerDiscovery::CollectDiscoveryResults(std::uint32_t kinds) {
  kinds_ = kinds;
  {
    std::lock_guard lock(mutex_);
    results_.clear();
  }
  CollectOwnAddresses();
  RunDiscovery();
  DiscoveryMap found;
  std::lock_guard lock(mutex_);
  for (const auto& [kind, addresses] : results_) {
    for (const std::uint32_t address : addresses) {
      // A kind gets its map entry with the first address that is kept, so a kind answered only by
      // own addresses does not appear at all.
      if (!ownAddresses_.contains(address)) found[kind].insert(address);
    }
  }
  return found;
}

void ServerDiscovery::CollectOwnAddresses() {
  ownAddresses_.clear();
  ownAddresses_.insert(config_.ownAddresses.begin(), config_.ownAddresses.end());
  ownAddresses_.insert(config_.bindAddresses.begin(), config_.bindAddresses.end());
}

bool ServerDiscovery::RunDiscovery() {
  // The set sorts the addresses and drops duplicates, so a repeated address gets one socket. Only
  // opened sockets count towards the limit: if one of the ten lowest addresses fails, the eleventh
  // takes its place.
  const std::set<std::uint32_t> ascending(config_.bindAddresses.begin(), config_.bindAddresses.end());
  // Sockets outlive the threads: the threads are declared later and joined first.
  std::vector<UdpSocket> sockets;
  for (const std::uint32_t address : ascending) {
    if (sockets.size() == kMaxDiscoverySockets) break;
    UdpSocket socket;
    // An address without a socket sends and hears nothing; the others go on.
    if (socket.OpenBroadcast(address)) sockets.push_back(std::move(socket));
  }
  std::vector<std::jthread> threads;
  threads.reserve(sockets.size());
  for (const UdpSocket& socket : sockets) {
    threads.emplace_back([this, fd = socket.Fd()] { DiscoveryReceiveThread(fd); });
  }
  // Every thread must end before the sockets vector is destroyed, since the threads use the bare
  // descriptors.
  for (std::jthread& thread : threads) thread.join();
  return true;
}

void ServerDiscovery::DiscoveryReceiveThread(int socket) {
  SendDiscoveryProbes(socket);
  // The window starts after the probes are sent, so slow sending does not shorten it. It can
  // overrun by about one poll: with a window of 1000 ms and a poll of 100 ms, a wait begun at 1000
  // ends near 1100.
  const std::uint64_t start = qo::platform::MonotonicMs();
  std::uint8_t buffer[kReceiveBufferSize];
  while (qo::platform::MonotonicMs() - start <= config_.listenWindowMs) {
    if (!WaitSocket(socket, POLLIN, config_.receivePollMs)) continue;
    sockaddr_in source{};
    socklen_t sourceLength = sizeof source;
    // MSG_DONTWAIT matters because poll can report data that is gone by the time it is read; a
    // blocking receive could then hold the thread past the window.
    const ssize_t n = ::recvfrom(socket, buffer, sizeof buffer, MSG_TRUNC | MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&source), &sourceLength);
    // MSG_TRUNC reports the datagram's real length: a larger one than the buffer is dropped.
    if (n <= 0 || static_cast<std::size_t>(n) > sizeof buffer || source.sin_family != AF_INET) continue;
    ClassifyDiscoveryReply(buffer, static_cast<std::size_t>(n), ntohl(source.sin_addr.s_addr),
                           ntohs(source.sin_port));
  }
}

void ServerDiscovery::SendDiscoveryProbes(int socket) {
  // A socket that does not become writable in time sends no probes, yet its thread still listens
  // for the full window.
  if (!WaitSocket(socket, POLLOUT, config_.writableWaitMs)) return;
  std::uint8_t probe[kProbeBufferSize];
  for (std::size_t i = 0; i < kDiscoveryKindCount; ++i) {
    const DiscoveryKindRow& row = kDiscoveryKinds[i];
    if (!KindEnabled(kinds_, row.kind)) continue;
    const std::size_t length = row.buildProbe(probe);
    for (const std::uint32_t destination : config_.probeDestinations) {
      // With one destination, a row with three ports sends six datagrams from each socket.
      for (const std::uint16_t port : config_.ports[i].probePorts) {
        const sockaddr_in to = SocketAddress(destination, port);
        // Failed sends are not looked at: the answers tell what worked.
        for (int k = 0; k < kSendsPerPort; ++k) {
          (void)::sendto(socket, probe, length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
      }
    }
  }
}

void ServerDiscovery::ClassifyDiscoveryReply(const std::uint8_t* data, std::size_t length, std::uint32_t address,
                                             std::uint16_t port) {
  for (std::size_t i = 0; i < kDiscoveryKindCount; ++i) {
    const DiscoveryKindRow& row = kDiscoveryKinds[i];
    // The first matching row wins, and the source port is part of the match. Kinds 2 and 4 share
    // the same reply check, so only the port separates them: with the standard ports, 8000 gives
    // kind 2 and 9000 gives kind 4.
    if (KindEnabled(kinds_, row.kind) && port == config_.ports[i].answerPort && row.isReply(data, length)) {
      AddResult(row.kind, address);
      return;
    }
  }
}

// The lock covers both the lookup and the insert. HasResult takes no lock itself and must be
// called with mutex_ held, as locking it twice in one thread is not allowed.
void ServerDiscovery::AddResult(std::uint32_t kind, std::uint32_t address) {
  std::lock_guard lock(mutex_);
  if (!HasResult(kind, address)) results_[kind].insert(address);
}

bool ServerDiscovery::HasResult(std::uint32_t kind, std::uint32_t address) const {
  // find is used because operator[] would add an empty entry for the kind.
  const auto it = results_.find(kind);
  return it != results_.end() && it->second.contains(address);
}

std::uint32_t WriteDiscoveryResult(const DiscoveryMap& found, DiscoveryResult* result) {
  std::memset(result, 0, sizeof *result);
  std::uint32_t count = 0;
  for (const auto& [kind, addresses] : found) {
    for (const std::uint32_t address : addresses) {
      // Leaves only the inner loop; once the record is full, each later kind stops here at its
      // first address.
      if (count == QOHC_DISCOVERY_MAX_ENTRIES) break;
      DiscoveryEntry& entry = result->entries[count++];
      // The highest byte goes first: 0x01020304 is stored as 1, 2, 3, 4.
      entry.address[0] = static_cast<std::uint8_t>(address >> 24);
      entry.address[1] = static_cast<std::uint8_t>(address >> 16);
      entry.address[2] = static_cast<std::uint8_t>(address >> 8);
      entry.address[3] = static_cast<std::uint8_t>(address);
      entry.kind = static_cast<std::uint8_t>(kind);
    }
  }
  result->count = count;
  return count;
}

bool DiscoverServer(DiscoveryResult* result, std::uint32_t kinds, const DiscoveryConfig& config) {
  if (result == nullptr) return false;
  // Mask 0x10 has none of the four bits and becomes 0xF, while 0x12 stays as it is and searches
  // for kind 2 only.
  if ((kinds & kAllDiscoveryKinds) == 0) kinds = kAllDiscoveryKinds;
  std::memset(result, 0, sizeof *result);
  ServerDiscovery run(config);
  // False also means that the run worked but nobody answered.
  return WriteDiscoveryResult(run.CollectDiscoveryResults(kinds), result) != 0;
}

}  // namespace qo::util
