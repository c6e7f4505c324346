#pragma once
// Layouts of the server messages as the view reads them (offsets from the message start).
#include <cstddef>
#include <cstdint>

#include "qo/wire/module_reports.h"
#include "qo/wire/protocol.h"
#include "qo/wire/reservation.h"

namespace qo::view {

// The view keeps at most this much of one message; longer ones are decoded from their start.
inline constexpr std::size_t kRxBufferSize = 1782;

// Reports the core passes through untouched and the program takes nothing from.
inline constexpr std::uint16_t kReport0B00 = 0x0B00;
inline constexpr std::uint16_t kReport8004 = 0x8004;

namespace layout {

// QUERYCLIENTNUMBER_ACK_ID
inline constexpr std::size_t kClientCount = 24;
// LINKSTATUS_SERVER_ID
inline constexpr std::size_t kMediaByte = wire::report::kLinkMediaOffset;
inline constexpr std::size_t kLinkCode = wire::report::kLinkCodeOffset;
inline constexpr std::uint8_t kFibreSideActive = 0x80;
// PORTSTATUSREPORT_ID: the lock word says whether the port is reserved; the owner follows it.
inline constexpr std::size_t kLockWord = wire::kLockWordOffset;
inline constexpr std::size_t kLockOwner = wire::kLockOwnerOffset;
// QUERY_ACK_ID
inline constexpr std::size_t kPortTableCount = wire::offset::kChassis;
inline constexpr std::size_t kPortTableEntries = wire::kPortTableEntriesOffset;
inline constexpr std::size_t kPortTableEntrySize = wire::kPortTableEntrySize;
// COUNTERREPORT_ID
inline constexpr std::size_t kCounterRecord = wire::report::kCounterRecordOffset;
inline constexpr std::size_t kCounterRecordSize = wire::report::kCounterRecordSize;
// STREAMCOUNTERREPORT_ID
inline constexpr std::size_t kStreamEntries = 24;
inline constexpr std::size_t kStreamEntrySize = 50;
inline constexpr std::size_t kStreamEntryMax = 29;
inline constexpr std::uint8_t kStreamEntryUsed = 0x20;
inline constexpr std::size_t kStreamSource = 1;
inline constexpr std::size_t kStreamCountWords = 2;  // three u16 words, high to low
inline constexpr std::size_t kStreamLatency = 24;
inline constexpr double kStreamLatencyUnitUs = 0.04;
// PINGREPORT_ID
inline constexpr std::size_t kPingStatus = 24;
inline constexpr std::size_t kPingFrame = 32;
inline constexpr std::size_t kPingSourceMac = 38;
inline constexpr std::size_t kPingEtherType = 44;
inline constexpr std::size_t kPingIPv4Source = 58;
inline constexpr std::size_t kPingIPv4Destination = 62;
inline constexpr std::size_t kPingIPv6Source = 54;
inline constexpr std::size_t kPingIPv6Destination = 70;
inline constexpr std::uint16_t kEtherTypeIPv4 = 0x0800;
inline constexpr std::uint16_t kEtherTypeIPv6 = 0x86DD;
// CAPTUREDPKTREPORT_ID: a captured-packet record from offset 20
inline constexpr std::size_t kCapturedRecord = 20;
inline constexpr std::size_t kCapturedRecordSize = 16404;
inline constexpr std::size_t kCapturedLength = 24;
inline constexpr std::size_t kCapturedFrame = 40;
}  // namespace layout

}  // namespace qo::view
