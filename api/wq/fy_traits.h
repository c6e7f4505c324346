#pragma once
// The two Fy families as rows over the Wq bodies: the generic module's forms with their own
// port configuration, transmit configuration, stream-counter tail and generator frame, and a
// transport of their own.
#include "wq_traits.h"

namespace qo::api::wq {

// Every port byte as given (the generic module sends FF for elements 2, 3, 6 and 7).
inline constexpr FieldCopy kFyPortConfig[] = {Fill(0xFF, 24, 70), Raw(4, 24, 8),   Be16(12, 32, 10),
                                              Be32(32, 52),       Be16(36, 58, 8), Mark(94)};
// The third octet at 47; FF at 39 and 40. The flag byte at 44 is converted by the sender.
inline constexpr FieldCopy kFyTxConfig[] = {Raw(4, 24, 15),  Fill(0xFF, 39, 2), Raw(19, 41, 3),     Raw(23, 45, 3),
                                            Be32(26, 48, 4), Be16(42, 64, 8),   Fill(0xFF, 80, 32), Mark(112)};
// The generic module's counters (the second block not read) with the older families' tail.
inline constexpr FieldCopy kFyStreamCounter[] = {Be32(4, 24, 2),   Raw(12, 32, 64),    Raw(76, 96, 64),
                                                 Raw(652, 672, 1), Fill(0xFF, 673, 4), Mark(678)};
inline constexpr FieldCopy kFyNicPgSend[] = {Be16(4, 24, 6), Raw(16, 36, 1024)};

inline constexpr WqForms kFyForms = [] {
  WqForms f = kSet5Forms;
  f.media = MediaRule::kNoKind;
  f.portConfig = {kFyPortConfig, kPortConfigLength};
  f.addEntry = {kShortEntry, kEntryLength};
  f.addEntryModeAt = 68;
  f.txConfig = {kFyTxConfig, kTxConfigLength};
  f.txConfigFlagAt = 22;
  f.streamCounter = {kFyStreamCounter, kStreamCounterLength};
  f.nicPgSend = {kFyNicPgSend, 1060};
  f.downloadBaseLength = 24;
  return f;
}();

template <std::uint16_t CardType, RequeryRecord& (*Requery)()>
constexpr FamilyHeaderRules FyHeader() {
  FamilyHeaderRules rules;
  rules.cardCheck = CardTypeCheck::kEqual;
  rules.cardType = CardType;
  rules.headerCard = HeaderCardType::kFamily;
  rules.lockExempt = &IsLockExempt;
  rules.requery = Requery;
  return rules;
}

// Only StartTxPkt is re-queried; the transmit entry is not. 93C56_ShowData forbids re-queries
// in Fy500GN only.
inline constexpr WqTraits kFy500GG{
    "Fy500GG", FyHeader<56, &Fy500GGRequery>(), &kFyForms, &kFyTransport, kNoRequery, kRequeryAllowed, false, true};
inline constexpr WqTraits kFy500GN{
    "Fy500GN", FyHeader<69, &Fy500GNRequery>(), &kFyForms, &kFyTransport, kNoRequery, kRequeryAllowed, true, true};

}  // namespace qo::api::wq
