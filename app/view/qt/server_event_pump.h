#pragma once
// The view's receive callback as the library sees it: registered with Qo_SYS_Init on the GUI
// thread (which becomes the library's owner thread), and the library's deliveries run from
// the GUI event loop whenever its notify descriptor is readable.
#include <QObject>
#include <QSocketNotifier>
#include <memory>

#include "view/server_event_decoder.h"

namespace qo::view {

class ServerEventPump final : public QObject {
 public:
  // Calls Qo_SYS_Init(ServerEventCallback, 255) on the calling (GUI) thread. One at a time.
  explicit ServerEventPump(ServerEventDecoder& decoder);
  ~ServerEventPump() override;
  ServerEventPump(const ServerEventPump&) = delete;
  ServerEventPump& operator=(const ServerEventPump&) = delete;

  // The function given to the library: hands the message to the registered decoder.
  static void ServerEventCallback(std::uint8_t* packet, std::uint32_t length);

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace qo::view
