#pragma once
// Splits a client's byte stream into packets: the hello and the keepalive by their own
// lengths, every other packet by its length field, at least 60 bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qoemu {

class StreamReader {
 public:
  enum class Status { kPacket, kNeedMore, kBroken };

  void Append(const std::uint8_t* data, std::size_t length);
  // kPacket: `packet` holds the next one. kBroken: the length field was above 17408 and
  // everything buffered was thrown away.
  Status Next(std::vector<std::uint8_t>* packet);
  std::size_t Buffered() const { return buffer_.size() - start_; }

 private:
  std::vector<std::uint8_t> buffer_;
  std::size_t start_ = 0;
};

}  // namespace qoemu
