/*
 * Runs the connection to the chassis server from set-up to stop, over the two connections that
 * ServerLink owns. Connect asks discovery for the ports, opens the command connection first and
 * the receive connection second, greets the server on both and then starts the keepalive. Each
 * failure after discovery closes both connections before its result code is returned. The abort
 * event and the flags in CoreState are shared with the library's waits, so resetting them is part
 * of each start.
 */
#include "session.h"

#include <atomic>

#include "api_log.h"
#include "core_state.h"
#include "dhcp_settings.h"
#include "discovery.h"
#include "init_hooks.h"
#include "pump.h"
#include "sends_and_waits.h"
#include "server_link.h"
#include "timing.h"

namespace qo::api {

namespace wire = qo::wire;

namespace {

// Sent in the hello when the command connection's local port cannot be read.
constexpr std::uint32_t kUnknownLocalPort = 16;

}  // namespace

Session& Session::Instance() {
  static Session session;
  return session;
}

// The link and the core exist before the session, so they outlive it at unload.
Session::Session() { ServerLink::Instance(); }

Session::~Session() {
  keepalive_.Stop();
  CloseBoth();
}

void Session::Init(RxPacketCallback callback, std::uint8_t flag) {
  CoreState& core = Core();
  core.ports.ClearForInit();
  // The counter is an exported plain integer, so the library goes through atomic_ref to read and
  // write it without a data race among its own threads.
  std::atomic_ref<std::uint32_t>(NUM_OF_CLIENT).store(0);
  core.sequence.Reset();
  core.abortEvent.Reset();
  core.connectAckEvent.Reset();
  core.clientCountEvent.Reset();
  ServerLink::Instance().Deliveries().Bind(callback);
  initFlag_ = flag;
  DhcpSettings::Instance().ResetToDefaults();
  SetServerPorts(kDefaultCommandPort, kDefaultReceivePort);
  RunInitHooks();
}

void Session::InitApi() {
  Core().abortEvent.Reset();
  ServerLink::Instance().SendKeepAlive();
}

void Session::SetServerPorts(std::uint16_t command, std::uint16_t receive) {
  commandPort_ = command;
  receivePort_ = receive;
}

void Session::CloseBoth() {
  ServerLink::Instance().Command().Close();
  ServerLink::Instance().Receive().Close();
}

// Discovery runs before anything is torn down, so a server that does not answer leaves an existing
// connection as it was. The ports in the answer replace whatever SetServerPorts stored earlier.
std::uint32_t Session::Connect(const char* serverIp) {
  const std::string ip = serverIp != nullptr ? serverIp : "";
  const auto answer = Discover(ip, ProbeSources(ip));
  if (!answer) return kNoDiscoveryAnswer;
  SetServerPorts(answer->ports.command, answer->ports.receive);

  ApiLog::Instance().DeleteLogFiles();
  ApiLog::Instance().ReadLogConfig();
  CoreState& core = Core();
  if (core.connected) Terminate();
  core.tableReceived = false;
  core.connected = false;
  core.sequence.Reset();
  core.connectAckEvent.Reset();
  core.clientCountEvent.Reset();
  // This must follow Terminate, which sets the abort event; left set, it would cut short the waits
  // below.
  core.abortEvent.Reset();

  ServerLink& link = ServerLink::Instance();
  CloseBoth();
  if (!link.Command().ConnectToServerPort(ip.c_str(), CommandPort())) {
    CloseBoth();
    return kCommandConnectFailed;
  }
  const std::uint16_t localPort = link.Command().LocalPort();
  const auto hello = wire::BuildHello(localPort != 0 ? localPort : kUnknownLocalPort);
  if (link.Command().Send(hello.data(), hello.size()) <= 0) {
    CloseBoth();
    return kCommandHelloFailed;
  }
  WaitTicksPumping(timing::kHelloPause.Ms());
  // Cleared a second time because the pause above pumps, and a table noted during it must not
  // count for this connect.
  core.tableReceived = false;
  if (!link.Receive().ConnectToServerPort(ip.c_str(), ReceivePort())) {
    CloseBoth();
    return kReceiveConnectFailed;
  }
  // The same bytes as on the command connection, so this hello too carries the command
  // connection's local port.
  if (link.Receive().Send(hello.data(), hello.size()) <= 0) {
    CloseBoth();
    return kReceiveHelloFailed;
  }
  link.StampActivityTime();
  keepalive_.Start();
  core.stopFlag = false;
  SleepUnlessAborted(timing::kConnectSettle.Ms());
  core.connected = true;
  return kConnected;
}

// Only raises the two stop signals; the connections stay open and the keepalive is not stopped
// here.
void Session::StopProcess() {
  Core().abortEvent.Set();
  Core().stopFlag = true;
}

void Session::Terminate() {
  CoreState& core = Core();
  if (!core.connected) return;
  StopProcess();
  // Shut down first: a send blocked on a server that stopped reading then fails at once, so
  // neither the keepalive timer nor the watchers keep the joins below waiting.
  ServerLink& link = ServerLink::Instance();
  link.Command().Shutdown();
  link.Receive().Shutdown();
  keepalive_.Stop();
  CloseBoth();
  core.tableReceived = false;
  core.connected = false;
}

// Sends a bare header without payload. The sequence number is used up even when the send fails.
bool Session::SendSystemRequest(std::uint16_t command) {
  auto packet = wire::BuildSystemRequest(command, Core().sequence.Next());
  return SendPacket(packet.data(), static_cast<std::uint32_t>(wire::kHeaderSize));
}

bool Session::WaitConnectAck(qo::platform::Event& event, std::uint32_t timeoutMs) {
  const int woke = WaitAnyPumping({&Core().abortEvent, &event}, qo::platform::Deadline::After(timeoutMs));
  event.Reset();
  // Index 1 is the awaited event; index 0, the abort event, and a time-out both give false.
  return woke == 1;
}

std::uint32_t Session::QueryNumOfClient() {
  CoreState& core = Core();
  // Reset before the request goes out, so that a late answer to an earlier query cannot end this
  // wait.
  core.connectAckEvent.Reset();
  core.clientCountEvent.Reset();
  if (!SendSystemRequest(wire::msg::kQueryClientNumber)) return 0;
  const bool answered = WaitConnectAck(core.clientCountEvent, timing::kClientCountWait.Ms());
  core.connectAckEvent.Reset();
  return answered ? std::atomic_ref<std::uint32_t>(NUM_OF_CLIENT).load() : 0;
}

}  // namespace qo::api
