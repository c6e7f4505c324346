// Packet rates and line rates of a port's streams, one by one and all together.
#include <algorithm>

#include "qoapi_hardwarecheck.h"
#include "rate_arithmetic.h"

using namespace qo::util::rate;

namespace {

// The total-rate operations bring every record within the hardware's limits, in the
// caller's list. Returns the count, cut to 512.
uint16_t NormaliseList(StreamRateList* list) {
  const uint16_t count = CutCount(list);
  for (uint16_t i = 0; i < count; ++i) {
    StreamRateRecord r = list->records[i];
    r.interFrameGap = std::clamp<uint64_t>(r.interFrameGap, kMinTotalGapBits, kMaxGapBits);
    r.interBurstGap = std::clamp<uint64_t>(r.interBurstGap, kMinTotalGapBits, kMaxGapBits);
    r.frameLength = ClampFrameLength(r.frameLength);
    list->records[i] = r;
  }
  return count;
}

}  // namespace

extern "C" {

QOHC_EXPORT void QoAPI_CalPerStreamPPS(uint32_t speed, StreamRateList* list) {
  const uint16_t count = CutCount(list);
  if (count == 0) return;
  const uint64_t bits = BurstCycleBits(*list, count);
  for (uint16_t i = 0; i < count; ++i) {
    StreamRateRecord r = list->records[i];
    uint32_t pps = 0;
    // A cycle of no bits or a line of no speed gives no rate; the floor of 1 below applies.
    if (bits != 0 && speed != 0) {
      pps = static_cast<uint32_t>(Trunc(r.framesPerBurst * (1 / (static_cast<double>(bits) / (speed * 1e6)))));
    }
    r.pps = pps == 0 ? 1 : pps;
    list->records[i] = r;
  }
}

QOHC_EXPORT void QoAPI_CalPerStreamLineRate(uint32_t speed, StreamRateList* list) {
  const uint16_t count = CutCount(list);
  if (count == 0) return;
  QoAPI_CalPerStreamPPS(speed, list);
  for (uint16_t i = 0; i < count; ++i) {
    StreamRateRecord r = list->records[i];
    r.lineRate = QoAPI_CalLineRatebyPPS(r.pps, r.frameLength);
    list->records[i] = r;
  }
}

QOHC_EXPORT uint32_t QoAPI_CalTotalPPS(uint32_t speed, StreamRateList* list) {
  if (!IsSupportedSpeed(speed) || list == nullptr) return 0;
  const uint16_t count = NormaliseList(list);
  if (count == 0) return 0;
  const uint64_t bits = BurstCycleBits(*list, count);
  uint64_t frames = 0;
  for (uint16_t i = 0; i < count; ++i) frames += list->records[i].framesPerBurst;
  // No frames in the cycle: no packet rate (and no division by zero).
  if (frames == 0 || bits == 0) return 0;
  return static_cast<uint32_t>(Trunc(static_cast<double>(frames) / (static_cast<double>(bits) / (speed * 1e6))));
}

QOHC_EXPORT double QoAPI_CalTotalLineRate(uint32_t speed, StreamRateList* list) {
  if (!IsSupportedSpeed(speed) || list == nullptr) return 0.0;
  const uint16_t count = NormaliseList(list);
  if (count == 0) return 0.0;
  uint64_t time = 0;
  uint64_t bytes = 0;
  for (uint16_t i = 0; i < count; ++i) {
    const StreamRateRecord r = list->records[i];
    const uint64_t gap1 = r.interFrameGap / 8;
    time += r.framesPerBurst * (r.frameLength + kPreambleBytes + gap1) - gap1 + r.interBurstGap / 8;
    bytes += r.framesPerBurst * (r.frameLength + kFrameOverheadBytes);
  }
  if (time == 0) return 0.0;
  return static_cast<double>(bytes) / (static_cast<double>(time) / (speed * 1e6 / 8)) / 1e6 * 8;
}

QOHC_EXPORT uint64_t QoAPI_CalTotalTxPackets(uint32_t speed, StreamRateList* list, uint32_t seconds) {
  return static_cast<uint64_t>(seconds) * QoAPI_CalTotalPPS(speed, list);
}

QOHC_EXPORT uint64_t QoAPI_CalTotalTxTime(uint32_t speed, StreamRateList* list, uint64_t packets) {
  const uint32_t pps = QoAPI_CalTotalPPS(speed, list);
  // Nothing is sent at a packet rate of 0: the time is 0 rather than a division by zero.
  if (pps == 0) return 0;
  return packets / pps;
}

}  // extern "C"
