/*
 * Converts integers between host values and wire bytes. The Swap functions reverse a value already
 * loaded, while the Put and Get functions shift single bytes, so their result does not depend on
 * the host's order or on the pointer's alignment. No function checks a length; the caller must
 * provide as many bytes as the field is wide.
 */
#pragma once
// Byte-order helpers. Network order is big-endian; wire fields are written and read
// byte by byte, never by casting a struct over a buffer.
#include <bit>
#include <cstdint>
#include <cstring>

namespace qo::wire {

// The shift runs in int and the cast drops the excess: 0x1234 becomes 0x123412, then 0x3412.
constexpr std::uint16_t Swap16(std::uint16_t v) { return static_cast<std::uint16_t>((v >> 8) | (v << 8)); }

constexpr std::uint32_t Swap32(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

// Each half is reversed and the halves change places: 0x0102030405060708 gives 0x0807060504030201.
constexpr std::uint64_t Swap64(std::uint64_t v) {
  return (static_cast<std::uint64_t>(Swap32(static_cast<std::uint32_t>(v))) << 32) |
         Swap32(static_cast<std::uint32_t>(v >> 32));
}

// Reinterprets the swapped bits and does no numeric conversion. The value stays an integer until
// its bytes are in order.
inline double Swap64ToDouble(std::uint64_t v) { return std::bit_cast<double>(Swap64(v)); }

constexpr std::uint8_t MassSwap8(std::uint8_t v) { return v; }
constexpr std::uint16_t MassSwap16(std::uint16_t v) { return Swap16(v); }
constexpr std::uint32_t MassSwap32(std::uint32_t v) { return Swap32(v); }

// value with bits low..high replaced by the same bits of (bits << low); 0 for a bad range.
constexpr std::uint8_t SetBitRange(std::uint8_t value, std::uint8_t bits, std::uint8_t low, std::uint8_t high) {
  // The 0 returned here looks the same as a valid result of 0, so the caller must keep low and
  // high in range.
  if (low > 7 || high > 7 || low > high) return 0;
  const unsigned width = static_cast<unsigned>(high - low) + 1;
  // For value 0xFF, bits 5, low 1 and high 3, the width is 3 and the mask 0x0E; 0xF1 combined with
  // 0x0A gives 0xFB. Excess bits of the argument are cut off by the mask.
  const unsigned mask = ((1u << width) - 1u) << low;
  return static_cast<std::uint8_t>((value & ~mask) | ((static_cast<unsigned>(bits) << low) & mask));
}

inline void PutU8(std::uint8_t* p, std::uint8_t v) { p[0] = v; }
inline void PutU16BE(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}
inline void PutU32BE(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}
inline void PutU64BE(std::uint8_t* p, std::uint64_t v) {
  PutU32BE(p, static_cast<std::uint32_t>(v >> 32));
  PutU32BE(p + 4, static_cast<std::uint32_t>(v));
}
// Little-endian writers, for the few fields the protocol keeps in the host's order.
inline void PutU16LE(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32LE(std::uint8_t* p, std::uint32_t v) {
  // Low half first, so 0x12345678 is written as 78 56 34 12.
  PutU16LE(p, static_cast<std::uint16_t>(v));
  PutU16LE(p + 2, static_cast<std::uint16_t>(v >> 16));
}

inline std::uint8_t GetU8(const std::uint8_t* p) { return p[0]; }
inline std::uint16_t GetU16BE(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
inline std::uint32_t GetU32BE(const std::uint8_t* p) {
  // The casts come before the shifts because a byte promotes to signed int, where 0x80 or more
  // shifted by 24 would reach the sign bit.
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}
inline std::uint64_t GetU64BE(const std::uint8_t* p) {
  // Widened first, since shifting a 32-bit value by 32 is undefined.
  return (static_cast<std::uint64_t>(GetU32BE(p)) << 32) | GetU32BE(p + 4);
}
inline std::uint16_t GetU16LE(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t GetU32LE(const std::uint8_t* p) {
  return GetU16LE(p) | (static_cast<std::uint32_t>(GetU16LE(p + 2)) << 16);
}

}  // namespace qo::wire
