#pragma once
// The power-over-Ethernet load-module families: one row per family over the Vz transport. The bodies (poe_*.cpp) are
// compiled once and take the family's row; the export lists are in qoapi_poe.h.
#include <cstdint>

#include "vz_transport.h"

namespace qo::api::poe {

using vz::SubcommandForm;
using vz::VzHeader;

enum class PoeForm : std::uint8_t {
  kBx,     // configuration 0xB1, test start 0xB2, dynamic-test stop 0xB3
  k8x,     // the same records on 0x81, 0x82 and 0x05
  kOlder,  // Vz5LE5: 0x8x commands with records of its own
};

struct PoeTraits {
  const char* model;
  VzHeader header;
  PoeForm form;
  const char* image;            // the family's EEPROM image; null: none
  bool connectNumeratorSingle;  // the connect code's numerator rounded to single precision
  bool shortOverload;           // SetOverLoadTestCfg leaves out its last two words (66 bytes)

  constexpr std::uint16_t CardType() const { return header.rules.cardType; }
  constexpr std::uint16_t ConfigCommand() const { return form == PoeForm::kBx ? 0xB1 : 0x81; }
  constexpr std::uint16_t TestStartCommand() const { return form == PoeForm::kBx ? 0xB2 : 0x82; }
  constexpr std::uint16_t DynamicStopCommand() const { return form == PoeForm::kBx ? 0xB3 : 0x05; }
};

// BoardStatus and the EEPROM read go through without this client's lock.
bool ExemptBoardStatusAndEepromRead(std::uint16_t command);
bool ExemptBoardStatus(std::uint16_t command);

constexpr VzHeader PoeHeader(std::uint16_t cardType, bool (*exempt)(std::uint16_t)) {
  return {{CardTypeCheck::kEqual, cardType, HeaderCardType::kFamily, exempt}, SubcommandForm::k16};
}

// clang-format off
// model, header (card type, commands without the lock), form, image, connect-code numerator in single precision, short
// overload configuration.
inline constexpr PoeTraits kVz5LE7A_28{"Vz5LE7A_28", PoeHeader(46, &ExemptBoardStatusAndEepromRead), PoeForm::k8x,
    "Vz5LE7A_28", false, true};
inline constexpr PoeTraits kVz5LE5{"Vz5LE5", PoeHeader(31, &ExemptBoardStatus), PoeForm::kOlder,
    nullptr, false, false};
inline constexpr PoeTraits kVz5LE5A_53{"Vz5LE5A_53", PoeHeader(43, &ExemptBoardStatusAndEepromRead), PoeForm::kBx,
    "Vz5LE5A_53", false, false};
inline constexpr PoeTraits kVz5LE5A_98{"Vz5LE5A_98", PoeHeader(44, &ExemptBoardStatusAndEepromRead), PoeForm::kBx,
    "Vz5LE5A_98", false, false};
inline constexpr PoeTraits kVz5LE5A_08{"Vz5LE5A_08", PoeHeader(45, &ExemptBoardStatusAndEepromRead), PoeForm::kBx,
    "Vz5LE5A_08", false, false};
inline constexpr PoeTraits kVz5LE5T_53{"Vz5LE5T_53", PoeHeader(92, &ExemptBoardStatusAndEepromRead), PoeForm::kBx,
    "Vz5LE5T_53", false, false};
inline constexpr PoeTraits kVz5LE5T_98{"Vz5LE5T_98", PoeHeader(93, &ExemptBoardStatusAndEepromRead), PoeForm::kBx,
    "Vz5LE5T_98", true, false};
inline constexpr PoeTraits kVz5LE5T_08{"Vz5LE5T_08", PoeHeader(94, &ExemptBoardStatusAndEepromRead), PoeForm::kBx,
    "Vz5LE5T_08", false, false};
// The power outlet shares the counter, board-status and debug-read bodies; its header has no sub-command.
inline constexpr PoeTraits kVz5WL7{"Vz5WL7",
    {{CardTypeCheck::kEqual, 30, HeaderCardType::kFamily, &ExemptBoardStatus}, SubcommandForm::kNone}, PoeForm::kBx,
    nullptr, false, false};
// clang-format on

// Conversions of the load modules' real values (built without contraction or fast math). scale-16: times 10 rounded to
// single precision, truncated to 32 bits.
std::int32_t ScaleRounded(float value);
// scale-32: times 10 in double precision, truncated to 64 bits.
std::int64_t ScaleTruncated(float value);
// The connect code of a level, truncated to 32 bits.
std::int32_t ConnectCode(std::uint16_t level, bool numeratorSingle);
// The older module's load code; 0 at and below 0.8 and above 20.1.
std::int32_t LoadCodeFromReal(float value);

}  // namespace qo::api::poe
