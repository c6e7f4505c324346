#pragma once
// Every packet the emulator received, in order, and every acknowledgement it sent, for tests
// to read.
#include <condition_variable>
#include <deque>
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

  // Keeps only the last `limit` packets (0: all).
  void SetLimit(std::size_t limit);
  void Add(RecordedPacket packet);
  void Clear();
  std::vector<RecordedPacket> Packets() const;
  std::vector<RecordedPacket> Matching(const Predicate& predicate) const;
  std::size_t Count(const Predicate& predicate) const;
  std::size_t KeepaliveCount() const;
  // Waits until at least `count` recorded packets match; false when the time ran out.
  bool WaitFor(const Predicate& predicate, std::size_t count, std::uint32_t timeoutMs) const;

  // Acknowledgements as they went out (client, connection, bytes); dropped ones are not here,
  // duplicated ones twice. Kept apart from the packets received; Clear and the limit apply.
  void AddAcknowledgement(RecordedPacket packet);
  std::vector<RecordedPacket> Acknowledgements(const Predicate& predicate) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<RecordedPacket> packets_;
  std::deque<RecordedPacket> acknowledgements_;
  std::size_t limit_ = 0;
};

// Predicates tests use most.
Recorder::Predicate WithCommand(std::uint16_t command);
Recorder::Predicate OnChannel(Channel channel);

}  // namespace qoemu
