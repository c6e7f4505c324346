/*
 * Bytes from a client pile up in one buffer through Append, and Next cuts one packet at a time
 * from its front. One Append can complete several packets, so Next has to be repeated until it
 * stops returning kPacket.
 */
#include "stream_reader.h"

#include <algorithm>

#include "qo/wire/protocol.h"

namespace qoemu {

namespace wire = qo::wire;

void StreamReader::Append(const std::uint8_t* data, std::size_t length) {
  if (start_ > 0 && start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  }
  buffer_.insert(buffer_.end(), data, data + length);
}

StreamReader::Status StreamReader::Next(std::vector<std::uint8_t>* packet) {
  const std::uint8_t* p = buffer_.data() + start_;
  const std::size_t have = Buffered();
  if (have < 2) return Status::kNeedMore;
  const std::uint16_t cmd = wire::GetU16BE(p);
  std::size_t size = 0;
  if (cmd == wire::msg::kKeepalive) {
    size = wire::kKeepaliveSize;
  } else if (cmd == wire::msg::kClientHello) {
    size = wire::kHelloSize;
  } else {
    // The length field must have arrived whole before it is read.
    if (have < wire::offset::kLength + 2) return Status::kNeedMore;
    const std::uint16_t declared = wire::GetU16BE(p + wire::offset::kLength);
    if (declared > wire::kMaxPacketSize) {
      buffer_.clear();
      start_ = 0;
      return Status::kBroken;
    }
    // A declared length of 20 still takes 60 bytes from the stream.
    size = std::max<std::size_t>(declared, wire::kMinSendSize);
  }
  if (have < size) return Status::kNeedMore;
  packet->assign(p, p + size);
  // The packet is already copied out, so the erase below may invalidate p.
  start_ += size;
  // Compact now and then so that a long session does not keep every byte it ever read.
  if (start_ > 65536) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  return Status::kPacket;
}

}  // namespace qoemu
