/*
 * Holds the announced ports in a fixed array that lookups scan in order. Fill empties every record
 * and then rebuilds the table from a server reply, so an index found earlier may name another port
 * afterwards. The fill mutex orders fills among themselves only; lookups take no lock and rely on
 * the atomic fields.
 */
#include "port_table.h"

#include <algorithm>

#include "qo/wire/protocol.h"

namespace qo::api {

namespace wire = qo::wire;

void PortRecord::Empty() {
  chassis = 0x00FF;
  slot = 0xFF;
  port = 0xFF;
  card_type = 0;
  present = 0;
  lock_state = kLockFree;
  cmd_done = 1;
  cmd_sent = 0;
  txend = 0;
}

int PortTable::FindPortIndex(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) const {
  // This branch ignores the slot argument and `present`; when no controller is found, the exact
  // match below still runs.
  if (port == kAnyPort) {
    for (std::size_t i = 0; i < kCapacity; ++i) {
      const PortRecord& r = records_[i];
      if (r.chassis == chassis && r.slot == kControllerSlotTgh533 && r.card_type == kControllerCardTgh533)
        return static_cast<int>(i);
    }
  }
  for (std::size_t i = 0; i < kCapacity; ++i) {
    const PortRecord& r = records_[i];
    if (r.present != 0 && r.chassis == chassis && r.slot == slot && r.port == port) return static_cast<int>(i);
  }
  return -1;
}

bool PortTable::Fill(const std::uint8_t* packet, std::uint32_t length) {
  std::lock_guard lock(fillMutex_);
  for (PortRecord& r : records_) r.Empty();
  const std::uint16_t announced = wire::GetU16BE(packet + wire::offset::kChassis);
  if (announced == wire::kNoPortTable) {
    count_ = 0;
    return false;
  }
  // The division drops a trailing partial entry. If 300 entries are announced and the packet holds
  // them all, n is still 264.
  const std::size_t held = length > wire::kPortTableEntriesOffset
                               ? (length - wire::kPortTableEntriesOffset) / wire::kPortTableEntrySize
                               : 0;
  const std::size_t n = std::min({static_cast<std::size_t>(announced), held, kCapacity});
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* e = packet + wire::kPortTableEntriesOffset + wire::kPortTableEntrySize * i;
    PortRecord& r = records_[i];
    r.ack_event.Reset();
    r.txend_event.Reset();
    r.chassis = wire::GetU16BE(e);
    r.slot = e[2];
    r.port = e[3];
    r.card_type = e[4];
    r.lock_state = e[5];
    // Set after the fields that the exact match compares.
    r.present = 1;
  }
  count_ = static_cast<std::uint32_t>(n);
  return true;
}

void PortTable::ClearForInit() {
  for (PortRecord& r : records_) {
    r.present = 0;
    r.group_key = 0;
    r.lock_state = kLockFree;
  }
}

}  // namespace qo::api
