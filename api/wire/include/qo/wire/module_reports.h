#pragma once
// Layouts of the reports a chassis sends on the receive connection.
#include <cstddef>
#include <cstdint>

namespace qo::wire::report {

inline constexpr std::uint16_t kVersionReport = 0x0500;
inline constexpr std::uint16_t kPingReport = 0x0700;
inline constexpr std::uint16_t kCapturedPacketReport = 0x0200;

// LINKSTATUS_SERVER_ID: media byte and link code (0..17, 255 = link down).
inline constexpr std::size_t kLinkMediaOffset = 24;
inline constexpr std::size_t kLinkCodeOffset = 25;
inline constexpr std::uint8_t kLinkDown = 255;

// EEPROMREADREPORT_ID: the image from offset 26.
inline constexpr std::size_t kEepromImageOffset = 26;
inline constexpr std::size_t kEepromSmall = 256;
inline constexpr std::size_t kEepromLarge = 1024;
// Modules whose EEPROM read asks for (and whose report carries) a 1 KB image.
constexpr bool HasLargeEeprom(std::uint16_t cardType) {
  return cardType == 84 || cardType == 87 || cardType == 88 || cardType == 100 || cardType == 101 ||
         cardType == 102 || (cardType >= 146 && cardType <= 151) || cardType == 201 || cardType == 202;
}
constexpr std::size_t EepromImageSize(std::uint16_t cardType) {
  return HasLargeEeprom(cardType) ? kEepromLarge : kEepromSmall;
}

// VERSIONREPORT_ID: 64 bytes from offset 20 (the header's address is their start).
inline constexpr std::size_t kVersionReportSize = 84;
inline constexpr std::size_t kFirmwareMajor = 28;
inline constexpr std::size_t kFirmwareMinor = 30;
inline constexpr std::size_t kFirmwareBuild = 42;
inline constexpr std::size_t kPromMajor = 32;
inline constexpr std::size_t kPromMinor = 34;
inline constexpr std::size_t kPromBuild = 44;
inline constexpr std::size_t kFpgaMajor = 36;
inline constexpr std::size_t kFpgaMinor = 38;
inline constexpr std::size_t kFpgaBuild = 40;
inline constexpr std::size_t kModuleHardware = 46;
inline constexpr std::size_t kBoardHardware = 68;
inline constexpr std::size_t kMacAddress = 70;

// COUNTERREPORT_ID: a 1436-byte record from offset 24; offsets below are record offsets.
inline constexpr std::size_t kCounterRecordOffset = 24;
inline constexpr std::size_t kCounterRecordSize = 1436;
inline constexpr std::size_t kCounterReportSize = kCounterRecordOffset + kCounterRecordSize;
inline constexpr std::size_t kRxVlanFrames = 32;
inline constexpr std::size_t kRxIpv4Frames = 40;
inline constexpr std::size_t kRxUndersize = 72;
inline constexpr std::size_t kRxOversize = 80;
inline constexpr std::size_t kRxGoodFrames = 88;  // neither undersize nor oversize
inline constexpr std::size_t kRxIpv6Frames = 392;
inline constexpr std::size_t kRxSizeClass64 = 112;  // six u64 size classes, every 8 bytes
inline constexpr std::size_t kRxFrames = 232;
inline constexpr std::size_t kRxBytes = 424;
inline constexpr std::size_t kTxFrames = 900;
inline constexpr std::size_t kTxBytes = 940;

// PINGREPORT_ID: u16 status at 24 (0: answered), the captured frame from 32.
inline constexpr std::size_t kPingStatusOffset = 24;
inline constexpr std::size_t kPingFrameOffset = 32;

// CAPTUREDPKTREPORT_ID: u16 captured length at 24 in the host's byte order, the frame from 40.
inline constexpr std::size_t kCapturedLengthOffset = 24;
inline constexpr std::size_t kCapturedFrameOffset = 40;

// STREAMCOUNTERREPORT_ID: up to 29 entries of 50 bytes from offset 24.
inline constexpr std::size_t kStreamEntriesOffset = 24;
inline constexpr std::size_t kStreamEntrySize = 50;
inline constexpr std::size_t kStreamMaxEntries = 29;
inline constexpr std::uint8_t kStreamEntryUsed = 0x20;  // byte 0 of a used entry
inline constexpr std::size_t kStreamEntrySource = 1;    // index of the sending port
inline constexpr std::size_t kStreamEntryCount = 2;     // three be16 words: a 48-bit frame count
inline constexpr std::size_t kStreamEntryLatency = 24;  // be32, units of 40 ns
inline constexpr std::uint32_t kStreamLatencyUnitNs = 40;

}  // namespace qo::wire::report
