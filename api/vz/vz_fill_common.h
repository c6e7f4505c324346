#pragma once
// What the transmit-stream formats share: the command, the frame-area bound and the
// encodings of the descriptor fields.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "packet_encoder.h"
#include "qo/wire/module_commands.h"

namespace qo::api::vz {

inline constexpr std::uint16_t kFillTxPkt = qo::wire::cmd::kFillTxPacket;
// The frame area of every record; longer frame lengths are cut to it.
inline constexpr std::uint32_t kLargestFrame = 1514;

inline std::uint32_t ClampedFrameLength(std::uint32_t length) { return std::min(length, kLargestFrame); }

// Records are in host order, and the library runs on little-endian hosts only: the low half
// of a wider field is its first bytes.
static_assert(std::endian::native == std::endian::little);
constexpr FieldCopy Low16Of32(std::uint16_t source, std::uint16_t dest) { return Be16(source, dest); }
constexpr FieldCopy Low8Of16(std::uint16_t source, std::uint16_t dest) { return Raw(source, dest, 1); }

// Descriptor rows of the record type `R` in scope: a member to the packet offset it names,
// copied as stored, big-endian, or its low half or low byte.
#define QO_VZ_RAW(member, dest) Raw(offsetof(R, member), dest, sizeof(R::member))
#define QO_VZ_BE16(member, dest) Be16(offsetof(R, member), dest)
#define QO_VZ_BE32(member, dest) Be32(offsetof(R, member), dest)
#define QO_VZ_LOW16(member, dest) Low16Of32(offsetof(R, member), dest)
#define QO_VZ_LOW8(member, dest) Low8Of16(offsetof(R, member), dest)

// The control word of the extended and 10G formats: 0x0200, 1 << shift code (codes above 4
// count as 0), and one bit per switch.
std::uint16_t StreamControlWord(unsigned shiftCode, bool a, bool b, bool c, bool d);

// ORs, for every set bit i of `bits`, the word values[i].
template <std::size_t N>
constexpr std::uint32_t MapBits(std::uint32_t bits, const std::uint16_t (&values)[N]) {
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < N; ++i) {
    if ((bits >> i & 1u) != 0) word |= values[i];
  }
  return word;
}

inline std::uint32_t LimitTo(std::uint32_t value, std::uint32_t low, std::uint32_t high) {
  return std::clamp(value, low, high);
}

}  // namespace qo::api::vz
