// Image downloads to a group and the mass port configuration.
#include <array>
#include <cstring>

#include "bit_fields.h"
#include "group_framing.h"
#include "packet_encoder.h"
#include "qo/wire/group_commands.h"
#include "qo/wire/module_commands.h"
#include "qoapi.h"

namespace qo::api {

namespace wire = qo::wire;

namespace {

// The mark has a fixed place in the packet, whatever the length of the text.
constexpr std::size_t kDownloadMarkOffset = 124;
constexpr std::uint32_t kDownloadBaseLength = 28;

// Both downloads need every present member reserved by this client: a group key is given
// without any reservation, so a lesser test would let any client reflash another's ports.
std::uint32_t Download(std::uint16_t command, GroupMembers members, std::uint8_t key, const GROUP_DOWNLOAD_T& text) {
  // The search stops at the end of the array, so a text without a terminator is not read past its
  // field. Such a text is refused before a header is built, and no packet goes out.
  const void* terminator = std::memchr(text.text, 0, sizeof text.text);
  if (terminator == nullptr) return 0;
  const auto length = static_cast<std::size_t>(static_cast<const char*>(terminator) - text.text);
  const GroupFrame frame{command, 0, GroupHeaderRule::kEveryMemberHeld, members};
  return RunGroupCommand(frame, key, [&](std::uint8_t* packet) -> std::optional<std::uint32_t> {
    // The terminating zero travels with the text, hence one byte more than its length. The packet
    // length returned below grows with the text: 10 characters give 28 + 10 = 38.
    std::memcpy(packet + wire::kHeaderSize, text.text, length + 1);
    PutMark(packet, kDownloadMarkOffset);
    return static_cast<std::uint32_t>(kDownloadBaseLength + length);
  });
}

// 128 entries of 10 bytes start at 26 and end at 26 + 1280 = 1306, the packet length. A change to
// one of these four constants has to be matched in the others.
constexpr std::size_t kMassPortEntries = 128;
constexpr std::size_t kMassPortEntrySize = 10;
constexpr std::size_t kMassPortEntriesOffset = 26;
constexpr std::uint32_t kMassPortLength = 1306;

// The 4-bit code of E+23; any other value gives 0.
struct SpeedCode {
  std::uint16_t value;
  std::uint8_t code;
};
constexpr SpeedCode kSpeedCodes[] = {{0, 0},  {4, 1},  {8, 2},  {12, 3},     {16, 4},
                                     {20, 5}, {24, 6}, {0xFFFC, 7}, {0x8000, 8}};

// An unlisted value is sent exactly like 0: 12 finds code 3, whereas 13 falls through to 0.
std::uint8_t SpeedCodeOf(std::uint16_t value) {
  for (const SpeedCode& c : kSpeedCodes)
    if (c.value == value) return c.code;
  return 0;
}

// Offset in the entry, output byte, then the bit or bit range. The field at 23 is absent because
// it goes through the code table instead.
constexpr BitCopy kMassPortBits[] = {
    Flag16(1, 1, 7),  Flag16(3, 1, 6),  Flag16(5, 1, 5),  Flag16(7, 1, 4),    Flag16(9, 1, 3),
    Flag16(11, 1, 2), Flag16(13, 1, 1), Flag16(15, 1, 0), Flag16(17, 2, 7),   Bits16(19, 2, 5, 6),
    Flag16(21, 2, 4), Bits16(25, 3, 6, 7), Flag16(27, 3, 5), Flag16(29, 3, 4), Flag16(31, 3, 3)};
constexpr FieldCopy kMassPortFields[] = {Raw(0, 0, 1), Be32(37, 6)};

void EncodeMassPortEntry(const GROUP_MASSPORT_ENTRY_T& entry, std::uint8_t* out) {
  const auto* e = reinterpret_cast<const std::uint8_t*>(&entry);
  EncodeFields(e, kMassPortFields, out);
  PackBits(e, kMassPortBits, out);
  // Byte 2 is shared: the fields at 17, 19 and 21 take bits 4 to 7, the code takes bits 0 to 3.
  // Passing in the current byte keeps the bits already packed.
  out[2] = wire::SetBitRange(out[2], SpeedCodeOf(entry.code23), 0, 3);
  // Each value goes through a byte swap of which the first byte is kept: its high byte.
  out[4] = static_cast<std::uint8_t>(entry.value33 >> 8);
  out[5] = static_cast<std::uint8_t>(entry.value35 >> 8);
}

}  // namespace

}  // namespace qo::api

extern "C" {

QOAPI_EXPORT uint32_t Qo_KdDownloadFPGA(uint8_t key, GROUP_DOWNLOAD_T text) {
  return qo::api::Download(qo::wire::cmd::kDownloadFpga, qo::api::GroupMembers::kHeld, key, text);
}

QOAPI_EXPORT uint32_t Qo_KdDownloadFW(uint8_t key, GROUP_DOWNLOAD_T text) {
  return qo::api::Download(qo::wire::cmd::kDownloadFirmware, qo::api::GroupMembers::kEvery, key, text);
}

QOAPI_EXPORT uint32_t Qo_KdMassPortConfig(uint8_t key, GROUP_MASSPORTCONFIG_T record) {
  namespace api = qo::api;
  const api::GroupFrame frame{qo::wire::cmd::kPortConfig, qo::wire::group::kPortConfigMass,
                              api::GroupHeaderRule::kHeldMember, api::GroupMembers::kHeld};
  return api::RunGroupCommand(frame, key, [&](std::uint8_t* packet) -> std::optional<std::uint32_t> {
    // The fill has to come first, because the mark and the entries are written over it.
    std::memset(packet + qo::wire::kHeaderSize, 0xFF, api::kMassPortLength - qo::wire::kHeaderSize);
    api::PutMark(packet, qo::wire::kHeaderSize);
    for (std::size_t k = 0; k < api::kMassPortEntries; ++k)
      api::EncodeMassPortEntry(record.entries[k], packet + api::kMassPortEntriesOffset + api::kMassPortEntrySize * k);
    return api::kMassPortLength;
  });
}

}
