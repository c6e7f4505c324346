#pragma once
// The port table reply (QUERY_ACK_ID): client id at 2, entry count at 20, 6-byte entries
// from 22.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qo::wire {

// Lock state of a port as one client sees it.
enum PortLockState : std::uint8_t {
  kPortFree = 0,
  kPortReservedByOther = 1,
  kPortReservedBySelf = 2,
};

struct PortTableEntry {
  std::uint16_t chassis = 0;
  std::uint8_t slot = 0;
  std::uint8_t port = 0;
  std::uint8_t card_type = 0;
  std::uint8_t lock_state = kPortFree;

  friend bool operator==(const PortTableEntry&, const PortTableEntry&) = default;
};

inline constexpr std::size_t kPortTableCountOffset = 20;

void EncodePortTableEntry(const PortTableEntry& entry, std::uint8_t* out);
PortTableEntry DecodePortTableEntry(const std::uint8_t* in);

// The whole reply, at least 60 bytes, its length field set.
std::vector<std::uint8_t> BuildPortTable(std::uint16_t clientId, std::span<const PortTableEntry> entries);
// The reply that says no table follows (count 0xFFFF).
std::vector<std::uint8_t> BuildNoPortTable(std::uint16_t clientId);

}  // namespace qo::wire
