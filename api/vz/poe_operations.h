/*
 * Declares the calls that configure the power-over-Ethernet load modules, start and stop their
 * tests, and reach their counters, reports and EEPROM. The exported functions in poe_exports.cpp
 * forward to these and return their result unchanged. The row passed in carries the card type, the
 * command numbers and the format differences, so one body can serve several models. Setters that
 * exist for both generations of module are overloaded on the record type, which lets the same
 * export macro reach either one.
 */
#pragma once
// The operation bodies of the load-module families, compiled once: each takes the family's row first. qoapi_poe.h lists
// which family exports which of them.
#include <cstdint>

#include "poe_traits.h"
#include "qoapi.h"

namespace qo::api::poe {

using Chassis = std::uint16_t;
using U8 = std::uint8_t;
using U16 = std::uint16_t;
using U32 = std::uint32_t;

// Configurations.
U32 SetConfiguration(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_CONFIGURATION_T& r);
// Unlike the other configuration setters, this one has no overload for the Vz5LE5 records.
U32 SetNormalSampleTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_NORMALSAMPLETESTCFG_T& r);
// The row's connectNumeratorSingle affects the code computed from the level; only kVz5LE5T_98 sets
// it.
U32 SetConnectTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_CONNECTTESTCFG_T& r);
U32 SetDisconnectTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_DISCONNECTTESTCFG_T& r);
// With shortOverload in the row, as in kVz5LE7A_28, value_64 and value_68 of the record have no
// effect.
U32 SetOverLoadTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_OVERLOADTESTCFG_T& r);
U32 SetShortCircuitTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_SHORTCIRCUITTESTCFG_T& r);
U32 SetDynamicLoadingTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_DYNAMICLOADINGTESTCFG_T& r);

// The older module's configurations.
U32 SetConfiguration(const PoeTraits& t, Chassis c, U8 s, U8 p, const Vz5LE5_CONFIGURATION_T& r);
U32 SetConnectTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const Vz5LE5_CONNECTTESTCFG_T& r);
U32 SetDisconnectTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const Vz5LE5_DISCONNECTTESTCFG_T& r);
U32 SetOverLoadTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const Vz5LE5_OVERLOADTESTCFG_T& r);
U32 SetShortCircuitTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const Vz5LE5_SHORTCIRCUITTESTCFG_T& r);
U32 SetDynamicLoadingTestCfg(const PoeTraits& t, Chassis c, U8 s, U8 p, const Vz5LE5_DYNAMICLOADINGTESTCFG_T& r);

// Tests, loading, counters and reports.
U32 StartNormalSampleTest(const PoeTraits& t, Chassis c, U8 s, U8 p, U32 word);
U32 StartConnectTest(const PoeTraits& t, Chassis c, U8 s, U8 p, U32 word);
U32 StartDisconnectTest(const PoeTraits& t, Chassis c, U8 s, U8 p, U32 word);
U32 StartOverLoadTest(const PoeTraits& t, Chassis c, U8 s, U8 p, U32 word);
U32 StartShortCircuitTest(const PoeTraits& t, Chassis c, U8 s, U8 p, U32 word);
U32 StartDynamicLoadingTest(const PoeTraits& t, Chassis c, U8 s, U8 p, U32 word);
// The command number follows the row's form: 0xB3 for kBx, 0x05 otherwise. It takes no test word,
// unlike the start.
U32 StopDynamicLoadingTest(const PoeTraits& t, Chassis c, U8 s, U8 p);
U32 StartLoading(const PoeTraits& t, Chassis c, U8 s, U8 p);
U32 StopLoading(const PoeTraits& t, Chassis c, U8 s, U8 p);
U32 StartCounterStatistics(const PoeTraits& t, Chassis c, U8 s, U8 p, U32 mode);
U32 StopCounterStatistics(const PoeTraits& t, Chassis c, U8 s, U8 p);
U32 ReadCounterStatistics(const PoeTraits& t, Chassis c, U8 s, U8 p);
U32 ClearCounterStatistics(const PoeTraits& t, Chassis c, U8 s, U8 p);
U32 BoardStatus(const PoeTraits& t, Chassis c, U8 s, U8 p);
U32 GetSampleReport(const PoeTraits& t, Chassis c, U8 s, U8 p);
U32 GetCalibrateReport(const PoeTraits& t, Chassis c, U8 s, U8 p);
U32 DBGRead(const PoeTraits& t, Chassis c, U8 s, U8 p, const Vz_DBGREAD_T& r);

// EEPROM: raw requests, and the family's image.
U32 EEPROMRead(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_EEPROMREAD_T& r);
U32 EEPROMWrite(const PoeTraits& t, Chassis c, U8 s, U8 p, const VzPoE_EEPROMWRITE_T& r);
// The image is the one the row names. The rows kVz5LE5 and kVz5WL7 hold null there, so they have
// no image for this call or the three after it.
U32 EepromImageRead(const PoeTraits& t, Chassis c, U8 s, U8 p);
U32 EepromImageWrite(const PoeTraits& t, Chassis c, U8 s, U8 p, U8 start, U8 count);
U32 EepromSetData(const PoeTraits& t, Chassis c, U8 s, U8 p, U8 index, U16 value);
U32 EepromShowData(const PoeTraits& t);

}  // namespace qo::api::poe
