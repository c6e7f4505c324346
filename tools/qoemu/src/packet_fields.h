#pragma once
// Bounds-checked reads of a client's packet. The wire pads short packets with zeros, so a
// field that lies beyond the packet's end reads as zero, never past the buffer.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>


namespace qoemu {

class PacketFields {
 public:
  explicit PacketFields(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Size() const { return bytes_.size(); }
  std::uint8_t U8(std::size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }
  std::uint16_t U16(std::size_t offset) const { return static_cast<std::uint16_t>(Get(offset, 2)); }
  std::uint32_t U32(std::size_t offset) const { return static_cast<std::uint32_t>(Get(offset, 4)); }
  std::uint64_t U64(std::size_t offset) const { return Get(offset, 8); }
  // `width` bytes from `offset`; those beyond the end are zero.
  std::vector<std::uint8_t> Bytes(std::size_t offset, std::size_t width) const {
    std::vector<std::uint8_t> out(width, 0);
    if (offset < bytes_.size()) {
      const std::size_t n = std::min(width, bytes_.size() - offset);
      std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), n, out.begin());
    }
    return out;
  }
  template <std::size_t N>
  void Copy(std::size_t offset, std::array<std::uint8_t, N>* out) const {
    for (std::size_t i = 0; i < N; ++i) (*out)[i] = U8(offset + i);
  }
  // The bytes that are present of [offset, offset + width).
  std::span<const std::uint8_t> Present(std::size_t offset, std::size_t width) const {
    if (offset >= bytes_.size()) return {};
    return bytes_.subspan(offset, std::min(width, bytes_.size() - offset));
  }

 private:
  // Big-endian, byte by byte.
  std::uint64_t Get(std::size_t offset, std::size_t width) const {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v = (v << 8) | U8(offset + i);
    return v;
  }

  std::span<const std::uint8_t> bytes_;
};

}  // namespace qoemu
