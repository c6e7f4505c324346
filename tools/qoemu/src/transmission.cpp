/*
 * Stateless arithmetic that turns a frame count and a ring of transmit entries into bits, then
 * milliseconds, then the frames sent at a given moment.
 */
#include "transmission.h"

#include <algorithm>
#include <set>

namespace qoemu {

std::vector<TxEntry> RingOf(const std::map<std::uint32_t, TxEntry>& entries, std::uint32_t first) {
  if (entries.empty()) return {TxEntry{}};
  auto it = entries.find(first);
  if (it == entries.end()) it = entries.begin();
  std::vector<TxEntry> ring;
  std::set<std::uint32_t> seen;
  // Ends at an index that is missing or already visited: the chain 1, 2, 3, 2 yields 1, 2, 3.
  while (it != entries.end() && seen.insert(it->first).second) {
    ring.push_back(it->second);
    it = entries.find(it->second.next);
  }
  return ring;
}

std::uint64_t StreamShare(std::uint64_t sent, std::size_t streams, std::size_t j) {
  if (streams == 0) return 0;
  // The first streams take the remainder: 10 frames over 4 streams give 3, 3, 2, 2.
  return sent / streams + (j < sent % streams ? 1 : 0);
}

Wide TransmissionBits(const std::vector<TxEntry>& ring, std::uint64_t frames) {
  Wide bits = 0;
  for (std::size_t j = 0; j < ring.size(); ++j) {
    const Wide perFrame = (static_cast<std::uint64_t>(ring[j].length) + 12) * 8 + ring[j].gap_bits;
    bits += perFrame * StreamShare(frames, ring.size(), j);
  }
  return bits;
}

std::uint64_t TransmissionMs(Wide bits, std::uint32_t mbps, std::uint64_t capMs) {
  const Wide bitsPerMs = static_cast<Wide>(std::max<std::uint32_t>(mbps, 1)) * 1000;
  const Wide ms = (bits + bitsPerMs - 1) / bitsPerMs;
  return ms > capMs ? capMs : static_cast<std::uint64_t>(ms);
}

std::uint64_t SentAfter(std::uint64_t total, std::uint64_t elapsedMs, std::uint64_t durationMs) {
  if (durationMs == 0 || elapsedMs >= durationMs) return total;
  // The product is formed in 128 bits before the division, which rounds down.
  return static_cast<std::uint64_t>(static_cast<Wide>(total) * elapsedMs / durationMs);
}

}  // namespace qoemu
