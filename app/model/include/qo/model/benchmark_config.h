#pragma once
// Per-benchmark parameter records and the custom frame-size lists.
#include <array>
#include <cstdint>
#include <vector>

namespace qo::model {

enum BenchmarkIndex : int {
  kThroughput = 0,
  kLatency = 1,
  kPacketLoss = 2,
  kBackToBack = 3,
};
inline constexpr int kBenchmarkCount = 4;

enum TestTopology : int {
  kOneToOne = 0,
  kOneToMany = 1,
  kManyToOne = 2,
  kRotate = 3,
  kFullyMeshed = 4,
};
inline constexpr int kTopologyCount = 5;

enum LearningMode : std::uint16_t {
  kLearnNever = 0,
  kLearnOnce = 1,
  kLearnEveryTrial = 2,
};

struct TestConfig {
  std::int32_t Duration = 3;  // seconds
  std::uint16_t Trail_Number = 1;
  double Rate_Init = 50.0;
  double Rate_Min = 10.0;  // throughput: lowest load; other benchmarks: the load step
  double Rate_Max = 100.0;
  double Rate_Resolution = 1.0;
  std::uint64_t Value_Accept = 0;  // frames
  std::uint8_t Select_Custom = 0;
  std::uint8_t Select_Random = 0;
  std::uint16_t FrameSize_Start = 64;
  std::uint16_t FrameSize_Step = 64;
  std::uint16_t FrameSize_Stop = 128;
  std::uint16_t Learn_Mode = kLearnOnce;
  std::uint16_t Learn_Retry = 1;
  double DTAL = 1.0;  // seconds
  double DTAT = 1.0;
  std::uint8_t Select_Bidirect = 0;
  std::uint8_t Select_Router = 0;
  std::uint8_t Select_Nexthop = 0;
  std::int32_t Payload = 0;  // "Random", "Increase", "0x55AA", "0x00FF", "All 1", "All 0"

  // Clearing the router test also clears the next-hop test.
  void SetSelectRouter(std::uint8_t on) {
    Select_Router = on != 0 ? 1 : 0;
    if (Select_Router == 0) Select_Nexthop = 0;
  }
  bool operator==(const TestConfig&) const = default;
};

// Frame size 0 stands for the mixed "Short-Long" sizes.
struct CustomThroughputEntry {
  std::uint16_t Frame_Size = 64;
  double Initial_Rate = 100.0;
  double Min_Rate = 10.0;
  double Max_Rate = 100.0;
  double Resolution_Rate = 1.0;
  std::uint64_t AcceptLoss_Rate = 0;
  bool operator==(const CustomThroughputEntry&) const = default;
};

struct CustomLoadEntry {
  std::uint16_t Frame_Size = 64;
  double Initial_Rate = 100.0;
  double Step_Rate = 10.0;
  double Max_Rate = 100.0;
  bool operator==(const CustomLoadEntry&) const = default;
};

// One row of the latency result grid: load and frame size.
struct _RateFramesize_T {
  double Rate = 0;
  std::uint16_t FrameSize = 0;
};

// The benchmark's display name: "Throughput", "Latency", "Packet Loss", "Back-to-back";
// "n/a" for any other index.
const char* GetTestItemName(int benchmark);

// Four records equal to the default record, index = BenchmarkIndex.
std::array<TestConfig, kBenchmarkCount> DefaultTestConfigs();
// The smallest frame size a protocol allows: 80 under IPv6, else 64.
std::uint16_t MinFrameSize(int testProtocol);
// Seven entries: 64 (80 under IPv6), 128, 256, 512, 1024, 1280, 1518.
std::vector<CustomThroughputEntry> DefaultCustomThroughputList(int testProtocol);
std::vector<CustomLoadEntry> DefaultCustomLoadList(int testProtocol);

}  // namespace qo::model
