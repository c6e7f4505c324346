/*
 * Builds the discovery datagrams for two kinds of peer and recognises their replies. Server probes
 * carry a name and little-endian fields in a zeroed buffer; the device probe carries a maker word
 * and a big-endian CRC. A reply has to pass its Is...Reply check before its fields are read,
 * because the readers take a bare pointer and test no length.
 */
#include "qo/wire/discovery.h"

#include <cstring>

#include "qo/wire/byte_order.h"
#include "qo/wire/crc16.h"

namespace qo::wire {
namespace {

std::size_t BuildServerInfoProbe(std::uint8_t* buffer, std::string_view name) {
  // Clearing first leaves zeros after the name, which is copied without a terminator. The buffer
  // must hold kServerInfoSize bytes.
  std::memset(buffer, 0, kServerInfoSize);
  std::memcpy(buffer + server_info::kName, name.data(), name.size());
  PutU16LE(buffer + server_info::kVersion, server_info::kProbeVersion);
  PutU16LE(buffer + server_info::kType, server_info::kProbeType);
  return kServerInfoSize;
}

bool IsServerInfoReply(const std::uint8_t* data, std::size_t length, std::string_view name) {
  // The exact length is tested before the compare, so a short datagram is rejected without being
  // read.
  return data != nullptr && length == kServerInfoSize && std::memcmp(data, name.data(), name.size()) == 0;
}

}  // namespace

std::size_t BuildQoServerProbe(std::uint8_t* buffer) { return BuildServerInfoProbe(buffer, kQoServerName); }

std::size_t BuildTolvikProbe(std::uint8_t* buffer) { return BuildServerInfoProbe(buffer, kTolvikName); }

std::size_t BuildDeviceProbe(std::uint8_t* buffer) {
  // BuildDiscoveryProbe sets just its own fields, and the CRC also covers bytes it leaves alone,
  // so they must be zeroed beforehand.
  std::memset(buffer, 0, kDeviceDiscoverySize);
  BuildDiscoveryProbe(buffer);
  return kDeviceDiscoverySize;
}

std::uint16_t BuildDiscoveryProbe(std::uint8_t* packet) {
  std::memcpy(packet + device_discovery::kMakerWord, kDeviceMakerWord.data(), kDeviceMakerWord.size());
  packet[7] = 0x20;
  packet[9] = 0xFA;
  const std::uint8_t kind[4] = {0x00, 0x00, 0xCC, 0x01};
  std::memcpy(packet + 12, kind, sizeof kind);
  // Computed after the fields above are in place; a later change to a covered byte would make the
  // check fail.
  const std::uint16_t crc = CalcCRC16(packet, device_discovery::kCrcCovered);
  PutU16BE(packet + device_discovery::kCrc, crc);
  return crc;
}

std::uint16_t CheckDiscoveryCrc(const std::uint8_t* packet) {
  const bool match = GetU16BE(packet + device_discovery::kCrc) == CalcCRC16(packet, device_discovery::kCrcCovered);
  return match ? 0 : 0xFFFF;
}

bool IsQoServerReply(const std::uint8_t* data, std::size_t length) {
  return IsServerInfoReply(data, length, kQoServerName);
}

bool IsTolvikReply(const std::uint8_t* data, std::size_t length) { return IsServerInfoReply(data, length, kTolvikName); }

bool IsDeviceReply(const std::uint8_t* data, std::size_t length) {
  // The order matters: null and length are ruled out before the maker word and CRC are read. A CRC
  // mismatch returns 0xFFFF, whose top bit is set; a match returns 0.
  return data != nullptr && length == kDeviceDiscoverySize &&
         std::memcmp(data + device_discovery::kMakerWord, kDeviceMakerWord.data(), kDeviceMakerWord.size()) == 0 &&
         (CheckDiscoveryCrc(data) & 0x8000u) == 0;
}

ServerInfoPorts ReadServerInfoPorts(const std::uint8_t* answer) {
  return {GetU16LE(answer + server_info::kCommandPort), GetU16LE(answer + server_info::kReceivePort)};
}

namespace discovery {

Datagram BuildProbe() {
  Datagram d{};
  BuildQoServerProbe(d.data());
  return d;
}

Datagram BuildAnswer(const Datagram& probe, std::uint16_t commandPort, std::uint16_t receivePort) {
  // Starting from the probe echoes back every field except the name and the two ports.
  Datagram d = probe;
  std::memcpy(d.data() + server_info::kName, kQoServerName.data(), kQoServerName.size());
  PutU16LE(d.data() + server_info::kCommandPort, commandPort);
  PutU16LE(d.data() + server_info::kReceivePort, receivePort);
  return d;
}

std::optional<ServerPorts> ParseAnswer(const std::uint8_t* data, std::size_t length) {
  if (!IsQoServerReply(data, length)) return std::nullopt;
  return ReadServerInfoPorts(data);
}

}  // namespace discovery

}  // namespace qo::wire
