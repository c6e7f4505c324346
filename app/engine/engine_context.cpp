/*
 * Reads and sets the benchmark records behind a range check: a benchmark number outside the list
 * reads as not bidirectional, is ignored when set, and gets record 0 from Config.
 */
#include "engine/engine_context.h"

#include <atomic>

namespace qo::engine {

bool EngineContext::SelectBidirect(int benchmark) const {
  if (benchmark < 0 || benchmark >= model::kBenchmarkCount) return false;
  // atomic_ref needs a non-const object, hence the cast; the flag is only read here.
  auto& flag = const_cast<std::uint8_t&>(TestConfigs[static_cast<std::size_t>(benchmark)].Select_Bidirect);
  return std::atomic_ref<std::uint8_t>(flag).load(std::memory_order_relaxed) != 0;
}

void EngineContext::SetSelectBidirect(int benchmark, bool on) {
  if (benchmark < 0 || benchmark >= model::kBenchmarkCount) return;
  std::atomic_ref<std::uint8_t>(TestConfigs[static_cast<std::size_t>(benchmark)].Select_Bidirect)
      .store(on ? 1 : 0, std::memory_order_relaxed);
}

const TestConfig& EngineContext::Config(int benchmark) const {
  const bool valid = benchmark >= 0 && benchmark < model::kBenchmarkCount;
  return TestConfigs[static_cast<std::size_t>(valid ? benchmark : 0)];
}

}  // namespace qo::engine
