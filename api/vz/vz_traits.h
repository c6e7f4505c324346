#pragma once
// The Vz traffic-module families: one row per template and one per family. The operation
// bodies (vz_*.cpp) are compiled once and take the family's row; the export lists are in
// qoapi_vz.h.
#include <cstdint>

#include "qo/platform/timing.h"
#include "timing.h"
#include "vz_transport.h"

namespace qo::api::vz {

using qo::platform::TimingConstant;

enum class VzTemplate : std::uint8_t { kA1, kA2, kA3, kA4 };

// Facts the Parts give per template.
struct VzTemplateRules {
  bool wholeStartMode;        // the 32-bit start mode unchanged; else its low half, 1 sent as 2
  bool wholeCounterInterval;  // the same for the counter-statistics interval
  std::uint16_t counterStartLength;
  std::uint16_t streamStartLength;
  std::uint16_t readPhyLength;
  bool statusByLookupOnly;   // link and board status: own header, no card or lock test, FF FF at 24
  bool streamEntriesStored;  // stream-counter entry data and third word as stored
};

inline constexpr VzTemplateRules kTemplateRules[] = {
    /* A1 */ {false, false, 30, 30, 28, false, false},
    /* A2 */ {true, true, 28, 30, 30, true, false},
    /* A3 */ {false, false, 31, 31, 28, false, false},
    /* A4 */ {false, false, 30, 30, 30, false, true},
};

enum class TxFormat : std::uint8_t { kBasic, kExtended, kGroup, kGroupSecond, kStream, k10G, k10GWithTail };

// How MediaType turns a media code into the type word and the advertisement mask.
enum class MediaTable : std::uint8_t { kFastEthernet, kGigabit, kVz55L6, kVz59L0, kVz59L0G, kTenGigabit };

enum class DuvMask : std::uint8_t { kAsGiven, kFold1F3FTo2F };

enum class PhyAddress : std::uint8_t { kTwoForPortOneElse18, kPortPlus3, kZero, kFromRecord };

// Where the library puts the 0xFF bytes of a computed trigger mask.
enum class TriggerMask : std::uint8_t { kFromRecord, kLastBytes, kFirstBytes };

// How StartRxCapture sends capture_flags.
enum class CaptureFlags : std::uint8_t { kNotCarried, kVz55R0Bits, kVz56L7Precedence, kConstant };

struct VzTraits {
  const char* model;
  VzTemplate templ;
  VzHeader header;
  TxFormat txFormat;
  std::uint16_t marker;       // end marker of the transmit-control, counter and ARP commands
  std::uint16_t mediaMarker;  // end marker of MediaType
  MediaTable media;
  DuvMask duvMask;
  PhyAddress writePhy;
  PhyAddress readPhy;
  TriggerMask triggerMask;
  CaptureFlags captureFlags;
  std::uint16_t arpLength;
  const TimingConstant* mediaPause;         // after an acknowledged MediaType; null: none
  const TimingConstant* pauseControlPause;  // after an acknowledged PauseControl
  const TimingConstant* writePhyPause;      // after an acknowledged WritePhy
  bool startTxSignalsOnFailure;             // a failed StartTxPkt signals the tx-end event again
  const char* streamSendError;              // shown when a stream-format send is not acknowledged
  bool groupValuesHostOrder = false;        // SetupGroup sends its values in host order

  constexpr const VzTemplateRules& Rules() const { return kTemplateRules[static_cast<std::size_t>(templ)]; }
  constexpr std::uint16_t CardType() const { return header.rules.cardType; }
};

constexpr VzHeader TrafficHeader(std::uint16_t cardType, SubcommandForm form) {
  return {{CardTypeCheck::kEqual, cardType, HeaderCardType::kFamily, &ExemptLinkAndBoardStatus}, form};
}
// A2: no card-type test, and every command needs this client's lock.
constexpr VzHeader LockOnlyHeader(std::uint16_t cardType) {
  return {{CardTypeCheck::kNone, cardType, HeaderCardType::kFamily, nullptr}, SubcommandForm::kNone};
}

inline constexpr VzTraits kVz5535{
    .model = "Vz5535", .templ = VzTemplate::kA1, .header = TrafficHeader(1, SubcommandForm::kNone),
    .txFormat = TxFormat::kBasic, .marker = kMarkFFEE, .mediaMarker = kMarkFFEE, .media = MediaTable::kFastEthernet,
    .duvMask = DuvMask::kAsGiven, .writePhy = PhyAddress::kTwoForPortOneElse18,
    .readPhy = PhyAddress::kTwoForPortOneElse18, .triggerMask = TriggerMask::kFromRecord,
    .captureFlags = CaptureFlags::kNotCarried, .arpLength = 44, .mediaPause = nullptr,
    .pauseControlPause = &timing::kVzPauseControlPause, .writePhyPause = nullptr, .startTxSignalsOnFailure = true,
    .streamSendError = nullptr};
inline constexpr VzTraits kVz5937{
    .model = "Vz5937", .templ = VzTemplate::kA1, .header = TrafficHeader(2, SubcommandForm::kNone),
    .txFormat = TxFormat::kExtended, .marker = kMarkFFEE, .mediaMarker = kMarkFFEE, .media = MediaTable::kGigabit,
    .duvMask = DuvMask::kAsGiven, .writePhy = PhyAddress::kTwoForPortOneElse18,
    .readPhy = PhyAddress::kTwoForPortOneElse18, .triggerMask = TriggerMask::kFromRecord,
    .captureFlags = CaptureFlags::kNotCarried, .arpLength = 44, .mediaPause = nullptr,
    .pauseControlPause = &timing::kVzPauseControlPause, .writePhyPause = &timing::kVzWritePhyPause,
    .startTxSignalsOnFailure = false, .streamSendError = nullptr};
inline constexpr VzTraits kVz5937G{
    .model = "Vz5937G", .templ = VzTemplate::kA1, .header = TrafficHeader(3, SubcommandForm::kNone),
    .txFormat = TxFormat::kExtended, .marker = kMarkFFEE, .mediaMarker = kMarkFFEE, .media = MediaTable::kGigabit,
    .duvMask = DuvMask::kFold1F3FTo2F, .writePhy = PhyAddress::kTwoForPortOneElse18,
    .readPhy = PhyAddress::kTwoForPortOneElse18, .triggerMask = TriggerMask::kFromRecord,
    .captureFlags = CaptureFlags::kNotCarried, .arpLength = 44, .mediaPause = nullptr,
    .pauseControlPause = &timing::kVzPauseControlPause, .writePhyPause = &timing::kVzWritePhyPause,
    .startTxSignalsOnFailure = false, .streamSendError = nullptr};
inline constexpr VzTraits kVz55L6{
    .model = "Vz55L6", .templ = VzTemplate::kA2, .header = LockOnlyHeader(8), .txFormat = TxFormat::kGroup,
    .marker = kMarkFFFF, .mediaMarker = kMarkFFFF, .media = MediaTable::kVz55L6, .duvMask = DuvMask::kAsGiven,
    .writePhy = PhyAddress::kTwoForPortOneElse18, .readPhy = PhyAddress::kZero, .triggerMask = TriggerMask::kLastBytes,
    .captureFlags = CaptureFlags::kNotCarried, .arpLength = 44, .mediaPause = &timing::kVzMediaPause,
    .pauseControlPause = &timing::kVzPauseControlPause, .writePhyPause = &timing::kVzWritePhyPause,
    .startTxSignalsOnFailure = false, .streamSendError = nullptr, .groupValuesHostOrder = true};
inline constexpr VzTraits kVz59L0{
    .model = "Vz59L0", .templ = VzTemplate::kA2, .header = LockOnlyHeader(9), .txFormat = TxFormat::kGroupSecond,
    .marker = kMarkFFFF, .mediaMarker = kMarkFFFF, .media = MediaTable::kVz59L0, .duvMask = DuvMask::kAsGiven,
    .writePhy = PhyAddress::kTwoForPortOneElse18, .readPhy = PhyAddress::kZero,
    .triggerMask = TriggerMask::kFirstBytes, .captureFlags = CaptureFlags::kNotCarried, .arpLength = 44,
    .mediaPause = nullptr, .pauseControlPause = nullptr, .writePhyPause = &timing::kVzWritePhyPause,
    .startTxSignalsOnFailure = false, .streamSendError = nullptr};
inline constexpr VzTraits kVz59L0G{
    .model = "Vz59L0G", .templ = VzTemplate::kA2, .header = LockOnlyHeader(10), .txFormat = TxFormat::kGroupSecond,
    .marker = kMarkFFFF, .mediaMarker = kMarkFFFF, .media = MediaTable::kVz59L0G, .duvMask = DuvMask::kAsGiven,
    .writePhy = PhyAddress::kTwoForPortOneElse18, .readPhy = PhyAddress::kZero,
    .triggerMask = TriggerMask::kFirstBytes, .captureFlags = CaptureFlags::kNotCarried, .arpLength = 44,
    .mediaPause = &timing::kVzMediaPause, .pauseControlPause = &timing::kVzPauseControlPause,
    .writePhyPause = &timing::kVzWritePhyPause, .startTxSignalsOnFailure = false, .streamSendError = nullptr};
inline constexpr VzTraits kVz55R0{
    .model = "Vz55R0", .templ = VzTemplate::kA3, .header = TrafficHeader(21, SubcommandForm::k16),
    .txFormat = TxFormat::kStream, .marker = kMarkFFEE, .mediaMarker = kMarkFFEE, .media = MediaTable::kGigabit,
    .duvMask = DuvMask::kFold1F3FTo2F, .writePhy = PhyAddress::kPortPlus3, .readPhy = PhyAddress::kTwoForPortOneElse18,
    .triggerMask = TriggerMask::kFromRecord, .captureFlags = CaptureFlags::kVz55R0Bits, .arpLength = 44,
    .mediaPause = nullptr, .pauseControlPause = &timing::kVzPauseControlPause,
    .writePhyPause = &timing::kVzWritePhyPause, .startTxSignalsOnFailure = false,
    .streamSendError = "Vz55R0_Send_API Error"};
inline constexpr VzTraits kVz55R0F{
    .model = "Vz55R0F", .templ = VzTemplate::kA3, .header = TrafficHeader(29, SubcommandForm::k16),
    .txFormat = TxFormat::kStream, .marker = kMarkFFEE, .mediaMarker = kMarkFFEE, .media = MediaTable::kGigabit,
    .duvMask = DuvMask::kFold1F3FTo2F, .writePhy = PhyAddress::kPortPlus3, .readPhy = PhyAddress::kTwoForPortOneElse18,
    .triggerMask = TriggerMask::kFromRecord, .captureFlags = CaptureFlags::kVz55R0Bits, .arpLength = 44,
    .mediaPause = nullptr, .pauseControlPause = &timing::kVzPauseControlPause,
    .writePhyPause = &timing::kVzWritePhyPause, .startTxSignalsOnFailure = false, .streamSendError = nullptr};
inline constexpr VzTraits kVz59R5{
    .model = "Vz59R5", .templ = VzTemplate::kA3, .header = TrafficHeader(23, SubcommandForm::k16),
    .txFormat = TxFormat::kStream, .marker = kMarkFFEE, .mediaMarker = kMarkFFEE, .media = MediaTable::kGigabit,
    .duvMask = DuvMask::kFold1F3FTo2F, .writePhy = PhyAddress::kPortPlus3, .readPhy = PhyAddress::kTwoForPortOneElse18,
    .triggerMask = TriggerMask::kFromRecord, .captureFlags = CaptureFlags::kVz55R0Bits, .arpLength = 44,
    .mediaPause = nullptr, .pauseControlPause = &timing::kVzPauseControlPause,
    .writePhyPause = &timing::kVzWritePhyPause, .startTxSignalsOnFailure = false, .streamSendError = nullptr};
inline constexpr VzTraits kVz59R5G{
    .model = "Vz59R5G", .templ = VzTemplate::kA3, .header = TrafficHeader(33, SubcommandForm::k16),
    .txFormat = TxFormat::kStream, .marker = kMarkFFEE, .mediaMarker = kMarkFFEE, .media = MediaTable::kGigabit,
    .duvMask = DuvMask::kFold1F3FTo2F, .writePhy = PhyAddress::kPortPlus3, .readPhy = PhyAddress::kTwoForPortOneElse18,
    .triggerMask = TriggerMask::kFromRecord, .captureFlags = CaptureFlags::kVz55R0Bits, .arpLength = 44,
    .mediaPause = nullptr, .pauseControlPause = &timing::kVzPauseControlPause,
    .writePhyPause = &timing::kVzWritePhyPause, .startTxSignalsOnFailure = false, .streamSendError = nullptr};
inline constexpr VzTraits kVz56L7{
    .model = "Vz56L7", .templ = VzTemplate::kA4, .header = TrafficHeader(18, SubcommandForm::k8),
    .txFormat = TxFormat::k10GWithTail, .marker = kMarkFFEE, .mediaMarker = kMarkFFFF,
    .media = MediaTable::kTenGigabit, .duvMask = DuvMask::kAsGiven, .writePhy = PhyAddress::kFromRecord,
    .readPhy = PhyAddress::kFromRecord, .triggerMask = TriggerMask::kFromRecord,
    .captureFlags = CaptureFlags::kVz56L7Precedence, .arpLength = 42, .mediaPause = &timing::kVzMediaPause,
    .pauseControlPause = &timing::kVzPauseControlPause, .writePhyPause = &timing::kVzWritePhyPause,
    .startTxSignalsOnFailure = false, .streamSendError = nullptr};
inline constexpr VzTraits kVz56L7A{
    .model = "Vz56L7A", .templ = VzTemplate::kA4, .header = TrafficHeader(41, SubcommandForm::k16),
    .txFormat = TxFormat::k10G, .marker = kMarkFFEE, .mediaMarker = kMarkFFFF, .media = MediaTable::kTenGigabit,
    .duvMask = DuvMask::kAsGiven, .writePhy = PhyAddress::kFromRecord, .readPhy = PhyAddress::kFromRecord,
    .triggerMask = TriggerMask::kFromRecord, .captureFlags = CaptureFlags::kConstant, .arpLength = 42,
    .mediaPause = &timing::kVzMediaPause, .pauseControlPause = &timing::kVzPauseControlPause,
    .writePhyPause = &timing::kVzWritePhyPause, .startTxSignalsOnFailure = false, .streamSendError = nullptr};
inline constexpr VzTraits kVz56L7CX0{
    .model = "Vz56L7CX0", .templ = VzTemplate::kA4, .header = TrafficHeader(22, SubcommandForm::kNone),
    .txFormat = TxFormat::k10G, .marker = kMarkFFEE, .mediaMarker = kMarkFFFF, .media = MediaTable::kTenGigabit,
    .duvMask = DuvMask::kAsGiven, .writePhy = PhyAddress::kFromRecord, .readPhy = PhyAddress::kFromRecord,
    .triggerMask = TriggerMask::kFromRecord, .captureFlags = CaptureFlags::kConstant, .arpLength = 44,
    .mediaPause = &timing::kVzMediaPause, .pauseControlPause = &timing::kVzPauseControlPause,
    .writePhyPause = &timing::kVzWritePhyPause, .startTxSignalsOnFailure = false, .streamSendError = nullptr};

// The course of an operation of the family (RunCommand with the family's header).
template <std::size_t Size, typename Fill>
std::uint32_t Run(const VzTraits& t, std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                  std::uint8_t slot, std::uint8_t port, Fill&& fill) {
  return RunCommand<Size>(t.header, command, subcommand, chassis, slot, port, fill) == Outcome::kAcknowledged ? 1 : 0;
}

// Sleeps after a success where the row asks for it (abortable, pumping); always 1.
std::uint32_t PauseAfterSuccess(const TimingConstant* pause);

// The low half of an argument, with 1 sent as 2.
std::uint32_t LowHalfOneAsTwo(std::uint32_t value);

// Commands of the header alone, and of the header and the family's end marker.
std::uint32_t HeaderOnly(const VzTraits& t, std::uint16_t command, std::uint16_t chassis, std::uint8_t slot,
                         std::uint8_t port);
std::uint32_t MarkerOnly(const VzTraits& t, std::uint16_t command, std::uint16_t chassis, std::uint8_t slot,
                         std::uint8_t port);

}  // namespace qo::api::vz
