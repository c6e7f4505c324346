#pragma once
// One of the library's two server connections: its watcher splits the byte stream into
// packets, runs each through the dispatcher and, on the receive connection, keeps the
// packets the dispatcher passes on in the receive ring for the application.
#include <atomic>
#include <cstdint>
#include <functional>

#include "rx_ring.h"
#include "socket_connection.h"
#include "stream_splitter.h"

namespace qo::api {

class ClientConnection : public SocketConnection {
 public:
  struct Hooks {
    // Every accepted chunk, before its packets: the keepalive and the activity stamp.
    std::function<void()> onChunk;
    // True: pass the packet on to the application.
    std::function<bool(RxSlot&)> dispatch;
    // Packets were added to the ring.
    std::function<void()> onQueued;
    // The peer closed the connection or the receive failed.
    std::function<void()> onPeerClosed;
  };

  ClientConnection(bool queuesForApplication, Hooks hooks);
  ~ClientConnection() override;

  // Empties the stream buffer and the ring, unlatches the framing mode, connects within the
  // connect time-out and starts the watcher.
  bool ConnectToServerPort(const char* host, std::uint16_t port);
  void SetActive(bool active) { active_ = active; }
  bool IsActive() const { return active_.load(); }
  RxRing& Ring() { return ring_; }
  FramingMode Framing() const { return splitter_.Mode(); }

 protected:
  void OnReceived(const std::uint8_t* data, std::size_t length) override;
  void OnPeerClosed() override;

 private:
  const bool queues_;
  Hooks hooks_;
  std::atomic<bool> active_{true};
  StreamSplitter splitter_;  // belongs to the watcher thread while it runs
  RxRing ring_;
};

}  // namespace qo::api
