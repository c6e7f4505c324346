// Exported system, connection, discovery, delivery and settings calls.
#include <algorithm>
#include <array>
#include <cstring>

#include "core_state.h"
#include "dhcp_settings.h"
#include "discovery.h"
#include "message_hook.h"
#include "pump.h"
#include "qoapi.h"
#include "sends_and_waits.h"
#include "server_link.h"
#include "session.h"

namespace {

using qo::api::Session;

// Common end of both discovery calls: an answer sets the session's ports even when the caller
// passes no record to fill. Without an answer, neither the ports nor the record change.
bool StoreAnswer(const std::optional<qo::api::DiscoveryAnswer>& answer, QO_SYS_PKT_SERVERINFO_T* out) {
  if (!answer) return false;
  Session::Instance().SetServerPorts(answer->ports.command, answer->ports.receive);
  if (out != nullptr) std::memcpy(out, answer->bytes.data(), sizeof *out);
  return true;
}

}  // namespace

extern "C" {

QOAPI_EXPORT void Qo_SYS_Init(RxPacketCallback callback, uint8_t flag) { Session::Instance().Init(callback, flag); }

// Returns 1 whatever becomes of the keepalive, whose result is not looked at.
QOAPI_EXPORT int Qo_SYS_Init_API(void) {
  Session::Instance().InitApi();
  return 1;
}

// Hands the ConnectResult value through unchanged, so the numbers of that enum are part of the
// exported interface and must not be renumbered.
QOAPI_EXPORT uint32_t Qo_SYS_ConnectToServer(const char* serverIp) { return Session::Instance().Connect(serverIp); }

QOAPI_EXPORT uint32_t Qo_SYS_QueryNumOfClient(void) { return Session::Instance().QueryNumOfClient(); }

// As with the two requests below, 1 means that the packet was sent, not that the server answered
// or acted on it.
QOAPI_EXPORT int Qo_SYS_ReconnectServer(void) {
  return Session::Instance().SendSystemRequest(qo::wire::msg::kReconnect) ? 1 : 0;
}

QOAPI_EXPORT int Qo_SYS_GetServerVersion(void) {
  return Session::Instance().SendSystemRequest(qo::wire::msg::kServerVersion) ? 1 : 0;
}

QOAPI_EXPORT int Qo_SYS_TerminateServer(void) {
  return Session::Instance().SendSystemRequest(qo::wire::msg::kTerminateServer) ? 1 : 0;
}

QOAPI_EXPORT int Qo_SYS_StopProcess(void) {
  Session::Instance().StopProcess();
  return 1;
}

QOAPI_EXPORT int Qo_SYS_TerminateProcess(void) {
  Session::Instance().Terminate();
  return 1;
}

QOAPI_EXPORT void Qo_SYS_GetVerNum(char* out) {
  // The size is that of the array, seven characters plus the zero. A longer version text would
  // therefore write past the 8 bytes that callers are told to provide.
  if (out != nullptr) std::memcpy(out, qo::api::kLibraryVersion, sizeof qo::api::kLibraryVersion);
}

// Lengths outside the range are refused before anything is copied: with a 24-byte header, 23 gives
// 0 and 24 is accepted. The caller's packet is only read, and the third argument is ignored.
QOAPI_EXPORT int Qo_SYS_GenPkt(uint8_t* packet, uint32_t length, uint32_t) {
  if (packet == nullptr || length < qo::wire::kHeaderSize || length > qo::wire::kMaxPacketSize) return 0;
  // Our own zeroed buffer: the caller's may be shorter than the 60 bytes a send pads to.
  std::array<std::uint8_t, qo::wire::kMaxPacketSize> buffer{};
  std::memcpy(buffer.data(), packet, length);
  return qo::api::SendPacket(buffer.data(), length) ? 1 : 0;
}

QOAPI_EXPORT void Qo_SYS_Sleep(uint32_t ms) { qo::api::SleepUnlessAborted(ms); }

QOAPI_EXPORT int Qo_SYS_GetQoServerInfo(const char* serverIp, QO_SYS_PKT_SERVERINFO_T* out) {
  // Tested first because a std::string must not be built from a null pointer.
  if (serverIp == nullptr) return 0;
  const std::string ip = serverIp;
  return StoreAnswer(qo::api::Discover(ip, qo::api::ProbeSources(ip)), out) ? 1 : 0;
}

// Besides returning the address, this stores the found server's ports in the session. A later
// connect runs its own discovery and sets them again.
QOAPI_EXPORT uint32_t Qo_SYS_FindQoServer(void) {
  const auto answer = qo::api::Discover("255.255.255.255", qo::api::LocalAddresses());
  // The answer is dereferenced only when StoreAnswer returned true, which implies that there is
  // one.
  return StoreAnswer(answer, nullptr) ? answer->senderIPv4 : 0;
}

QOAPI_EXPORT void Qo_SYS_SstDHCPServerConfig(QO_SYS_DHCPSERVER_CONFIG_T config) {
  qo::api::DhcpSettings::Instance().Store(config);
}

QOAPI_EXPORT void Qo_SYS_StartDHCPServer(uint16_t valueA, uint8_t valueB, uint8_t valueC) {
  qo::api::DhcpSettings::Instance().Start(valueA, valueB, valueC);
}

QOAPI_EXPORT void Qo_SYS_StopDHCPServer(void) { qo::api::DhcpSettings::Instance().Stop(); }

QOAPI_EXPORT int AppendUserRxPkt(RxPacketCallback callback) {
  return qo::api::DhcpSettings::Instance().AppendUserRxPkt(callback) ? 1 : 0;
}

QOAPI_EXPORT int RemoveUserRxPkt(RxPacketCallback callback) {
  return qo::api::DhcpSettings::Instance().RemoveUserRxPkt(callback) ? 1 : 0;
}

// The descriptor belongs to the owner's queue, so the host should only watch it and leave reading
// and closing to the library.
QOAPI_EXPORT int Qo_SYS_GetNotifyFd(void) {
  const auto owner = qo::api::ServerLink::Instance().Deliveries().OwnerQueue();
  return owner != nullptr ? owner->NotifyFd() : -1;
}

QOAPI_EXPORT int Qo_SYS_DispatchPending(void) {
  const auto owner = qo::api::ServerLink::Instance().Deliveries().OwnerQueue();
  // The thread test keeps the receive callback on the owner thread. A result of 0 can thus mean no
  // owner yet, the wrong thread or nothing pending.
  if (owner == nullptr || !owner->IsOwnerThread()) return 0;
  return static_cast<int>(owner->RunPending());
}

QOAPI_EXPORT void Qo_SYS_SetPumpHook(Qo_PumpHook hook, void* context) { qo::api::SetPumpHook(hook, context); }

QOAPI_EXPORT void Qo_SYS_SetMessageHook(Qo_MessageHook hook, void* context) {
  qo::api::SetMessageHook(hook, context);
}

// Defines one exported function per model. The model goes only into the name: Kd237 gives
// Qo_Kd237_CheckTxEnd, and the body is the same wait for each. SecondsToMs turns the caller's
// whole seconds into the milliseconds that the wait takes.
#define QO_DEFINE_CHECKTXEND(model)                                                                       \
  QOAPI_EXPORT int Qo_##model##_CheckTxEnd(uint16_t chassis, uint8_t slot, uint8_t port, uint32_t seconds) { \
    return qo::api::WaitPortTxEnd(chassis, slot, port, qo::api::SecondsToMs(seconds)) ? 1 : 0;              \
  }
// The header declares its functions from this same list, so a model added there gets its
// declaration and its definition together.
QOAPI_CHECKTXEND_FAMILIES(QO_DEFINE_CHECKTXEND)
#undef QO_DEFINE_CHECKTXEND

}
