/*
 * Keeps one process-wide factor that stretches or shrinks waits given in design milliseconds. The
 * factor comes from QO_TIME_SCALE on first use, falls back to 1.0 unless the text gives a positive
 * finite number, and can be replaced while threads read it.
 */
#include "qo/platform/timing.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace qo::platform {
namespace {

double ReadScaleFromEnvironment() {
  const char* text = std::getenv("QO_TIME_SCALE");
  if (text == nullptr || *text == '\0') return 1.0;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || !std::isfinite(value) || value <= 0.0) return 1.0;
  return value;
}

std::atomic<double>& Scale() {
  static std::atomic<double> scale{ReadScaleFromEnvironment()};
  return scale;
}

}  // namespace

double TimeScale() { return Scale().load(std::memory_order_relaxed); }

void SetTimeScale(double scale) {
  if (std::isfinite(scale) && scale > 0.0) Scale().store(scale, std::memory_order_relaxed);
}

std::uint32_t ScaledMs(std::uint32_t designMs) {
  if (designMs == 0) return 0;
  const double scaled = std::llround(static_cast<double>(designMs) * TimeScale());
  // A nonzero wait stays nonzero: 3 ms at scale 0.1 rounds to 0 and becomes 1.
  if (scaled < 1.0) return 1;
  if (scaled >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
    return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(scaled);
}

}  // namespace qo::platform
