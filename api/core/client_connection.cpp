#include "client_connection.h"

#include "timing.h"

namespace qo::api {

ClientConnection::ClientConnection(bool queuesForApplication, Hooks hooks)
    : queues_(queuesForApplication), hooks_(std::move(hooks)) {}

ClientConnection::~ClientConnection() { Close(); }

bool ClientConnection::ConnectToServerPort(const char* host, std::uint16_t port) {
  Close();
  splitter_.Reset();
  ring_.Clear();
  if (!Connect(host, port, timing::kConnectTimeout.Ms())) return false;
  return StartWatcher();
}

void ClientConnection::OnReceived(const std::uint8_t* data, std::size_t length) {
  if (!active_.load()) return;
  // The keepalive goes out before the chunk is dispatched: a caller the dispatch wakes may
  // send at once, and the server sees the keepalive first.
  if (hooks_.onChunk) hooks_.onChunk();
  std::size_t queued = 0;
  splitter_.Feed(data, length, [&](RxSlot& slot) {
    const bool keep = hooks_.dispatch ? hooks_.dispatch(slot) : true;
    if (keep && queues_) {
      ring_.Push(slot);
      ++queued;
    }
  });
  if (queued > 0 && hooks_.onQueued) hooks_.onQueued();
}

void ClientConnection::OnPeerClosed() {
  if (hooks_.onPeerClosed) hooks_.onPeerClosed();
}

}  // namespace qo::api
