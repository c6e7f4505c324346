// Transmit stream, group format (Vz55L6; Vz59L0 and Vz59L0G): a fixed-length descriptor, some
// of it computed from pairs of fields, and a 512-byte data block. Products wrap to the width
// of their field.
#include <cstddef>
#include <cstring>

#include "qo/wire/byte_order.h"
#include "vz_fill_common.h"
#include "vz_operations.h"

namespace qo::api::vz {

namespace wire = qo::wire;

namespace {

// The data block starts at 144, and its 512 bytes end the command.
constexpr std::uint32_t kGroupLength = 656;
// Here the data block starts at 172, so the command is 28 bytes longer.
constexpr std::uint32_t kGroupSecondLength = 684;

std::uint16_t GroupControlWord(std::uint16_t switchA, std::uint16_t switchB) {
  // Switch A adds 2 and switch B adds 4 to 0x0009, so both together give 0x000F.
  return static_cast<std::uint16_t>((switchA != 0 ? 0x000B : 0x0009) + (switchB != 0 ? 4 : 0));
}

// The parameters widen the operands to unsigned 32 bits, so two 16-bit values multiply without
// signed overflow. The cast keeps the low half: 300 x 300 = 90000 is sent as 24464.
std::uint16_t Product16(std::uint32_t a, std::uint32_t b) { return static_cast<std::uint16_t>(a * b); }

// Selector 0 or 3: the operand; 1 or 2: factor x operand; any other: 0.
std::uint32_t BySelector(std::uint16_t selector, std::uint32_t factor, std::uint32_t operand) {
  switch (selector) {
    case 0:
    case 3:
      return operand;
    case 1:
    case 2:
      // Unsigned, so a large product wraps at 32 bits; the callers then narrow it to the width of
      // their field.
      return factor * operand;
    default:
      return 0;
  }
}

namespace first {
using R = Vz_FILLTXPKTGRP_T;
// The enclosing namespace gives this table its own R, the record type that the row macros refer
// to, so both group formats can use the same macros.
constexpr FieldCopy kDescriptor[] = {
    QO_VZ_BE32(value_28, 28),   QO_VZ_BE16(selector_e, 36), QO_VZ_BE16(value_40, 40),   QO_VZ_BE16(value_44, 44),
    QO_VZ_BE16(value_46, 46),   QO_VZ_RAW(bytes_48, 48),    QO_VZ_BE16(value_68, 68),   QO_VZ_BE16(value_70, 70),
    QO_VZ_RAW(bytes_80, 80),    QO_VZ_BE16(value_84, 84),   QO_VZ_BE16(value_86, 86),   QO_VZ_RAW(bytes_90, 90),
    QO_VZ_LOW8(value_92, 92),   QO_VZ_LOW8(value_93, 93),   QO_VZ_BE16(value_96, 96),   QO_VZ_BE16(value_98, 98),
    QO_VZ_LOW8(value_100, 100), QO_VZ_LOW8(value_101, 101), QO_VZ_RAW(bytes_104, 104),  QO_VZ_RAW(bytes_108, 108),
    QO_VZ_BE16(value_112, 112), QO_VZ_BE16(value_114, 114), QO_VZ_BE16(value_120, 120), QO_VZ_BE16(value_122, 122),
    QO_VZ_BE16(value_128, 128), QO_VZ_BE16(value_130, 130), QO_VZ_BE32(value_136, 136), QO_VZ_BE16(value_140, 140),
    QO_VZ_BE16(value_142, 142), QO_VZ_RAW(data, 144),
};
}  // namespace first

namespace second {
using R = Vz_FILLTXPKTGRP2_T;
// Selectors f, g and h are sent unchanged from here, and FillTxPkt reads them again to choose how
// the fields at 144, 156 and 135 are computed.
constexpr FieldCopy kDescriptor[] = {
    QO_VZ_RAW(bytes_36, 36),     QO_VZ_BE16(value_40, 40),    QO_VZ_BE16(value_42, 42),    QO_VZ_LOW8(value_45, 45),
    QO_VZ_BE16(value_48, 48),    QO_VZ_BE16(value_50, 50),    QO_VZ_BE16(value_52, 52),    QO_VZ_BE16(value_54, 54),
    QO_VZ_RAW(bytes_56, 56),     QO_VZ_BE16(value_60, 60),    QO_VZ_BE16(value_62, 62),    QO_VZ_RAW(bytes_64, 64),
    QO_VZ_BE32(value_84, 84),    QO_VZ_BE32(value_88, 88),    QO_VZ_RAW(bytes_92, 92),     QO_VZ_RAW(bytes_100, 100),
    QO_VZ_BE16(value_108, 108),  QO_VZ_BE16(value_110, 110),  QO_VZ_BE16(value_112, 112),  QO_VZ_BE16(value_114, 114),
    QO_VZ_RAW(bytes_116, 116),   QO_VZ_RAW(bytes_124, 124),   QO_VZ_BE16(value_126, 126),  QO_VZ_BE16(value_128, 128),
    QO_VZ_LOW8(value_130, 130),  QO_VZ_LOW8(value_131, 131),  QO_VZ_BE16(selector_h, 132), QO_VZ_LOW8(value_134, 134),
    QO_VZ_LOW8(value_136, 136),  QO_VZ_BE16(selector_f, 138), QO_VZ_RAW(bytes_140, 140),   QO_VZ_BE16(value_146, 146),
    QO_VZ_BE16(selector_g, 150), QO_VZ_RAW(bytes_152, 152),   QO_VZ_BE16(value_158, 158),  QO_VZ_BE32(value_162, 162),
    QO_VZ_LOW8(value_168, 168),  QO_VZ_LOW8(value_169, 169),  QO_VZ_BE16(value_170, 170),  QO_VZ_RAW(data, 172),
};
}  // namespace second

}  // namespace

U32 FillTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_FILLTXPKTGRP_T& r) {
  return Run<kGroupLength>(t, kFillTxPkt, 0, c, s, p, [&](std::uint8_t* packet) {
    EncodeFields(&r, first::kDescriptor, packet);
    // Bit 0 is cleared, so 7 is sent as 6.
    wire::PutU32BE(packet + 24, r.value_24 & ~1u);
    // Two parts make one word: 0x12 and 0x34 give 0x1234. Only the high part is masked, so a low
    // part above 0xFF would carry into it.
    wire::PutU16BE(packet + 32, static_cast<std::uint16_t>((r.high_32 & 0xFF) * 256u + r.low_32));
    wire::PutU16BE(packet + 34, GroupControlWord(r.switch_a, r.switch_b));
    // Selector 0 picks the e0 value and any other the e1 value; the selector itself goes to 36
    // through the table.
    wire::PutU16BE(packet + 38, r.selector_e == 0 ? r.value_38_e0 : r.value_38_e1);
    // This product and the five below each multiply a member that the table also sends on its own,
    // here value_68 at 68.
    wire::PutU32BE(packet + 60, r.value_68 * r.factor_60);
    wire::PutU32BE(packet + 64, r.value_70 * r.factor_64);
    wire::PutU16BE(packet + 88, Product16(r.value_86, r.factor_88));
    wire::PutU16BE(packet + 116, Product16(r.value_114, r.factor_116));
    wire::PutU16BE(packet + 124, Product16(r.value_122, r.factor_124));
    wire::PutU16BE(packet + 132, Product16(r.value_130, r.factor_132));
    return kGroupLength;
  });
}

U32 FillTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_FILLTXPKTGRP2_T& r) {
  return Run<kGroupSecondLength>(t, kFillTxPkt, 0, c, s, p, [&](std::uint8_t* packet) {
    EncodeFields(&r, second::kDescriptor, packet);
    // The low three bits are cleared in this word and the next two, rounding down to a multiple of
    // 8: 100 becomes 96.
    wire::PutU32BE(packet + 24, r.value_24 & ~7u);
    wire::PutU32BE(packet + 28, r.value_28 & ~7u);
    wire::PutU32BE(packet + 32, r.value_32 & ~7u);
    // Bit 8 of value_45 adds 16 to the low byte of value_44: 0x0103 and 0x05 give 0x15 here, while
    // the table sends 0x03 at 45.
    packet[44] = static_cast<std::uint8_t>((r.value_45 >> 8 & 1u) * 16u + (r.value_44 & 0xFFu));
    wire::PutU16BE(packet + 46, GroupControlWord(r.switch_a, r.switch_b));
    wire::PutU32BE(packet + 76, r.factor_76 * r.value_84);
    wire::PutU32BE(packet + 80, r.factor_80 * r.value_88);
    // With selector 1, factor 3 and operand 100, the product 300 is cut to a byte and sent as 44;
    // selector 0 sends the 100 itself.
    packet[135] = static_cast<std::uint8_t>(BySelector(r.selector_h, r.value_136 & 0xFFu, r.operand_135 & 0xFFu));
    // The factor value_146 also goes out unmultiplied at 146, as value_158 does at 158 for the
    // next line.
    wire::PutU16BE(packet + 144, static_cast<std::uint16_t>(BySelector(r.selector_f, r.value_146, r.operand_144)));
    wire::PutU16BE(packet + 156, static_cast<std::uint16_t>(BySelector(r.selector_g, r.value_158, r.operand_156)));
    // The same bounds as in the extended format, so 3 is sent as 4.
    wire::PutU16BE(packet + 166, static_cast<std::uint16_t>(LimitTo(r.value_166, 4, 15)));
    return kGroupSecondLength;
  });
}

}  // namespace qo::api::vz
