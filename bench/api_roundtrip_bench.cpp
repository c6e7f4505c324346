// One acknowledged request through QoAPI against the emulator on loopback, beside a plain
// TCP ping-pong of the same packet size on the same loopback, in one run. The "ratio"
// counter is library time / plain time per round trip (target: at most 1.5).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "qo/wire/protocol.h"
#include "qoapi.h"
#include "qoemu/emulator.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kPacketSize = qo::wire::kMinSendSize;

bool SendAll(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
    if (k <= 0) return false;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

bool ReceiveAll(int fd, std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::recv(fd, p, n, 0);
    if (k <= 0) return false;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

void NoDelay(int fd) {
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// The baseline: a peer that answers every packet with one of the same size.
class PlainPingPong {
 public:
  PlainPingPong() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 1);
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    echo_ = std::thread([this] {
      const int peer = ::accept(listener_, nullptr, nullptr);
      NoDelay(peer);
      std::uint8_t buffer[kPacketSize];
      while (ReceiveAll(peer, buffer, sizeof buffer) && SendAll(peer, buffer, sizeof buffer)) {
      }
      ::close(peer);
    });
    client_ = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(client_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    NoDelay(client_);
  }
  ~PlainPingPong() {
    ::shutdown(client_, SHUT_RDWR);
    echo_.join();
    ::close(client_);
    ::close(listener_);
  }
  bool RoundTrip() {
    std::uint8_t buffer[kPacketSize] = {};
    return SendAll(client_, buffer, sizeof buffer) && ReceiveAll(client_, buffer, sizeof buffer);
  }

 private:
  int listener_ = -1;
  int client_ = -1;
  std::thread echo_;
};

void IgnorePacket(std::uint8_t*, std::uint32_t) {}

int ConnectLoopback(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  NoDelay(fd);
  return fd;
}

// The emulator's own share: the same client-count request from a bare client that greets on
// both connections and reads the reply itself, without the library.
class BareEmulatorClient {
 public:
  explicit BareEmulatorClient(const qoemu::Emulator& emulator) {
    command_ = ConnectLoopback(emulator.CommandPort());
    sockaddr_in local{};
    socklen_t len = sizeof local;
    ::getsockname(command_, reinterpret_cast<sockaddr*>(&local), &len);
    const auto hello = qo::wire::BuildHello(ntohs(local.sin_port));
    SendAll(command_, hello.data(), hello.size());
    receive_ = ConnectLoopback(emulator.ReceivePort());
    SendAll(receive_, hello.data(), hello.size());
    // Both greetings are answered with the port table.
    ready_ = SkipUntil(command_, qo::wire::msg::kQueryAck) && SkipUntil(receive_, qo::wire::msg::kQueryAck);
  }
  ~BareEmulatorClient() {
    ::close(command_);
    ::close(receive_);
  }
  bool Ready() const { return ready_; }
  bool RoundTrip() {
    auto request = qo::wire::BuildSystemRequest(qo::wire::msg::kQueryClientNumber, seq_++);
    return SendAll(command_, request.data(), request.size()) &&
           SkipUntil(receive_, qo::wire::msg::kQueryClientNumberAck);
  }

 private:
  static bool SkipUntil(int fd, std::uint16_t cmd) {
    std::uint8_t packet[qo::wire::kMaxPacketSize];
    for (;;) {
      if (!ReceiveAll(fd, packet, qo::wire::kHeaderSize)) return false;
      const std::size_t length = qo::wire::GetU16BE(packet + qo::wire::offset::kLength);
      if (length > qo::wire::kHeaderSize && !ReceiveAll(fd, packet + qo::wire::kHeaderSize, length - qo::wire::kHeaderSize))
        return false;
      if (qo::wire::GetU16BE(packet) == cmd) return true;
    }
  }
  int command_ = -1;
  int receive_ = -1;
  std::uint32_t seq_ = 0;
  bool ready_ = false;
};

// The library connected to an emulator; the round trip is the client-count request, which
// the server answers on the receive connection and the library waits for.
class LibrarySession {
 public:
  LibrarySession() : emulator_(qoemu::MakeChassis(1, 49, {{2, 54, 4}})) {
    emulator_.Start();
    std::string ports;
    for (std::uint16_t p : emulator_.DiscoveryPorts()) ports += (ports.empty() ? "" : ",") + std::to_string(p);
    ::setenv("QO_DISCOVERY_PORTS", ports.c_str(), 1);
    Qo_SYS_Init(IgnorePacket, 255);
    connected_ = Qo_SYS_ConnectToServer("127.0.0.1") == 1;
  }
  ~LibrarySession() { Qo_SYS_TerminateProcess(); }
  bool Connected() const { return connected_; }
  bool RoundTrip() { return Qo_SYS_QueryNumOfClient() == 1; }
  // An armed start of transmission (no frames) and its acknowledgement on a locked port.
  bool StartTxRoundTrip() {
    KdModule_STARTTX_T start{};
    return Qo_KdModule_StartTxPkt(1, 2, 1, start) == 1;
  }
  bool LockFirstPort() { return Qo_LockPortStatus(1, 0x1, 0, 0, 0) == 1; }

 private:
  qoemu::Emulator emulator_;
  bool connected_ = false;
};

void BM_PlainPingPong(benchmark::State& state) {
  PlainPingPong plain;
  for (auto _ : state) {
    if (!plain.RoundTrip()) state.SkipWithError("ping-pong failed");
  }
}
BENCHMARK(BM_PlainPingPong)->UseRealTime();

void BM_LibraryRoundTrip(benchmark::State& state) {
  LibrarySession library;
  if (!library.Connected()) {
    state.SkipWithError("no connection");
    return;
  }
  for (auto _ : state) {
    if (!library.RoundTrip()) state.SkipWithError("no answer");
  }
}
BENCHMARK(BM_LibraryRoundTrip)->UseRealTime();

void BM_BareEmulatorRoundTrip(benchmark::State& state) {
  qoemu::Emulator emulator(qoemu::MakeChassis(1, 49, {{2, 54, 4}}));
  emulator.Start();
  BareEmulatorClient bare(emulator);
  if (!bare.Ready()) {
    state.SkipWithError("no greeting");
    return;
  }
  for (auto _ : state) {
    if (!bare.RoundTrip()) state.SkipWithError("no answer");
  }
}
BENCHMARK(BM_BareEmulatorRoundTrip)->UseRealTime();

// Both, interleaved in one loop, so that the machine's load falls on both alike.
// Argument 0: the client-count request; 1: StartTxPkt and its acknowledgement.
void BM_RoundTripRatio(benchmark::State& state) {
  PlainPingPong plain;
  LibrarySession library;
  const bool startTx = state.range(0) == 1;
  if (!library.Connected() || (startTx && !library.LockFirstPort())) {
    state.SkipWithError("no connection");
    return;
  }
  Clock::duration plainTime{}, libraryTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    plain.RoundTrip();
    const auto t1 = Clock::now();
    if (!(startTx ? library.StartTxRoundTrip() : library.RoundTrip())) state.SkipWithError("no answer");
    const auto t2 = Clock::now();
    plainTime += t1 - t0;
    libraryTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double plainUs = std::chrono::duration<double, std::micro>(plainTime).count() / n;
  const double libraryUs = std::chrono::duration<double, std::micro>(libraryTime).count() / n;
  state.counters["plain_us"] = plainUs;
  state.counters["library_us"] = libraryUs;
  state.counters["ratio"] = libraryUs / plainUs;
}
BENCHMARK(BM_RoundTripRatio)->Arg(0)->Arg(1)->UseRealTime();

}  // namespace
