/*
 * Turns steady-clock time into whole milliseconds and keeps a deadline as one absolute value, with
 * the largest value reserved for one that never passes.
 */
#include "qo/platform/clock.h"

namespace qo::platform {

std::uint64_t MonotonicMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Deadline Deadline::After(std::uint64_t ms) {
  const std::uint64_t now = MonotonicMs();
  // Compares before adding, so the sum can't wrap: at 1000, 50 ms gives 1050, while a huge
  // time-out becomes Never.
  return Deadline(ms >= kNever - now ? kNever : now + ms);
}

Deadline Deadline::Never() { return Deadline(kNever); }

bool Deadline::Passed() const { return !IsNever() && MonotonicMs() >= atMs_; }

std::uint64_t Deadline::RemainingMs() const {
  if (IsNever()) return kNever;
  const std::uint64_t now = MonotonicMs();
  return now >= atMs_ ? 0 : atMs_ - now;
}

std::chrono::steady_clock::time_point Deadline::TimePoint() const {
  using namespace std::chrono;
  if (IsNever()) return steady_clock::time_point::max();
  return steady_clock::time_point(duration_cast<steady_clock::duration>(milliseconds(atMs_)));
}

}  // namespace qo::platform
