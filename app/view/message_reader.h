#pragma once
// Bounds-checked reads from a server message. A field that does not lie wholly inside the
// message reads as absent, so a short or truncated message can never be read past its end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "qo/wire/byte_order.h"

namespace qo::view {

class MessageReader {
 public:
  explicit MessageReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Size() const { return bytes_.size(); }
  bool Has(std::size_t offset, std::size_t width) const {
    return offset <= bytes_.size() && width <= bytes_.size() - offset;
  }
  std::span<const std::uint8_t> Bytes() const { return bytes_; }
  // The bytes [offset, offset + width), or an empty span when they are not all present.
  std::span<const std::uint8_t> Slice(std::size_t offset, std::size_t width) const {
    return Has(offset, width) ? bytes_.subspan(offset, width) : std::span<const std::uint8_t>{};
  }

  std::optional<std::uint8_t> U8(std::size_t offset) const {
    if (!Has(offset, 1)) return std::nullopt;
    return bytes_[offset];
  }
  std::optional<std::uint16_t> U16BE(std::size_t offset) const {
    if (!Has(offset, 2)) return std::nullopt;
    return wire::GetU16BE(bytes_.data() + offset);
  }
  std::optional<std::uint32_t> U32BE(std::size_t offset) const {
    if (!Has(offset, 4)) return std::nullopt;
    return wire::GetU32BE(bytes_.data() + offset);
  }
  std::optional<std::uint64_t> U64BE(std::size_t offset) const {
    if (!Has(offset, 8)) return std::nullopt;
    return wire::GetU64BE(bytes_.data() + offset);
  }
  // Fields that demo messages carry in the host's order.
  std::optional<std::uint16_t> U16Host(std::size_t offset) const {
    if (!Has(offset, 2)) return std::nullopt;
    std::uint16_t v;
    std::memcpy(&v, bytes_.data() + offset, sizeof v);
    return v;
  }
  // Big-endian from the server, host order in demo messages.
  std::optional<std::uint16_t> U16(std::size_t offset, bool hostOrder) const {
    return hostOrder ? U16Host(offset) : U16BE(offset);
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace qo::view
