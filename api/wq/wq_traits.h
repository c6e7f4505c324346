#pragma once
// The Wq families: one row per family. The operations (wq_operations.h) read everything
// that differs between families from the row, so a new family is a new row.
#include <cstdint>

#include "family_header.h"
#include "module_command.h"
#include "qo/platform/timing.h"
#include "requery.h"
#include "timing.h"
#include "wq_forms.h"

namespace qo::api::wq {

// The waits of a send and of its re-queries.
struct WqTransport {
  const qo::platform::TimingConstant* ackWait;
  const qo::platform::TimingConstant* requeryAckWait;
  // The port's ready byte is 0 while a StartTxPkt is outstanding and 1 after every
  // acknowledged command.
  bool tracksReady = false;
};

inline constexpr WqTransport kWqTransport{&timing::kWqAckWait, &timing::kWqRequeryAckWait};
inline constexpr WqTransport kFyTransport{&timing::kFyAckWait, &timing::kFyAckWait, true};

// The family's re-query permission as the operations set it.
inline constexpr std::uint8_t kRequeryAllowed = 0;
inline constexpr std::uint8_t kNoRequery = 1;

struct WqTraits {
  const char* family;  // also the name of the family's EEPROM image
  // Card-type check, header card type, lock exemptions and the re-query record.
  FamilyHeaderRules header;
  const WqForms* forms;
  const WqTransport* transport;
  // Re-query permissions that the operations set (0: a lost acknowledgement is re-queried).
  std::uint8_t addEntryNoRequery;
  std::uint8_t startTxNoRequery;
  bool showDataForbidsRequery;  // 93C56_ShowData sets the permission to 1
  bool eepromStartAfterHeader = false;  // 93C56_Write refuses a start above 127 once the header is built
};

// The nine coded families each have a re-query record that only their builder writes.
template <std::uint16_t Code>
RequeryRecord& CodedRequery() {
  static RequeryRecord record;
  return record;
}

// Reading commands only go to ports this client does not hold, as in the generic set.
template <std::uint16_t Code>
constexpr FamilyHeaderRules CodedHeader() {
  FamilyHeaderRules rules;
  rules.cardCheck = CardTypeCheck::kEqual;
  rules.cardType = Code;
  rules.headerCard = HeaderCardType::kFamily;
  rules.lockExempt = &IsLockExempt;
  rules.requery = &CodedRequery<Code>;
  return rules;
}

inline constexpr FamilyHeaderRules kModuleHeader = [] {
  FamilyHeaderRules rules;
  rules.cardCheck = CardTypeCheck::kNone;
  rules.headerCard = HeaderCardType::kPort;
  rules.lockExempt = &IsLockExempt;
  rules.requery = &Wq5ModuleRequery;
  return rules;
}();

// Every Wq family re-queries a lost AddEntry acknowledgement.
constexpr WqTraits WqFamily(const char* family, const FamilyHeaderRules& header, const WqForms& forms,
                            std::uint8_t startTxNoRequery, bool showDataForbidsRequery) {
  return {family, header, &forms, &kWqTransport, kRequeryAllowed, startTxNoRequery, showDataForbidsRequery};
}

// (family, header rules, operation set, StartTxPkt's permission, 93C56_ShowData forbids re-queries).
inline constexpr WqTraits kWq5227 = WqFamily("Wq5227", CodedHeader<0x5227>(), kSet1Forms, kNoRequery, true);
inline constexpr WqTraits kWq5487 = WqFamily("Wq5487", CodedHeader<0x5487>(), kSet1Forms, kRequeryAllowed, false);
inline constexpr WqTraits kWq5427 = WqFamily("Wq5427", CodedHeader<0x5427>(), kSet1Forms, kRequeryAllowed, true);
inline constexpr WqTraits kWq5247 = WqFamily("Wq5247", CodedHeader<0x5247>(), kSet2Forms, kRequeryAllowed, true);
inline constexpr WqTraits kWq5267 = WqFamily("Wq5267", CodedHeader<0x5267>(), kSet2Forms, kRequeryAllowed, true);
inline constexpr WqTraits kWq5467 = WqFamily("Wq5467", CodedHeader<0x5467>(), kSet2Forms, kRequeryAllowed, true);
inline constexpr WqTraits kWq5497 = WqFamily("Wq5497", CodedHeader<0x5497>(), kSet3Forms, kRequeryAllowed, false);
inline constexpr WqTraits kWq5498 = WqFamily("Wq5498", CodedHeader<0x5498>(), kSet3Forms, kRequeryAllowed, false);
inline constexpr WqTraits kWq5617 = WqFamily("Wq5617", CodedHeader<0x5617>(), kSet4Forms, kRequeryAllowed, false);
inline constexpr WqTraits kWq5Module = WqFamily("Wq5Module", kModuleHeader, kSet5Forms, kRequeryAllowed, false);

}  // namespace qo::api::wq
