#pragma once
// A TCP client connection with one watcher thread that blocks on receive and hands every
// chunk to OnReceived. Sends are whole packets: one lock per connection and a loop until
// every byte is written, so packets from several threads never interleave.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace qo::api {

class SocketConnection {
 public:
  // Largest chunk one receive hands over.
  static constexpr std::size_t kReceiveBufferSize = 17408;

  SocketConnection() = default;
  virtual ~SocketConnection();
  SocketConnection(const SocketConnection&) = delete;
  SocketConnection& operator=(const SocketConnection&) = delete;

  bool IsOpen() const { return fd_.load() >= 0; }
  // Connects to a host text (qo::wire::ResolveHostText) within timeoutMs; fails when already open.
  bool Connect(const char* host, std::uint16_t port, std::uint32_t timeoutMs);
  // Starts the watcher; false when one runs or the connection is not open.
  bool StartWatcher();
  // Sends all bytes: the count, 0 when not open or nothing to send, -1 on a socket error.
  int Send(const std::uint8_t* data, std::size_t length);
  // Stops both directions; the watcher's receive fails and it ends. The descriptor stays
  // until Close, so no other socket can take its number while a sender may still use it.
  void Shutdown();
  // Shuts down, joins the watcher and closes the descriptor.
  void Close();
  // The local TCP port, or 0.
  std::uint16_t LocalPort() const;

 protected:
  // On the watcher thread.
  virtual void OnReceived(const std::uint8_t* data, std::size_t length) = 0;
  // On the watcher thread, once, when the peer closed or the receive failed while open.
  virtual void OnPeerClosed() {}

 private:
  void WatcherLoop();

  std::atomic<int> fd_{-1};
  std::atomic<bool> closing_{false};
  std::mutex sendMutex_;
  // Serialises Connect, StartWatcher and Close.
  std::mutex lifeMutex_;
  std::thread watcher_;
};

}  // namespace qo::api
