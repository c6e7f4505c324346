#include "server_link.h"

#include "core_state.h"
#include "dispatcher.h"
#include "qo/platform/clock.h"
#include "qo/wire/protocol.h"

namespace qo::api {

ServerLink& ServerLink::Instance() {
  static ServerLink link;
  return link;
}

// The core is made first so that it outlives the watcher threads at unload.
ServerLink::ServerLink()
    : core_(Core()),
      command_(false, HooksFor(false)),
      receive_(true, HooksFor(true)),
      delivery_(receive_.Ring(), [this] { return receive_.IsOpen(); }) {}

ServerLink::~ServerLink() {
  command_.Close();
  receive_.Close();
}

ClientConnection::Hooks ServerLink::HooksFor(bool receiveSide) {
  ClientConnection::Hooks hooks;
  hooks.onChunk = [this] {
    SendKeepAlive();
    StampActivityTime();
  };
  hooks.dispatch = [this](RxSlot& slot) { return DispatchRxPacket(core_, slot); };
  if (receiveSide) hooks.onQueued = [this] { delivery_.NotifyQueued(); };
  return hooks;
}

void ServerLink::SendKeepAlive() {
  const auto keepalive = qo::wire::BuildKeepalive();
  receive_.Send(keepalive.data(), keepalive.size());
}

void ServerLink::StampActivityTime() { lastActivityMs_ = qo::platform::MonotonicMs(); }

}  // namespace qo::api
