// Conversions between line rate, utilisation, packets per second and frame length.
#include "qoapi_hardwarecheck.h"
#include "rate_arithmetic.h"

using namespace qo::util::rate;

extern "C" {

QOHC_EXPORT double QoAPI_CalLineRatebyUtilization(uint32_t speed, double percent) { return speed * percent / 100; }

QOHC_EXPORT double QoAPI_CalUtilizationbyLineRate(uint32_t speed, double rate) {
  // A line of speed 0 carries nothing: 0 rather than a division by zero.
  if (speed == 0) return 0.0;
  return rate / speed * 100;
}

QOHC_EXPORT double QoAPI_CalLineRatebyPPS(uint64_t pps, uint32_t length) {
  return static_cast<double>(pps * (static_cast<uint64_t>(length) + kFrameOverheadBytes)) * 8 / 1e6;
}

QOHC_EXPORT uint64_t QoAPI_CalPPSbyLineRate(double rate, uint32_t length) {
  return BytesPerSecond(rate) / (static_cast<uint64_t>(length) + kFrameOverheadBytes);
}

QOHC_EXPORT uint64_t QoAPI_CalPacketLength(double rate, uint64_t pps) {
  if (pps == 0 || rate == 0.0) return 0;
  const uint64_t slot = BytesPerSecond(rate) / pps;
  // A slot shorter than the 20 bytes of overhead holds no frame: 0, not a wrapped length.
  if (slot < kFrameOverheadBytes) return 0;
  return slot - kFrameOverheadBytes;
}

QOHC_EXPORT double QoAPI_CalLineRate3(uint64_t frames, uint64_t bytes, uint32_t duration) {
  // No time elapsed, no rate: 0 rather than a division by zero.
  if (duration == 0) return 0.0;
  return static_cast<double>(8 * bytes + 8 * kFrameOverheadBytes * frames) / duration;
}

QOHC_EXPORT uint64_t QoAPI_CalPPS2(uint32_t speed, uint32_t length, uint64_t gap1, uint64_t gap2, uint64_t count) {
  const uint64_t bits = count * (8ull * length + gap1) - gap1 + gap2;
  // A cycle of no bits has no rate: 0 rather than a division by zero.
  if (bits == 0) return 0;
  return Trunc(speed * 1e6 / static_cast<double>(bits));
}

QOHC_EXPORT double QoAPI_CalLineRate(uint32_t speed, uint32_t length, uint64_t gap1, uint64_t gap2, uint64_t count) {
  return QoAPI_CalLineRatebyPPS(QoAPI_CalPPS2(speed, length, gap1, gap2, count), length);
}

}  // extern "C"
