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

// What differs from one template to the next.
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
enum class TriggerMask : std::uint8_t { kCarried, kLastBytes, kFirstBytes };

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
  bool groupValuesHostOrder;                // SetupGroup sends its values in host order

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

namespace rows {
using enum VzTemplate;
using enum TxFormat;
using enum MediaTable;
using enum DuvMask;
using enum PhyAddress;
using enum TriggerMask;
using enum CaptureFlags;
inline constexpr SubcommandForm kNoSub = SubcommandForm::kNone, kSub16 = SubcommandForm::k16,
                                kSub8 = SubcommandForm::k8;
inline constexpr const TimingConstant* kMedia = &timing::kVzMediaPause;
inline constexpr const TimingConstant* kPause = &timing::kVzPauseControlPause;
inline constexpr const TimingConstant* kPhy = &timing::kVzWritePhyPause;
inline constexpr const char* kVz55R0Error = "Vz55R0_Send_API Error";
}  // namespace rows

// clang-format off
// model, template, header (card type, sub-command form), transmit format, marker, MediaType marker, media table,
// DUV mask, PHY address of WritePhy and ReadPhy, trigger mask, capture flags, ARP length, pauses after MediaType,
// PauseControl and WritePhy, StartTxPkt signals on failure, stream-format send error, SetupGroup in host order.
inline constexpr VzTraits kVz5535{"Vz5535", rows::kA1, TrafficHeader(1, rows::kNoSub), rows::kBasic,
    kMarkFFEE, kMarkFFEE, rows::kFastEthernet, rows::kAsGiven, rows::kTwoForPortOneElse18, rows::kTwoForPortOneElse18,
    rows::kCarried, rows::kNotCarried, 44, nullptr, rows::kPause, nullptr, true, nullptr, false};
inline constexpr VzTraits kVz5937{"Vz5937", rows::kA1, TrafficHeader(2, rows::kNoSub), rows::kExtended,
    kMarkFFEE, kMarkFFEE, rows::kGigabit, rows::kAsGiven, rows::kTwoForPortOneElse18, rows::kTwoForPortOneElse18,
    rows::kCarried, rows::kNotCarried, 44, nullptr, rows::kPause, rows::kPhy, false, nullptr, false};
inline constexpr VzTraits kVz5937G{"Vz5937G", rows::kA1, TrafficHeader(3, rows::kNoSub), rows::kExtended,
    kMarkFFEE, kMarkFFEE, rows::kGigabit, rows::kFold1F3FTo2F, rows::kTwoForPortOneElse18, rows::kTwoForPortOneElse18,
    rows::kCarried, rows::kNotCarried, 44, nullptr, rows::kPause, rows::kPhy, false, nullptr, false};
inline constexpr VzTraits kVz55L6{"Vz55L6", rows::kA2, LockOnlyHeader(8), rows::kGroup,
    kMarkFFFF, kMarkFFFF, rows::kVz55L6, rows::kAsGiven, rows::kTwoForPortOneElse18, rows::kZero,
    rows::kLastBytes, rows::kNotCarried, 44, rows::kMedia, rows::kPause, rows::kPhy, false, nullptr, true};
inline constexpr VzTraits kVz59L0{"Vz59L0", rows::kA2, LockOnlyHeader(9), rows::kGroupSecond,
    kMarkFFFF, kMarkFFFF, rows::kVz59L0, rows::kAsGiven, rows::kTwoForPortOneElse18, rows::kZero,
    rows::kFirstBytes, rows::kNotCarried, 44, nullptr, nullptr, rows::kPhy, false, nullptr, false};
inline constexpr VzTraits kVz59L0G{"Vz59L0G", rows::kA2, LockOnlyHeader(10), rows::kGroupSecond,
    kMarkFFFF, kMarkFFFF, rows::kVz59L0G, rows::kAsGiven, rows::kTwoForPortOneElse18, rows::kZero,
    rows::kFirstBytes, rows::kNotCarried, 44, rows::kMedia, rows::kPause, rows::kPhy, false, nullptr, false};
inline constexpr VzTraits kVz55R0{"Vz55R0", rows::kA3, TrafficHeader(21, rows::kSub16), rows::kStream,
    kMarkFFEE, kMarkFFEE, rows::kGigabit, rows::kFold1F3FTo2F, rows::kPortPlus3, rows::kTwoForPortOneElse18,
    rows::kCarried, rows::kVz55R0Bits, 44, nullptr, rows::kPause, rows::kPhy, false, rows::kVz55R0Error, false};
inline constexpr VzTraits kVz55R0F{"Vz55R0F", rows::kA3, TrafficHeader(29, rows::kSub16), rows::kStream,
    kMarkFFEE, kMarkFFEE, rows::kGigabit, rows::kFold1F3FTo2F, rows::kPortPlus3, rows::kTwoForPortOneElse18,
    rows::kCarried, rows::kVz55R0Bits, 44, nullptr, rows::kPause, rows::kPhy, false, nullptr, false};
inline constexpr VzTraits kVz59R5{"Vz59R5", rows::kA3, TrafficHeader(23, rows::kSub16), rows::kStream,
    kMarkFFEE, kMarkFFEE, rows::kGigabit, rows::kFold1F3FTo2F, rows::kPortPlus3, rows::kTwoForPortOneElse18,
    rows::kCarried, rows::kVz55R0Bits, 44, nullptr, rows::kPause, rows::kPhy, false, nullptr, false};
inline constexpr VzTraits kVz59R5G{"Vz59R5G", rows::kA3, TrafficHeader(33, rows::kSub16), rows::kStream,
    kMarkFFEE, kMarkFFEE, rows::kGigabit, rows::kFold1F3FTo2F, rows::kPortPlus3, rows::kTwoForPortOneElse18,
    rows::kCarried, rows::kVz55R0Bits, 44, nullptr, rows::kPause, rows::kPhy, false, nullptr, false};
inline constexpr VzTraits kVz56L7{"Vz56L7", rows::kA4, TrafficHeader(18, rows::kSub8), rows::k10GWithTail,
    kMarkFFEE, kMarkFFFF, rows::kTenGigabit, rows::kAsGiven, rows::kFromRecord, rows::kFromRecord,
    rows::kCarried, rows::kVz56L7Precedence, 42, rows::kMedia, rows::kPause, rows::kPhy, false, nullptr, false};
inline constexpr VzTraits kVz56L7A{"Vz56L7A", rows::kA4, TrafficHeader(41, rows::kSub16), rows::k10G,
    kMarkFFEE, kMarkFFFF, rows::kTenGigabit, rows::kAsGiven, rows::kFromRecord, rows::kFromRecord,
    rows::kCarried, rows::kConstant, 42, rows::kMedia, rows::kPause, rows::kPhy, false, nullptr, false};
inline constexpr VzTraits kVz56L7CX0{"Vz56L7CX0", rows::kA4, TrafficHeader(22, rows::kNoSub), rows::k10G,
    kMarkFFEE, kMarkFFFF, rows::kTenGigabit, rows::kAsGiven, rows::kFromRecord, rows::kFromRecord,
    rows::kCarried, rows::kConstant, 44, rows::kMedia, rows::kPause, rows::kPhy, false, nullptr, false};
// clang-format on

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
