// The load modules' payloads: numbers big-endian, doubles as their eight bytes reversed, the end marker FF EE.
#include "poe_forms.h"

#include <bit>
#include <cstring>

#include "poe_traits.h"
#include "qo/wire/byte_order.h"
#include "vz_transport.h"

namespace qo::api::poe {

namespace wire = qo::wire;

namespace {

constexpr std::uint16_t kConstantWord = 0xFFFF;

void PutDouble(std::uint8_t* at, double value) { wire::PutU64BE(at, std::bit_cast<std::uint64_t>(value)); }
void PutMark(std::uint8_t* packet, std::size_t offset) { vz::PutMarker(packet, offset, vz::kMarkFFEE); }
void PutScaled16(std::uint8_t* at, float value) {
  wire::PutU16BE(at, static_cast<std::uint16_t>(static_cast<std::uint32_t>(ScaleRounded(value))));
}
// Going through 64 bits lets results from 2^31 up to 2^32 - 1 fit: 300000000 gives 3000000000.
// There is no rounding to single precision first, so 0.7f, slightly below 0.7, gives 6 here but 7
// in PutScaled16.
void PutScaled32(std::uint8_t* at, float value) {
  wire::PutU32BE(at, static_cast<std::uint32_t>(static_cast<std::uint64_t>(ScaleTruncated(value))));
}

}  // namespace

// The fields and the marker end at byte 82, yet 196 bytes are sent, so the last 114 depend on the
// caller having zeroed the packet.
std::uint32_t PutConfiguration(std::uint8_t* packet, const VzPoE_CONFIGURATION_T& r) {
  PutScaled16(packet + 24, r.value_a);
  wire::PutU16BE(packet + 26, r.word_26);
  wire::PutU16BE(packet + 28, r.word_28);
  wire::PutU16BE(packet + 30, r.word_30);
  // The switch itself is not sent; the module sees only the word, or 0 when the switch is off.
  wire::PutU16BE(packet + 32, r.word_32_switch != 0 ? r.word_32 : 0);
  wire::PutU16BE(packet + 34, r.word_34);
  wire::PutU16BE(packet + 36, r.word_36);
  PutScaled16(packet + 38, r.value_b);
  wire::PutU16BE(packet + 40, r.word_40);
  wire::PutU16BE(packet + 42, r.word_42);
  wire::PutU16BE(packet + 44, r.word_44);
  wire::PutU16BE(packet + 46, kConstantWord);
  PutDouble(packet + 48, r.real_48);
  PutDouble(packet + 56, r.real_56);
  PutDouble(packet + 64, r.real_64);
  PutDouble(packet + 72, r.real_72);
  PutMark(packet, 80);
  return 196;
}

// This payload has no end marker: the length stops right after the value.
std::uint32_t PutNormalSample(std::uint8_t* packet, const VzPoE_NORMALSAMPLETESTCFG_T& r) {
  wire::PutU32BE(packet + 24, r.value);
  return 28;
}

std::uint32_t PutConnect(std::uint8_t* packet, const VzPoE_CONNECTTESTCFG_T& r, const PoeFormRules& rules) {
  wire::PutU32BE(packet + 24, r.value_24);
  wire::PutU32BE(packet + 28, r.value_28);
  wire::PutU32BE(packet + 32, r.value_32);
  wire::PutU16BE(packet + 36, r.word_36);
  // Level 10240 makes the numerator zero and so the code 0. Lower levels give negative codes, sent
  // in two's complement: level 0 gives -261621760 / 12267520, about -21.3, truncated to -21 and
  // sent as 0xFFEB.
  const auto code = static_cast<std::uint32_t>(ConnectCode(r.level, rules.connectNumeratorSingle));
  wire::PutU16BE(packet + 38, static_cast<std::uint16_t>(code));
  wire::PutU16BE(packet + 40, r.word_40);
  wire::PutU16BE(packet + 42, kConstantWord);
  PutDouble(packet + 44, r.real_44);
  PutDouble(packet + 52, r.real_52);
  wire::PutU32BE(packet + 60, r.value_60);
  PutMark(packet, 64);
  return 66;
}

std::uint32_t PutDisconnect(std::uint8_t* packet, const VzPoE_DISCONNECTTESTCFG_T& r) {
  wire::PutU32BE(packet + 24, r.value_24);
  wire::PutU32BE(packet + 28, r.value_28);
  wire::PutU32BE(packet + 32, r.value_32);
  wire::PutU32BE(packet + 36, r.value_36);
  wire::PutU32BE(packet + 40, r.value_40);
  PutDouble(packet + 44, r.real_44);
  wire::PutU32BE(packet + 52, r.value_52);
  wire::PutU32BE(packet + 56, r.value_56);
  wire::PutU32BE(packet + 60, r.value_60);
  PutMark(packet, 64);
  return 66;
}

std::uint32_t PutOverLoad(std::uint8_t* packet, const VzPoE_OVERLOADTESTCFG_T& r, const PoeFormRules& rules) {
  PutScaled32(packet + 24, r.load_24);
  PutScaled32(packet + 28, r.load_28);
  wire::PutU32BE(packet + 32, r.value_32);
  wire::PutU32BE(packet + 36, r.value_36);
  wire::PutU32BE(packet + 40, r.value_40);
  wire::PutU32BE(packet + 44, r.value_44);
  wire::PutU32BE(packet + 48, r.value_48);
  wire::PutU32BE(packet + 52, r.value_52);
  PutScaled32(packet + 56, r.load_56);
  wire::PutU32BE(packet + 60, r.value_60);
  // In the short form the marker takes the place of value_64, and both trailing words of the
  // record are ignored.
  if (rules.shortOverload) {
    PutMark(packet, 64);
    return 66;
  }
  wire::PutU32BE(packet + 64, r.value_64);
  wire::PutU32BE(packet + 68, r.value_68);
  PutMark(packet, 72);
  return 74;
}

std::uint32_t PutShortCircuit(std::uint8_t* packet, const VzPoE_SHORTCIRCUITTESTCFG_T& r) {
  wire::PutU32BE(packet + 24, r.value_24);
  wire::PutU32BE(packet + 28, r.value_28);
  PutScaled32(packet + 32, r.load_32);
  PutDouble(packet + 36, r.real_36);
  wire::PutU32BE(packet + 44, r.value_44);
  PutMark(packet, 48);
  return 50;
}

// The four steps are stored as parallel arrays of four words, not as one record per step. Step 2,
// for example, has its loads at 32 and 48 and its two step words at 64 and 80.
std::uint32_t PutDynamicLoading(std::uint8_t* packet, const VzPoE_DYNAMICLOADINGTESTCFG_T& r) {
  std::uint32_t enables = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    PutScaled32(packet + 24 + 4 * i, r.load_a[i]);
    PutScaled32(packet + 40 + 4 * i, r.load_b[i]);
    wire::PutU32BE(packet + 56 + 4 * i, r.step_56[i]);
    wire::PutU32BE(packet + 72 + 4 * i, r.step_72[i]);
    // The enables become one bit per step, whatever nonzero value the caller used: steps 0 and 2
    // enabled give 5. A disabled step still has its values written above.
    if (r.enable[i] != 0) enables |= 1u << i;
  }
  wire::PutU32BE(packet + 88, enables);
  wire::PutU32BE(packet + 92, r.value_92);
  wire::PutU32BE(packet + 96, r.value_96);
  wire::PutU32BE(packet + 100, r.value_100);
  // As with word_32 in PutConfiguration, a cleared switch sends 0 in place of the value.
  wire::PutU32BE(packet + 104, r.value_104_switch != 0 ? r.value_104 : 0);
  wire::PutU32BE(packet + 108, r.value_108);
  PutMark(packet, 112);
  return 114;
}

std::uint32_t PutTestWord(std::uint8_t* packet, std::uint32_t word) {
  wire::PutU32BE(packet + 24, word);
  PutMark(packet, 28);
  return 30;
}

std::uint32_t PutLoading(std::uint8_t* packet, bool on) {
  constexpr std::uint16_t kLoadOn = 4, kLoadOff = 255, kLoadMask = 7;
  wire::PutU16BE(packet + 24, on ? kLoadOn : kLoadOff);
  wire::PutU16BE(packet + 26, kLoadMask);
  PutMark(packet, 28);
  return 30;
}

std::uint32_t PutMarkerOnly(std::uint8_t* packet) {
  PutMark(packet, 24);
  return 26;
}

std::uint32_t PutEepromRead(std::uint8_t* packet, const VzPoE_EEPROMREAD_T& r) {
  // The mask is copied byte for byte without swapping, and the marker at 40 leaves it sixteen
  // bytes; a larger array would be partly overwritten.
  std::memcpy(packet + 24, r.mask, sizeof r.mask);
  PutMark(packet, 40);
  return 42;
}

// The length is fixed: the whole data array is copied whatever count says, and bytes 26 to 281
// give it room for 256 bytes. No end marker follows.
std::uint32_t PutEepromWrite(std::uint8_t* packet, const VzPoE_EEPROMWRITE_T& r) {
  packet[24] = r.start;
  packet[25] = r.count;
  std::memcpy(packet + 26, r.data, sizeof r.data);
  return kEepromWriteLength;
}

}  // namespace qo::api::poe
