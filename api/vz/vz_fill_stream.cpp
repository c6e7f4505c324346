// Transmit stream, stream format (Vz55R0, Vz55R0F, Vz59R5, Vz59R5G): a 196-byte descriptor
// with four packed field blocks, then the frame. One body for the four families: it tests
// no card type and refuses a record out of its ranges once the header is built.
#include <cstddef>
#include <cstring>
#include <optional>

#include "message_hook.h"
#include "qo/wire/byte_order.h"
#include "vz_fill_common.h"
#include "vz_operations.h"

namespace qo::api::vz {

namespace wire = qo::wire;

namespace {

using R = Vz_FILLTXPKTSTR_T;
constexpr std::uint16_t kStreamSub = 2;
constexpr std::size_t kFrameAt = 220;

constexpr FieldCopy kDescriptor[] = {
    QO_VZ_RAW(bytes_24, 24),
    QO_VZ_BE16(value_29, 29),
    QO_VZ_RAW(bytes_31, 31),
    QO_VZ_BE16(value_34, 34),
    QO_VZ_RAW(bytes_36, 36),
    Be32(offsetof(R, value_40), 40, 4),
    QO_VZ_BE16(value_56, 56),
    QO_VZ_RAW(bytes_58, 58),
    Be16(offsetof(R, value_62), 62, 2),
    QO_VZ_RAW(bytes_66, 66),
    Be16(offsetof(R, frame_size), 68, 4),
    QO_VZ_RAW(value_77, 77),
    QO_VZ_RAW(bytes_82, 82),
    QO_VZ_RAW(bytes_90, 90),
    QO_VZ_RAW(bytes_98, 98),
    QO_VZ_RAW(value_105, 105),
    QO_VZ_RAW(bytes_110, 110),
    QO_VZ_RAW(bytes_118, 118),
    QO_VZ_RAW(bytes_126, 126),
    QO_VZ_BE16(value_196, 196),
    Be32(offsetof(R, value_200), 200, 4),
    QO_VZ_RAW(value_216, 216),
    QO_VZ_RAW(bytes_218, 218),
};

bool InRanges(const R& r) {
  if (r.value_29 > 0x1FFF || r.value_34 > 10) return false;
  for (std::uint16_t size : r.frame_size) {
    if (size < 48 || size > 2047) return false;
  }
  for (const Vz_STREAMBLOCK_T& b : r.blocks) {
    if (b.low > 2047 || b.middle > 255 || b.top > 3) return false;
  }
  return r.frame_length <= kLargestFrame;
}

void PutBlock(const Vz_STREAMBLOCK_T& b, std::uint8_t* out) {
  wire::PutU32BE(out, (b.top << 28) + (b.middle << 16) + b.low);
  std::memcpy(out + 4, b.bytes_4, 4);
  wire::PutU32BE(out + 8, b.value);
  std::memcpy(out + 12, b.bytes_12, 4);
}

}  // namespace

U32 FillTxPkt(const VzTraits& t, Chassis c, U8 s, U8 p, const Vz_FILLTXPKTSTR_T& r) {
  // The port must be this client's; its card type is not tested.
  const VzHeader header{{CardTypeCheck::kNone, t.CardType(), HeaderCardType::kFamily, nullptr}, SubcommandForm::k16};
  const Outcome outcome = RunCommand<kFrameAt + kLargestFrame>(
      header, kFillTxPkt, kStreamSub, c, s, p, [&](std::uint8_t* packet) -> std::optional<U32> {
        if (!InRanges(r)) return std::nullopt;
        EncodeFields(&r, kDescriptor, packet);
        packet[76] = static_cast<std::uint8_t>(r.value_76 << 4);
        packet[104] = static_cast<std::uint8_t>(r.value_104 << 4);
        for (std::size_t n = 0; n < 4; ++n) PutBlock(r.blocks[n], packet + 132 + 16 * n);
        packet[199] = static_cast<std::uint8_t>(LimitTo(r.value_199, 2, 16));
        std::memcpy(packet + kFrameAt, r.frame, r.frame_length);
        return static_cast<U32>(kFrameAt + r.frame_length);
      });
  if (outcome == Outcome::kAcknowledged) return 1;
  // Vz55R0 tells of a command that went unanswered; the message hook does not block.
  if (outcome == Outcome::kNotAcknowledged && t.streamSendError != nullptr) ShowMessage(t.streamSendError, t.model);
  return 0;
}

}  // namespace qo::api::vz
