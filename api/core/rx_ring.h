#pragma once
// The receive ring: packets kept for the application, bounded; when it is full the oldest
// packet is dropped. Any thread may push; the owner thread pops.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "rx_slot.h"

namespace qo::api {

class RxRing {
 public:
  static constexpr std::size_t kCapacity = 5000;

  RxRing();
  // A packet longer than a slot is dropped.
  void Push(const std::uint8_t* data, std::uint32_t length);
  void Push(const RxSlot& slot) { Push(slot.bytes.data(), slot.length); }
  // Copies the oldest packet into out (zero past the packet); false when empty.
  bool Pop(RxSlot& out);
  void Clear();
  std::size_t Count() const;

 private:
  mutable std::mutex mutex_;
  // Each entry keeps its storage between uses, so a busy ring stops allocating.
  std::vector<std::vector<std::uint8_t>> slots_;
  std::size_t read_ = 0;
  std::size_t write_ = 0;
  std::size_t count_ = 0;
};

}  // namespace qo::api
