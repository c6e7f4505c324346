#pragma once
// The library's two server connections, wired to the dispatcher, the keepalive and the
// delivery to the application.
#include <atomic>
#include <cstdint>

#include "client_connection.h"
#include "core_state.h"
#include "delivery.h"

namespace qo::api {

class ServerLink {
 public:
  static ServerLink& Instance();
  ~ServerLink();

  ClientConnection& Command() { return command_; }
  ClientConnection& Receive() { return receive_; }
  Delivery& Deliveries() { return delivery_; }

  // A keepalive on the receive connection; the send's result is not looked at.
  void SendKeepAlive();
  void StampActivityTime();
  std::uint64_t LastActivityMs() const { return lastActivityMs_.load(); }

 private:
  ServerLink();
  ClientConnection::Hooks HooksFor(bool receiveSide);

  CoreState& core_;
  ClientConnection command_;
  ClientConnection receive_;
  Delivery delivery_;
  std::atomic<std::uint64_t> lastActivityMs_{0};
};

}  // namespace qo::api
