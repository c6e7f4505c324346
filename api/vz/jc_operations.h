#pragma once
// The load-module group tester: the load modules' packets addressed to a port group with one
// packet, awaited from every member this client holds.
#include <cstdint>

#include "group_framing.h"
#include "qoapi.h"

namespace qo::api::poe::jc {

using U8 = std::uint8_t;
using U32 = std::uint32_t;

// Zeroes the buffer and writes the group header (card type 0, the key at 19, the system
// address) with the next sequence number: 1. Key 0xFF, or no present member of the group
// locked by this client: 0, the buffer untouched and no sequence number spent.
U32 BuildPoEGroupHeader(GroupBuffer& buffer, std::uint16_t command, std::uint16_t subcommand, U8 key);
// Arms every member held by this client, sends the packet once and polls their
// acknowledgement flags: 1 when all answered, 0 on send failure, time-out or stop.
U32 SendPoEGroupAndWait(std::uint8_t* packet, std::uint32_t length, U8 key, std::uint16_t replyId);

U32 SetConfiguration(U8 key, const VzPoE_CONFIGURATION_T& r);
U32 SetNormalSampleTestCfg(U8 key, const VzPoE_NORMALSAMPLETESTCFG_T& r);
U32 SetConnectTestCfg(U8 key, const VzPoE_CONNECTTESTCFG_T& r);
U32 SetDisconnectTestCfg(U8 key, const VzPoE_DISCONNECTTESTCFG_T& r);
U32 SetOverLoadTestCfg(U8 key, const VzPoE_OVERLOADTESTCFG_T& r);
U32 SetShortCircuitTestCfg(U8 key, const VzPoE_SHORTCIRCUITTESTCFG_T& r);
U32 SetDynamicLoadingTestCfg(U8 key, const VzPoE_DYNAMICLOADINGTESTCFG_T& r);
U32 StartNormalSampleTest(U8 key, U32 word);
U32 StartConnectTest(U8 key, U32 word);
U32 StartDisconnectTest(U8 key, U32 word);
U32 StartOverLoadTest(U8 key, U32 word);
U32 StartShortCircuitTest(U8 key, U32 word);
U32 StartDynamicLoadingTest(U8 key, U32 word);
U32 StartLoading(U8 key);
U32 StopLoading(U8 key);
U32 GetCalibrateReport(U8 key);
U32 EEPROMRead(U8 key, const VzPoE_EEPROMREAD_T& r);
U32 EEPROMWrite(U8 key, const VzPoE_EEPROMWRITE_T& r);

}  // namespace qo::api::poe::jc
