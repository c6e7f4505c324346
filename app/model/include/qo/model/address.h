#pragma once
// MAC, IPv4 and IPv6 address values with their text forms. Address texts read from files
// and grids are repaired, never rejected.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qo::model {

// Six bytes in transmission order.
struct MacAddr {
  std::array<std::uint8_t, 6> bytes{};

  // Mode 0 "%02X" x 6; mode 1 the same joined by "-"; mode 2 the two digits of byte index
  // ("00" outside 0..5); other modes "000000000000".
  std::string ToString(int mode = 0, int index = 0) const;
  // The six low bytes of value, most significant first; all zero for a negative value or
  // one of 2^48 or more.
  MacAddr& FromUInt64(std::int64_t value);
  bool operator==(const MacAddr&) const = default;
};

// Four bytes in dotted order.
struct IPv4Addr {
  std::array<std::uint8_t, 4> bytes{};

  // Mode 0 "%u.%u.%u.%u"; mode 1 the decimal of byte index ("0" outside 0..3);
  // other modes "0.0.0.0".
  std::string ToString(int mode = 0, int index = 0) const;
  // Normalises the text to twelve digits and stores three digits per byte, above 255 as 255.
  // A null text returns 0 and leaves the address; otherwise returns 1.
  int FromString(const char* text);
  int FromString(const std::string& text) { return FromString(text.c_str()); }
  bool operator==(const IPv4Addr&) const = default;
};

// Eight 16-bit groups in host order, group 0 first.
struct IPv6Addr {
  std::array<std::uint16_t, 8> groups{};

  // Copies 16 bytes; with swap each group's two bytes are reversed (network to host order).
  // False for a null source.
  bool Assign(const void* source, bool swap);
  bool SetGroups(const std::uint16_t values[8]);
  // The 16 bytes in network order at buffer + offset; false for a null buffer.
  bool WriteNetworkOrder(std::uint8_t* buffer, std::size_t offset) const;
  // Modes: 0 full upper case, 1 full lower case, 2 compressed upper, 3 compressed lower,
  // 4/5 "%04X"/"%04x" of group index, 6/7 "%X"/"%x" of group index; else "0".
  std::string ToString(int mode = 0, int index = 0) const;
  bool operator==(const IPv6Addr&) const = default;
};

struct ZeroRun {
  int start = 0;
  int length = 0;
};
// The longest run of zero groups; the first of equally long runs wins; (0, 0) when none.
ZeroRun FindLongestZeroRun(const std::array<std::uint16_t, 8>& groups);

// The twelve-digit form that IPv4Addr::FromString reads.
std::string NormalizeIPv4Text(const std::string& text);

// Validators of the protocol grid. Mode 1: the characters and the separator count;
// mode 0: the characters only; other modes: true.
bool IsValidIPv4Text(const std::string& text, int mode);
bool IsValidIPv6Text(const std::string& text, int mode);

}  // namespace qo::model
