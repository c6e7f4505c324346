/*
 * Computes a 16-bit CRC, high bit first, one byte at a time from a 256-entry table built at
 * compile time; empty input gives 0.
 */
#include "qo/wire/crc16.h"

#include <array>

namespace qo::wire {
namespace {

constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    // For i = 1, seven shifts reach 0x8000 and the eighth folds in the polynomial, so table[1] is
    // 0x1021.
    unsigned crc = i << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000u) ? ((crc << 1) ^ 0x1021u) : (crc << 1);
    table[i] = static_cast<std::uint16_t>(crc);
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

std::uint16_t CalcCRC16(const std::uint8_t* data, std::size_t length) {
  unsigned crc = 0;
  for (std::size_t i = 0; i < length; ++i) crc = kCrcTable[((crc >> 8) ^ data[i]) & 0xFFu] ^ ((crc << 8) & 0xFFFFu);
  return static_cast<std::uint16_t>(crc);
}

}  // namespace qo::wire
