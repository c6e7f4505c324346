#pragma once
// Records whose every byte differs from its neighbours, for tests that follow each field
// from the record to the packet.
#include <cstddef>
#include <cstdint>

namespace qo::test {

// Byte i of a patterned record.
constexpr std::uint8_t PatternByte(std::size_t i) { return static_cast<std::uint8_t>(i * 7 + 3); }

template <typename Record>
Record Patterned() {
  Record r;
  auto* p = reinterpret_cast<std::uint8_t*>(&r);
  for (std::size_t i = 0; i < sizeof r; ++i) p[i] = PatternByte(i);
  return r;
}

}  // namespace qo::test
