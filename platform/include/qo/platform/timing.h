#pragma once
// Every wait, time-out, poll and pause is a named TimingConstant in its deliverable's
// Timing table. QO_TIME_SCALE (read once) scales them all so that tests run fast.
#include <cstdint>

namespace qo::platform {

// The scale in force: QO_TIME_SCALE from the environment, 1.0 when unset or invalid.
double TimeScale();
// Replaces the scale (tests, and tools that take --time-scale). Values <= 0 are ignored.
void SetTimeScale(double scale);
// designMs multiplied by the scale; never 0 for a non-zero design value.
std::uint32_t ScaledMs(std::uint32_t designMs);

struct TimingConstant {
  const char* name;
  std::uint32_t designMs;
  std::uint32_t Ms() const { return ScaledMs(designMs); }
};

}  // namespace qo::platform
