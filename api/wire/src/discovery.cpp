#include "qo/wire/discovery.h"

#include <algorithm>
#include <cstring>

#include "qo/wire/byte_order.h"

namespace qo::wire::discovery {

Datagram BuildProbe() {
  Datagram d{};
  std::copy(kMagic.begin(), kMagic.end(), d.begin() + offset::kMagic);
  PutU16LE(d.data() + offset::kVersion, kProbeVersion);
  PutU16LE(d.data() + offset::kKind, kProbeKind);
  return d;
}

Datagram BuildAnswer(const Datagram& probe, std::uint16_t commandPort, std::uint16_t receivePort) {
  Datagram d = probe;
  std::copy(kMagic.begin(), kMagic.end(), d.begin() + offset::kMagic);
  PutU16LE(d.data() + offset::kCommandPort, commandPort);
  PutU16LE(d.data() + offset::kReceivePort, receivePort);
  return d;
}

bool IsDiscoveryDatagram(const std::uint8_t* data, std::size_t length) {
  return data != nullptr && length == kDatagramSize && std::memcmp(data, kMagic.data(), kMagic.size()) == 0;
}

std::optional<ServerPorts> ParseAnswer(const std::uint8_t* data, std::size_t length) {
  if (!IsDiscoveryDatagram(data, length)) return std::nullopt;
  return ServerPorts{GetU16LE(data + offset::kCommandPort), GetU16LE(data + offset::kReceivePort)};
}

}  // namespace qo::wire::discovery
