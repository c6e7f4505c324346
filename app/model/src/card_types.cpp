/*
 * Holds the fixed table of card types and answers questions about a module from it: its name,
 * media, counting class and whether a port is fibre. The queries by card type number go through
 * FindCardType and choose their own fallback when the number is not listed. Card type 54 is the
 * exception to one answer per card, because its media depend on the port number. The table never
 * changes at run time, so pointers and spans into it stay valid.
 */
#include "qo/model/card_types.h"

#include <array>

namespace qo::model {

namespace {

using enum FiberRule;

// Columns: card type, display name, test port, speed, media kind, count class, fibre,
// auto-negotiation of a new port, fine elongated-control steps, lite model, demo link code
// (11 1G, 7 100M, 13 10G, all full duplex auto-negotiated), controller's chassis kind, minimum
// FPGA, firmware and PROM versions.
constexpr CVer kNoMin = kNoMinimumVersion;
// Each card type has one row, and the search compares numbers, so row order does not affect a
// lookup. Rows that are not test ports have speed 0 and no count class. Lite models also have no
// count class, and their kNoMin columns keep them from passing the version check. Versions compare
// part by part: against the FPGA minimum 4.0.6 of card type 53, 4.0.5 fails and 4.1.0 passes.
constexpr std::array kCardTypes = {
    CardTypeInfo{48, "Vz-5S6G", false, 0, kMedia1GCopper, kCountNone, Copper, true, false, false, 0, kVz5S6G, kNoMin, kNoMin, kNoMin},
    CardTypeInfo{49, "Vz-5S73", false, 0, kMedia1GCopper, kCountNone, Copper, true, false, false, 0, kVz5S73, kNoMin, kNoMin, kNoMin},
    CardTypeInfo{50, "Vz-5S6GL", false, 0, kMedia1GCopper, kCountNone, Copper, true, false, true, 0, kVz5S6GL, kNoMin, kNoMin, kNoMin},
    CardTypeInfo{51, "Vz-5S73L", false, 0, kMedia1GCopper, kCountNone, Copper, true, false, true, 0, kVz5S73L, kNoMin, kNoMin, kNoMin},
    CardTypeInfo{52, "Vz-Kd427", true, kSpeed1G, kMedia1GFiber, kCount1GFiber, Fiber, true, false, false, 0, kNoChassisKind, {4, 0, 6}, {1, 7, 3}, {1, 6, 1}},
    CardTypeInfo{53, "Vz-Kd467", true, kSpeed1G, kMedia1GCopper, kCount1GCopper, Copper, true, false, false, 11, kNoChassisKind, {4, 0, 6}, {1, 7, 3}, {1, 6, 1}},
    CardTypeInfo{54, "Vz-Kd487", true, kSpeed1G, kMedia1GCopper, kCount1GCopper, UpperPorts, true, false, false, 0, kNoChassisKind, {4, 0, 6}, {1, 7, 3}, {1, 6, 1}},
    CardTypeInfo{55, "Vz-Kd497", true, kSpeed1G, kMedia1G497, kCount1G497, FromLinkStatus, true, false, false, 0, kNoChassisKind, {3, 0, 3}, {1, 7, 3}, {1, 6, 1}},
    CardTypeInfo{57, "Vz-Kd487L", true, kSpeed10G, kMedia10G, kCountNone, Copper, true, false, true, 0, kNoChassisKind, kNoMin, kNoMin, kNoMin},
    CardTypeInfo{58, "Vz-Kd427L", true, kSpeed10G, kMedia10G, kCountNone, Copper, true, false, true, 0, kNoChassisKind, kNoMin, kNoMin, kNoMin},
    CardTypeInfo{59, "Vz-Kd467L", true, kSpeed10G, kMedia10G, kCountNone, Copper, true, false, true, 0, kNoChassisKind, kNoMin, kNoMin, kNoMin},
    CardTypeInfo{66, "Vz-Kd227", true, kSpeed100M, kMedia100MFiber, kCount100MFiber, Fiber, false, false, false, 0, kNoChassisKind, {3, 1, 34}, {1, 7, 3}, {1, 6, 1}},
    CardTypeInfo{67, "Vz-Kd247", true, kSpeed100M, kMedia100MPof, kCount100MPof, Fiber, false, false, false, 0, kNoChassisKind, {3, 1, 34}, {1, 7, 3}, {1, 6, 1}},
    CardTypeInfo{68, "Vz-Kd267", true, kSpeed100M, kMedia100MCopper, kCount100MCopper, Copper, true, false, false, 7, kNoChassisKind, {3, 1, 24}, {1, 7, 3}, {1, 6, 1}},
    CardTypeInfo{84, "Vz-Kd667-5", true, kSpeed10G, kMedia10G, kCount10G667, Fiber, true, true, false, 0, kNoChassisKind, {1, 4, 8}, {0, 9, 30}, {1, 6, 1}},
    CardTypeInfo{87, "Vz-Kd647", false, 0, kMedia1GCopper, kCountNone, Copper, true, false, false, 0, kNoChassisKind, {1, 4, 14}, {0, 9, 30}, {1, 6, 1}},
    CardTypeInfo{88, "Vz-Kd667", true, kSpeed10G, kMedia10G, kCount10G667, Fiber, true, true, false, 13, kNoChassisKind, {1, 4, 14}, {0, 9, 30}, {1, 6, 1}},
    CardTypeInfo{89, "Vz-Kd617", true, kSpeed10G, kMedia10G, kCount10G617, Fiber, true, false, false, 0, kNoChassisKind, {1, 4, 14}, {0, 9, 30}, {1, 6, 1}},
    CardTypeInfo{95, "Vz-9S9GS", false, 0, kMedia1GCopper, kCountNone, Copper, true, false, false, 0, kVz9S9GS, kNoMin, kNoMin, kNoMin},
    CardTypeInfo{100, "Vz-Kd667-5L", true, kSpeed10G, kMedia10G, kCountNone, Copper, true, false, true, 0, kNoChassisKind, kNoMin, kNoMin, kNoMin},
    CardTypeInfo{101, "Vz-Kd647L", true, kSpeed10G, kMedia10G, kCountNone, Copper, true, false, true, 0, kNoChassisKind, kNoMin, kNoMin, kNoMin},
    CardTypeInfo{102, "Vz-Kd667L", true, kSpeed10G, kMedia10G, kCountNone, Copper, true, false, true, 0, kNoChassisKind, kNoMin, kNoMin, kNoMin},
    CardTypeInfo{103, "Vz-Kd617L", true, kSpeed10G, kMedia10G, kCountNone, Copper, true, false, true, 0, kNoChassisKind, kNoMin, kNoMin, kNoMin},
    CardTypeInfo{147, "Vz-Kd665", true, kSpeed10G, kMedia10G, kCount10G665, Copper, true, true, false, 13, kNoChassisKind, {2, 2, 24}, {1, 1, 124}, {1, 6, 42}},
    CardTypeInfo{148, "Vz-Kd665-5", true, kSpeed10G, kMedia10G, kCount10G665, Copper, true, true, false, 0, kNoChassisKind, {2, 2, 24}, {1, 1, 124}, {1, 6, 42}},
};

// Card type 54 carries copper ports 1, 2 and fibre ports 3, 4.
bool SplitsByPort(const CardTypeInfo& info) { return info.fiber == UpperPorts; }

}  // namespace

// The span only views the table; the caller owns nothing and can keep it.
std::span<const CardTypeInfo> CardTypes() { return kCardTypes; }

const CardTypeInfo* FindCardType(std::uint16_t cardType) {
  // Iterating by reference matters, since the address returned must be that of the table row and
  // not of a loop copy.
  for (const CardTypeInfo& info : kCardTypes) {
    if (info.cardType == cardType) return &info;
  }
  // Null means the number is not listed, so callers must test the result before using it.
  return nullptr;
}

MediaKind PortMediaKind(const CardTypeInfo& info, std::uint8_t port) {
  // On a card split by port, the table's media kind holds for the lower ports only; from port 3 on
  // the answer is fibre.
  if (SplitsByPort(info) && port >= 3) return kMedia1GFiber;
  return info.mediaKind;
}

PortCountKind PortCountClass(std::uint16_t cardType, std::uint8_t port) {
  const CardTypeInfo* info = FindCardType(cardType);
  // An unlisted card type counts in no media class.
  if (info == nullptr) return kCountNone;
  if (SplitsByPort(*info)) {
    // The count class in the row of card type 54 is not used here, because the port decides: port
    // 2 counts as copper, port 3 as fibre, and a port outside 1 to 4 in no class.
    if (port == 1 || port == 2) return kCount1GCopper;
    if (port == 3 || port == 4) return kCount1GFiber;
    return kCountNone;
  }
  return info->countKind;
}

// Gives 1 for fibre and 0 for copper. The status byte matters only for card types with the
// FromLinkStatus rule, and the port only for those with UpperPorts; an unlisted card type gives 0.
std::uint8_t FiberFlagFromLinkStatus(std::uint16_t cardType, std::uint8_t port, std::uint8_t statusByte) {
  const CardTypeInfo* info = FindCardType(cardType);
  if (info == nullptr) return 0;
  switch (info->fiber) {
    case Copper: return 0;
    case Fiber: return 1;
    case UpperPorts: return port == 3 || port == 4 ? 1 : 0;
    // Only the exact value 0x80 means fibre; a byte with further bits set, such as 0x81, gives 0.
    case FromLinkStatus: return statusByte == 0x80 ? 1 : 0;
  }
  // Reached only if the rule holds a value without a case above. A new FiberRule needs its own
  // case, or its cards are reported as copper.
  return 0;
}

// These are the first and last of the slots 1 to 18.
bool IsManagementSlot(std::uint8_t slot) { return slot == 1 || slot == 18; }

const char* GetModuleDisplayName(std::uint16_t cardType) {
  const CardTypeInfo* info = FindCardType(cardType);
  // The result is never null, so it can be shown without a test. The text is static and must not
  // be freed.
  return info != nullptr ? info->displayName : "Unknown device";
}

}  // namespace qo::model
