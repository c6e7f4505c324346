// The load-module families' operations over the Vz transport.
#include <algorithm>
#include <cstring>
#include <string>

#include "controller_command.h"
#include "eeprom_images.h"
#include "message_hook.h"
#include "poe_forms.h"
#include "poe_operations.h"
#include "qo/wire/byte_order.h"
#include "qo/wire/module_commands.h"
#include "sends_and_waits.h"
#include "timing.h"

namespace qo::api::poe {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;

namespace {

// Turns load-module operations into packets for a single port and reports 1 or 0. Most go through
// Run, which hands a payload writer to the transport and waits for the acknowledgement; the
// PoeTraits row supplies the header and the command numbers that vary by family. Overloads on the
// record type separate the older module's forms, whose payloads are written out here, from the
// shared ones. The EEPROM image functions work on a local copy, which is edited in memory and sent
// by a separate call.
constexpr std::uint16_t kStopSubcommand = 0x0001;
constexpr std::uint16_t kDebugRead = 0x16;
constexpr std::uint16_t kSampleReport = 0x51;
constexpr std::uint8_t kLastWord = 127;

// The course of every command: abort test, the family's header, payload, send and wait.
template <std::size_t Size, typename Fill>
U32 Run(const PoeTraits& t, std::uint16_t command, std::uint16_t subcommand, Chassis c, U8 s, U8 p, Fill&& fill) {
  // Size is the room in the packet, while the length sent is what the writer returns, so Size must
  // be at least that. The optional is always filled, so these writers cannot refuse a command.
  const auto outcome = vz::RunCommand<Size>(t.header, command, subcommand, c, s, p,
                                            [&](std::uint8_t* packet) { return std::optional<U32>(fill(packet)); });
  // Every other outcome becomes 0, so a caller cannot tell an abort from a missing answer.
  return outcome == vz::Outcome::kAcknowledged ? 1 : 0;
}

// Carries the two family differences that the shared connect and overload writers need.
PoeFormRules Rules(const PoeTraits& t) { return {t.connectNumeratorSingle, t.shortOverload}; }

U32 TestStart(const PoeTraits& t, std::uint16_t test, Chassis c, U8 s, U8 p, U32 word) {
  return Run<30>(t, t.TestStartCommand(), test, c, s, p,
                 [&](std::uint8_t* packet) { return PutTestWord(packet, word); });
}

// For commands without arguments: the payload is just the end marker, which makes 26 bytes.
U32 MarkerCommand(const PoeTraits& t, std::uint16_t command, std::uint16_t subcommand, Chassis c, U8 s, U8 p) {
  return Run<26>(t, command, subcommand, c, s, p, PutMarkerOnly);
}

// t.image must name an existing image, because the lookup's result is dereferenced at once.
const EepromImage& ImageOf(const PoeTraits& t) { return *FindImageByModel(t.image); }

}  // namespace

// Accepts the EEPROM read as well as the board status; ExemptBoardStatus accepts the board status
// alone.
bool ExemptBoardStatusAndEepromRead(std::uint16_t command) {
  return command == cmd::kBoardStatus || command == cmd::kEepromRead;
}
bool ExemptBoardStatus(std::uint16_t command) { return command == cmd::kBoardStatus; }

// ---- Configurations -----------------------------------------------------------------------------

U32 SetConfiguration(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_CONFIGURATION_T& r) {
  return Run<196>(t, t.ConfigCommand(), kGeneralConfiguration, c, s, p,
                  [&](std::uint8_t* packet) { return PutConfiguration(packet, r); });
}
U32 SetNormalSampleTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_NORMALSAMPLETESTCFG_T& r) {
  return Run<28>(t, t.ConfigCommand(), kNormalSampleTest, c, s, p,
                 [&](std::uint8_t* packet) { return PutNormalSample(packet, r); });
}
U32 SetConnectTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_CONNECTTESTCFG_T& r) {
  // The form rules come from the family's row, so the same record can be encoded differently for
  // two families.
  return Run<66>(t, t.ConfigCommand(), kConnectTest, c, s, p,
                 [&](std::uint8_t* packet) { return PutConnect(packet, r, Rules(t)); });
}
U32 SetDisconnectTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_DISCONNECTTESTCFG_T& r) {
  return Run<66>(t, t.ConfigCommand(), kDisconnectTest, c, s, p,
                 [&](std::uint8_t* packet) { return PutDisconnect(packet, r); });
}
U32 SetOverLoadTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_OVERLOADTESTCFG_T& r) {
  return Run<74>(t, t.ConfigCommand(), kOverLoadTest, c, s, p,
                 [&](std::uint8_t* packet) { return PutOverLoad(packet, r, Rules(t)); });
}
U32 SetShortCircuitTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_SHORTCIRCUITTESTCFG_T& r) {
  return Run<50>(t, t.ConfigCommand(), kShortCircuitTest, c, s, p,
                 [&](std::uint8_t* packet) { return PutShortCircuit(packet, r); });
}
U32 SetDynamicLoadingTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_DYNAMICLOADINGTESTCFG_T& r) {
  return Run<114>(t, t.ConfigCommand(), kDynamicLoadingTest, c, s, p,
                  [&](std::uint8_t* packet) { return PutDynamicLoading(packet, r); });
}

// ---- The older module's configurations ----------------------------------------------------------

// Sent without waiting: 1 once the packet left.
U32 SetConfiguration(const PoeTraits& t, Chassis c, U8 s, U8 p, const Vz5LE5_CONFIGURATION_T& r) {
  vz::Packet<196> packet;
  // A negative result means the command could not be started, and nothing is sent.
  if (vz::StartCommand(packet, t.header, t.ConfigCommand(), kGeneralConfiguration, c, s, p) < 0) return 0;
  // Just the low byte of the scaled level travels: a scaled value of 300 would go out as 44.
  packet[24] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(ScaleRounded(r.level)));
  packet[25] = static_cast<std::uint8_t>(r.byte_25);
  packet[26] = static_cast<std::uint8_t>(r.byte_26);
  packet[27] = static_cast<std::uint8_t>(r.byte_27);
  vz::PutMarker(packet.data(), 28, vz::kMarkFFEE);
  // The marker ends at byte 30, yet the full 196 bytes are sent. The result is that of the send
  // alone, so 1 does not show that the module accepted the configuration.
  return SendPacket(packet.data(), 196) ? 1 : 0;
}

U32 SetConnectTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const Vz5LE5_CONNECTTESTCFG_T& r) {
  return Run<38>(t, t.ConfigCommand(), kConnectTest, c, s, p, [&](std::uint8_t* packet) {
    // Words at 24, 28 and 32, the marker at 36, 38 bytes in all. The values go out unscaled.
    for (std::size_t i = 0; i < 3; ++i) wire::PutU32BE(packet + 24 + 4 * i, r.value[i]);
    vz::PutMarker(packet, 36, vz::kMarkFFEE);
    return 38u;
  });
}
// The same form as the older connect test; the sub-command tells the two apart.
U32 SetDisconnectTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const Vz5LE5_DISCONNECTTESTCFG_T& r) {
  return Run<38>(t, t.ConfigCommand(), kDisconnectTest, c, s, p, [&](std::uint8_t* packet) {
    for (std::size_t i = 0; i < 3; ++i) wire::PutU32BE(packet + 24 + 4 * i, r.value[i]);
    vz::PutMarker(packet, 36, vz::kMarkFFEE);
    return 38u;
  });
}
U32 SetOverLoadTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const Vz5LE5_OVERLOADTESTCFG_T& r) {
  return Run<50>(t, t.ConfigCommand(), kOverLoadTest, c, s, p, [&](std::uint8_t* packet) {
    // The two loads are converted to load codes at 24 and 28; the four values after them, from 32
    // to 47, are sent as given.
    for (std::size_t i = 0; i < 2; ++i)
      wire::PutU32BE(packet + 24 + 4 * i, static_cast<std::uint32_t>(LoadCodeFromReal(r.load[i])));
    for (std::size_t i = 0; i < 4; ++i) wire::PutU32BE(packet + 32 + 4 * i, r.value[i]);
    vz::PutMarker(packet, 48, vz::kMarkFFEE);
    return 50u;
  });
}
U32 SetShortCircuitTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const Vz5LE5_SHORTCIRCUITTESTCFG_T& r) {
  return Run<34>(t, t.ConfigCommand(), kShortCircuitTest, c, s, p, [&](std::uint8_t* packet) {
    wire::PutU32BE(packet + 24, r.value[0]);
    wire::PutU32BE(packet + 28, r.value[1]);
    vz::PutMarker(packet, 32, vz::kMarkFFEE);
    return 34u;
  });
}
U32 SetDynamicLoadingTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const Vz5LE5_DYNAMICLOADINGTESTCFG_T& r) {
  return Run<72>(t, t.ConfigCommand(), kDynamicLoadingTest, c, s, p, [&](std::uint8_t* packet) {
    // Loads fill 24 to 39 and steps 40 to 55, four words each. The enables collapse into one word
    // with bit i for step i, so enabling the first and third gives 1 + 4 = 5.
    std::uint32_t enables = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      wire::PutU32BE(packet + 24 + 4 * i, static_cast<std::uint32_t>(LoadCodeFromReal(r.load[i])));
      wire::PutU32BE(packet + 40 + 4 * i, r.step[i]);
      if (r.enable[i] != 0) enables |= 1u << i;
    }
    wire::PutU32BE(packet + 56, enables);
    wire::PutU32BE(packet + 60, r.value_60);
    wire::PutU32BE(packet + 64, r.value_64);
    wire::PutU32BE(packet + 68, r.value_68);
    // This form has no end marker: the last word ends exactly at 72.
    return 72u;
  });
}

// ---- Tests, loading, counters and reports -------------------------------------------------------

U32 StartNormalSampleTest(const PoeTraits& t, Chassis c, U8 s, U8 p, U32 word) {
  return TestStart(t, kNormalSampleTest, c, s, p, word);
}
U32 StartConnectTest(const PoeTraits& t, Chassis c, U8 s, U8 p, U32 word) {
  return TestStart(t, kConnectTest, c, s, p, word);
}
U32 StartDisconnectTest(const PoeTraits& t, Chassis c, U8 s, U8 p, U32 word) {
  return TestStart(t, kDisconnectTest, c, s, p, word);
}
U32 StartOverLoadTest(const PoeTraits& t, Chassis c, U8 s, U8 p, U32 word) {
  return TestStart(t, kOverLoadTest, c, s, p, word);
}
U32 StartShortCircuitTest(const PoeTraits& t, Chassis c, U8 s, U8 p, U32 word) {
  return TestStart(t, kShortCircuitTest, c, s, p, word);
}
U32 StartDynamicLoadingTest(const PoeTraits& t, Chassis c, U8 s, U8 p, U32 word) {
  return TestStart(t, kDynamicLoadingTest, c, s, p, word);
}
U32 StopDynamicLoadingTest(const PoeTraits& t, Chassis c, U8 s, U8 p) {
  // Stopping has its own command from the family's row, not the one that starts tests.
  return MarkerCommand(t, t.DynamicStopCommand(), kStopSubcommand, c, s, p);
}

U32 StartLoading(const PoeTraits& t, Chassis c, U8 s, U8 p) {
  // StopLoading sends the same command; the flag in the payload makes the difference.
  return Run<30>(t, kLoadingCommand, 0, c, s, p, [](std::uint8_t* packet) { return PutLoading(packet, true); });
}
U32 StopLoading(const PoeTraits& t, Chassis c, U8 s, U8 p) {
  return Run<30>(t, kLoadingCommand, 0, c, s, p, [](std::uint8_t* packet) { return PutLoading(packet, false); });
}

U32 StartCounterStatistics(const PoeTraits& t, Chassis c, U8 s, U8 p, U32 mode) {
  // The mode is limited to its low 16 bits: 0x12345 is sent as 0x2345.
  return Run<30>(t, cmd::kStartCounterStatistics, 0, c, s, p,
                 [&](std::uint8_t* packet) { return PutTestWord(packet, mode & 0xFFFFu); });
}
U32 StopCounterStatistics(const PoeTraits& t, Chassis c, U8 s, U8 p) {
  return MarkerCommand(t, cmd::kStopCounterStatistics, 0, c, s, p);
}
U32 ReadCounterStatistics(const PoeTraits& t, Chassis c, U8 s, U8 p) {
  return MarkerCommand(t, cmd::kReadCounterStatistics, 0, c, s, p);
}
U32 ClearCounterStatistics(const PoeTraits& t, Chassis c, U8 s, U8 p) {
  return MarkerCommand(t, cmd::kClearCounterStatistics, 0, c, s, p);
}
U32 BoardStatus(const PoeTraits& t, Chassis c, U8 s, U8 p) {
  // The header is the whole packet, with neither payload nor marker.
  return Run<24>(t, cmd::kBoardStatus, 0, c, s, p, [](std::uint8_t*) { return 24u; });
}
U32 GetSampleReport(const PoeTraits& t, Chassis c, U8 s, U8 p) { return MarkerCommand(t, kSampleReport, 0, c, s, p); }
U32 GetCalibrateReport(const PoeTraits& t, Chassis c, U8 s, U8 p) {
  // Sub-command 1 and 26 bytes, whereas the group version of this request uses sub-command 0 and
  // 30 bytes.
  return MarkerCommand(t, kCalibrateReportCommand, 0x0001, c, s, p);
}
U32 DBGRead(const PoeTraits& t, Chassis c, U8 s, U8 p, const Vz_DBGREAD_T& r) {
  return Run<28>(t, kDebugRead, 0, c, s, p, [&](std::uint8_t* packet) {
    // The register address is copied in host byte order, unlike the big-endian words of the
    // configurations.
    std::memcpy(packet + 24, &r.reg_address, sizeof r.reg_address);
    return 28u;
  });
}

// ---- EEPROM -------------------------------------------------------------------------------------

U32 EEPROMRead(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_EEPROMREAD_T& r) {
  return Run<42>(t, cmd::kEepromRead, 0, c, s, p, [&](std::uint8_t* packet) { return PutEepromRead(packet, r); });
}
U32 EEPROMWrite(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_EEPROMWRITE_T& r) {
  return Run<kEepromWriteLength>(t, cmd::kEepromWrite, 0, c, s, p,
                                 [&](std::uint8_t* packet) { return PutEepromWrite(packet, r); });
}

U32 EepromImageRead(const PoeTraits& t, Chassis c, U8 s, U8 p) {
  VzPoE_EEPROMREAD_T all{};
  // A mask of all ones asks for every word.
  std::memset(all.mask, 0xFF, sizeof all.mask);
  if (EEPROMRead(t, c, s, p, all) == 0) return 0;
  // Time for the EEPROM report to reach the image.
  SleepUnlessAborted(timing::kPoeEepromReadPause.Ms());
  return 1;
}

U32 EepromImageWrite(const PoeTraits& t, Chassis c, U8 s, U8 p, U8 start, U8 count) {
  // This test must come first: with start 200 the room 128 - 200 would wrap to 184 in a byte and
  // the copy would run past the image.
  if (start > kLastWord) return 0;
  // Cuts the count to the words left: start 120 and count 20 leave 8 words, so 16 bytes are copied
  // from image byte 240 and the packet is 26 + 16 = 42 bytes. A full write of 128 words fills the
  // 282-byte packet exactly.
  const auto words = std::min<std::uint8_t>(count, static_cast<std::uint8_t>(kLastWord + 1 - start));
  return Run<26 + 256>(t, cmd::kEepromWrite, 0, c, s, p, [&](std::uint8_t* packet) {
    packet[24] = start;
    packet[25] = words;
    // The bytes are copied as they stand, so the image must already hold its words in wire order.
    WithImage(ImageOf(t),
              [&](std::uint8_t* image, std::size_t) { std::memcpy(packet + 26, image + 2 * start, 2u * words); });
    return 26u + 2u * words;
  });
}

// Changes only the local image; EepromImageWrite is needed to bring the word to the module.
// Chassis, slot and port are ignored, since the image is found through t.image and is shared by
// every port whose row names it.
U32 EepromSetData(const PoeTraits& t, Chassis, U8, U8, U8 index, U16 value) {
  if (index > kLastWord) return 0;
  // Index 5 lands in bytes 10 and 11, high byte first, the order EepromImageWrite sends.
  WithImage(ImageOf(t), [&](std::uint8_t* image, std::size_t) { wire::PutU16BE(image + 2 * index, value); });
  return 1;
}

U32 EepromShowData(const PoeTraits& t) {
  std::string text;
  // The text is made inside WithImage and shown after it returns, so the image is no longer in use
  // while the message is up.
  WithImage(ImageOf(t), [&](std::uint8_t* image, std::size_t size) { text = controller::EepromText(image, size); });
  ShowMessage(text.c_str(), t.model);
  return 1;
}

}  // namespace qo::api::poe
