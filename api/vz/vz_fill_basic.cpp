// Transmit stream, basic format (Vz5535): a 172-byte descriptor and the frame's leading
// bytes, built from the record's fields, or a raw frame.
#include <cstddef>
#include <cstring>

#include "qo/wire/byte_order.h"
#include "vz_fill_common.h"
#include "vz_operations.h"

namespace qo::api::vz {

namespace wire = qo::wire;

namespace {

using R = Vz_FILLTXPKT_T;
// The 24 header bytes plus the 172 of the descriptor.
constexpr std::size_t kTemplateAt = 196;

// Only fields that are sent unchanged have a row. Values that depend on a code, a switch or a
// limit are written by PutDescriptor at offsets this table skips, so a new row must not cover one
// of those.
constexpr FieldCopy kDescriptor[] = {
    QO_VZ_RAW(group1_bytes, 24),     QO_VZ_BE32(group1_value, 36),   QO_VZ_RAW(group2_bytes, 40),
    QO_VZ_BE32(group2_value, 52),    QO_VZ_RAW(group3_bytes, 56),    QO_VZ_BE32(group3_value1, 60),
    QO_VZ_BE32(group3_value2, 68),   QO_VZ_RAW(group4_bytes, 72),    QO_VZ_BE32(group4_value1, 76),
    QO_VZ_BE32(group4_value2, 84),   QO_VZ_RAW(group5_bytes, 104),   QO_VZ_BE32(group5_value1, 108),
    QO_VZ_BE32(group5_value2, 112),  QO_VZ_BE32(group5_value3, 120), QO_VZ_BE32(value_124, 124),
    QO_VZ_BE16(value_144, 144),      QO_VZ_BE16(value_146, 146),     QO_VZ_BE16(value_150, 150),
    QO_VZ_RAW(pattern_byte1, 152),   QO_VZ_RAW(pattern_byte2, 153),  QO_VZ_BE16(value_156, 156),
    QO_VZ_RAW(value_158, 158),       QO_VZ_RAW(value_159, 159),      QO_VZ_BE16(min_frame_size, 162),
    QO_VZ_BE16(max_frame_size, 164), QO_VZ_BE16(value_166, 166),     QO_VZ_BE16(value_168, 168),
    QO_VZ_BE16(value_170, 170),      QO_VZ_RAW(value_172, 172),      QO_VZ_RAW(value_173, 173),
    QO_VZ_RAW(value_175, 175),       QO_VZ_BE16(value_176, 176),     QO_VZ_BE16(value_178, 178),
    QO_VZ_BE32(value_180, 180),      QO_VZ_BE16(value_184, 184),     QO_VZ_BE16(value_186, 186),
    QO_VZ_BE16(value_188, 188),      QO_VZ_BE16(value_190, 190),     QO_VZ_RAW(value_192, 192),
};

constexpr std::uint8_t kConstant88[16] = {0xFF, 0xFF, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1, 0, 0, 0};
// Seven entries for record bits 0 to 6: option bits 0x05 become 0x001 | 0x010 = 0x011. Bit 7 has
// no entry; it forces the word at 132 to all ones instead.
constexpr std::uint16_t kOptionWordBits[] = {0x001, 0x002, 0x010, 0x100, 0x004, 0x020, 0x080};
constexpr std::uint8_t kShiftCodes[] = {1, 2, 4, 8, 16};

std::uint32_t CodeIfBelow4(std::uint32_t code) { return code <= 3 ? code : 0; }

std::uint32_t Value136(const R& r) {
  // Only code 0 uses the record's own value; codes above 1 fall back to 100.
  switch (r.code_136) {
    case 0:
      return r.value_136;
    case 1:
      return 0xFFFFFFFEu;
    default:
      return 100;
  }
}

std::uint16_t FrameSize148(const R& r) {
  // Codes 1 to 3 replace the size with the words 0xFFFF down to 0xFFFD. The record's fixed size is
  // read for code 0 only, and an unknown code gives 60.
  switch (r.frame_size_code) {
    case 0:
      return r.fixed_frame_size;
    case 1:
      return 0xFFFF;
    case 2:
      return 0xFFFE;
    case 3:
      return 0xFFFD;
    default:
      return 60;
  }
}

void PutDescriptor(const R& r, std::uint8_t* packet) {
  EncodeFields(&r, kDescriptor, packet);
  wire::PutU32BE(packet + 28, CodeIfBelow4(r.group1_code));
  wire::PutU32BE(packet + 32, r.group1_switch != 0 ? 1 : 0);
  wire::PutU32BE(packet + 44, CodeIfBelow4(r.group2_code));
  wire::PutU32BE(packet + 48, r.group2_switch != 0 ? 1 : 0);
  std::memcpy(packet + 88, kConstant88, sizeof kConstant88);
  wire::PutU32BE(packet + 116, r.group5_switch != 0 ? 1 : 0);
  wire::PutU32BE(packet + 128, MapBits(r.option_bits, kOptionWordBits));
  wire::PutU32BE(packet + 132, (r.option_bits & 0x80) != 0 ? 0xFFFFFFFFu : r.value_132);
  wire::PutU32BE(packet + 136, Value136(r));
  // Zero is raised to 1; other values pass unchanged.
  wire::PutU32BE(packet + 140, r.value_140 == 0 ? 1 : r.value_140);
  wire::PutU16BE(packet + 148, FrameSize148(r));
  wire::PutU16BE(packet + 154, 64);
  // Inverted: the byte is 1 when the record has no IPv4 header.
  packet[160] = r.ipv4_present == 0 ? 1 : 0;
  // Codes 0 to 4 select a single bit; a code from 5 up sends 0, unlike StreamControlWord, which
  // treats it as code 0.
  packet[174] = r.shift_code < std::size(kShiftCodes) ? kShiftCodes[r.shift_code] : 0;
}

void PutIpv4Header(const R& r, std::uint8_t* out) {
  out[0] = r.ipv4_version_ihl;
  out[1] = r.ipv4_tos;
  wire::PutU16BE(out + 2, r.ipv4_total_length);
  wire::PutU16BE(out + 4, r.ipv4_identification);
  wire::PutU16BE(out + 6, r.ipv4_flags_fragment);
  out[8] = r.ipv4_ttl;
  out[9] = r.ipv4_protocol;
  // Sent as given, like the total length: nothing here computes it, so the caller must supply a
  // checksum that fits the other fields.
  wire::PutU16BE(out + 10, r.ipv4_checksum);
  std::memcpy(out + 12, r.ipv4_source, 4);
  std::memcpy(out + 16, r.ipv4_destination, 4);
}

// Writes the template and returns its length.
std::uint32_t PutTemplate(const R& r, std::uint8_t* out) {
  // Cut before the branches, since both the raw and the plain Ethernet case copy from the frame.
  const std::uint32_t frameLength = ClampedFrameLength(r.frame_length);
  // A raw frame is taken as it is; the address, VLAN, type and IPv4 fields do not enter the
  // template.
  if (r.raw_frame != 0) {
    std::memcpy(out, r.frame, frameLength);
    return frameLength;
  }
  std::memcpy(out, r.destination, 6);
  std::memcpy(out + 6, r.source, 6);
  std::uint8_t* at = out + 12;
  const bool vlan = r.vlan_present != 0;
  const bool ipv4 = r.ipv4_present != 0;
  if (vlan) {
    std::memcpy(at, r.vlan_tag, 4);
    at += 4;
  }
  std::memcpy(at, r.ether_type, 2);
  at += 2;
  if (ipv4) {
    PutIpv4Header(r, at);
    // 12 address bytes, 2 type bytes and 20 header bytes make 34, and the VLAN tag adds 4. The
    // frame length plays no part.
    return vlan ? 38 : 34;
  }
  if (vlan) return 18;
  // Plain Ethernet: the 14 address and type bytes, then frame data up to the frame length.
  if (frameLength > 14) std::memcpy(at, r.frame, frameLength - 14);
  return frameLength;
}

}  // namespace

U32 FillTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_FILLTXPKT_T& r) {
  return Run<kTemplateAt + kLargestFrame>(t, kFillTxPkt, 0, c, s, p, [&](std::uint8_t* packet) {
    PutDescriptor(r, packet);
    return static_cast<U32>(kTemplateAt + PutTemplate(r, packet + kTemplateAt));
  });
}

}  // namespace qo::api::vz
