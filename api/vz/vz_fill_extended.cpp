// Transmit stream, extended format (Vz5937, Vz5937G): a 292-byte descriptor and the frame.
#include <cstddef>
#include <cstring>

#include "qo/wire/byte_order.h"
#include "vz_fill_common.h"
#include "vz_operations.h"

namespace qo::api::vz {

namespace wire = qo::wire;

namespace {

using R = Vz_FILLTXPKTEXT_T;
// The 24 header bytes plus the 292 of the descriptor.
constexpr std::size_t kFrameAt = 316;

// Each row sends one member to the packet offset given as its second argument, so a changed number
// moves the field on the wire. value_236 is the one 64-bit field and fills 236 to 243; the row
// macros have no form for that width, so it calls Be64 directly. Offsets 44, 46, 250 and 264 have
// no row because FillTxPkt derives their values.
constexpr FieldCopy kDescriptor[] = {
    QO_VZ_RAW(bytes_60, 60),    QO_VZ_RAW(bytes_116, 116),         QO_VZ_RAW(bytes_120, 120),
    QO_VZ_RAW(bytes_118, 118),  QO_VZ_RAW(bytes_124, 124),         QO_VZ_RAW(bytes_194, 194),
    QO_VZ_BE16(value_92, 92),   QO_VZ_BE16(value_94, 94),          QO_VZ_BE16(value_96, 96),
    QO_VZ_BE16(value_98, 98),   QO_VZ_BE16(value_100, 100),        QO_VZ_BE16(value_102, 102),
    QO_VZ_BE16(value_64, 64),   QO_VZ_BE32(value_72, 72),          QO_VZ_LOW16(value_68, 68),
    QO_VZ_BE32(value_84, 84),   QO_VZ_LOW16(value_80, 80),         QO_VZ_BE16(value_104, 104),
    QO_VZ_BE16(value_106, 106), QO_VZ_BE16(value_108, 108),        QO_VZ_BE16(value_110, 110),
    QO_VZ_BE16(value_112, 112), QO_VZ_BE16(value_114, 114),        QO_VZ_BE16(value_66, 66),
    QO_VZ_BE32(value_76, 76),   QO_VZ_LOW16(value_70, 70),         QO_VZ_BE32(value_88, 88),
    QO_VZ_LOW16(value_82, 82),  QO_VZ_RAW(bytes_136, 136),         QO_VZ_BE16(value_128, 128),
    QO_VZ_BE16(value_130, 130), QO_VZ_BE16(value_132, 132),        QO_VZ_BE16(value_134, 134),
    QO_VZ_RAW(bytes_216, 216),  QO_VZ_BE16(value_218, 218),        QO_VZ_BE16(value_220, 220),
    QO_VZ_BE16(value_222, 222), QO_VZ_RAW(bytes_224, 224),         QO_VZ_BE16(value_226, 226),
    QO_VZ_RAW(bytes_228, 228),  QO_VZ_RAW(bytes_200, 200),         QO_VZ_BE16(value_196, 196),
    QO_VZ_BE32(value_208, 208), QO_VZ_RAW(bytes_204, 204),         QO_VZ_BE16(value_198, 198),
    QO_VZ_BE32(value_212, 212), QO_VZ_RAW(bytes_266, 266),         QO_VZ_RAW(bytes_271, 271),
    QO_VZ_RAW(bytes_144, 144),  QO_VZ_BE16(value_152, 152),        QO_VZ_BE16(value_154, 154),
    QO_VZ_BE32(value_156, 156), QO_VZ_BE32(value_160, 160),        QO_VZ_BE16(value_164, 164),
    QO_VZ_BE16(value_166, 166), QO_VZ_RAW(bytes_168, 168),         QO_VZ_BE16(value_176, 176),
    QO_VZ_BE16(value_178, 178), QO_VZ_BE32(value_180, 180),        QO_VZ_BE32(value_184, 184),
    QO_VZ_BE16(value_188, 188), QO_VZ_BE16(value_190, 190),        QO_VZ_RAW(value_270, 270),
    QO_VZ_BE16(value_42, 42),   Be64(offsetof(R, value_236), 236), QO_VZ_BE16(value_48, 48),
    QO_VZ_BE16(value_54, 54),   QO_VZ_BE16(value_50, 50),          QO_VZ_BE16(value_52, 52),
    QO_VZ_RAW(bytes_56, 56),    QO_VZ_BE16(value_40, 40),          QO_VZ_BE32(value_24, 24),
    QO_VZ_BE32(value_28, 28),   QO_VZ_BE32(value_32, 32),          QO_VZ_RAW(bytes_36, 36),
    QO_VZ_BE16(value_248, 248), QO_VZ_RAW(value_279, 279),         QO_VZ_BE16(value_312, 312),
    QO_VZ_RAW(bytes_260, 260),  QO_VZ_BE16(value_262, 262),        QO_VZ_BE16(value_246, 246),
    QO_VZ_BE32(value_296, 296), QO_VZ_BE16(value_300, 300),        QO_VZ_BE32(value_280, 280),
    QO_VZ_BE32(value_284, 284), QO_VZ_BE32(value_288, 288),        QO_VZ_RAW(bytes_292, 292),
    QO_VZ_BE16(value_310, 310), QO_VZ_BE16(value_302, 302),        QO_VZ_BE16(value_304, 304),
    QO_VZ_BE16(value_306, 306), QO_VZ_BE16(value_308, 308),        QO_VZ_BE16(value_254, 254),
    QO_VZ_BE32(value_256, 256),
};

// Record bits 0 to 9 in order: option bits 0x201 set 0x0008 and 0x0002, giving 0x000A. Higher bits
// are ignored. The order differs from the table of the 10G format, so one cannot stand in for the
// other.
constexpr std::uint16_t kOptionWordBits[] = {0x0008, 0x0010, 0x0040, 0x0800, 0x0100,
                                             0x0004, 0x0080, 0x0400, 0x0020, 0x0002};

}  // namespace

U32 FillTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_FILLTXPKTEXT_T& r) {
  // The buffer holds the longest command, 316 + 1514 = 1830 bytes.
  return Run<kFrameAt + kLargestFrame>(t, kFillTxPkt, 0, c, s, p, [&](std::uint8_t* packet) {
    EncodeFields(&r, kDescriptor, packet);
    // Each table entry fits in 16 bits, so the cast loses nothing.
    wire::PutU16BE(packet + 44, static_cast<std::uint16_t>(MapBits(r.option_bits, kOptionWordBits)));
    // Shift code 9 counts as 0, so without switches the word is 0x0201.
    wire::PutU16BE(packet + 46,
                   StreamControlWord(r.shift_code, r.switch_a != 0, r.switch_b != 0, r.switch_c != 0, r.switch_d != 0));
    // Held to the range 4 to 15: 0 is sent as 4 and 20 as 15.
    wire::PutU16BE(packet + 250, static_cast<std::uint16_t>(LimitTo(r.value_250, 4, 15)));
    const bool inArea = r.frame_length >= 1 && r.frame_length <= kLargestFrame;
    // Unlike in the 10G format, the length also travels inside the descriptor. Values outside 1 to
    // 1514, zero included, are announced as 1514.
    wire::PutU16BE(packet + 264, static_cast<std::uint16_t>(inArea ? r.frame_length : kLargestFrame));
    // The copy uses the plain cut, so it differs from the announced length for zero alone: nothing
    // is copied then and 316 bytes are sent.
    const std::uint32_t frameLength = ClampedFrameLength(r.frame_length);
    std::memcpy(packet + kFrameAt, r.frame, frameLength);
    // A 100-byte frame gives a command of 416 bytes.
    return static_cast<U32>(kFrameAt + frameLength);
  });
}

}  // namespace qo::api::vz
