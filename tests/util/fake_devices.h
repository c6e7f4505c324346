/*
 * Each fake peer is a bound UDP socket plus a thread that polls it. A spec goes into FakeDevice,
 * whose constructor binds the sockets and then starts the thread; Serve waits for datagrams and
 * ReceiveOne records and answers them. The counts and sets are shared with the test's thread
 * through an atomic and a mutex. Call Stop before reading final numbers, because until then
 * datagrams may still be queued.
 */
#pragma once
// Fake discovery peers on loopback addresses: each listens on one UDP port, counts the probes
// it gets and answers every probe with fixed bytes, from its own port or from another.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qo::util::testing {

// The result is in host byte order, as BoundSocket expects: Loopback(0, 0, 2) gives 0x7F000002,
// which is 127.0.0.2.
inline std::uint32_t Loopback(std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  return (127u << 24) | (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(c) << 8) | d;
}

class BoundSocket {
 public:
  BoundSocket(std::uint32_t address, std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    sa.sin_port = htons(port);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
      throw std::runtime_error("cannot bind a loopback test socket");
    }
    // With port 0 the kernel picks a free port, so the number is read back from the socket.
    socklen_t length = sizeof sa;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &length);
    port_ = ntohs(sa.sin_port);
  }
  ~BoundSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The destructor closes the descriptor, so a copy would close it twice.
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;
  int Fd() const { return fd_; }
  std::uint16_t Port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

struct FakeDeviceSpec {
  std::uint32_t address = 0;
  std::uint16_t listenPort = 0;
  std::uint16_t answerPort = 0;     // 0: answer from the listening port
  std::vector<std::uint8_t> reply;  // empty: stay silent
};

class FakeDevice {
 public:
  explicit FakeDevice(const FakeDeviceSpec& spec) : spec_(spec), listen_(spec.address, spec.listenPort) {
    if (spec.answerPort != 0) answer_ = std::make_unique<BoundSocket>(spec.address, spec.answerPort);
    // Started last, because Serve reads answer_ without a lock.
    thread_ = std::jthread([this](std::stop_token stop) { Serve(stop); });
  }
  ~FakeDevice() { Stop(); }

  // Stops serving and takes in what is still queued, so the counts are complete.
  void Stop() {
    // After the first join the thread is no longer joinable, so the destructor may follow an
    // explicit Stop.
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
    while (ReceiveOne(false)) {
    }
  }
  std::size_t ProbeCount() const { return probes_.load(); }
  std::set<std::size_t> ProbeLengths() const {
    std::lock_guard lock(mutex_);
    return lengths_;
  }
  std::set<std::uint32_t> ProbeSources() const {
    std::lock_guard lock(mutex_);
    return sources_;
  }

 private:
  void Serve(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      // The 5 ms limit bounds how long Stop waits for an idle thread.
      pollfd p{listen_.Fd(), POLLIN, 0};
      if (::poll(&p, 1, 5) > 0) ReceiveOne(true);
    }
  }

  // Returns false once the queue is empty. An empty datagram still counts, with length 0, and one
  // above 2048 bytes is recorded as 2048.
  bool ReceiveOne(bool answer) {
    std::uint8_t buffer[2048];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n = ::recvfrom(listen_.Fd(), buffer, sizeof buffer, MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0) return false;
    {
      std::lock_guard lock(mutex_);
      lengths_.insert(static_cast<std::size_t>(n));
      sources_.insert(ntohl(from.sin_addr.s_addr));
    }
    // Counted after the sets are filled and before the reply, so whoever holds the reply is
    // already counted.
    ++probes_;
    if (answer && !spec_.reply.empty()) {
      const int fd = answer_ ? answer_->Fd() : listen_.Fd();
      ::sendto(fd, spec_.reply.data(), spec_.reply.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
    }
    return true;
  }

  FakeDeviceSpec spec_;
  BoundSocket listen_;
  std::unique_ptr<BoundSocket> answer_;
  std::atomic<std::size_t> probes_{0};
  mutable std::mutex mutex_;
  std::set<std::size_t> lengths_;
  std::set<std::uint32_t> sources_;
  std::jthread thread_;
};

}  // namespace qo::util::testing
