#include "delivery.h"

#include <vector>

#include "rx_slot.h"

namespace qo::api {

Delivery::Delivery(RxRing& ring, std::function<bool()> sourceOpen) : ring_(ring), sourceOpen_(std::move(sourceOpen)) {}

void Delivery::Bind(RxPacketCallback callback) {
  callback_ = callback;
  {
    std::lock_guard lock(ownerMutex_);
    owner_ = qo::platform::TaskQueue::ForCurrentThread();
    posted_ = false;
  }
  // Packets that arrived before there was an owner are delivered to the new one.
  if (ring_.Count() > 0) NotifyQueued();
}

bool Delivery::IsOwnerThread() const {
  std::lock_guard lock(ownerMutex_);
  return owner_ != nullptr && owner_->IsOwnerThread();
}

std::shared_ptr<qo::platform::TaskQueue> Delivery::OwnerQueue() const {
  std::lock_guard lock(ownerMutex_);
  return owner_;
}

void Delivery::NotifyQueued() {
  std::shared_ptr<qo::platform::TaskQueue> owner = OwnerQueue();
  if (owner == nullptr || posted_.exchange(true)) return;
  owner->Post([this] {
    posted_ = false;
    DeliverRxPackets();
  });
}

void Delivery::DeliverRxPackets() {
  if (sourceOpen_ && !sourceOpen_()) return;
  // The slot handed to the callback: one per nesting level, since a callback may pump and
  // deliver again; kept between deliveries.
  thread_local std::vector<std::unique_ptr<RxSlot>> slots;
  thread_local std::size_t depth = 0;
  if (slots.size() <= depth) slots.push_back(std::make_unique<RxSlot>());
  RxSlot* slot = slots[depth].get();
  ++depth;
  struct Leave {
    std::size_t& depth;
    ~Leave() { --depth; }
  } leave{depth};
  while (ring_.Pop(*slot)) {
    // Without a callback the packet is discarded.
    if (RxPacketCallback callback = callback_.load()) callback(slot->bytes.data(), slot->length);
  }
}

}  // namespace qo::api
