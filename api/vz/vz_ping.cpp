// Ping and automatic ARP replies.
#include <cstring>

#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "vz_operations.h"

namespace qo::api::vz {

namespace wire = qo::wire;

namespace {

constexpr std::uint16_t kPing = qo::wire::cmd::kPing;
constexpr std::uint16_t kStartAutoArp = qo::wire::cmd::kAutoArpReply;
constexpr std::uint16_t kStopAutoArp = 0x22;
constexpr std::size_t kPingLength = 58;

// The addresses and the word every ping record starts with; the bytes after the record
// and its marker up to 57 are 0xFF. Every family's ping ends with FF EE.
template <typename Record>
std::uint8_t* PutPingHead(const Record& r, std::uint8_t* packet) {
  std::memset(packet + 24, 0xFF, kPingLength - 24);
  std::memcpy(packet + 24, r.target_ip, 4);
  std::memcpy(packet + 28, r.source_ip, 4);
  wire::PutU16BE(packet + 32, r.ping_word);
  return packet + 34;
}

}  // namespace

U32 Ping(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_PING_T& r) {
  return Run<kPingLength>(t, kPing, 0, c, s, p, [&](std::uint8_t* packet) {
    PutMarker(PutPingHead(r, packet), 0, kMarkFFEE);
    return U32{kPingLength};
  });
}

U32 Ping(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_PING_22_T& r) {
  return Run<kPingLength>(t, kPing, 0, c, s, p, [&](std::uint8_t* packet) {
    std::uint8_t* at = PutPingHead(r, packet);
    wire::PutU32BE(at, r.ping_dword_a);
    wire::PutU32BE(at + 4, r.ping_dword_b);
    PutMarker(at, 8, kMarkFFEE);
    return U32{kPingLength};
  });
}

U32 StartAutoARPReply(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_AUTOARP_T& r) {
  return Run<44>(t, kStartAutoArp, 0, c, s, p, [&](std::uint8_t* packet) {
    std::memcpy(packet + 24, r.ip_a, 4);
    std::memcpy(packet + 28, r.ip_b, 4);
    std::memcpy(packet + 32, r.ip_c, 4);
    std::memcpy(packet + 36, r.mac_address, 6);
    PutMarker(packet, 42, t.marker);
    return U32{t.arpLength};
  });
}

U32 StopAutoARPReply(const VzTraits& t, Chassis c, U8 s, U8 p) { return MarkerOnly(t, kStopAutoArp, c, s, p); }

}  // namespace qo::api::vz
