#pragma once
// The live monitor's port rows: at the start of every iteration one row per port that takes
// part, with what it sends, at which load, frame gap and rate. Also stores each pair's
// frame time on the way. Runs on the run worker; the rows go out through the engine's grid
// calls to the counter grid.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/engine_ui.h"
#include "qo/model/port_info.h"
#include "state/shared_test_data.h"
#include "state/view_log.h"

namespace qo::results {

enum MonitorPortKind : int {
  kSourcePort = 0,
  kReceivingPort = 1,
  kBidirectionalSource = 2,
  kSendingDestination = 3,
};

struct MonitorSettings {
  int topology = 0;
  std::uint8_t protocol = 0;
  bool bidirectional = false;  // the running benchmark's
  int meshPortCount = 0;
};

// Frame size of the short-long mix in the rate arithmetic.
std::uint16_t ShortLongFrameSize(std::uint8_t protocol);

struct SendingFigures {
  double rate = 0;   // frames per second
  double gap = 0;    // bits
  bool gapKnown = true;
};
// Line rate R, M = floor(R / (s + 20)); load 100: gap 96, rate M; else rate load/100 × M and
// gap floor(R / rate − (s + 8)) × 8. Load 0 sends nothing: rate 0, no gap.
SendingFigures SendingFiguresFor(std::int16_t speedCode, std::uint16_t size, double load);

// Texts of one port row by counter-grid column (empty: not written).
using MonitorRowTexts = std::array<std::optional<std::string>, 13>;
// group: the group number of the pair whose source the port is (Rotate), when it is one.
MonitorRowTexts DemoSendingTexts(const model::PortInfo_T& port, std::uint16_t frameSize, double load, int kind,
                                 const MonitorSettings& settings, std::optional<int> group);

// One port row at the next MonitorRowCount (which it advances).
void ShowDemoSending(view::SharedTestData& data, engine::IEngineUi& ui, view::ViewLog& log,
                     const MonitorSettings& settings, int portIndex, std::uint16_t frameSize, double load, int kind);
// The iteration's port rows by topology.
void ShowDemoSendingTable(view::SharedTestData& data, engine::IEngineUi& ui, view::ViewLog& log,
                          const MonitorSettings& settings, std::uint16_t frameSize);

}  // namespace qo::results
