/*
 * Builds the process's single link from a command connection, a receive connection and the
 * delivery of queued packets. Both connections stamp activity on each chunk and dispatch into the
 * same core state, but only the receive side notifies the delivery object when a packet is queued.
 */
#include "server_link.h"

#include "api_log.h"
#include "core_state.h"
#include "dispatcher.h"
#include "eeprom_images.h"
#include "qo/platform/clock.h"
#include "qo/wire/protocol.h"
#include "requery.h"

namespace qo::api {

ServerLink& ServerLink::Instance() {
  static ServerLink link;
  return link;
}

namespace {

// What the watcher threads touch is made before the link, so that at unload it is destroyed
// after the link has stopped them.
CoreState& MakeWatcherState() {
  ApiLog::Instance();
  KdModuleImage();
  Wq5ModuleRequery();
  Fy500GGRequery();
  Fy500GNRequery();
  return Core();
}

}  // namespace

ServerLink::ServerLink()
    : core_(MakeWatcherState()),
      command_(false, HooksFor(false)),
      receive_(true, HooksFor(true)),
      delivery_(receive_.Ring(), [this] { return receive_.IsOpen(); }) {}

ServerLink::~ServerLink() {
  // Both connections are closed in the destructor body, while the members that their hooks use,
  // such as delivery_, still exist.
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
  // Keepalives go out on the receive connection, even when the chunk that triggered them came in
  // on the command connection.
  receive_.Send(keepalive.data(), keepalive.size());
}

void ServerLink::StampActivityTime() { lastActivityMs_ = qo::platform::MonotonicMs(); }

}  // namespace qo::api
