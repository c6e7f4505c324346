/*
 * Holds the differences between controller families as compile-time constants, so that code can
 * branch on mask, sender, EEPROM form and pauses without comparing model names. The rows form
 * groups: five use the k32 mask and global slot 1, three use k64 and slot 18, and two use kTwoWord
 * and slot 1. A row owns nothing: its pauses and its image are pointers to objects defined
 * elsewhere, so a write through image changes the shared array.
 */
#pragma once
// The chassis-controller models: one row per family. The template in controller_family.h
// turns a row into the family's operations.
#include <cstdint>

#include "qo/platform/timing.h"
#include "qoapi.h"
#include "timing.h"

namespace qo::api {

enum class MaskForm : std::uint8_t { k32, k64, kTwoWord };
// The two no-wait forms, used by kTgh533 and kVz5S31, go with a non-null startTxPause; the rows
// that wait for an acknowledgement have none.
enum class ControllerSender : std::uint8_t { kWaitForAck, kNoWait, kTgh533NoWait };
enum class BoardStatusForm : std::uint8_t { kPlain, kWithMark };      // B1, B2
// kBank goes with the k64 and kTwoWord masks, here and in EepromWriteForm; the k32 rows use the
// other forms.
enum class EepromReadForm : std::uint8_t { kMaskOnly, kBank, kZeroLead };  // R1, R2, R3
// Chosen separately from the read form, even where names agree: kTgh533 reads with kZeroLead but
// writes with kHostOrder, while kVz5S73 reads with kMaskOnly and writes with kZeroLead.
enum class EepromWriteForm : std::uint8_t { kZeroLead, kFFLead, kBank, kHostOrder };  // W1, W2, W3, W4

// Rows are filled by position, so a member added or moved here shifts the values in each row. The
// enum types turn some slips into compile errors, but swapped cardType and globalSlot values still
// compile if they fit in eight bits, and so do swapped pauses.
struct ControllerTraits {
  const char* model;
  std::uint16_t cardType;
  std::uint8_t globalSlot;  // where the global commands go, port 1
  MaskForm mask;
  ControllerSender sender;
  BoardStatusForm boardStatus;
  EepromReadForm eepromRead;
  const qo::platform::TimingConstant* eepromReadPause;  // null: none
  EepromWriteForm eepromWrite;
  const qo::platform::TimingConstant* startTxPause;     // null: none
  std::uint8_t* image;
};

inline constexpr ControllerTraits kTgh533{"Tgh533", 200, 1, MaskForm::k32, ControllerSender::kTgh533NoWait,
                                          BoardStatusForm::kPlain, EepromReadForm::kZeroLead,
                                          &timing::kControllerEepromPause, EepromWriteForm::kHostOrder,
                                          &timing::kGlobalTxPause, Tgh533_eeprom_93c56};
inline constexpr ControllerTraits kVz5S31{"Vz5S31", 47, 1, MaskForm::k32, ControllerSender::kNoWait,
                                          BoardStatusForm::kPlain, EepromReadForm::kMaskOnly,
                                          &timing::kControllerEepromPause, EepromWriteForm::kFFLead,
                                          &timing::kGlobalTxPause, Vz5S31_eeprom_93c56};
inline constexpr ControllerTraits kVz5S73{"Vz5S73", 49, 1, MaskForm::k32, ControllerSender::kWaitForAck,
                                          BoardStatusForm::kPlain, EepromReadForm::kMaskOnly, nullptr,
                                          EepromWriteForm::kZeroLead, nullptr, Vz5S73_eeprom_93c56};
// Besides model, card type and image, this differs from kVz5S73 in pausing for EEPROM reads.
inline constexpr ControllerTraits kVz5S73L{"Vz5S73L", 51, 1, MaskForm::k32, ControllerSender::kWaitForAck,
                                           BoardStatusForm::kPlain, EepromReadForm::kMaskOnly,
                                           &timing::kControllerEepromPause, EepromWriteForm::kZeroLead, nullptr,
                                           Vz5S73L_eeprom_93c56};
inline constexpr ControllerTraits kVz5SEP{"Vz5SEP", 128, 1, MaskForm::k32, ControllerSender::kWaitForAck,
                                          BoardStatusForm::kPlain, EepromReadForm::kMaskOnly, nullptr,
                                          EepromWriteForm::kZeroLead, nullptr, Vz5SEP_eeprom_93c56};
// This row and the next two agree in everything except model, card type and image, so a change for
// the group has to be made three times.
inline constexpr ControllerTraits kVz5S6G{"Vz5S6G", 48, 18, MaskForm::k64, ControllerSender::kWaitForAck,
                                          BoardStatusForm::kWithMark, EepromReadForm::kBank,
                                          &timing::kControllerEepromShortPause, EepromWriteForm::kBank, nullptr,
                                          Vz5S6G_eeprom_93c56};
inline constexpr ControllerTraits kVz5S6GL{"Vz5S6GL", 50, 18, MaskForm::k64, ControllerSender::kWaitForAck,
                                           BoardStatusForm::kWithMark, EepromReadForm::kBank,
                                           &timing::kControllerEepromShortPause, EepromWriteForm::kBank, nullptr,
                                           Vz5S6GL_eeprom_93c56};
inline constexpr ControllerTraits kVz5SGP{"Vz5SGP", 129, 18, MaskForm::k64, ControllerSender::kWaitForAck,
                                          BoardStatusForm::kWithMark, EepromReadForm::kBank,
                                          &timing::kControllerEepromShortPause, EepromWriteForm::kBank, nullptr,
                                          Vz5SGP_eeprom_93c56};
// Uses the bank forms like the k64 rows, but with slot 1, plain board status and no pauses;
// kVz9S9GS has the same settings.
inline constexpr ControllerTraits kVz9S9A{"Vz9S9A", 96, 1, MaskForm::kTwoWord, ControllerSender::kWaitForAck,
                                          BoardStatusForm::kPlain, EepromReadForm::kBank, nullptr,
                                          EepromWriteForm::kBank, nullptr, Vz9S9A_eeprom_93c56};
inline constexpr ControllerTraits kVz9S9GS{"Vz9S9GS", 95, 1, MaskForm::kTwoWord, ControllerSender::kWaitForAck,
                                           BoardStatusForm::kPlain, EepromReadForm::kBank, nullptr,
                                           EepromWriteForm::kBank, nullptr, Vz9S9GS_eeprom_93c56};

}  // namespace qo::api
