/*
 * Computes the checksum of an IPv4 header and the prefix length of an IPv4 mask.
 */
#include "qo/model/ip_helpers.h"

namespace qo::model {

// Zeroes the checksum field in the caller's buffer, because the old value must not enter the sum;
// storing the result is left to the caller.
std::uint16_t CalcIPv4HeaderChecksum(std::uint8_t* header) {
  header[kIPv4ChecksumOffset] = 0;
  header[kIPv4ChecksumOffset + 1] = 0;
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < kIPv4HeaderSize; i += 2) {
    sum += static_cast<std::uint32_t>(header[i] << 8 | header[i + 1]);
  }
  while ((sum >> 16) != 0) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

std::uint8_t GetMaskPrefixLength(const IPv4Addr& mask) {
  std::uint8_t length = 0;
  for (const std::uint8_t byte : mask.bytes) {
    for (int bit = 7; bit >= 0; --bit) {
      if ((byte >> bit & 1) == 0) return length;
      ++length;
    }
  }
  return length;
}

}  // namespace qo::model
