// Groups, the A2 time-stamp id and NIC mode.
#include <algorithm>
#include <cstring>

#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/protocol.h"
#include "vz_operations.h"

namespace qo::api::vz {

namespace wire = qo::wire;

namespace {

constexpr std::uint16_t kSetupGroup = 0x17;
constexpr std::uint16_t kGetGroupId = 0x18;
constexpr std::uint16_t kSetTimeStampId = 0x19;
constexpr std::uint16_t kNicMode = qo::wire::cmd::kNicMode;
constexpr std::uint16_t kNicModeSetSub = 1;
constexpr std::uint16_t kNicModeSendSub = qo::wire::cmd::kNicModeSend;
constexpr std::size_t kNicPartBytes = 1024;
constexpr std::size_t kNicPacketLength = 28 + kNicPartBytes;
constexpr std::uint16_t kNicLargestFrame = sizeof(Vz_NICMODESEND_T::frame);

}  // namespace

U32 SetupGroup(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_SETUPGROUP_T& r) {
  return Run<45>(t, kSetupGroup, 0, c, s, p, [&](std::uint8_t* packet) {
    for (std::size_t i = 0; i < 5; ++i) {
      if (t.groupValuesHostOrder) {
        wire::PutU32LE(packet + 24 + 4 * i, r.parameters[i]);
      } else {
        wire::PutU32BE(packet + 24 + 4 * i, r.parameters[i]);
      }
    }
    packet[44] = r.group_flag;
    // The host-order form hands 28 bytes over; the padding to 60 carries the rest.
    return t.groupValuesHostOrder ? 28u : 45u;
  });
}

U32 GetGroupId(const VzTraits& t, Chassis c, U8 s, U8 p) {
  return Run<26>(t, kGetGroupId, 0, c, s, p, [](std::uint8_t* packet) {
    wire::PutU16BE(packet + 24, 0xFFFF);
    return 24u;
  });
}

U32 SetTimeStampId(const VzTraits& t, Chassis c, U8 s, U8 p, QO_SYS_SIMPLE_TYPE_T, U32 id) {
  return Run<28>(t, kSetTimeStampId, 0, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU32LE(packet + 24, id);
    return 28u;
  });
}

U32 NicModeSet(const VzTraits& t, Chassis c, U8 s, U8 p, QO_SYS_SIMPLE_TYPE_T, U32 mode) {
  return Run<25>(t, kNicMode, 0, c, s, p, [&](std::uint8_t* packet) {
    SetSubcommand(packet, kNicModeSetSub);
    packet[24] = static_cast<std::uint8_t>(mode);
    return 25u;
  });
}

// A frame of up to 1024 bytes goes in one packet (part 0), a longer one in two (parts 1
// and 2) under one sequence number: the part number takes the header's sequence field.
U32 NicModeSend(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_NICMODESEND_T& r) {
  const std::uint16_t length = r.frame_length;
  if (length > kNicLargestFrame) return 0;  // beyond the record's frame
  Packet<kNicPacketLength> packet;
  const int index = StartCommand(packet, t.header, kNicMode, 0, c, s, p);
  if (index < 0) return 0;
  std::uint8_t* data = packet.data() + 28;
  SetSubcommand(packet.data(), kNicModeSendSub);
  wire::PutU16BE(packet.data() + 24, length);
  wire::PutU16BE(packet.data() + 26, r.send_parameter);
  auto send = [&](std::uint32_t part) {
    wire::PutU32BE(packet.data() + wire::offset::kSeq, part);
    return SendCommandAndWait(packet.data(), kNicPacketLength, index, ReplyTo(kNicMode));
  };
  if (length <= kNicPartBytes) {
    std::memcpy(data, r.frame, length);
    return send(0) ? 1 : 0;
  }
  std::memcpy(data, r.frame, kNicPartBytes);
  if (!send(1)) return 0;
  // The rest of the data area keeps the first part's bytes.
  std::memcpy(data, r.frame + kNicPartBytes, length - kNicPartBytes);
  return send(2) ? 1 : 0;
}

}  // namespace qo::api::vz
