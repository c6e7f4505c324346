#pragma once
// Monotonic milliseconds and deadlines: every wait of the project counts on these.
#include <chrono>
#include <cstdint>

namespace qo::platform {

std::uint64_t MonotonicMs();

class Deadline {
 public:
  static Deadline After(std::uint64_t ms);
  static Deadline Never();
  static Deadline At(std::uint64_t monotonicMs) { return Deadline(monotonicMs); }

  bool IsNever() const { return atMs_ == kNever; }
  bool Passed() const;
  std::uint64_t RemainingMs() const;
  std::uint64_t AtMs() const { return atMs_; }
  std::chrono::steady_clock::time_point TimePoint() const;

 private:
  static constexpr std::uint64_t kNever = UINT64_MAX;
  explicit Deadline(std::uint64_t atMs) : atMs_(atMs) {}
  std::uint64_t atMs_;
};

}  // namespace qo::platform
