/*
 * Keeps packets in a fixed circle of slots under one mutex. Push fills the slot at write_ and Pop
 * copies from read_; count_ is needed because the two indexes are equal both when the ring is
 * empty and when it is full.
 */
#include "rx_ring.h"

namespace qo::api {

RxRing::RxRing() : slots_(kCapacity) {}

void RxRing::Push(const std::uint8_t* data, std::uint32_t length) {
  if (length > qo::wire::kMaxPacketSize) return;
  std::lock_guard lock(mutex_);
  slots_[write_].assign(data, data + length);
  write_ = (write_ + 1) % kCapacity;
  // When full, the slot just written held the oldest packet, so read_ steps past it.
  if (count_ == kCapacity) {
    read_ = (read_ + 1) % kCapacity;
  } else {
    ++count_;
  }
}

bool RxRing::Pop(RxSlot& out) {
  std::lock_guard lock(mutex_);
  if (count_ == 0) {
    out.Clear();
    return false;
  }
  const std::vector<std::uint8_t>& slot = slots_[read_];
  out.Assign(slot.data(), static_cast<std::uint32_t>(slot.size()));
  read_ = (read_ + 1) % kCapacity;
  --count_;
  return true;
}

void RxRing::Clear() {
  std::lock_guard lock(mutex_);
  read_ = write_;
  count_ = 0;
}

std::size_t RxRing::Count() const {
  std::lock_guard lock(mutex_);
  return count_;
}

}  // namespace qo::api
