#pragma once
// Byte-order helpers for numbers that arrive big-endian from the chassis server.
#include <cstddef>
#include <cstdint>

namespace qo::model {

void ReverseBytes(void* buffer, std::size_t length);
// Copies length bytes, then reverses them in the destination; nothing for null pointers.
void CopyReversed(void* destination, const void* source, std::size_t length);
void ReverseBytes16(void* p);
void ReverseBytes32(void* p);
void ReverseBytes64(void* p);
// The 16-bit value at p with its bytes swapped; memory unchanged.
std::uint16_t ByteSwap16(const void* p);
// The last min(length, 2) or min(length, 4) bytes read big-endian; 0 for null or length 0.
std::uint16_t BigEndianToU16(const void* bytes, std::size_t length);
std::uint32_t BigEndianToU32(const void* bytes, std::size_t length);

inline void NetToHost32InPlace(void* p) { ReverseBytes32(p); }
inline void NetToHost64InPlace(void* p) { ReverseBytes64(p); }
inline std::uint16_t NetToHost16(const void* p) { return ByteSwap16(p); }
inline std::uint16_t NetFieldToU16(const void* bytes, std::size_t length) { return BigEndianToU16(bytes, length); }
inline std::uint32_t NetFieldToU32(const void* bytes, std::size_t length) { return BigEndianToU32(bytes, length); }

}  // namespace qo::model
