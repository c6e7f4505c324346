#pragma once
// Number, bit-field and byte-order helpers shared by the discovery and the EEPROM codec.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "qo/wire/crc16.h"

namespace qo::util {

using qo::wire::CalcCRC16;

// 0 when lo > 15, hi > 15 or hi < lo; else bits lo..hi of value moved down to bit 0.
std::uint16_t GetBits(std::uint16_t value, std::uint8_t lo, std::uint8_t hi);
// 0 for a bad range as GetBits; else value with bits lo..hi taken from (field << lo).
std::uint16_t SetBits(std::uint16_t value, std::uint16_t field, std::uint8_t lo, std::uint8_t hi);

std::uint16_t SwapBytes16(std::uint16_t value);
std::uint32_t SwapBytes32(std::uint32_t value);
std::uint64_t SwapBytes64(std::uint64_t value);

// Sum modulo 2^32 of n 16-bit words, each read most significant byte first.
std::uint32_t SumBigEndianWords(const std::uint16_t* words, std::int32_t n);
// The same over 2n bytes, which need no alignment.
std::uint32_t SumBigEndianWords(const std::uint8_t* bytes, std::int32_t n);
// Stores value big-endian at buffer[offset..offset+3] when that lies inside size bytes.
void StoreBigEndian32(std::uint8_t* buffer, std::uint16_t size, std::uint32_t value, std::uint16_t offset);
// Zeroes the destination, then copies min(sourceLength, destinationLength) bytes.
void CopyClamped(const std::uint8_t* source, std::int32_t sourceLength, std::uint8_t* destination,
                 std::int32_t destinationLength);

// The leading decimal integer of a text: blanks and one sign may come first, reading stops
// at the first other character, no digits read as 0; saturates at the int range.
std::int32_t LeadingInteger(std::string_view text);

// Hexadecimal digits, most significant first; more than eight keep the low 32 bits.
// Reading stops at the first character that is not a hexadecimal digit.
std::uint32_t ParseHexText(std::string_view text);

}  // namespace qo::util
