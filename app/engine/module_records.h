#pragma once
// The other records the engine sends: the learning frame, the ping records, the transmit
// start, the stream-counter set-up and the address-resolution replies.
#include <cstdint>

#include "qo/model/port_info.h"
#include "qoapi.h"
#include "state/port_address.h"

namespace qo::engine {

using model::PortInfo_T;

inline view::PortAddress AddressOf(const PortInfo_T& port) { return {port.Chassis_ID, port.Board_ID, port.Port_ID}; }

inline constexpr std::uint16_t kLearningFrameLength = 60;
inline constexpr std::uint64_t kLearningFrameCount = 10;

// The 60-byte broadcast frame that teaches the device the port's addresses. The caller zeroes
// the record first; bytes not named stay zero.
void BuildLearningFrame(const PortInfo_T& port, std::uint8_t protocol, KdModule_TXENTRY_T& record);

void BuildPingRecord(const PortInfo_T& from, const PortInfo_T& to, std::uint16_t retries, KdModule_PING_T& record);
void BuildPingV6Record(const PortInfo_T& from, const PortInfo_T& to, std::uint16_t retries, KdModule_PINGV6_T& record);

// startNow 1: the port sends at once; 0: it waits for the chassis-wide start.
void BuildStartTxRecord(const view::PortAddress& port, std::uint16_t lastEntry, std::uint64_t count,
                        std::uint16_t startNow, KdModule_STARTTX_T& record);

// The base stream identifier of a receiving port: its block of 64 starts here.
inline std::uint32_t StreamCounterBase(int portIndex) { return static_cast<std::uint32_t>(portIndex) * 64 + 1; }
void BuildStreamCounterRecord(const view::PortAddress& port, std::uint32_t base, KdModule_STREAMCOUNTER_T& record);

void BuildAutoArpRecord(const PortInfo_T& port, std::uint8_t protocol, KdModule_AUTOARP_T& record);

}  // namespace qo::engine
