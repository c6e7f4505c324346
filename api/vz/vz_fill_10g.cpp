// Transmit stream, 10G format (Vz56L7A, Vz56L7CX0; Vz56L7 with two more fields): a 288-byte
// descriptor (292 for Vz56L7) and the frame, whose length reaches the module only through
// the command length.
#include <cstddef>
#include <cstring>

#include "qo/wire/byte_order.h"
#include "vz_fill_common.h"
#include "vz_operations.h"

namespace qo::api::vz {

namespace wire = qo::wire;

namespace {

using R = Vz_FILLTXPKT10G_T;
// The 24 header bytes plus the 288 of the descriptor.
constexpr std::size_t kFrameAt = 312;
// Four bytes later, to make room for the two extra fields at 312 and 314.
constexpr std::size_t kFrameAtWithTail = 316;

// The number in a row, not the member's name, sets the packet offset. Source positions come from
// offsetof, so record members may move while the packet offsets must stay. LOW16 rows send only
// the low half of a wider member: 0x00012345 goes out as the bytes 23 45. Offsets 52, 54 and 254
// have no row because Put10G writes them.
constexpr FieldCopy kDescriptor[] = {
    QO_VZ_RAW(bytes_68, 68),     QO_VZ_RAW(bytes_120, 120),  QO_VZ_RAW(bytes_124, 124),   QO_VZ_RAW(bytes_122, 122),
    QO_VZ_RAW(bytes_128, 128),   QO_VZ_RAW(bytes_198, 198),  QO_VZ_BE16(value_96, 96),    QO_VZ_BE16(value_98, 98),
    QO_VZ_BE16(value_100, 100),  QO_VZ_BE16(value_102, 102), QO_VZ_BE16(value_104, 104),  QO_VZ_BE16(value_106, 106),
    QO_VZ_BE16(value_72, 72),    QO_VZ_BE32(value_76, 76),   QO_VZ_BE32(value_88, 88),    QO_VZ_LOW16(value_84, 84),
    QO_VZ_BE16(value_108, 108),  QO_VZ_BE16(value_110, 110), QO_VZ_BE16(value_112, 112),  QO_VZ_BE16(value_114, 114),
    QO_VZ_BE16(value_116, 116),  QO_VZ_BE16(value_118, 118), QO_VZ_BE16(value_74, 74),    QO_VZ_BE32(value_80, 80),
    QO_VZ_BE32(value_92, 92),    QO_VZ_LOW16(value_86, 86),  QO_VZ_RAW(bytes_140, 140),   QO_VZ_BE16(value_132, 132),
    QO_VZ_BE16(value_134, 134),  QO_VZ_BE16(value_136, 136), QO_VZ_BE16(value_138, 138),  QO_VZ_LOW8(value_228, 228),
    QO_VZ_LOW8(value_229, 229),  QO_VZ_BE16(value_230, 230), QO_VZ_BE16(value_232, 232),  QO_VZ_BE16(value_234, 234),
    QO_VZ_LOW8(value_236, 236),  QO_VZ_LOW8(value_237, 237), QO_VZ_BE16(value_238, 238),  QO_VZ_RAW(bytes_240, 240),
    QO_VZ_RAW(bytes_204, 204),   QO_VZ_BE16(value_200, 200), QO_VZ_BE32(value_212, 212),  QO_VZ_BE32(value_220, 220),
    QO_VZ_RAW(bytes_208, 208),   QO_VZ_BE16(value_202, 202), QO_VZ_BE32(value_216, 216),  QO_VZ_BE32(value_224, 224),
    QO_VZ_LOW8(value_258, 258),  QO_VZ_LOW8(value_259, 259), QO_VZ_LOW8(value_260, 260),  QO_VZ_LOW8(value_261, 261),
    QO_VZ_LOW8(value_263, 263),  QO_VZ_LOW8(value_264, 264), QO_VZ_LOW8(value_265, 265),  QO_VZ_LOW8(value_266, 266),
    QO_VZ_LOW8(value_267, 267),  QO_VZ_LOW8(value_268, 268), QO_VZ_RAW(bytes_148, 148),   QO_VZ_BE16(value_156, 156),
    QO_VZ_BE16(value_158, 158),  QO_VZ_BE32(value_160, 160), QO_VZ_BE32(value_164, 164),  QO_VZ_BE16(value_168, 168),
    QO_VZ_BE16(value_170, 170),  QO_VZ_RAW(bytes_172, 172),  QO_VZ_BE16(value_180, 180),  QO_VZ_BE16(value_182, 182),
    QO_VZ_BE32(value_184, 184),  QO_VZ_BE32(value_188, 188), QO_VZ_BE16(value_192, 192),  QO_VZ_BE16(value_194, 194),
    QO_VZ_LOW8(value_262, 262),  QO_VZ_BE16(value_50, 50),   QO_VZ_BE32(value_248, 248),  QO_VZ_BE16(value_56, 56),
    QO_VZ_BE16(value_62, 62),    QO_VZ_BE16(value_58, 58),   QO_VZ_BE16(value_60, 60),    QO_VZ_RAW(bytes_64, 64),
    QO_VZ_BE16(value_48, 48),    QO_VZ_BE32(value_32, 32),   QO_VZ_LOW16(value_26, 26),   QO_VZ_BE32(value_36, 36),
    QO_VZ_LOW16(value_28, 28),   QO_VZ_BE32(value_40, 40),   QO_VZ_LOW16(value_30, 30),   QO_VZ_RAW(bytes_24, 24),
    QO_VZ_RAW(bytes_44, 44),     QO_VZ_BE16(value_252, 252), QO_VZ_BE16(value_256, 256),  QO_VZ_BE32(value_296, 296),
    QO_VZ_BE16(value_300, 300),  QO_VZ_BE32(value_280, 280), QO_VZ_LOW16(value_274, 274), QO_VZ_BE32(value_284, 284),
    QO_VZ_LOW16(value_276, 276), QO_VZ_BE32(value_288, 288), QO_VZ_LOW16(value_278, 278), QO_VZ_RAW(bytes_272, 272),
    QO_VZ_RAW(bytes_292, 292),   QO_VZ_LOW8(value_311, 311), QO_VZ_LOW8(value_310, 310),  QO_VZ_BE16(value_302, 302),
    QO_VZ_BE16(value_304, 304),  QO_VZ_BE16(value_306, 306), QO_VZ_BE16(value_308, 308),  QO_VZ_LOW8(value_269, 269),
    QO_VZ_LOW8(value_270, 270),
};

// Indexed by record bit: bit 0 sets 0x0004 and bit 2 sets 0x0002, so option bits 0x05 become
// 0x0006. Bits from 5 up have no entry and are dropped.
constexpr std::uint16_t kOptionWordBits[] = {0x0004, 0x0008, 0x0002, 0x0010, 0x0020};
constexpr std::uint16_t kFixed254 = 8;

// The descriptor to offset 311 and the frame from `frameAt`; the length to send.
std::uint32_t Put10G(const R& r, std::uint8_t* packet, std::size_t frameAt) {
  EncodeFields(&r, kDescriptor, packet);
  wire::PutU16BE(packet + 52, static_cast<std::uint16_t>(MapBits(r.option_bits & 0xFFu, kOptionWordBits)));
  // Shift code 3 with only switch_a set gives 0x0200 + 0x0008 + 0x0020 = 0x0228.
  wire::PutU16BE(packet + 54,
                 StreamControlWord(r.shift_code, r.switch_a != 0, r.switch_b != 0, r.switch_c != 0, r.switch_d != 0));
  // No record field feeds this word; it is the same for every stream.
  wire::PutU16BE(packet + 254, kFixed254);
  // The cut bounds both the read from the record and the write into the packet, which has room for
  // 1514 frame bytes behind frameAt. A zero length copies nothing and sends the descriptor alone.
  const std::uint32_t frameLength = ClampedFrameLength(r.frame_length);
  std::memcpy(packet + frameAt, r.frame, frameLength);
  // A 60-byte frame gives 372, or 376 when the frame starts behind the tail.
  return static_cast<std::uint32_t>(frameAt + frameLength);
}

}  // namespace

U32 FillTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_FILLTXPKT10G_T& r) {
  // The buffer is sized for the longest frame, 312 + 1514 = 1826 bytes, whatever this record's
  // length is.
  return Run<kFrameAt + kLargestFrame>(t, kFillTxPkt, 0, c, s, p,
                                       [&](std::uint8_t* packet) { return Put10G(r, packet, kFrameAt); });
}

U32 FillTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_FILLTXPKT10GX_T& r) {
  return Run<kFrameAtWithTail + kLargestFrame>(t, kFillTxPkt, 0, c, s, p, [&](std::uint8_t* packet) {
    // The base record goes through the same table; passing 316 keeps 312 to 315 free for the two
    // fields below.
    const std::uint32_t length = Put10G(r.base, packet, kFrameAtWithTail);
    std::memcpy(packet + 312, r.bytes_312, sizeof r.bytes_312);
    wire::PutU16BE(packet + 314, r.value_314);
    // This length already counts the tail, because the frame offset includes it.
    return length;
  });
}

}  // namespace qo::api::vz
