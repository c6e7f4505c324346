/*
 * Builds command packets for chassis controllers and sends them, with the differences between
 * families read from a traits row. Most operations go through Run, which finds the port record,
 * writes the header, lets a payload callback fill in the data and return the packet length, and
 * hands the buffer to the sender the row selects. DownloadCommand does the same steps itself,
 * because some downloads are addressed to one port and acknowledged on another record.
 * EepromSetData and EepromShowData touch only the image in memory, which EepromWrite later sends.
 * The operations return 1 on success and 0 on refusal, abort or a failed send.
 */
#include "controller_command.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "core_state.h"
#include "eeprom_images.h"
#include "message_hook.h"
#include "packet_encoder.h"
#include "qo/wire/module_commands.h"
#include "qo/wire/protocol.h"
#include "sends_and_waits.h"

namespace qo::api::controller {

namespace wire = qo::wire;

namespace {

// Room for the longest packet, a full EEPROM write: 30 bytes before the data plus 128 words of two
// bytes make 286.
constexpr std::size_t kBufferSize = 286;
using Buffer = std::array<std::uint8_t, kBufferSize>;
constexpr std::uint8_t kControllerPort = 1;
constexpr int kSendTries = 3;
constexpr int kMaxStartPausesPerPort = 10;
constexpr std::uint16_t kEepromWriteLength = 286;
constexpr std::uint8_t kLastEepromWord = 127;

void WriteHeader(Buffer& buffer, const ControllerTraits& t, std::uint16_t command, std::uint16_t subcommand,
                 std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  WriteCommandHeader(buffer, command, subcommand, t.cardType, chassis, slot, port);
}

// The controller's record, or -1 when it is missing or of another model.
int BuildControllerHeader(Buffer& buffer, const ControllerTraits& t, std::uint16_t command, std::uint16_t subcommand,
                          std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  // An unknown port or another card type is refused before the header is written, and callers then
  // send nothing.
  const int index = Core().ports.FindPortIndex(chassis, slot, port);
  if (index < 0 || Core().ports[static_cast<std::size_t>(index)].card_type != t.cardType) return -1;
  WriteHeader(buffer, t, command, subcommand, chassis, slot, port);
  return index;
}

bool StartInFlight(const PortRecord& r) { return r.cmd_sent != 0 && r.cmd_done == 0; }

// Pauses while ports are still being started, bounded per port.
void PauseForStartingPorts(const PortRecord* only) {
  auto pauseFor = [](const PortRecord& r) {
    // Ends when the start is done, ten pauses have passed or the operation is aborted, so a port
    // whose start does not complete cannot hold up the send for good.
    for (int n = 0; n < kMaxStartPausesPerPort && StartInFlight(r) && !IsAborted(); ++n)
      SleepUnlessAborted(timing::kControllerStartPause.Ms());
  };
  if (only != nullptr) {
    pauseFor(*only);
    return;
  }
  const std::uint32_t count = std::min<std::uint32_t>(Core().ports.Count(), PortTable::kCapacity);
  for (std::uint32_t i = 0; i < count; ++i) pauseFor(Core().ports[i]);
}

void Arm(PortRecord& r, std::uint16_t ack) {
  // Both steps come before the send: an acknowledgement may arrive at once, and a later Reset
  // could wipe its signal.
  r.ackcmdid = ack;
  r.ack_event.Reset();
}

// Holds ApiLock across the pauses and all tries, so a call can last for three acknowledgement
// waits on top of the pauses. The first acknowledged try ends it with true; a failed SendPacket
// uses up a try without waiting.
bool SendWaitingForAck(Buffer& buffer, std::uint32_t length, int index, std::uint16_t ack) {
  ApiLock lock;
  PortRecord& r = Core().ports[static_cast<std::size_t>(index)];
  Arm(r, ack);
  PauseForStartingPorts(nullptr);
  // The length is known only once the payload is built, so it is stored here, high byte first: 84
  // becomes 00 54.
  wire::PutU16BE(buffer.data() + wire::offset::kLength, static_cast<std::uint16_t>(length));
  for (int attempt = 0; attempt < kSendTries && !IsAborted(); ++attempt) {
    r.ackcmdid = ack;
    if (!SendPacket(buffer.data(), length)) continue;
    if (WaitPortAck(index, timing::kControllerAckWait.Ms())) return true;
  }
  return false;
}

// True means only that SendPacket succeeded: there is one try, no wait for the acknowledgement,
// and ApiLock is not taken here.
bool SendWithoutWait(Buffer& buffer, std::uint32_t length, int index, std::uint16_t ack) {
  PortRecord& r = Core().ports[static_cast<std::size_t>(index)];
  Arm(r, ack);
  PauseForStartingPorts(nullptr);
  wire::PutU16BE(buffer.data() + wire::offset::kLength, static_cast<std::uint16_t>(length));
  return SendPacket(buffer.data(), length);
}

// Unlike the other two senders, this one pauses only for the addressed port and does not write the
// header's length field.
bool SendTgh533WithoutWait(Buffer& buffer, std::uint32_t length, int index, std::uint16_t ack) {
  PortRecord& r = Core().ports[static_cast<std::size_t>(index)];
  Arm(r, ack);
  PauseForStartingPorts(&r);
  return SendPacket(buffer.data(), length);
}

using SenderFunction = bool (*)(Buffer&, std::uint32_t, int, std::uint16_t);
// Indexed by the sender value of the traits row, so the order here has to match that enumeration.
constexpr SenderFunction kSenders[] = {SendWaitingForAck, SendWithoutWait, SendTgh533WithoutWait};

bool Send(const ControllerTraits& t, Buffer& buffer, std::uint32_t length, int index, std::uint16_t command) {
  return kSenders[static_cast<std::size_t>(t.sender)](buffer, length, index, wire::ReplyId(command));
}

void PauseAfter(const qo::platform::TimingConstant* pause) {
  if (pause != nullptr) SleepUnlessAborted(pause->Ms());
}

// The common course: abort test, header, payload (which may refuse), send, pause after success.
std::uint32_t Run(const ControllerTraits& t, std::uint16_t command, std::uint16_t subcommand, std::uint16_t chassis,
                  std::uint8_t slot, std::uint8_t port,
                  const std::function<std::optional<std::uint32_t>(std::uint8_t*)>& payload,
                  const qo::platform::TimingConstant* pauseAfterSuccess = nullptr) {
  if (IsAborted()) return 0;
  Buffer buffer;
  const int index = BuildControllerHeader(buffer, t, command, subcommand, chassis, slot, port);
  if (index < 0) return 0;
  // The callback gets the start of the packet, not of its data, so its offsets include the header.
  // An empty result is a refusal, and nothing is sent.
  const std::optional<std::uint32_t> length = payload(buffer.data());
  if (!length || !Send(t, buffer, *length, index, command)) return 0;
  PauseAfter(pauseAfterSuccess);
  return 1;
}

// Gives the payload lambdas the optional return type without each having to spell it out.
std::optional<std::uint32_t> Length(std::uint32_t n) { return n; }

}  // namespace

std::uint32_t GlobalCommand(const ControllerTraits& t, Global which, std::uint16_t chassis, std::uint64_t mask,
                            std::uint32_t word2) {
  // Start takes its pause from the traits row, stop uses one shared constant, and the other
  // commands go without.
  const qo::platform::TimingConstant* pause = which == Global::kStartTx  ? t.startTxPause
                                              : which == Global::kStopTx ? &timing::kGlobalTxPause
                                                                         : nullptr;
  return Run(
      t, wire::cmd::kGlobal, static_cast<std::uint16_t>(which), chassis, t.globalSlot, kControllerPort,
      [&](std::uint8_t* p) {
        switch (t.mask) {
          case MaskForm::k64: {
            wire::PutU64BE(p + 28, mask);
            const bool wide = which == Global::kStartTx || which == Global::kStopTx || which == Global::kClearTimestamps;
            // The mask fills bytes 28 to 35, so pause and resume end at 36; start, stop and clear
            // send 84.
            return Length(wide ? 84 : 36);
          }
          case MaskForm::kTwoWord:
            wire::PutU32BE(p + 28, static_cast<std::uint32_t>(mask));
            wire::PutU32BE(p + 36, word2);
            return Length(32);
          case MaskForm::k32:
            break;
        }
        // Reached for k32 alone, as the other forms return inside the switch; the upper half of
        // `mask` is dropped.
        wire::PutU32BE(p + 28, static_cast<std::uint32_t>(mask));
        return Length(32);
      },
      pause);
}

std::uint32_t MediaType(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                        std::uint64_t mask, const std::uint8_t* media, bool single) {
  const bool wide = t.mask == MaskForm::k64;
  // Sixteen codes cover 64 mask bits in groups of four, seven cover 28. Unless `single` is set,
  // `media` must hold that many bytes.
  const std::size_t codes = wide ? 16 : 7;
  return Run(t, wire::cmd::kGlobal, wire::cmd::kGlobalMediaType, chassis, slot, port, [&](std::uint8_t* p) {
    std::uint8_t* out = p + (wide ? 36 : 32);
    if (wide) {
      wire::PutU64BE(p + 28, mask);
    } else {
      wire::PutU32BE(p + 28, static_cast<std::uint32_t>(mask));
    }
    for (std::size_t k = 0; k < codes; ++k) {
      // One media byte for every group of four mask bits that selects a port.
      if (single) {
        // With mask 0x30 only group 1 is nonzero, so out[1] gets media[0] and the other codes are
        // 0.
        out[k] = ((mask >> (4 * k)) & 0xF) != 0 ? media[0] : 0;
      } else {
        out[k] = media[k];
      }
    }
    // The codes end the packet: 36 + 16 = 52 in the wide form, 32 + 7 = 39 otherwise.
    return Length(wide ? 52 : 39);
  });
}

std::uint32_t SlotControl(const ControllerTraits& t, std::uint16_t subcommand, std::uint16_t chassis, std::uint8_t slot,
                          std::uint8_t port, std::uint16_t value) {
  return Run(t, wire::cmd::kSlotControl, subcommand, chassis, slot, port, [&](std::uint8_t* p) {
    wire::PutU16BE(p + 24, value);
    return Length(26);
  });
}

std::uint32_t FanMode(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                      std::uint16_t mode) {
  return Run(t, 0xA3, 0, chassis, slot, port, [&](std::uint8_t* p) -> std::optional<std::uint32_t> {
    // Modes other than 0 and 1 are refused here, which makes Run return 0 without sending.
    if (mode > 1) return std::nullopt;
    wire::PutU16BE(p + 24, mode);
    p[28] = 0xFF;
    p[29] = 0xFF;
    return 28;
  });
}

std::uint32_t AlertConfig(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                          std::uint32_t value) {
  return Run(t, 0xA5, 0, chassis, slot, port, [&](std::uint8_t* p) {
    wire::PutU32BE(p + 24, value);
    return Length(28);
  });
}

std::uint32_t ManualConfig(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                           const CTRL_MANUALCONFIG_T& record) {
  return Run(t, 0xA4, 0, chassis, slot, port, [&](std::uint8_t* p) {
    for (std::size_t i = 0; i < 3; ++i) wire::PutU32BE(p + 24 + 4 * i, record.words[i]);
    return Length(36);
  });
}

std::uint32_t StartCounterStatistics(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot,
                                     std::uint8_t port, const CTRL_COUNTERSTART_T& record) {
  return Run(t, wire::cmd::kStartCounterStatistics, 0, chassis, slot, port, [&](std::uint8_t* p) {
    // The controller takes mode 2 where callers say 1.
    wire::PutU32BE(p + 24, record.mode == 1 ? 2u : record.mode);
    PutMark(p, 28);
    p[30] = record.option;
    return Length(31);
  });
}

std::uint32_t Simple(const ControllerTraits& t, std::uint16_t command, std::uint16_t chassis, std::uint8_t slot,
                     std::uint8_t port, std::uint32_t length, int mark) {
  return Run(t, command, 0, chassis, slot, port, [&](std::uint8_t* p) {
    // A negative offset means no mark, as for a packet that is only the 24-byte header.
    if (mark >= 0) PutMark(p, static_cast<std::size_t>(mark));
    return Length(length);
  });
}

std::uint32_t BoardStatus(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port) {
  return t.boardStatus == BoardStatusForm::kWithMark ? Simple(t, wire::cmd::kBoardStatus, chassis, slot, port, 26, 24)
                                                     : Simple(t, wire::cmd::kBoardStatus, chassis, slot, port, 24, -1);
}

std::uint32_t StartAutoArpReply(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                                const CTRL_AUTOARP_T& record) {
  return Run(t, 0x21, 0, chassis, slot, port, [&](std::uint8_t* p) {
    // Bytes 24 to 41 come from one run starting at address_a, so these 18 bytes must stay
    // contiguous in the record; the mark follows at 42.
    std::memcpy(p + 24, record.address_a, 18);
    PutMark(p, 42);
    return Length(44);
  });
}

std::uint32_t DebugRead(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                        const CTRL_DBGREAD_T& record) {
  return Run(t, 0x16, 0, chassis, slot, port, [&](std::uint8_t* p) {
    wire::PutU32LE(p + 24, record.reg);  // the one register field in host order
    return Length(28);
  });
}

std::uint32_t ReadPhy(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                      std::uint16_t reg) {
  return Run(t, 0x12, 0, chassis, slot, port, [&](std::uint8_t* p) {
    // Port 1 is sent as 2 and any other port as 18; WritePhy sends port + 3 in the same field.
    wire::PutU16BE(p + 24, port == 1 ? 2 : 18);
    wire::PutU16BE(p + 26, reg);
    return Length(28);
  });
}

std::uint32_t WritePhy(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                       std::uint16_t reg, std::uint16_t value) {
  return Run(t, 0x11, 0, chassis, slot, port, [&](std::uint8_t* p) {
    wire::PutU16BE(p + 24, static_cast<std::uint16_t>(port + 3));
    wire::PutU16BE(p + 26, reg);
    wire::PutU16BE(p + 28, value);
    return Length(30);
  });
}

std::uint32_t EepromRead(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                         std::uint16_t bank) {
  return Run(
      t, wire::cmd::kEepromRead, 0, chassis, slot, port,
      [&](std::uint8_t* p) {
        // A word mask of all ones; the three forms differ in what precedes it.
        std::memset(p + 24, 0xFF, 20);
        // The bank replaces the first two bytes of the fill, so it has to be written after the
        // memset.
        if (t.eepromRead == EepromReadForm::kBank) wire::PutU16BE(p + 24, bank);
        if (t.eepromRead == EepromReadForm::kZeroLead) std::memset(p + 24, 0, 4);
        PutMark(p, 44);
        return Length(42);
      },
      t.eepromReadPause);
}

std::uint32_t EepromWrite(const ControllerTraits& t, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                          std::uint16_t bank, std::uint8_t start, std::uint8_t count) {
  return Run(t, wire::cmd::kEepromWrite, 0, chassis, slot, port, [&](std::uint8_t* p) -> std::optional<std::uint32_t> {
    if (start > kLastEepromWord) return std::nullopt;
    // Clamps the range to the image's 128 words: start 120 with count 20 gives 8 words. A count of
    // 0 passes and copies nothing.
    const std::uint8_t words = std::min<std::uint8_t>(count, static_cast<std::uint8_t>(kLastEepromWord + 1 - start));
    switch (t.eepromWrite) {
      case EepromWriteForm::kFFLead:
        p[24] = 0xFF;
        p[25] = 0xFF;
        break;
      case EepromWriteForm::kBank:
        wire::PutU16BE(p + 24, bank);
        break;
      default:
        break;
    }
    if (t.eepromWrite == EepromWriteForm::kHostOrder) {
      wire::PutU16LE(p + 26, start);
      wire::PutU16LE(p + 28, words);
    } else {
      wire::PutU16BE(p + 26, start);
      wire::PutU16BE(p + 28, words);
    }
    // Every traits row used here needs an image for its card type, as the lookup result is
    // dereferenced directly.
    WithImage(*FindImageByCardType(t.cardType), [&](std::uint8_t* image, std::size_t) {
      // Word positions double into bytes: start 120 with 8 words copies image bytes 240 to 255 to
      // packet bytes 30 to 45.
      std::memcpy(p + 30, image + 2 * start, 2u * words);
    });
    // The host-order form sends just what it carries, 46 bytes for 8 words; the others send 286
    // whatever the count.
    return t.eepromWrite == EepromWriteForm::kHostOrder ? 30u + 2u * words : kEepromWriteLength;
  });
}

std::uint32_t EepromSetData(const ControllerTraits& t, std::uint8_t index, std::uint16_t value) {
  if (index > kLastEepromWord) return 0;
  // Changes the image in memory only. The high byte goes first: index 5 with value 0x1234 puts
  // 0x12 in byte 10 and 0x34 in byte 11.
  WithImage(*FindImageByCardType(t.cardType), [&](std::uint8_t* image, std::size_t) {
    image[2 * index] = static_cast<std::uint8_t>(value >> 8);
    image[2 * index + 1] = static_cast<std::uint8_t>(value);
  });
  return 1;
}

std::string EepromText(const std::uint8_t* image, std::size_t bytes) {
  std::string text;
  char item[8];
  for (std::size_t i = 0; i < bytes; ++i) {
    // The break comes before each group of sixteen, the first included, so text for a nonempty
    // image starts with a newline.
    if (i % 16 == 0) text += '\n';
    std::snprintf(item, sizeof item, "%02x ", image[i]);
    text += item;
  }
  return text;
}

std::uint32_t EepromShowData(const ControllerTraits& t) {
  std::string text;
  WithImage(*FindImageByCardType(t.cardType),
            [&](std::uint8_t* image, std::size_t bytes) { text = EepromText(image, bytes); });
  // Shown from the finished text after WithImage has returned, so the message does not run inside
  // the image callback.
  ShowMessage(text.c_str(), t.model);
  return 1;
}

std::uint32_t DownloadCommand(const ControllerTraits& t, Download which, std::uint16_t chassis, std::uint8_t slot,
                              std::uint8_t port, const CTRL_DOWNLOAD_T& path) {
  // A path without its NUL inside the field is refused rather than read past.
  const void* nul = std::memchr(path.path, '\0', sizeof path.path);
  if (nul == nullptr || IsAborted()) return 0;
  const std::size_t pathLength = static_cast<std::size_t>(static_cast<const char*>(nul) - path.path);
  const bool viaController = which == Download::kFpga1 || which == Download::kFpga2;
  // Firmware and PROM share a command and differ in the subcommand, 0 against 0x0100; the three
  // FPGA kinds share the other, with subcommands 0, 1 and 2.
  const std::uint16_t command = which == Download::kFirmware || which == Download::kProm ? wire::cmd::kDownloadFirmware
                                                                                          : wire::cmd::kDownloadFpga;
  Buffer buffer{};
  int index = -1;
  if (viaController) {
    index = BuildControllerHeader(buffer, t, command, which == Download::kFpga1 ? 1 : 2, chassis, t.globalSlot,
                                  kControllerPort);
    if (index < 0) return 0;
    // Addressed to the caller's slot and port, acknowledged on the controller's record.
    buffer[wire::offset::kSlot] = slot;
    buffer[wire::offset::kPort] = port;
  } else {
    index = Core().ports.FindPortIndex(chassis, slot, port);
    if (index < 0) return 0;
    WriteHeader(buffer, t, command, which == Download::kProm ? 0x0100 : 0, chassis, slot, port);
  }
  // The path field must not exceed 262 bytes, which is 286 less the 24 before it. "a.bin" gives a
  // length of 29, as the NUL is not counted.
  std::memcpy(buffer.data() + 24, path.path, pathLength + 1);
  return Send(t, buffer, static_cast<std::uint32_t>(24 + pathLength), index, command) ? 1 : 0;
}

}  // namespace qo::api::controller
