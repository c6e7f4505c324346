#pragma once
// IPv4 helpers shared by the test frames, the learning frames, the address-resolution set-up
// and the DHCP client.
#include <cstdint>

#include "qo/model/address.h"

namespace qo::model {

inline constexpr std::size_t kIPv4HeaderSize = 20;
inline constexpr std::size_t kIPv4ChecksumOffset = 10;

// The header checksum of the 20-byte header at `header`: bytes 10 and 11 are set to 0 first,
// the ten big-endian words are added, the carries folded in and the sum complemented. The
// caller stores the result big-endian at bytes 10 and 11.
std::uint16_t CalcIPv4HeaderChecksum(std::uint8_t* header);

// The number of leading one bits of the mask, from the most significant bit of its first
// byte up to the first zero bit: 255.255.255.0 gives 24, 255.255.255.255 gives 32.
std::uint8_t GetMaskPrefixLength(const IPv4Addr& mask);

}  // namespace qo::model
