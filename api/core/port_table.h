#pragma once
// The library's picture of the chassis ports the server announced. Fields are atomics: the
// dispatcher writes them on the watcher threads while caller threads read and write them.
// Names of the flags elsewhere: `cmd_done` is also called the ready byte.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "qo/platform/event.h"

namespace qo::api {

enum PortLockState : std::uint8_t { kLockFree = 0, kLockedByOther = 1, kLockedByMe = 2 };

inline constexpr std::uint16_t kControllerCardTgh533 = 200;
inline constexpr std::uint8_t kControllerSlotTgh533 = 1;
inline constexpr std::uint8_t kAnyPort = 0xFF;

struct PortRecord {
  std::atomic<std::uint8_t> group_key{0};
  std::atomic<std::uint16_t> chassis{0x00FF};
  std::atomic<std::uint8_t> slot{0xFF};
  std::atomic<std::uint8_t> port{0xFF};
  std::atomic<std::uint16_t> card_type{0};
  std::atomic<std::uint16_t> present{0};
  std::atomic<std::uint16_t> ackcmdid{0};
  qo::platform::Event ack_event{qo::platform::Event::Mode::AutoReset};
  qo::platform::Event txend_event{qo::platform::Event::Mode::AutoReset};
  std::atomic<std::uint8_t> lock_state{kLockFree};
  std::atomic<std::uint8_t> cmd_done{1};
  std::atomic<std::uint8_t> cmd_sent{0};
  std::atomic<std::uint8_t> txend{0};
  std::atomic<std::uint8_t> acked{0};

  // The emptied state before a fill; group key, ackcmdid, acked and the events stay.
  void Empty();
};

class PortTable {
 public:
  static constexpr std::size_t kCapacity = 264;

  PortRecord& operator[](std::size_t i) { return records_[i]; }
  const PortRecord& operator[](std::size_t i) const { return records_[i]; }
  std::uint32_t Count() const { return count_.load(); }
  void SetCount(std::uint32_t n) { count_.store(n); }

  // Index of the record, or -1. Port 0xFF first finds the chassis's Tgh533 controller.
  int FindPortIndex(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) const;
  // Fills from a port table reply of `length` bytes. Entries are clamped to what the packet
  // holds and to the table's capacity. False when the reply says that no table follows.
  bool Fill(const std::uint8_t* packet, std::uint32_t length);
  // The clear of Qo_SYS_Init: not present, group key 0, free.
  void ClearForInit();

 private:
  std::array<PortRecord, kCapacity> records_;
  std::atomic<std::uint32_t> count_{0};
  // Fills come from both watcher threads.
  std::mutex fillMutex_;
};

}  // namespace qo::api
