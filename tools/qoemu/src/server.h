/*
 * Serves clients over TCP and answers discovery probes from a single thread. Run polls the
 * sockets, ReadFrom cuts input into packets, and OnPacket routes them to the chassis model, which
 * answers through the Outbox methods that Impl implements. Those put packets on a Connection's
 * queue, and Flush writes them out later in the loop. Run holds the mutex except while it polls. A
 * broken or finished connection is only marked dead, and Reap removes it at the end of the pass,
 * so references to it stay valid until then.
 */
#pragma once
// The emulator's insides: connections, the clients they belong to, and the state the
// serving thread and the test API share under one mutex.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "chassis_model.h"
#include "qo/platform/clock.h"
#include "qo/wire/protocol.h"
#include "qoemu/emulator.h"
#include "reports.h"
#include "stream_reader.h"

namespace qoemu {

struct Connection {
  int fd = -1;
  Channel channel = Channel::kCommand;
  // Stays 0 until the hello; OnPacket serves no other request before that.
  std::uint16_t client_id = 0;
  std::uint32_t peer_address = 0;  // IPv4, network order
  StreamReader reader;
  std::deque<Packet> queued;  // waiting for their write (coalescing)
  std::uint64_t first_queued_ms = 0;
  // Bytes of the write in progress; Flush refills it from queued only once out_pos has reached its
  // end.
  std::vector<std::uint8_t> out;
  std::size_t out_pos = 0;
  std::size_t pending_bytes = 0;  // queued and not yet written
  // No send happens before this time; Flush moves it forward after a chunk or a lone port table.
  std::uint64_t next_write_ms = 0;
  bool pause_after_write = false;  // the write holds a port table: let it arrive alone
  bool close_when_flushed = false;
  bool dead = false;

  bool HasOutput() const { return !queued.empty() || out_pos < out.size(); }
};

// One client, made of up to two connections that it does not own. Kill clears the matching
// pointer, and the session ends when both are null.
struct Session {
  std::uint16_t client_id = 0;
  std::uint32_t hello_port = 0;
  Connection* command = nullptr;
  Connection* receive = nullptr;
};

struct Emulator::Impl final : Outbox {
  Impl(ChassisConfig config, EmulatorOptions opts)
      : options(std::move(opts)), versionText(config.server_version), model(config) {
    recorder.SetLimit(options.recorder_limit);
    ValidateDeviceSettings(config.device, &deviceError);
  }

  // --- Outbox ---
  void Reply(std::uint16_t clientId, std::uint16_t requestCmd, PortAddress port, Packet packet) override;
  void Report(std::uint16_t clientId, Packet packet) override;
  void ReportToAll(Packet packet) override;
  // Keyed by absolute due time, so the first entry is the next one due; tasks with equal times run
  // in the order they were added.
  void After(std::uint32_t ms, std::function<void()> task) override {
    timers.emplace(qo::platform::MonotonicMs() + ms, std::move(task));
  }
  std::uint64_t NowMs() const override { return qo::platform::MonotonicMs(); }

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
  void OnSystemRequest(Connection& c, const qo::wire::PacketHeader& h, const Packet& packet);
  void OnCommand(Connection& c, const qo::wire::PacketHeader& h, const Packet& packet);
  // A reservation whose reports go out late (LockReportDelay).
  void HandleReservationLate(std::uint16_t clientId, const Packet& packet);
  void OnDiscovery(int fd);
  void Enqueue(Connection* c, Packet packet);
  // Enqueues an acknowledgement and records it.
  void SendAcknowledgement(Connection* c, Packet packet);
  void Flush(Connection& c, std::uint64_t now);
  void Kill(Connection& c);
  void Reap();
  void BeginTermination();
  Session* FindSession(std::uint16_t clientId);
  const StreamShaping& ShapingOf(const Connection& c) const { return shaping[c.channel == Channel::kCommand ? 0 : 1]; }
  Connection* ConnectionOf(std::uint16_t clientId, Channel channel);
  FaultRule* MatchFault(std::uint16_t cmd, PortAddress port, FaultAction action);
  std::uint16_t NextClientId();
  int PollTimeout(std::uint64_t now) const;

  EmulatorOptions options;
  std::string versionText;
  std::string deviceError;  // why the chassis' device settings are refused, if they are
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
  LockReportDelay lockReportDelay;
  PortTableMode tableMode = PortTableMode::kNormal;
  DiscoveryMode discoveryMode = DiscoveryMode::kAnswer;
  StreamShaping shaping[2];
  // While false, Run neither polls connections for input nor reads them; output still goes out.
  bool reading = true;

  std::multimap<std::uint64_t, std::function<void()>> timers;
  std::thread thread;
  bool running = false;
  bool stopping = false;
  bool terminating = false;
  std::uint64_t terminationDeadline = 0;
  // Set when the last connection is gone after termination, or when Stop ends; Start refuses from
  // then on.
  bool terminated = false;
  mutable std::condition_variable terminatedChanged;
};

}  // namespace qoemu
