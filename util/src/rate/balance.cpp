// Inter-burst gaps that give every stream one common rate.
#include "qoapi_hardwarecheck.h"
#include "rate_arithmetic.h"

using namespace qo::util::rate;

namespace {

void ClampFrameLengths(StreamRateList* list, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) list->records[i].frameLength = ClampFrameLength(list->records[i].frameLength);
}

}  // namespace

extern "C" {

// Writes the clamped rate and frame lengths back to the caller, then gives each record its own
// gap. At speed 1000, rate 500, step 64 and length 1230, want is 62500000 bytes, fps 50000 and the
// slot 2500 bytes. Less 1238 used, that leaves 10096 bits, rounded down to 10048.
QOHC_EXPORT void QoAPI_CappedBalanceTxRateByLineRate(uint32_t speed, uint32_t step, double* rate,
                                                     StreamRateList* list) {
  if (!IsSupportedSpeed(speed) || rate == nullptr) return;
  const uint16_t count = CutCount(list);
  if (count == 0) return;
  ClampFrameLengths(list, count);
  *rate = ClampRate(*rate, speed);
  const uint64_t want = BytesPerSecond(*rate);
  const uint64_t line = LineBytesPerSecond(speed);
  for (uint16_t i = 0; i < count; ++i) {
    StreamRateRecord r = list->records[i];
    uint64_t fps = want / (r.frameLength + kFrameOverheadBytes);
    // At 0.01 Mbit/s, 1250 bytes per second cannot carry a 1500-byte frame; one frame keeps the
    // division below defined.
    if (fps == 0) fps = 1;
    const uint64_t slot = line / fps;
    const uint64_t used = r.frameLength + kPreambleBytes;
    // The slot always holds the frame at a clamped rate; 0 guards the subtraction anyway.
    uint64_t gap = slot > used ? (slot - used) * 8 : 0;
    gap = QoAPI_CorrectIFG_Down(gap, step, kMinGeneratedGapBits, kMaxGapBits) / 8;
    if (gap < kMinGeneratedGapBytes) gap = kMinGeneratedGapBytes;
    if (gap > kMaxGapBytes) gap = kMaxGapBytes;
    r.interBurstGap = gap * 8;
    list->records[i] = r;
  }
}

QOHC_EXPORT void QoAPI_CappedBalanceTxRateByPPS(uint32_t speed, uint32_t step, uint32_t* pps, StreamRateList* list) {
  if (!IsSupportedSpeed(speed) || pps == nullptr) return;
  const uint16_t count = CutCount(list);
  if (count == 0) return;
  // Clamping comes first so that the mean is built from the lengths the gaps will use.
  ClampFrameLengths(list, count);
  uint64_t lengths = 0;
  for (uint16_t i = 0; i < count; ++i) lengths += list->records[i].frameLength;
  const uint64_t mean = lengths / count;
  // Lengths 100 and 200 average 150, so 1000 packets per second give 1000 x 170 x 8 / 1e6 = 1.36
  // Mbit/s. The caller's pps is left unchanged.
  double rate = static_cast<double>(*pps * (mean + kFrameOverheadBytes)) * 8 / 1e6;
  if (rate > speed) rate = speed;
  if (rate < kMinRate) rate = kMinRate;
  QoAPI_CappedBalanceTxRateByLineRate(speed, step, &rate, list);
}

}  // extern "C"
