#pragma once
// What the operation sets of the Wq families send differently: one WqForms per set, read by
// the operations through the family's traits row.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "kd_module_encoding.h"
#include "packet_encoder.h"

namespace qo::api::wq {

// The media word and the capability word of MediaType and MediaTypeChange.
enum class MediaRule : std::uint8_t {
  kKindUnlessTopSet,  // a clear top nibble takes the kind's; capability from the low nibble
  kKindOverWhole,     // capability from the whole word; the kind's top bits ORed in
  kNoKind,            // capability from the whole word; the word as it is
};

// A record's packet: the rows (fills first where later rows overwrite them) and the length.
struct WqRecordForm {
  std::span<const FieldCopy> layout;
  std::uint16_t length;
};

struct WqForms {
  MediaRule media;
  bool mediaChangeSendsExtra;
  WqRecordForm portConfig;
  WqRecordForm addEntry;
  std::uint16_t addEntryModeAt;  // record offset of mode and mode_param
  WqRecordForm txConfig;
  std::uint16_t txConfigFlagAt;  // record offset of flag
  bool trailerEnableAsFlag;      // enable goes out as 1 or 0
  bool counterModeAfterHeader;   // a refused mode has spent its sequence number
  WqRecordForm streamCounter;
  WqRecordForm rxCapture;
  WqRecordForm sdfr;
  WqRecordForm ping;
  WqRecordForm pingv6;
  WqRecordForm autoArp;
  WqRecordForm nicPgSend;
  std::uint16_t downloadBaseLength;  // the declared length is this plus the name's
};

// ---- Port configuration: every byte from 24 to the marker that the record does not fill
// carries 0xFF.
inline constexpr FieldCopy kPortConfig52[] = {Fill(0xFF, 24, 70), Raw(4, 24, 2),  Raw(8, 28, 2), Be16(12, 32, 10),
                                              Be32(32, 52),       Be16(36, 58, 8), Mark(94)};
inline constexpr FieldCopy kPortConfig40[] = {Fill(0xFF, 24, 70), Raw(4, 24, 8),  Be16(12, 32, 10),
                                              Be32(32, 52),       Be16(36, 58, 2), Mark(94)};
inline constexpr FieldCopy kPortConfig36[] = {Fill(0xFF, 24, 70), Raw(4, 24, 2),  Raw(6, 28, 2), Be16(8, 32, 10),
                                              Be32(28, 52),       Be16(32, 58, 2), Mark(94)};
inline constexpr FieldCopy kPortConfig32[] = {Fill(0xFF, 24, 68), Raw(4, 24, 8), Be16(12, 32, 7), Be32(26, 52),
                                              Be16(30, 58),       Mark(92)};

// ---- Transmit entries: the mode word at 100 is converted by the sender.
inline constexpr std::uint16_t kEntryFrameBytes = 1514;
inline constexpr std::uint16_t kEntryLength = 1676;
inline constexpr auto kLongEntry = Join(std::to_array(kTxEntryLayout), std::to_array({Raw(108, 162, kEntryFrameBytes)}));
// 21 words: the long entry's words 12, 13, 17, 18, 22 and 23 go out as 0xFFFF.
inline constexpr FieldCopy kShortEntry[] = {
    Be32(4, 24, 5),   Be16(24, 44, 12), Fill(0xFF, 68, 4),  Be16(48, 72, 3),     Fill(0xFF, 78, 4),
    Be16(54, 82, 3),  Fill(0xFF, 88, 4), Be16(60, 92, 3),   Be16(66, 98),        Be16(70, 102),
    Fill(0xFF, 104, 16), Be16(88, 120, 4), Fill(0xFF, 128, 32), Mark(160), Raw(96, 162, kEntryFrameBytes)};

// ---- Transmit configuration: the flag byte at 44 is converted by the sender.
inline constexpr std::array<FieldCopy, 5> kTxConfig59Body = {Raw(4, 24, 20), Raw(25, 45, 2), Fill(0xFF, 47, 1),
                                                             Be32(27, 48, 4), Be16(43, 64, 8)};
inline constexpr auto kTxConfig59 = Join(kTxConfig59Body, std::to_array({Fill(0xFF, 80, 32), Mark(112)}));
inline constexpr auto kTxConfig59Short = Join(kTxConfig59Body, std::to_array({Mark(80)}));
inline constexpr FieldCopy kTxConfig57[] = {Raw(4, 24, 15),   Fill(0xFF, 39, 2),  Raw(19, 41, 3),
                                            Raw(23, 45, 2),   Fill(0xFF, 47, 1),  Be32(25, 48, 4),
                                            Be16(41, 64, 8),  Fill(0xFF, 80, 32), Mark(112)};

// ---- Stream counters: the older families send the first byte of tail4 and 0xFF after it.
inline constexpr std::uint16_t kStreamCounterLength = 680;
inline constexpr FieldCopy kStreamCounterOlder[] = {Be32(4, 24, 2),    Raw(12, 32, 64),    Raw(76, 96, 64),
                                                    Raw(140, 160, 512), Raw(652, 672, 1), Fill(0xFF, 673, 4),
                                                    Mark(678)};
inline constexpr FieldCopy kStreamCounterAll[] = {Be32(4, 24, 2),     Raw(12, 32, 64),  Raw(76, 96, 64),
                                                  Raw(140, 160, 512), Raw(652, 672, 4), Raw(656, 676, 1),
                                                  Mark(678)};

// ---- Capture and filter records of the coded families.
inline constexpr std::array<FieldCopy, 7> kFilter92Body = {Raw(4, 24, 24),   Be16(28, 48, 4), Be32(36, 56, 2),
                                                           Raw(44, 64, 16),  Be16(60, 80, 4), Be32(68, 88, 4),
                                                           Be32(84, 104, 2)};
inline constexpr auto kFilter92 = Join(kFilter92Body, std::to_array({Mark(112)}));
inline constexpr auto kCapture116 =
    Join(kFilter92Body, std::to_array({Be32(92, 112, 4), Be16(108, 128, 4), Mark(136)}));
// Wq5617 does not read the last capture word.
inline constexpr auto kCapture116LastWordOff =
    Join(kFilter92Body, std::to_array({Be32(92, 112, 4), Be16(108, 128, 3), Fill(0xFF, 134, 2), Mark(136)}));

// ---- Pings of the coded families.
inline constexpr FieldCopy kPing24[] = {Raw(4, 24, 8), Be16(12, 32), Be32(14, 34, 2), Be16(22, 42), Mark(44)};
inline constexpr FieldCopy kPingv6_48[] = {Raw(4, 24, 32), Be16(36, 56), Be32(38, 58, 2), Be16(46, 66), Mark(68)};

// ---- Address-resolution replies of Wq5Module: 24 entries as stored but their flags.
inline constexpr std::size_t kArpEntries = 24;
inline constexpr auto kAutoArpTable = [] {
  std::array<FieldCopy, 3 + 2 * kArpEntries> rows{};
  rows[0] = Raw(4, 24, 4);
  rows[1] = Be16(8, 28, 2);
  for (std::uint16_t k = 0; k < kArpEntries; ++k) {
    const auto s = static_cast<std::uint16_t>(12 + 58 * k), d = static_cast<std::uint16_t>(32 + 58 * k);
    rows[2 + 2 * k] = Raw(s, d, 56);
    rows[3 + 2 * k] = Be16(static_cast<std::uint16_t>(s + 56), static_cast<std::uint16_t>(d + 56));
  }
  rows[2 + 2 * kArpEntries] = Mark(1424);
  return rows;
}();

// ---- The five sets.
inline constexpr std::uint16_t kPortConfigLength = 96;
inline constexpr std::uint16_t kTxConfigLength = 114;
inline constexpr std::uint16_t kNicPgSendLength = 540;

inline constexpr WqForms kSet1Forms{MediaRule::kKindOverWhole,
                                    true,
                                    {kPortConfig40, kPortConfigLength},
                                    {kShortEntry, kEntryLength},
                                    68,
                                    {kTxConfig57, kTxConfigLength},
                                    22,
                                    false,
                                    false,
                                    {kStreamCounterOlder, kStreamCounterLength},
                                    {kCapture116, 138},
                                    {kFilter92, 114},
                                    {kPing24, 46},
                                    {kPingv6_48, 70},
                                    {kAutoArpOldLayout, 44},
                                    {kNicPgSendLayout, kNicPgSendLength},
                                    24};

inline constexpr WqForms kSet2Forms = [] {
  WqForms f = kSet1Forms;
  f.media = MediaRule::kNoKind;
  return f;
}();

inline constexpr WqForms kSet3Forms = [] {
  WqForms f = kSet1Forms;
  f.portConfig = {kPortConfig36, kPortConfigLength};
  f.addEntry = {kLongEntry, kEntryLength};
  f.addEntryModeAt = 80;
  f.txConfig = {kTxConfig59, kTxConfigLength};
  f.txConfigFlagAt = 24;
  f.counterModeAfterHeader = true;
  f.streamCounter = {kStreamCounterAll, kStreamCounterLength};
  return f;
}();

inline constexpr WqForms kSet4Forms = [] {
  WqForms f = kSet3Forms;
  f.mediaChangeSendsExtra = false;
  f.portConfig = {kPortConfig32, 94};
  f.txConfig = {kTxConfig59Short, 82};
  f.rxCapture = {kCapture116LastWordOff, 138};
  return f;
}();

inline constexpr WqForms kSet5Forms{MediaRule::kKindUnlessTopSet,
                                    true,
                                    {kPortConfig52, kPortConfigLength},
                                    {kLongEntry, kEntryLength},
                                    80,
                                    {kTxConfigLayout, kTxConfigLength},
                                    24,
                                    true,
                                    true,
                                    {kStreamCounterLayout, kStreamCounterLength},
                                    {kRxCaptureLayout, 186},
                                    {kReceiveFilterLayout, 162},
                                    {kPingLayout, 64},
                                    {kPingv6Layout, 100},
                                    {kAutoArpTable, 1426},
                                    {kNicPgSendLayout, kNicPgSendLength},
                                    124};

}  // namespace qo::api::wq
