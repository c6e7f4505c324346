#pragma once
// The four device kinds of the discovery: the probe each is sent, the UDP ports it listens
// on and answers from, and the check its answer must pass. One row per kind, in the order
// answers are matched and results listed.
#include <array>
#include <cstddef>
#include <cstdint>

namespace qo::util {

struct DiscoveryKindRow {
  std::uint32_t kind;  // one bit of the kinds mask
  std::size_t (*buildProbe)(std::uint8_t* buffer);
  bool (*isReply)(const std::uint8_t* data, std::size_t length);
  std::array<std::uint16_t, 3> probePorts;  // each probe goes out twice per port, in this order
  std::size_t probePortCount;
  std::uint16_t answerPort;  // answers count only from this source port
};

inline constexpr std::size_t kDiscoveryKindCount = 4;
extern const std::array<DiscoveryKindRow, kDiscoveryKindCount> kDiscoveryKinds;

// Only bits 0..3 of a kinds mask are looked at.
bool KindEnabled(std::uint32_t kinds, std::uint32_t kind);

}  // namespace qo::util
