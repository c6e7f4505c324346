#pragma once
// The port configuration page's own rules: the media-check waits and the burst count with
// their limits, the test protocol's effect on the benchmarks' frame sizes, and the protocol
// grid's defaults.
#include <array>
#include <cstdint>

#include "qo/model/benchmark_config.h"
#include "qo/model/port_info.h"

namespace qo::ports {

inline constexpr std::int16_t kMaxMediaChangeTimeout = 500;
inline constexpr std::int16_t kMaxBurstCount = 30;

// The values of the three edits: minimum waiting time, media-change timeout (seconds) and the
// stream burst count.
struct MediaWaits {
  std::int16_t MWT = 8;
  std::int16_t MCT = 12;
  std::int16_t LoopCount = 1;
};

// Leaving an edit clamps its value: MWT below MCT, MCT at most 500 and above MWT, the burst
// count 1 to 30. True when the value moved.
bool ClampOnLeave(int edit, MediaWaits& waits);
// A spin step (+1 or -1) within the same limits; true when the value changed.
bool SpinStep(int edit, int direction, MediaWaits& waits);
enum MediaWaitEdit : int { kEditMWT = 0, kEditMCT = 1, kEditLoopCount = 2 };
// The widest range each edit's value can take: MWT 1 to 499, MCT 2 to 500, burst 1 to 30.
struct WaitRange {
  int min = 0;
  int max = 0;
};
WaitRange WaitEditRange(int edit);

// What a test protocol means for the test page.
struct ProtocolFrameSizes {
  std::uint16_t FrameSizeMax = 16100;
  std::uint16_t FrameSizeMin = 60;
};
// Sets the four benchmarks' frame-size range for the protocol: IPv6 raises starts below 80 to
// 80 (and then stops below 80); the others put back 64..128.
ProtocolFrameSizes AdjustFrameSizesForProtocol(std::uint8_t protocol,
                                                std::array<model::TestConfig, model::kBenchmarkCount>& configs);

// The protocol values a port gets from the Default button.
void SetProtocolDefaults(model::PortInfo_T& port);

}  // namespace qo::ports
