#pragma once
// Turns a connection's byte stream into packets. Until the first packet after a connect
// decides it, the framing mode is open: a port table reply is taken by its own length, and
// the first other packet latches "split by length field" (its length field is non-zero) or
// "every chunk is one packet" (its length field is 0) for the rest of the connection.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "rx_slot.h"

namespace qo::api {

enum class FramingMode { Undecided, WholeChunk, ByLength };

class StreamSplitter {
 public:
  // Called for every packet in stream order; the slot may be rewritten by the sink.
  using Sink = std::function<void(RxSlot&)>;

  void Reset();
  // Feeds one received chunk; returns how many packets went to the sink.
  std::size_t Feed(const std::uint8_t* data, std::size_t length, const Sink& sink);

  FramingMode Mode() const { return mode_; }
  std::size_t Buffered() const { return buffer_.size() - readOffset_; }

 private:
  // Packets of the buffered stream while the mode is open; false when more bytes are needed.
  bool TakeUndecided(const Sink& sink, std::size_t& emitted);
  void SplitByLength(const Sink& sink, std::size_t& emitted);
  void Emit(const std::uint8_t* data, std::size_t n, const Sink& sink, std::size_t& emitted);
  void Consume(std::size_t n);
  void Discard();
  const std::uint8_t* Front() const { return buffer_.data() + readOffset_; }

  FramingMode mode_ = FramingMode::Undecided;
  std::vector<std::uint8_t> buffer_;
  std::size_t readOffset_ = 0;
  RxSlot slot_;
};

}  // namespace qo::api
