#pragma once
// Discovery datagrams: the 22-byte server-info datagram of the chassis server (also used,
// with another name, by Tolvik devices) and the 192-byte device discovery packet.
// The 16-bit fields of the server-info datagram are in the host's (little-endian) order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qo::wire {

inline constexpr std::size_t kServerInfoSize = 22;
inline constexpr std::size_t kDeviceDiscoverySize = 192;

inline constexpr std::string_view kQoServerName = "QoServer";  // 8 bytes, no terminator
inline constexpr std::string_view kTolvikName = "Tolvik";      // then two zero bytes
inline constexpr std::string_view kDeviceMakerWord = "korvane";

// UDP ports of the chassis server's discovery, probed in this order; it answers from the first.
inline constexpr std::array<std::uint16_t, 3> kQoServerUdpPorts{8787, 8788, 8789};

namespace server_info {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kNameSize = 8;
inline constexpr std::size_t kVersion = 8;       // u16, 1 in a probe
inline constexpr std::size_t kType = 16;         // u16, 4 in a probe
inline constexpr std::size_t kCommandPort = 18;  // u16, TCP port of the command connection
inline constexpr std::size_t kReceivePort = 20;  // u16, TCP port of the receive connection
inline constexpr std::uint16_t kProbeVersion = 1;
inline constexpr std::uint16_t kProbeType = 4;
}  // namespace server_info

namespace device_discovery {
inline constexpr std::size_t kMakerWord = 0;
inline constexpr std::size_t kCrc = 28;          // CRC-16/XMODEM of bytes 0..27, big-endian
inline constexpr std::size_t kCrcCovered = 28;
}  // namespace device_discovery

// Probes. Each writes the whole datagram (zeros included) and returns the bytes to send.
std::size_t BuildQoServerProbe(std::uint8_t* buffer);  // kServerInfoSize bytes
std::size_t BuildTolvikProbe(std::uint8_t* buffer);    // kServerInfoSize bytes
std::size_t BuildDeviceProbe(std::uint8_t* buffer);    // kDeviceDiscoverySize bytes

// Writes the fixed fields of a device discovery packet that is already zero and its CRC;
// returns the CRC.
std::uint16_t BuildDiscoveryProbe(std::uint8_t* packet);
// 0 when the CRC at 28 matches bytes 0..27, 0xFFFF when not (callers test bit 15).
std::uint16_t CheckDiscoveryCrc(const std::uint8_t* packet);

// Answer checks: only the length, the name (maker word) and, for devices, the CRC count.
bool IsQoServerReply(const std::uint8_t* data, std::size_t length);
bool IsTolvikReply(const std::uint8_t* data, std::size_t length);
bool IsDeviceReply(const std::uint8_t* data, std::size_t length);

struct ServerInfoPorts {
  std::uint16_t command = 0;
  std::uint16_t receive = 0;
};
// The TCP ports a chassis server's answer carries; the answer must hold kServerInfoSize bytes.
ServerInfoPorts ReadServerInfoPorts(const std::uint8_t* answer);

// The chassis server's side and the API library's probe, on the same layout.
namespace discovery {

inline constexpr std::size_t kDatagramSize = kServerInfoSize;
inline constexpr auto kServerPorts = kQoServerUdpPorts;
using Datagram = std::array<std::uint8_t, kDatagramSize>;
using ServerPorts = ServerInfoPorts;

Datagram BuildProbe();
// The answer echoes the probe's fields and carries the two TCP ports.
Datagram BuildAnswer(const Datagram& probe, std::uint16_t commandPort, std::uint16_t receivePort);
// True for exactly 22 bytes that begin with the server's name.
inline bool IsDiscoveryDatagram(const std::uint8_t* data, std::size_t length) { return IsQoServerReply(data, length); }
// The ports of an answer; nothing for a datagram that is not one.
std::optional<ServerPorts> ParseAnswer(const std::uint8_t* data, std::size_t length);

}  // namespace discovery

}  // namespace qo::wire
