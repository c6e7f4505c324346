#pragma once
// IPv4 address helpers. An address is a u32 with the first octet most significant
// (10.1.2.3 is 0x0A010203) or four bytes in dotted order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qo::util {

std::uint32_t JoinIPv4(std::uint8_t o1, std::uint8_t o2, std::uint8_t o3, std::uint8_t o4);
void SplitIPv4(std::uint32_t address, std::uint8_t* o1, std::uint8_t* o2, std::uint8_t* o3, std::uint8_t* o4);
std::string FormatIPv4(std::uint32_t address);
std::string FormatIPv4Bytes(const std::uint8_t address[4]);
// Four "."-separated decimal pieces, each cut to its low 8 bits; fewer pieces give 0.
// No range check: "300.1.1.1" gives 44.1.1.1.
std::uint32_t ParseIPv4Text(std::string_view text);
void IPv4TextToBytes(std::string_view text, std::uint8_t address[4]);

// The host's IPv4 addresses that other hosts reach it by, as dotted texts.
// False, with an empty list, when the interface list cannot be read.
bool GetLocalIPv4List(std::vector<std::string>& out);

}  // namespace qo::util
