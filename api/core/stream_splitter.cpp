#include "stream_splitter.h"

#include "qo/wire/protocol.h"

namespace qo::api {

namespace wire = qo::wire;

namespace {

// Enough of a header to read the length field.
constexpr std::size_t kLengthFieldEnd = wire::offset::kLength + 2;
// The splitter looks for a packet only while more than this many bytes are buffered.
constexpr std::size_t kSplitThreshold = 20;

// The length of a port table reply: its length field, or, from servers that leave that
// field 0, the length its entry count implies.
std::size_t PortTableLength(const std::uint8_t* p) {
  const std::uint16_t field = wire::GetU16BE(p + wire::offset::kLength);
  if (field != 0) return field;
  const std::uint16_t count = wire::GetU16BE(p + wire::offset::kChassis);
  if (count == wire::kNoPortTable) return wire::kPortTableEntriesOffset;
  return wire::kPortTableEntriesOffset + wire::kPortTableEntrySize * count;
}

bool IsPortTable(const std::uint8_t* p) { return wire::GetU16BE(p) == wire::msg::kQueryAck; }

}  // namespace

void StreamSplitter::Reset() {
  mode_ = FramingMode::Undecided;
  buffer_.clear();
  readOffset_ = 0;
}

std::size_t StreamSplitter::Feed(const std::uint8_t* data, std::size_t length, const Sink& sink) {
  std::size_t emitted = 0;
  if (length == 0) return 0;
  if (mode_ == FramingMode::WholeChunk) {
    Emit(data, length, sink, emitted);
    return emitted;
  }
  buffer_.insert(buffer_.end(), data, data + length);
  while (mode_ == FramingMode::Undecided && TakeUndecided(sink, emitted)) {
  }
  if (mode_ == FramingMode::ByLength) SplitByLength(sink, emitted);
  if (mode_ == FramingMode::WholeChunk && Buffered() > 0) {
    Emit(Front(), Buffered(), sink, emitted);
    Discard();
  }
  return emitted;
}

bool StreamSplitter::TakeUndecided(const Sink& sink, std::size_t& emitted) {
  if (Buffered() >= 2 && IsPortTable(Front())) {
    if (Buffered() < wire::kPortTableEntriesOffset) return false;
    const std::size_t n = PortTableLength(Front());
    if (n > wire::kMaxPacketSize) {
      Discard();
      return false;
    }
    if (Buffered() < n) return false;
    Emit(Front(), n, sink, emitted);
    Consume(n);
    return true;
  }
  if (Buffered() < kLengthFieldEnd) return false;
  const bool hasLength = wire::GetU16BE(Front() + wire::offset::kLength) != 0;
  mode_ = hasLength ? FramingMode::ByLength : FramingMode::WholeChunk;
  return false;
}

void StreamSplitter::SplitByLength(const Sink& sink, std::size_t& emitted) {
  while (Buffered() > kSplitThreshold) {
    const std::size_t n = wire::GetU16BE(Front() + wire::offset::kLength);
    if (n == 0 || n > wire::kMaxPacketSize) {
      // The stream is broken; the next chunk must start with a header.
      Discard();
      return;
    }
    if (Buffered() < n) return;
    Emit(Front(), n, sink, emitted);
    Consume(n);
  }
}

void StreamSplitter::Emit(const std::uint8_t* data, std::size_t n, const Sink& sink, std::size_t& emitted) {
  if (n > wire::kMaxPacketSize) return;
  slot_.Assign(data, static_cast<std::uint32_t>(n));
  ++emitted;
  if (sink) sink(slot_);
}

void StreamSplitter::Consume(std::size_t n) {
  readOffset_ += n;
  if (readOffset_ >= buffer_.size()) {
    Discard();
  } else if (readOffset_ > wire::kMaxPacketSize) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(readOffset_));
    readOffset_ = 0;
  }
}

void StreamSplitter::Discard() {
  buffer_.clear();
  readOffset_ = 0;
}

}  // namespace qo::api
