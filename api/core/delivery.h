#pragma once
// Hands the packets of the receive ring to the application's callback on the owner thread:
// the watcher posts one delivery task to the owner's task queue, whose descriptor is readable
// while a delivery is pending; the owner runs it when it pumps.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

#include "qo/platform/task_queue.h"
#include "qoapi.h"
#include "rx_ring.h"

namespace qo::api {

class Delivery {
 public:
  // sourceOpen: packets are delivered only while the receive connection is open.
  Delivery(RxRing& ring, std::function<bool()> sourceOpen);

  // Registers the callback and makes the calling thread the owner.
  void Bind(RxPacketCallback callback);
  bool IsOwnerThread() const;
  // The owner's queue, or null before Bind.
  std::shared_ptr<qo::platform::TaskQueue> OwnerQueue() const;
  // Any thread: packets are waiting in the ring.
  void NotifyQueued();
  // Owner thread: every queued packet to the callback, in arrival order. A callback that
  // pumps may deliver later packets itself; each packet is still delivered once.
  void DeliverRxPackets();

 private:
  RxRing& ring_;
  std::function<bool()> sourceOpen_;
  std::atomic<RxPacketCallback> callback_{nullptr};
  std::atomic<bool> posted_{false};
  mutable std::mutex ownerMutex_;
  std::shared_ptr<qo::platform::TaskQueue> owner_;
};

}  // namespace qo::api
