#pragma once
// The connection life cycle: set-up, the connect sequence with its result codes, the
// keepalive, the system requests and the orderly stop.
#include <atomic>
#include <cstdint>

#include "keepalive_timer.h"
#include "qo/platform/event.h"
#include "qoapi.h"

namespace qo::api {

enum ConnectResult : std::uint32_t {
  kConnected = 1,
  kCommandPrepareFailed = 2,
  kReceivePrepareFailed = 3,
  kCommandConnectFailed = 4,
  kCommandHelloFailed = 5,
  kReceiveConnectFailed = 6,
  kReceiveHelloFailed = 7,
  kNoDiscoveryAnswer = 8,
};

inline constexpr std::uint16_t kDefaultCommandPort = 4000;
inline constexpr std::uint16_t kDefaultReceivePort = 4001;
inline constexpr char kLibraryVersion[] = "3.2b020";

class Session {
 public:
  static Session& Instance();
  ~Session();

  void Init(RxPacketCallback callback, std::uint8_t flag);
  void InitApi();
  std::uint32_t Connect(const char* serverIp);
  void StopProcess();
  void Terminate();
  std::uint32_t QueryNumOfClient();
  bool SendSystemRequest(std::uint16_t command);
  // Waits for the event (consumed), the abort event or the time-out.
  bool WaitConnectAck(qo::platform::Event& event, std::uint32_t timeoutMs);

  void SetServerPorts(std::uint16_t command, std::uint16_t receive);
  std::uint16_t CommandPort() const { return commandPort_.load(); }
  std::uint16_t ReceivePort() const { return receivePort_.load(); }
  bool KeepaliveRunning() { return keepalive_.Running(); }

 private:
  Session();
  void CloseBoth();

  std::atomic<std::uint16_t> commandPort_{kDefaultCommandPort};
  std::atomic<std::uint16_t> receivePort_{kDefaultReceivePort};
  std::atomic<std::uint8_t> initFlag_{0};
  KeepaliveTimer keepalive_;
};

}  // namespace qo::api
