// Generators that turn the wanted per-stream rates into transmit settings. The streams are
// sent in turn, each as a burst; every stream sends one burst per second (or per loop) of
// its frames at the spacing of the total rate, and the time left is shared out as
// inter-burst gaps.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "qoapi_hardwarecheck.h"
#include "rate_arithmetic.h"

using namespace qo::util::rate;

namespace {

// Settings of one run of the generator: a whole second, or a loop of 1 / loopsPerSecond s.
struct GeneratorLoop {
  bool looped = false;
  double loopsPerSecond = 1.0;
};

bool IsValidList(const StreamRateList* list) {
  return list != nullptr && list->count != 0 && list->count <= kMaxRecords;
}

// A loop time must be a positive finite number of seconds whose inverse is finite too.
bool IsValidLoopTime(double loopTime) { return loopTime > 0.0 && std::isfinite(1.0 / loopTime); }

std::size_t UsedListBytes(const StreamRateList& list) {
  return offsetof(StreamRateList, records) + sizeof(StreamRateRecord) * list.count;
}

double LineRateOf(uint64_t fps, uint64_t length) {
  return static_cast<double>(fps * (length + kFrameOverheadBytes)) * 8 / 1e6;
}

void Generate(uint32_t speed, uint32_t step, StreamRateList* list, const GeneratorLoop& loop) {
  if (!IsValidList(list) || !IsSupportedSpeed(speed)) return;
  const uint16_t count = list->count;
  const double loops = loop.loopsPerSecond;

  std::array<double, kMaxRecords> wanted{};
  double total = 0;
  for (uint16_t i = 0; i < count; ++i) {
    StreamRateRecord r = list->records[i];
    r.lineRate = ClampRate(r.lineRate, speed);
    r.frameLength = ClampFrameLength(r.frameLength);
    list->records[i] = r;
    wanted[i] = r.lineRate;
    total += r.lineRate;
  }
  total = ClampRate(total, speed);
  if (loop.looped) total = total / loops;
  const uint64_t want = BytesPerSecond(total);
  const uint64_t line = loop.looped ? Trunc(speed * 1e6 / 8 / loops) : LineBytesPerSecond(speed);
  const bool fractionalLoop = loop.looped && loops != 1.0;

  uint64_t sum = 0;
  for (uint16_t i = 0; i < count; ++i) {
    StreamRateRecord r = list->records[i];
    const uint64_t length = r.frameLength;
    uint64_t fps = PpsForRate(r.frameLength, loop.looped ? wanted[i] / loops : wanted[i]);
    uint64_t gap = 0;
    if (fractionalLoop) {
      // u: the line's utilisation as a fraction. The gap stays in bit times here: the step
      // rounding below takes bits and turns them into bytes itself (a gap already divided
      // by 8 would come out eight times too small).
      const double u = total * loops / speed;
      gap = Trunc(((8.0 * length + 160) - (8.0 * length + 64) * u) / u);
    } else {
      uint64_t w = want / (length + kFrameOverheadBytes);
      if (w == 0) w = 1;
      const uint64_t slot = line / w;
      // The slot holds the frame at any clamped rate; 0 guards the subtraction anyway.
      gap = slot > length + kPreambleBytes ? (slot - length - kPreambleBytes) * 8 : 0;
    }
    gap = QoAPI_CorrectIFG_Down(gap, step, kMinGeneratedGapBits, kMaxGapBits) / 8;
    if (gap > kMaxGapBytes) {
      gap = kMaxGapBytes;
      fps = (line + kMaxGapBytes) / (length + kPreambleBytes + kMaxGapBytes);
    }
    if (gap < kMinGeneratedGapBytes) gap = kMinGeneratedGapBytes;
    sum += fps * (length + kPreambleBytes + gap) - gap;

    r.pps = static_cast<uint32_t>(fps);
    r.framesPerBurst = static_cast<uint32_t>(fps);
    if (loop.looped && wanted[i] == speed) {
      r.interFrameGap = kMinGeneratedGapBits;
      r.utilization = 100.0;
    } else {
      r.lineRate = loop.looped ? LineRateOf(fps, length) * loops : LineRateOf(fps, length);
      r.utilization = r.lineRate / speed * 100;
      r.interFrameGap = gap * 8;
    }
    list->records[i] = r;
  }

  uint64_t burstGap = kMinGeneratedGapBits;
  if (sum < line) {
    uint64_t g = (line - sum) / count;
    if (g > kMaxGapBytes) {
      g = kMaxGapBytes;
      if (loop.looped) {
        for (uint16_t i = 0; i < count; ++i) {
          StreamRateRecord r = list->records[i];
          const uint64_t gap1 = r.interFrameGap / 8;
          const double bytes = static_cast<double>(r.framesPerBurst * (r.frameLength + kFrameOverheadBytes));
          const double cycle =
              static_cast<double>(r.framesPerBurst * (r.frameLength + kPreambleBytes + gap1) - gap1 + kMaxGapBytes);
          r.lineRate = bytes / (cycle / static_cast<double>(line)) / 1e6 * 8;
          r.utilization = r.lineRate / speed * 100;
          list->records[i] = r;
        }
      }
    }
    burstGap = QoAPI_CorrectIFG_Down(g * 8, step, kMinGeneratedGapBits, kMaxGapBits);
  }
  for (uint16_t i = 0; i < count; ++i) {
    const bool fullLine = loop.looped && wanted[i] == speed;
    list->records[i].interBurstGap = fullLine ? kMinGeneratedGapBits : burstGap;
  }
}

}  // namespace

extern "C" {

QOHC_EXPORT void QoAPI_AutoGenerateTxRate(uint32_t speed, uint32_t step, StreamRateList* list) {
  Generate(speed, step, list, GeneratorLoop{});
}

QOHC_EXPORT void QoAPI_AutoGenerateTxRateLoopTime(uint32_t speed, uint32_t step, StreamRateList* list,
                                                  double loopTime) {
  // A loop time of 0, below 0 or not a number has no loops per second: nothing is changed.
  if (!IsValidLoopTime(loopTime)) return;
  Generate(speed, step, list, GeneratorLoop{true, 1.0 / loopTime});
}

QOHC_EXPORT void QoAPI_AutoGenerateTxRateLoopTimeEx(uint32_t speed, uint32_t step, StreamRateList* list,
                                                    double loopTime) {
  // The two generators below change nothing at an unsupported speed; the correction that
  // follows them would then work on raw input, so nothing is changed at all.
  if (!IsValidList(list) || !IsSupportedSpeed(speed) || !IsValidLoopTime(loopTime)) return;
  const uint16_t count = list->count;
  // Only the records in use are copied: the caller's buffer may end after them.
  StreamRateList whole;
  std::memcpy(&whole, list, UsedListBytes(*list));
  QoAPI_AutoGenerateTxRate(speed, step, &whole);
  if (loopTime == 1.0) {
    std::memcpy(list, &whole, UsedListBytes(whole));
    return;
  }
  QoAPI_AutoGenerateTxRateLoopTime(speed, step, list, loopTime);

  const double loopsPerSecond = 1.0 / loopTime;
  const double n = std::trunc(loopsPerSecond);
  double lost = 0;
  uint64_t total = 0;
  for (uint16_t i = 0; i < count; ++i) {
    const StreamRateRecord looped = list->records[i];
    const uint32_t frameBytes = looped.frameLength + static_cast<uint32_t>(kFrameOverheadBytes);
    lost += (static_cast<double>(whole.records[i].framesPerBurst) - looped.framesPerBurst * n) * frameBytes;
    total += static_cast<uint32_t>(frameBytes * looped.framesPerBurst);
  }
  const double k = total == 0 ? 0.0 : lost / static_cast<double>(total);
  const uint64_t loops = Trunc(loopsPerSecond + k);
  // Fewer than one loop per second (a loop time above 1 s): the loop generator's gaps stay.
  if (loops == 0) return;
  const uint64_t perLoop = static_cast<uint64_t>(speed) * 1000000 / loops / 8;
  uint64_t used = 0;
  for (uint16_t i = 0; i < count; ++i) {
    const StreamRateRecord r = list->records[i];
    const uint64_t gap1 = r.interFrameGap / 8;
    used += r.framesPerBurst * (r.frameLength + kPreambleBytes + gap1) - gap1;
  }
  if (used > perLoop) return;
  uint64_t g = (perLoop - used) / count * 8;
  if (g < kMinGeneratedGapBits) g = kMinGeneratedGapBits;
  for (uint16_t i = 0; i < count; ++i) list->records[i].interBurstGap = g;
}

QOHC_EXPORT void QoAPI_AutoGenerateTxRateSoomth(uint32_t speed, uint32_t step, StreamRateList* list) {
  // At an unsupported speed the generator changes nothing, and neither does this.
  if (!IsValidList(list) || !IsSupportedSpeed(speed)) return;
  QoAPI_AutoGenerateTxRate(speed, step, list);
  double smallest = 1488095200.0;
  for (uint16_t i = 0; i < list->count; ++i) {
    const double frames = list->records[i].framesPerBurst;
    if (frames < smallest) smallest = frames;
  }
  if (smallest <= 0) return;  // the generator writes at least one frame per burst
  for (uint16_t i = 0; i < list->count; ++i) {
    StreamRateRecord r = list->records[i];
    r.interBurstGap = r.interFrameGap;
    const double bursts = std::floor(r.framesPerBurst / smallest + 0.5);
    r.framesPerBurst = bursts == 0 ? 1 : static_cast<uint32_t>(bursts);
    list->records[i] = r;
  }
}

}  // extern "C"
