#pragma once
// Every packet the emulator received, in order, for tests to read.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "qoemu/faults.h"

namespace qoemu {

struct RecordedPacket {
  Channel channel = Channel::kCommand;
  std::uint16_t client_id = 0;  // 0 before the connection's hello
  std::uint64_t time_ms = 0;    // monotonic
  std::vector<std::uint8_t> bytes;

  std::uint16_t Command() const;
  bool IsKeepalive() const;
};

class Recorder {
 public:
  using Predicate = std::function<bool(const RecordedPacket&)>;

  void Add(RecordedPacket packet);
  void Clear();
  std::vector<RecordedPacket> Packets() const;
  std::vector<RecordedPacket> Matching(const Predicate& predicate) const;
  std::size_t Count(const Predicate& predicate) const;
  std::size_t KeepaliveCount() const;
  // Waits until at least `count` recorded packets match; false when the time ran out.
  bool WaitFor(const Predicate& predicate, std::size_t count, std::uint32_t timeoutMs) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<RecordedPacket> packets_;
};

// Predicates tests use most.
Recorder::Predicate WithCommand(std::uint16_t command);
Recorder::Predicate OnChannel(Channel channel);

}  // namespace qoemu
