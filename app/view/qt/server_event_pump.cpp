/*
 * Brings library messages to the view's decoder: a readable notify descriptor triggers a dispatch,
 * and the callback looks up the decoder in a global pointer.
 */
#include "view/qt/server_event_pump.h"

#include <atomic>

#include "qoapi.h"

namespace qo::view {
namespace {

constexpr std::uint8_t kInitFlag = 255;

// The library takes a plain function; it reaches the one view's decoder through this.
std::atomic<ServerEventDecoder*> g_decoder{nullptr};

}  // namespace

ServerEventPump::ServerEventPump(ServerEventDecoder& decoder) {
  // Stored before the callback is registered, so a message arriving during Qo_SYS_Init already
  // finds its decoder.
  g_decoder.store(&decoder);
  Qo_SYS_Init(&ServerEventPump::ServerEventCallback, kInitFlag);
  const int fd = Qo_SYS_GetNotifyFd();
  if (fd >= 0) {
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [] { Qo_SYS_DispatchPending(); });
  }
}

ServerEventPump::~ServerEventPump() {
  // Dispatching from the event loop ends first; a callback after the null store drops its message.
  notifier_.reset();
  g_decoder.store(nullptr);
}

void ServerEventPump::ServerEventCallback(std::uint8_t* packet, std::uint32_t length) {
  if (ServerEventDecoder* decoder = g_decoder.load()) decoder->OnServerMessage(packet, length);
}

}  // namespace qo::view
