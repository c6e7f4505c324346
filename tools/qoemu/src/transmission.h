#pragma once
// One transmission of a port: its count spread over the ring of transmit entries, where
// each stream goes, and how many of its frames went out and arrived so far.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "frames.h"
#include "qoemu/port_address.h"

namespace qoemu {

// Products of counts and times that do not fit 64 bits.
__extension__ typedef unsigned __int128 Wide;

struct StreamPlan {
  std::uint16_t length = 60;  // without the check sequence
  std::uint16_t tag = 0;
  FrameInfo frame;
  std::uint64_t frames = 0;  // its share of the count
  std::optional<PortAddress> egress;  // empty: its frames are lost
  bool through_device = false;        // else through a cable
  double load_percent = 0;            // of the egress port's line rate
  std::uint64_t sent = 0;
  std::uint64_t delivered = 0;
};

struct Transmission {
  std::uint64_t frames = 0;
  bool sends = true;  // false: the port's link is down and nothing leaves
  std::vector<StreamPlan> streams;
  // Loads reaching each egress port of the device: its own, and its own together with
  // those of every transmission that overlapped it.
  std::map<PortAddress, double> own_load;
  std::map<PortAddress, double> seen_load;
};

// The ring that starts at `first` (or the lowest entry when there is none of that index),
// in order, each entry once; one default entry when the port has none.
std::vector<TxEntry> RingOf(const std::map<std::uint32_t, TxEntry>& entries, std::uint32_t first);

// Frames of stream `j` of `streams` among the first `sent` frames: frame i goes to i mod streams.
std::uint64_t StreamShare(std::uint64_t sent, std::size_t streams, std::size_t j);

// Bit times on the wire of the ring's share of `frames`: per frame len + 12 bytes, plus the gap.
Wide TransmissionBits(const std::vector<TxEntry>& ring, std::uint64_t frames);

// Milliseconds that many bits take at `mbps`, rounded up, at most `capMs`.
std::uint64_t TransmissionMs(Wide bits, std::uint32_t mbps, std::uint64_t capMs);

// Frames out of `total` sent after `elapsedMs` of a transmission lasting `durationMs`.
std::uint64_t SentAfter(std::uint64_t total, std::uint64_t elapsedMs, std::uint64_t durationMs);

}  // namespace qoemu
