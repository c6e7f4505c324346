#pragma once
// Command ids and the payload fields of module and chassis-controller commands that both
// sides of the connection read.
#include <cstddef>
#include <cstdint>

namespace qo::wire::cmd {

inline constexpr std::uint16_t kMediaChange = 0x02;
inline constexpr std::uint16_t kFillTxPacket = 0x03;
inline constexpr std::uint16_t kStartTx = 0x04;
inline constexpr std::uint16_t kStopTx = 0x05;
inline constexpr std::uint16_t kPauseTx = 0x06;
inline constexpr std::uint16_t kResumeTx = 0x07;
inline constexpr std::uint16_t kStartCounterStatistics = 0x0A;
inline constexpr std::uint16_t kStopCounterStatistics = 0x0B;
inline constexpr std::uint16_t kReadCounterStatistics = 0x0C;
inline constexpr std::uint16_t kClearCounterStatistics = 0x0D;
inline constexpr std::uint16_t kDownloadFirmware = 0x0E;
inline constexpr std::uint16_t kLinkStatus = 0x0F;
inline constexpr std::uint16_t kBoardStatus = 0x10;
inline constexpr std::uint16_t kDownloadFpga = 0x24;
inline constexpr std::uint16_t kSetStreamCounter = 0x2B;
inline constexpr std::uint16_t kStartStreamCounter = 0x2C;
inline constexpr std::uint16_t kStopStreamCounter = 0x2D;
inline constexpr std::uint16_t kReadStreamCounter = 0x2E;
inline constexpr std::uint16_t kClearStreamCounter = 0x2F;
inline constexpr std::uint16_t kPortConfig = 0x93;
inline constexpr std::uint16_t kEepromRead = 0xE0;
inline constexpr std::uint16_t kEepromWrite = 0xE1;
// Chassis-controller commands.
inline constexpr std::uint16_t kSlotControl = 0xA0;
inline constexpr std::uint16_t kGlobal = 0xA1;

// Sub-commands of kFillTxPacket.
inline constexpr std::uint16_t kFillTxAddEntry = 1;
inline constexpr std::uint16_t kFillTxConfig = 2;
inline constexpr std::uint16_t kFillTxCreditControl = 3;
inline constexpr std::uint16_t kFillTxModifyEntry = 5;

// Sub-command of kStartTx that carries an IMIX table instead of a start record.
inline constexpr std::uint16_t kStartTxImix = 17;

// Sub-commands of kGlobal.
inline constexpr std::uint16_t kGlobalStartTx = 1;
inline constexpr std::uint16_t kGlobalStopTx = 2;
inline constexpr std::uint16_t kGlobalClearTimestamps = 3;
inline constexpr std::uint16_t kGlobalMediaType = 4;
inline constexpr std::uint16_t kGlobalPauseTx = 5;
inline constexpr std::uint16_t kGlobalResumeTx = 6;

// Fields read by the receiving side.
inline constexpr std::size_t kMediaCodeOffset = 24;        // kMediaChange: be16, code in the low byte
inline constexpr std::size_t kTxEntryFrameLength = 58;     // kFillTxPacket/1: be16 frame length
inline constexpr std::size_t kTxEntryStreamTag = 64;       // kFillTxPacket/1: be16 stream tag
inline constexpr std::size_t kStreamCounterBase = 24;      // kSetStreamCounter: be32 first stream tag
inline constexpr std::size_t kStartTxPacketCount = 28;     // kStartTx: be64
inline constexpr std::size_t kStartTxFlag = 42;            // kStartTx: be16, 1 = start at once
inline constexpr std::size_t kGlobalMaskOffset = 28;       // kGlobal: u32 mask, or u64 in the 64-bit form
inline constexpr std::size_t kGlobalSecondWordOffset = 36; // kGlobal two-word form: second u32

// Traffic commands and the fields the device under test reads from them.
inline constexpr std::uint16_t kStartRxCapture = 0x08;
inline constexpr std::uint16_t kStopRxCapture = 0x09;
inline constexpr std::size_t kPortConfigMdix = 50;  // kPortConfig: be16 MDI/MDI-X mode
inline constexpr std::uint16_t kPing = 0x14;
inline constexpr std::uint16_t kAutoArpReply = 0x21;
inline constexpr std::uint16_t kNicMode = 0x28;
inline constexpr std::uint16_t kPingIpv4 = 0;     // kPing sub-commands
inline constexpr std::uint16_t kPingIpv6 = 3;
inline constexpr std::uint16_t kNicModeSend = 2;  // kNicMode sub-command
inline constexpr std::size_t kTxEntryIndex = 24;         // be32
inline constexpr std::size_t kTxEntryGap = 32;           // be32, bit times
inline constexpr std::size_t kTxEntryBurst = 36;         // be32
inline constexpr std::size_t kTxEntryPayloadControl = 46;  // be16
inline constexpr std::size_t kTxEntryNext = 60;          // be16
inline constexpr std::size_t kTxEntryTemplateLength = 98;  // be16
inline constexpr std::size_t kTxEntryTemplate = 162;     // at most kTxEntryMaxTemplate bytes
inline constexpr std::size_t kTxEntryMaxTemplate = 2048;
inline constexpr std::size_t kStartTxFirstEntry = 24;    // be16
inline constexpr std::size_t kPingTarget = 24;           // IPv4: 4 bytes, IPv6: 16
inline constexpr std::size_t kPingOwnAddress = 28;
inline constexpr std::size_t kPingMac = 56;
inline constexpr std::size_t kPingv6OwnAddress = 40;
inline constexpr std::size_t kPingv6Mac = 92;
inline constexpr std::size_t kAutoArpFirstIndex = 28;    // be16
inline constexpr std::size_t kAutoArpCount = 30;         // be16, entries in this packet
inline constexpr std::size_t kAutoArpEntries = 32;
inline constexpr std::size_t kAutoArpEntrySize = 58;     // MAC at 0, IPv4 at 14, IPv6 at 22
inline constexpr std::size_t kAutoArpEntryIpv4 = 14;
inline constexpr std::size_t kAutoArpEntryIpv6 = 22;
inline constexpr std::size_t kAutoArpEntriesPerPacket = 24;
inline constexpr std::size_t kAutoArpMaxEntries = 64;
inline constexpr std::size_t kNicFrameLength = 24;       // be16
inline constexpr std::size_t kNicFrame = 28;
inline constexpr std::size_t kNicMaxFrame = 1514;

// Global port mask bit of a module port: slot * 4 + port - 9 (slots 2.., ports 1..4).
constexpr int GlobalMaskBit(std::uint8_t slot, std::uint8_t port) { return slot * 4 + port - 9; }

}  // namespace qo::wire::cmd
