#pragma once
// Limits and small steps shared by the rate calculator's exports.
#include <cstdint>

#include "qoapi_hardwarecheck.h"

namespace qo::util::rate {

inline constexpr std::uint64_t kMaxGapBits = 0x7FFFFFF8;
inline constexpr std::uint64_t kMaxGapBytes = 0x0FFFFFFF;
inline constexpr std::uint32_t kMinFrameLength = 52;
inline constexpr std::uint32_t kMaxFrameLength = 16304;
inline constexpr std::uint64_t kMinTotalGapBits = 88;      // gaps of the total-rate operations
inline constexpr std::uint64_t kMinGeneratedGapBits = 96;  // gaps the generators write
inline constexpr std::uint64_t kMinGeneratedGapBytes = 12;
inline constexpr double kMinRate = 0.01;  // Mbit/s
inline constexpr std::uint16_t kMaxRecords = QOHC_MAX_STREAM_RECORDS;
// Every frame on the line costs 20 bytes more than its length: 8 of preamble, 12 of gap.
inline constexpr std::uint64_t kFrameOverheadBytes = 20;
inline constexpr std::uint64_t kPreambleBytes = 8;

bool IsSupportedSpeed(std::uint32_t speed);

// Truncation toward zero that is defined for every double: NaN and values at or below -1
// give 0, values past the u64 range give its maximum.
std::uint64_t Trunc(double x);

// Bytes per second of a rate in Mbit/s, truncated.
std::uint64_t BytesPerSecond(double rateMbps);
// Bytes per second of a supported line speed, exactly.
std::uint64_t LineBytesPerSecond(std::uint32_t speed);

// Frames per second of the length at the rate; 1 when that is 0.
std::uint64_t PpsForRate(std::uint32_t length, double rate);

std::uint32_t ClampFrameLength(std::uint32_t length);
// The wanted rate kept within 0.01 Mbit/s and the line speed.
double ClampRate(double rate, std::uint32_t speed);

// A count above 512 is cut to 512 in the list; returns the count (0 for a null list).
std::uint16_t CutCount(StreamRateList* list);

// Sum over the records of one turn of all bursts in bit times:
// count x (8 x length + 64 + gap1) - gap1 + gap2 per record.
std::uint64_t BurstCycleBits(const StreamRateList& list, std::uint16_t count);

}  // namespace qo::util::rate
