#pragma once
// The conversions of the generic module command set, and the commands and record layouts
// that its operations share with each other and with the per-model families.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "packet_encoder.h"
#include "qo/wire/byte_order.h"

// Commands without arguments: (operation, command, sub-command, length, mark offset or -1).
#define QO_MODULE_PLAIN_COMMANDS(X)             \
  X(StopTxPkt, 0x05, 0, 24, 24)                 \
  X(PauseTxPkt, 0x06, 0, 24, 24)                \
  X(ResumeTxPkt, 0x07, 0, 24, 24)               \
  X(StopRxCapture, 0x09, 0, 26, 24)             \
  X(StopCounterStatistics, 0x0B, 0, 26, 24)     \
  X(ClearCounterStatistics, 0x0D, 0, 26, 24)    \
  X(LinkStatus, 0x0F, 0, 24, -1)                \
  X(BoardStatus, 0x10, 0, 24, -1)               \
  X(Ping_Send, 0x14, 1, 26, 24)                 \
  X(Ping_Stop, 0x14, 2, 26, 24)                 \
  X(Pingv6_Send, 0x14, 4, 26, 24)               \
  X(Pingv6_Stop, 0x14, 5, 26, 24)               \
  X(GetGroup, 0x18, 0, 26, 24)                  \
  X(ClearTimeStampID, 0x19, 0, 24, -1)          \
  X(StopAutoARPReply, 0x22, 0, 26, 24)          \
  X(ClearARPTable, 0x22, 1, 26, 24)             \
  X(ClearNDPTable, 0x22, 2, 26, 24)             \
  X(NICModeStopSend, 0x28, 5, 26, 24)           \
  X(NICModeGetTimestampCap, 0x28, 7, 26, 24)    \
  X(StopStreamCounter, 0x2D, 0, 26, 24)         \
  X(ReadStreamCounter, 0x2E, 0, 26, 24)         \
  X(ClearAllStreamCounter, 0x2F, 0, 26, 24)     \
  X(ClearTxStreamCounter, 0x2F, 1, 26, 24)      \
  X(ClearRx0StreamCounter, 0x2F, 2, 26, 24)     \
  X(ClearRx1StreamCounter, 0x2F, 3, 26, 24)     \
  X(ClearLatencyStreamCounter, 0x2F, 4, 26, 24) \
  X(LLDP_Stop, 0x94, 2, 26, 24)

// Commands whose 32-bit arguments go out big-endian one after another from byte 24:
// (operation, command, sub-command, length, mark offset or -1, parameters, arguments).
#define QO_MODULE_WORD_COMMANDS(X)                                                              \
  X(StopRxCaptureNext, 0x09, 1, 30, 28, (uint32_t value), (value))                              \
  X(NICModeSetTimestampCaptureNo, 0x28, 6, 26, -1, (uint32_t number), (number))                 \
  X(LLDP_Send, 0x94, 1, 34, 32, (uint32_t first, uint32_t second), (first, second))

namespace qo::api {

// Card types whose media codes go out as they are.
bool TakesMediaCodeAsIs(std::uint16_t cardType);
// The code's low byte with the upper bits of the kind (2, 1, or any other).
std::uint16_t MediaCodeOfKind(std::uint16_t code, std::uint8_t kind);

// Header modes: the transmit entries convert 3 (with its parameter) and 4; the modifying
// entry converts every mode above 2 but 255.
std::uint16_t EntryHeaderMode(std::uint8_t mode, std::uint8_t parameter);
std::uint16_t ModifyEntryHeaderMode(std::uint8_t mode, std::uint8_t parameter);

// The number of list entries sent: a count above the list's capacity sends none.
inline constexpr std::size_t kMaxListEntries = 30;
constexpr std::size_t ListEntriesSent(std::uint8_t count) { return count <= kMaxListEntries ? count : 0; }

// The descriptor of a transmit entry, shared by the 2048- and the 16000-byte templates.
inline constexpr FieldCopy kTxEntryLayout[] = {Be32(4, 24, 5),     Be16(24, 44, 27),    Be16(78, 98),
                                               Be16(82, 102),      Fill(0xFF, 104, 16), Be16(100, 120, 4),
                                               Fill(0xFF, 128, 32), Mark(160)};
inline constexpr std::size_t kTxEntryTemplateOffset = 162;

// Writes the descriptor alone, from a record laid out from its port address on.
inline void EncodeTxEntryDescriptor(const void* record, std::uint8_t headerMode, std::uint8_t headerParameter,
                                    std::uint8_t* packet) {
  EncodeFields(record, kTxEntryLayout, packet);
  qo::wire::PutU16BE(packet + 100, EntryHeaderMode(headerMode, headerParameter));
}

// Writes the descriptor and the template bytes the header length asks for (at most the
// template's size); returns the packet length.
template <typename Entry>
std::uint32_t EncodeTxEntry(const Entry& entry, std::uint8_t* packet) {
  EncodeTxEntryDescriptor(&entry, entry.header_mode, entry.header_param, packet);
  const std::size_t sent = std::min<std::size_t>(entry.hearder_len, sizeof entry.header);
  std::memcpy(packet + kTxEntryTemplateOffset, entry.header, sent);
  return static_cast<std::uint32_t>(kTxEntryTemplateOffset + sent);
}

// The EEPROM commands: a read request for every word, a write of a word range, and the write
// of a whole 1 KB image behind a 64-byte word mask. Each returns the packet length.
inline constexpr std::uint8_t kEepromWords = 128;
inline constexpr std::size_t kEepromMaskOffset = 24;
inline constexpr std::size_t kEepromMaskBytes = 64;
inline constexpr std::size_t kEepromMaskImageOffset = 280;
inline constexpr std::size_t kEepromKilobyte = 1024;
std::uint32_t PutEepromReadRequest(std::uint8_t* packet, bool kilobyteImage);
// Words first .. first + count - 1 of a 256-byte image, cut at the last word; `first` below
// kEepromWords.
std::uint32_t PutEepromWordRange(std::uint8_t* packet, const std::uint8_t* image, std::uint8_t first,
                                 std::uint8_t count);
// The image (at most 1 KB; the rest of its place stays zero) and the mark; the caller writes
// the mask.
std::uint32_t PutEepromMaskedImage(std::uint8_t* packet, const std::uint8_t* image, std::size_t bytes);

// Layouts the generic set and the per-model families share.
inline constexpr FieldCopy kCreditControlLayout[] = {Be16(4, 24, 2), Be32(8, 28), Mark(32)};
inline constexpr FieldCopy kWritePhyLayout[] = {Be16(4, 24, 4)};
inline constexpr FieldCopy kReadPhyLayout[] = {Be16(4, 24, 3)};
inline constexpr FieldCopy kDebugWriteLayout[] = {Be32(4, 24, 2)};
// The one register field of the set that the modules read little-endian.
inline constexpr FieldCopy kDebugReadLayout[] = {Le32(4, 24)};
inline constexpr FieldCopy kSetGroupLayout[] = {Be32(4, 24), Raw(8, 28, 17)};
inline constexpr FieldCopy kBertCheckLayout[] = {Be16(4, 24, 3), Mark(30)};
inline constexpr FieldCopy kRxTrailerLayout[] = {Be16(4, 24), Raw(8, 28, 8)};
inline constexpr FieldCopy kLoopBackLayout[] = {Be16(4, 24), Mark(26)};
inline constexpr FieldCopy kPingLayout[] = {Raw(4, 24, 12), Be16(16, 36, 2), Be32(20, 40, 3), Be16(32, 52, 2),
                                            Raw(36, 56, 6), Mark(62)};
inline constexpr FieldCopy kPingv6Layout[] = {Raw(4, 24, 48), Be16(52, 72, 2), Be32(56, 76, 3), Be16(68, 88, 2),
                                              Raw(72, 92, 6), Mark(98)};
// Every capture field at its record offset plus 20, numbers big-endian; the last word at 182.
inline constexpr FieldCopy kRxCaptureLayout[] = {Raw(4, 24, 48),    Be16(52, 72, 6),   Be32(64, 84, 2),
                                                 Raw(72, 92, 32),   Be16(104, 124, 4), Be32(112, 132, 11),
                                                 Be16(156, 176, 4), Mark(184)};
inline constexpr std::size_t kRxCaptureLastWordOffset = 182;
// The receive filter, laid out as the first 140 bytes of the capture record.
inline constexpr FieldCopy kReceiveFilterLayout[] = {Raw(4, 24, 48),    Be16(52, 72, 6),   Be32(64, 84, 2),
                                                     Raw(72, 92, 32),   Be16(104, 124, 4), Be32(112, 132, 7),
                                                     Mark(160)};

inline constexpr FieldCopy kModifyEntryLayout[] = {Raw(0, 24, 64),     Be32(64, 88, 4),    Be16(80, 104, 28),
                                                   Be16(138, 162, 13), Fill(0xFF, 188, 32), Be32(164, 220, 2),
                                                   Raw(172, 228, 20),  Be16(192, 248),      Fill(0xFF, 250, 1024),
                                                   Mark(1274)};
inline constexpr std::size_t kModifyEntryModeOffset = 160;
inline constexpr std::uint32_t kModifyEntryLength = 1276;

inline constexpr std::size_t kImixEntries = 64;
// Each 8-byte entry: its first byte, 0xFF in place of its second, a word and a long word.
inline constexpr auto kImixLayout = [] {
  std::array<FieldCopy, 2 + 4 * kImixEntries> rows{};
  rows[0] = Be32(4, 24);
  rows[1] = Mark(28);
  for (std::uint16_t k = 0; k < kImixEntries; ++k) {
    const auto s = static_cast<std::uint16_t>(8 + 8 * k), d = static_cast<std::uint16_t>(30 + 8 * k);
    rows[2 + 4 * k] = Raw(s, d, 1);
    rows[3 + 4 * k] = Fill(0xFF, static_cast<std::uint16_t>(d + 1), 1);
    rows[4 + 4 * k] = Be16(static_cast<std::uint16_t>(s + 2), static_cast<std::uint16_t>(d + 2));
    rows[5 + 4 * k] = Be32(static_cast<std::uint16_t>(s + 4), static_cast<std::uint16_t>(d + 4));
  }
  return rows;
}();

// LLDP: the fixed fields with their 0xFF separators, then the blocks.
inline constexpr FieldCopy kLldpHead[] = {
    Be16(4, 24, 6),    Raw(16, 36, 128),  Be16(144, 164, 2), Raw(148, 168, 4),   Be16(152, 172),
    Fill(0xFF, 174, 1), Raw(154, 175, 1), Be16(155, 176, 3), Raw(161, 182, 32),  Be16(193, 214),
    Raw(195, 216, 32), Fill(0xFF, 248, 1), Raw(227, 249, 1), Be16(228, 250, 2),  Raw(232, 254, 6),
    Be16(238, 260, 2), Fill(0xFF, 264, 1), Raw(242, 265, 1), Be32(243, 266),     Be16(247, 270, 2),
    Raw(251, 274, 1),  Fill(0xFF, 275, 1), Raw(252, 276, 2), Be16(254, 278),     Raw(256, 280, 36),
    Fill(0xFF, 316, 1), Raw(293, 317, 3), Be16(296, 320),    Raw(298, 322, 7),   Fill(0xFF, 329, 1),
    Raw(306, 330, 224), Raw(1090, 554, 8), Fill(0xFF, 562, 24), Raw(530, 586, 4), Fill(0xFF, 1146, 1)};
inline constexpr std::size_t kLldpBlocks = 8;
// Eight blocks of a word and 68 bytes; of the last block 64 bytes are sent.
inline constexpr auto kLldpLayout = [] {
  constexpr std::size_t head = std::size(kLldpHead);
  std::array<FieldCopy, head + 2 * kLldpBlocks> rows{};
  for (std::size_t i = 0; i < head; ++i) rows[i] = kLldpHead[i];
  for (std::uint16_t k = 0; k < kLldpBlocks; ++k) {
    const auto s = static_cast<std::uint16_t>(534 + 70 * k), d = static_cast<std::uint16_t>(590 + 70 * k);
    rows[head + 2 * k] = Be16(s, d);
    rows[head + 2 * k + 1] =
        Raw(static_cast<std::uint16_t>(s + 2), static_cast<std::uint16_t>(d + 2), k + 1u < kLldpBlocks ? 68 : 64);
  }
  return rows;
}();

inline constexpr std::size_t kNicFrames = 10;
inline constexpr std::uint16_t kNicFrameBytes = 1514;
// Ten blocks: the frame's value from each of the two lists, then the frame.
inline constexpr auto kNicModifySendLayout = [] {
  std::array<FieldCopy, 2 + 3 * kNicFrames> rows{};
  rows[0] = Be16(4, 24);
  rows[1] = Be16(6, 26);
  for (std::uint16_t k = 0; k < kNicFrames; ++k) {
    const auto d = static_cast<std::uint16_t>(28 + (kNicFrameBytes + 4) * k);
    rows[2 + 3 * k] = Be16(static_cast<std::uint16_t>(8 + 2 * k), d);
    rows[3 + 3 * k] = Be16(static_cast<std::uint16_t>(28 + 2 * k), static_cast<std::uint16_t>(d + 2));
    rows[4 + 3 * k] = Raw(static_cast<std::uint16_t>(48 + kNicFrameBytes * k), static_cast<std::uint16_t>(d + 4),
                          kNicFrameBytes);
  }
  return rows;
}();

inline constexpr FieldCopy kNicModeSetLayout[] = {Raw(4, 24, 2),  Be16(6, 26),    Be32(8, 28),
                                           Raw(12, 32, 6), Raw(18, 40, 7), Be32(25, 47)};
inline constexpr FieldCopy kNicPgSendLayout[] = {Be16(4, 24, 6), Raw(16, 36, 504)};
inline constexpr FieldCopy kAutoArpOldLayout[] = {Raw(4, 24, 18), Mark(42), Raw(22, 44, 64)};
inline constexpr FieldCopy kMultiPingLayout[] = {Be16(4, 24, 2), Be32(8, 28, 3), Be16(20, 40, 2), Raw(24, 44, 1280),
                                          Mark(1324)};
inline constexpr FieldCopy kMultiPingv6Layout[] = {Be16(4, 24, 2), Be32(8, 28, 3), Be16(20, 40), Raw(24, 44, 1344),
                                            Mark(1388)};
inline constexpr FieldCopy kMultiPingControlLayout[] = {Raw(4, 24, 256), Mark(280)};

// Payloads that a port's command and the group command of the same name send alike; the
// group records are packed behind a port address to be read by them.
// The mode byte at s+24 goes out as it stands: callers put it through TxConfigMode first.
inline constexpr FieldCopy kTxConfigLayout[] = {Raw(4, 24, 24), Be32(28, 48, 4), Be16(44, 64, 8), Fill(0xFF, 80, 32),
                                                Mark(112)};
inline constexpr std::size_t kTxConfigModeOffset = 24;
constexpr std::uint8_t TxConfigMode(std::uint8_t mode) { return mode <= 1 ? mode : 0xFF; }
inline constexpr FieldCopy kStartTxLayout[] = {Be16(4, 24, 2), Be64(8, 28), Be32(16, 36), Be16(20, 40, 2), Mark(44)};
inline constexpr FieldCopy kStreamCounterLayout[] = {Be32(4, 24, 2),   Raw(12, 32, 64),  Raw(76, 96, 64),
                                                     Raw(652, 672, 4), Raw(656, 676, 1), Mark(678)};
// The four option bytes after the first, which some families send as 0xFF.
inline constexpr std::size_t kStreamCounterOptionsOffset = 673;
inline constexpr std::size_t kStreamCounterOptionBytes = 4;

}  // namespace qo::api
