#pragma once
// Demo mode's counter reports: after each iteration the counters the chassis would report,
// built from what each port sent and handed to the receive callback as if they had arrived.
#include <cstdint>
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "state/shared_test_data.h"
#include "state/view_log.h"

namespace qo::results {

inline constexpr std::size_t kDemoMessageSize = 1782;
inline constexpr std::size_t kDemoRecordSize = 1436;
inline constexpr std::size_t kDemoRecordOffset = 24;

struct DemoCounterSettings {
  int topology = 0;
  bool bidirectional = false;
  int meshPortCount = 0;
  int duration = 1;     // seconds of the running benchmark
  int burstCount = 1;   // a count below 1 counts as 1
  std::uint8_t protocol = 0;  // model::TestProtocol: the size the mixed frames count as
};

// Record offset of the receive-size bucket of a frame size.
std::size_t SizeBucketOffset(std::uint16_t frameSize);
// Card type carried in the report header: 60 for 68, 55 for 53, else 0.
std::uint16_t DemoCardType(std::uint16_t cardType);

// The message (record at kDemoRecordOffset) and the record length passed on.
using CounterReceiver = std::function<void(std::span<const std::uint8_t> message, std::size_t length)>;

// One synthetic report for Port_Info record portIndex as port of pair pairIndex.
void ShowDemoCounter(view::SharedTestData& data, view::ViewLog& log, const DemoCounterSettings& settings,
                     const CounterReceiver& receive, int portIndex, int pairIndex, std::uint16_t frameSize, int kind);
// The reports of one iteration, by topology.
void ShowDemoCounterTable(view::SharedTestData& data, view::ViewLog& log, const DemoCounterSettings& settings,
                          const CounterReceiver& receive, std::uint16_t frameSize);

}  // namespace qo::results
