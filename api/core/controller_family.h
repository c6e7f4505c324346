/*
 * Binds each chassis-controller operation to a traits row at compile time and forwards it to the
 * functions in qo::api::controller, which build the packet and send it. The wrappers hold no state
 * and check nothing themselves: they add fixed parts such as subcommands, packet lengths and mark
 * offsets, and pass back the 1 or 0 they receive. Most take a chassis, slot and port, while the
 * global ones take the chassis and a mask, and the calls that edit or show the EEPROM image take
 * no address.
 */
#pragma once
// The chassis-controller command template: one instantiation per traits row is one family.
// The exported names come from the X-macro lists in qoapi.h (controller_exports.cpp).
#include "controller_command.h"
#include "controller_traits.h"

namespace qo::api {

// T is a reference argument, so a row must be an object with static storage duration, and each row
// makes a distinct type. Members are compiled only where they are used, so a family need not
// support those its export lists leave out.
template <const ControllerTraits& T>
struct ControllerFamily {
  using Global = controller::Global;

  // `word2` matters only to rows with the two-word mask form; the other forms ignore it, hence the
  // default.
  static std::uint32_t GlobalStartTx(std::uint16_t c, std::uint64_t mask, std::uint32_t word2 = 0) {
    return controller::GlobalCommand(T, Global::kStartTx, c, mask, word2);
  }
  static std::uint32_t GlobalStopTx(std::uint16_t c, std::uint64_t mask, std::uint32_t word2 = 0) {
    return controller::GlobalCommand(T, Global::kStopTx, c, mask, word2);
  }
  static std::uint32_t GlobalClearTimestamps(std::uint16_t c, std::uint64_t mask, std::uint32_t word2 = 0) {
    return controller::GlobalCommand(T, Global::kClearTimestamps, c, mask, word2);
  }
  static std::uint32_t GlobalPauseTx(std::uint16_t c, std::uint64_t mask, std::uint32_t word2 = 0) {
    return controller::GlobalCommand(T, Global::kPauseTx, c, mask, word2);
  }
  static std::uint32_t GlobalResumeTx(std::uint16_t c, std::uint64_t mask, std::uint32_t word2 = 0) {
    return controller::GlobalCommand(T, Global::kResumeTx, c, mask, word2);
  }
  // A record with fitting `mask` and `media` members will do. Here `media` must be an array of at
  // least 16 bytes for the 64-bit mask form and 7 for the others, since that many are read.
  template <typename Record>
  static std::uint32_t MediaType(std::uint16_t c, std::uint8_t s, std::uint8_t p, const Record& r) {
    return controller::MediaType(T, c, s, p, r.mask, r.media, false);
  }
  // Here `media` is a single byte, hence its address; it is repeated for each group of four mask
  // bits that selects a port.
  template <typename Record>
  static std::uint32_t SingleMediaType(std::uint16_t c, std::uint8_t s, std::uint8_t p, const Record& r) {
    return controller::MediaType(T, c, s, p, r.mask, &r.media, true);
  }
  // Power-up and reset share one command and one record type, told apart by subcommands 1 and 2
  // alone.
  static std::uint32_t SlotPowerup(std::uint16_t c, std::uint8_t s, std::uint8_t p, const CTRL_SLOTCONTROL_T& r) {
    return controller::SlotControl(T, 1, c, s, p, r.value);
  }
  static std::uint32_t SlotReset(std::uint16_t c, std::uint8_t s, std::uint8_t p, const CTRL_SLOTCONTROL_T& r) {
    return controller::SlotControl(T, 2, c, s, p, r.value);
  }
  static std::uint32_t FanMode(std::uint16_t c, std::uint8_t s, std::uint8_t p, std::uint16_t mode) {
    return controller::FanMode(T, c, s, p, mode);
  }
  static std::uint32_t AlertConfig(std::uint16_t c, std::uint8_t s, std::uint8_t p, std::uint32_t value) {
    return controller::AlertConfig(T, c, s, p, value);
  }
  static std::uint32_t ManualConfig(std::uint16_t c, std::uint8_t s, std::uint8_t p, const CTRL_MANUALCONFIG_T& r) {
    return controller::ManualConfig(T, c, s, p, r);
  }
  static std::uint32_t StartCounterStatistics(std::uint16_t c, std::uint8_t s, std::uint8_t p,
                                              const CTRL_COUNTERSTART_T& r) {
    return controller::StartCounterStatistics(T, c, s, p, r);
  }
  // The mark sits at 24, right after the header, and ends the packet at 26.
  static std::uint32_t StopCounterStatistics(std::uint16_t c, std::uint8_t s, std::uint8_t p) {
    return controller::Simple(T, 0x0B, c, s, p, 26, 24);
  }
  static std::uint32_t BoardStatus(std::uint16_t c, std::uint8_t s, std::uint8_t p) {
    return controller::BoardStatus(T, c, s, p);
  }
  // Header only: 24 bytes, with -1 for no mark.
  static std::uint32_t LinkStatus(std::uint16_t c, std::uint8_t s, std::uint8_t p) {
    return controller::Simple(T, 0x0F, c, s, p, 24, -1);
  }
  static std::uint32_t StartAutoArpReply(std::uint16_t c, std::uint8_t s, std::uint8_t p, const CTRL_AUTOARP_T& r) {
    return controller::StartAutoArpReply(T, c, s, p, r);
  }
  static std::uint32_t StopAutoArpReply(std::uint16_t c, std::uint8_t s, std::uint8_t p) {
    return controller::Simple(T, 0x22, c, s, p, 26, 24);
  }
  static std::uint32_t DebugRead(std::uint16_t c, std::uint8_t s, std::uint8_t p, const CTRL_DBGREAD_T& r) {
    return controller::DebugRead(T, c, s, p, r);
  }
  static std::uint32_t ReadPhy(std::uint16_t c, std::uint8_t s, std::uint8_t p, std::uint16_t reg) {
    return controller::ReadPhy(T, c, s, p, reg);
  }
  static std::uint32_t WritePhy(std::uint16_t c, std::uint8_t s, std::uint8_t p, std::uint16_t reg, std::uint16_t v) {
    return controller::WritePhy(T, c, s, p, reg, v);
  }
  static std::uint32_t EepromRead(std::uint16_t c, std::uint8_t s, std::uint8_t p, std::uint16_t bank) {
    return controller::EepromRead(T, c, s, p, bank);
  }
  // Sends words of the image in memory, so EepromSetData calls have to come first. `bank` reaches
  // the packet only for rows with the bank form.
  static std::uint32_t EepromWrite(std::uint16_t c, std::uint8_t s, std::uint8_t p, std::uint16_t bank,
                                   std::uint8_t start, std::uint8_t count) {
    return controller::EepromWrite(T, c, s, p, bank, start, count);
  }
  static std::uint32_t EepromSetData(std::uint8_t index, std::uint16_t value) {
    return controller::EepromSetData(T, index, value);
  }
  static std::uint32_t EepromShowData() { return controller::EepromShowData(T); }
  static std::uint32_t DownloadFirmware(std::uint16_t c, std::uint8_t s, std::uint8_t p, const CTRL_DOWNLOAD_T& d) {
    return controller::DownloadCommand(T, controller::Download::kFirmware, c, s, p, d);
  }
  static std::uint32_t DownloadFpga(std::uint16_t c, std::uint8_t s, std::uint8_t p, const CTRL_DOWNLOAD_T& d) {
    return controller::DownloadCommand(T, controller::Download::kFpga, c, s, p, d);
  }
  static std::uint32_t DownloadProm(std::uint16_t c, std::uint8_t s, std::uint8_t p, const CTRL_DOWNLOAD_T& d) {
    return controller::DownloadCommand(T, controller::Download::kProm, c, s, p, d);
  }
  // The record is looked up at the row's global slot and port 1; `s` and `p` go only into the
  // header, so they need not name a recorded port.
  static std::uint32_t DownloadFpga1(std::uint16_t c, std::uint8_t s, std::uint8_t p, const CTRL_DOWNLOAD_T& d) {
    return controller::DownloadCommand(T, controller::Download::kFpga1, c, s, p, d);
  }
  static std::uint32_t DownloadFpga2(std::uint16_t c, std::uint8_t s, std::uint8_t p, const CTRL_DOWNLOAD_T& d) {
    return controller::DownloadCommand(T, controller::Download::kFpga2, c, s, p, d);
  }
};

}  // namespace qo::api
