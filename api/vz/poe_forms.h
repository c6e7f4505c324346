#pragma once
// The load modules' payloads from byte 24 on, shared by the per-port families and the port group tester. Each writes
// into a zeroed packet and returns the length to send.
#include <cstdint>

#include "qoapi.h"

namespace qo::api::poe {

struct PoeFormRules {
  bool connectNumeratorSingle = false;
  bool shortOverload = false;
};

// Test selectors in the configuration and test-start sub-commands.
inline constexpr std::uint16_t kGeneralConfiguration = 0x0100;
inline constexpr std::uint16_t kNormalSampleTest = 0x0101;
inline constexpr std::uint16_t kConnectTest = 0x0102;
inline constexpr std::uint16_t kDisconnectTest = 0x0103;
inline constexpr std::uint16_t kOverLoadTest = 0x0104;
inline constexpr std::uint16_t kShortCircuitTest = 0x0105;
inline constexpr std::uint16_t kDynamicLoadingTest = 0x0107;

std::uint32_t PutConfiguration(std::uint8_t* packet, const VzPoE_CONFIGURATION_T& r);
std::uint32_t PutNormalSample(std::uint8_t* packet, const VzPoE_NORMALSAMPLETESTCFG_T& r);
std::uint32_t PutConnect(std::uint8_t* packet, const VzPoE_CONNECTTESTCFG_T& r, const PoeFormRules& rules);
std::uint32_t PutDisconnect(std::uint8_t* packet, const VzPoE_DISCONNECTTESTCFG_T& r);
std::uint32_t PutOverLoad(std::uint8_t* packet, const VzPoE_OVERLOADTESTCFG_T& r, const PoeFormRules& rules);
std::uint32_t PutShortCircuit(std::uint8_t* packet, const VzPoE_SHORTCIRCUITTESTCFG_T& r);
std::uint32_t PutDynamicLoading(std::uint8_t* packet, const VzPoE_DYNAMICLOADINGTESTCFG_T& r);

// The test word and end marker of a test start (30 bytes).
std::uint32_t PutTestWord(std::uint8_t* packet, std::uint32_t word);
// The loading switch: the media-type command with type 4 (on) or 255 (off) and mask 7.
std::uint32_t PutLoading(std::uint8_t* packet, bool on);
// The end marker alone at 24.
std::uint32_t PutMarkerOnly(std::uint8_t* packet);
std::uint32_t PutEepromRead(std::uint8_t* packet, const VzPoE_EEPROMREAD_T& r);
std::uint32_t PutEepromWrite(std::uint8_t* packet, const VzPoE_EEPROMWRITE_T& r);

inline constexpr std::uint16_t kLoadingCommand = 0x02;
inline constexpr std::uint16_t kCalibrateReportCommand = 0x84;
inline constexpr std::uint16_t kEepromWriteLength = 282;

}  // namespace qo::api::poe
