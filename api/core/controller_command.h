#pragma once
// The framing and the operations of the chassis-controller template, each taking the
// family's traits row. controller_family.h binds a row to them at compile time.
#include <cstdint>
#include <string>

#include "controller_traits.h"
#include "qoapi.h"

namespace qo::api::controller {

// Global commands; `mask` holds the 32-bit mask, the 64-bit mask or word 1 of the two-word
// form, `word2` the second word of that form.
enum class Global : std::uint8_t { kStartTx = 1, kStopTx = 2, kClearTimestamps = 3, kPauseTx = 5, kResumeTx = 6 };
std::uint32_t GlobalCommand(const ControllerTraits& t, Global which, std::uint16_t chassis, std::uint64_t mask,
                            std::uint32_t word2);
std::uint32_t MediaType(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                        std::uint64_t mask, const std::uint8_t* media, bool single);

std::uint32_t SlotControl(const ControllerTraits& t, std::uint16_t subcommand, std::uint16_t chassis, std::uint8_t slot,
                          std::uint8_t port, std::uint16_t value);
std::uint32_t FanMode(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                      std::uint16_t mode);
std::uint32_t AlertConfig(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                          std::uint32_t value);
std::uint32_t ManualConfig(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                           const CTRL_MANUALCONFIG_T& record);
std::uint32_t StartCounterStatistics(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot,
                                     std::uint8_t port, const CTRL_COUNTERSTART_T& record);
// Commands whose payload is at most the end marker: (command, length, mark offset or -1).
std::uint32_t Simple(const ControllerTraits& t, std::uint16_t command, std::uint16_t chassis, std::uint8_t slot,
                     std::uint8_t port, std::uint32_t length, int mark);
std::uint32_t BoardStatus(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);
std::uint32_t StartAutoArpReply(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                const CTRL_AUTOARP_T& record);
std::uint32_t DebugRead(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                        const CTRL_DBGREAD_T& record);
std::uint32_t ReadPhy(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                      std::uint16_t reg);
std::uint32_t WritePhy(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                       std::uint16_t reg, std::uint16_t value);
std::uint32_t EepromRead(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                         std::uint16_t bank);
std::uint32_t EepromWrite(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                          std::uint16_t bank, std::uint8_t start, std::uint8_t count);
std::uint32_t EepromSetData(const ControllerTraits& t, std::uint8_t index, std::uint16_t value);
std::uint32_t EepromShowData(const ControllerTraits& t);
// The text EepromShowData shows: each byte as two hexadecimal digits and a blank, sixteen a line.
std::string EepromText(const std::uint8_t* image, std::size_t bytes);

enum class Download : std::uint8_t { kFirmware, kFpga, kProm, kFpga1, kFpga2 };
std::uint32_t DownloadCommand(const ControllerTraits& t, Download which, std::uint16_t chassis, std::uint8_t slot,
                              std::uint8_t port, const CTRL_DOWNLOAD_T& path);

}  // namespace qo::api::controller
