#pragma once
// The packets the emulator sends: acknowledgements, reports and system replies.
#include <array>
#include <span>
#include <cstdint>
#include <string_view>
#include <vector>

#include "qo/wire/protocol.h"
#include "qoemu/chassis.h"
#include "qoemu/emulator.h"

namespace qoemu {

using Packet = std::vector<std::uint8_t>;

// 0x8000 | request, from the port's address, echoing the request's seq and sub-command.
Packet BuildAck(const qo::wire::PacketHeader& request, std::uint16_t clientId, std::uint8_t cardType,
                PortAddress port);
Packet BuildTxEndReport(PortAddress port, std::uint8_t cardType);
Packet BuildLinkStatusReport(PortAddress port, std::uint8_t cardType, std::uint8_t mediaByte, std::uint8_t linkCode);
Packet BuildEepromReport(PortAddress port, std::uint8_t cardType, const std::vector<std::uint8_t>& image);
Packet BuildVersionReport(PortAddress port, std::uint8_t cardType, const BoardVersions& versions);
Packet BuildCounterReport(PortAddress port, std::uint8_t cardType, const PortCounters& counters);
// Status 0 (answered) and the reply frame from byte 32.
Packet BuildPingReport(PortAddress port, std::uint8_t cardType, const std::vector<std::uint8_t>& frame);
// A frame the port captured: its length at 24 in the host's byte order, as the library hands
// it on, and the frame from byte 40.
Packet BuildCapturedPacketReport(PortAddress port, std::uint8_t cardType, std::span<const std::uint8_t> frame);
struct StreamCount {
  std::uint8_t source = 0;  // index of the sending port
  std::uint64_t frames = 0;
  std::uint32_t latency_units = 0;  // 40 ns each
};
// At most 29 entries fit; later ones are left out.
Packet BuildStreamCounterReport(PortAddress port, std::uint8_t cardType, const std::vector<StreamCount>& entries);
Packet BuildLockReport(PortAddress port, std::uint8_t cardType, std::uint16_t owner);

Packet BuildClientCountReply(std::uint16_t clientId, std::uint8_t clientCount);
Packet BuildReconnectReply(std::uint16_t clientId, std::uint16_t portCount);
Packet BuildServerVersionReply(std::uint16_t clientId, std::string_view version);
Packet BuildServerTerminated(std::uint16_t clientId);

// The MAC address a port reports: 06 D4 B1, chassis low byte, slot, port.
std::array<std::uint8_t, 6> PortMac(PortAddress port);

}  // namespace qoemu
