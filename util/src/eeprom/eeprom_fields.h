#pragma once
// Names of the image fields that the parsers' typed accessors reach.
#include <cstdint>

namespace qo::util {

enum class EepromField : std::uint8_t {
  IdText1,
  SerialNumber,
  MacAddress,
  IPv4Address,
  IPv6Address,
  Word1,
  Word2,
  WordTableA,  // with an index 0..7
  WordTableB,  // with an index 0..7
  Scaled1,
  Scaled2,
  Scaled3,
  Level1,
  Level2,
  Level3,
  Level4,
  Level5,
  Level6,
  Word3,
  Date1,
  ClassNumber,
  ClassCode,
  Date2,
  Word4,
  Word5,
  MacAddress2,
  Word6,
  Word7,
  Manufacture,  // parts: year, month, day, hour, minute
  Stamp1,       // parts: year, week, number
  Stamp2,
  Stamp3,
  Date3,  // parts: year, month, day
  Date4,
  Word8,
  Word9,
  Byte1,
  Byte2,
};

}  // namespace qo::util
