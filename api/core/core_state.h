#pragma once
// The library-wide state the receive side and the callers share.
#include <atomic>
#include <cstdint>

#include "port_table.h"
#include "qo/platform/event.h"
#include "qo/wire/protocol.h"

namespace qo::api {

struct CoreState {
  PortTable ports;
  std::atomic<std::uint16_t> clientId{0};
  std::atomic<bool> tableReceived{false};
  std::atomic<bool> connected{false};
  std::atomic<bool> stopFlag{false};
  qo::platform::Event abortEvent{qo::platform::Event::Mode::ManualReset};
  qo::platform::Event connectAckEvent{qo::platform::Event::Mode::ManualReset};
  // Set only by the client-count reply, so that a port table arriving meanwhile is not
  // taken for the count.
  qo::platform::Event clientCountEvent{qo::platform::Event::Mode::ManualReset};
  qo::wire::SequenceCounter sequence;
};

CoreState& Core();

}  // namespace qo::api
