#pragma once
// The 22-byte UDP discovery datagram. Its 16-bit fields are little-endian, unlike the
// TCP protocol.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace qo::wire::discovery {

inline constexpr std::size_t kDatagramSize = 22;
inline constexpr std::array<char, 8> kMagic{'Q', 'o', 'S', 'e', 'r', 'v', 'e', 'r'};
// The server listens on these UDP ports; probes go to all three in this order.
inline constexpr std::array<std::uint16_t, 3> kServerPorts{8787, 8788, 8789};

namespace offset {
inline constexpr std::size_t kMagic = 0;
inline constexpr std::size_t kVersion = 8;       // probe: 1
inline constexpr std::size_t kReserved = 10;     // 6 bytes
inline constexpr std::size_t kKind = 16;         // probe: 4
inline constexpr std::size_t kCommandPort = 18;  // answer: TCP port of the command connection
inline constexpr std::size_t kReceivePort = 20;  // answer: TCP port of the receive connection
}  // namespace offset

inline constexpr std::uint16_t kProbeVersion = 1;
inline constexpr std::uint16_t kProbeKind = 4;

using Datagram = std::array<std::uint8_t, kDatagramSize>;

Datagram BuildProbe();
// The answer echoes the probe's fields 8..17 and carries the two TCP ports.
Datagram BuildAnswer(const Datagram& probe, std::uint16_t commandPort, std::uint16_t receivePort);
// True for exactly 22 bytes that begin with the magic text.
bool IsDiscoveryDatagram(const std::uint8_t* data, std::size_t length);

struct ServerPorts {
  std::uint16_t command = 0;
  std::uint16_t receive = 0;
};
// The ports of an answer; nothing for a datagram that is not one.
std::optional<ServerPorts> ParseAnswer(const std::uint8_t* data, std::size_t length);

}  // namespace qo::wire::discovery
