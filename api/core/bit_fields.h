#pragma once
// Bit-packed fields of the multi-port records: each row takes the low bits of a byte or u16
// entry field (host order) into bits low..high of one output byte. Every output byte a table
// names starts from 0.
#include <cstdint>
#include <cstring>
#include <span>

#include "qo/wire/byte_order.h"

namespace qo::api {

struct BitCopy {
  std::uint16_t source;  // entry offset
  bool word;             // a u16 field, else a byte
  std::uint8_t out;      // output byte
  std::uint8_t low, high;
};

constexpr BitCopy Bits8(std::uint16_t source, std::uint8_t out, std::uint8_t low, std::uint8_t high) {
  return {source, false, out, low, high};
}
constexpr BitCopy Bits16(std::uint16_t source, std::uint8_t out, std::uint8_t low, std::uint8_t high) {
  return {source, true, out, low, high};
}
constexpr BitCopy Flag16(std::uint16_t source, std::uint8_t out, std::uint8_t bit) { return Bits16(source, out, bit, bit); }
constexpr BitCopy Flag8(std::uint16_t source, std::uint8_t out, std::uint8_t bit) { return Bits8(source, out, bit, bit); }

inline void PackBits(const std::uint8_t* entry, std::span<const BitCopy> rows, std::uint8_t* out) {
  for (const BitCopy& r : rows) out[r.out] = 0;
  for (const BitCopy& r : rows) {
    std::uint16_t value = entry[r.source];
    if (r.word) std::memcpy(&value, entry + r.source, sizeof value);
    out[r.out] = qo::wire::SetBitRange(out[r.out], static_cast<std::uint8_t>(value), r.low, r.high);
  }
}

}  // namespace qo::api
