// A demo run by the engine's run worker with the live monitor's port rows plugged in.
#include <gtest/gtest.h>

#include "quiet_port_settings.h"
#include "engine/run_worker.h"
#include "engine_fixture.h"
#include "results/display/demo_counters.h"
#include "results/display/live_monitor.h"
#include "view/server_event_decoder.h"
#include "view/standins.h"

namespace qo::results {
namespace {

using engine::EngineGrid;

// Runs the engine's worker on a throughput test with a single frame size, since start and stop are
// both 64. The constructor plugs the real monitor table into the engine and sets the port counters
// itself, so the whole path from run to grid cells is exercised without a device. The callbacks
// hold this, so the worker must be done before the fixture goes away.
class MonitorRun : public engine::testing::EngineTest {
 protected:
  MonitorRun() : worker(engine) {
    context.pairList.lines = {"pair"};
    data.DemoMode = 1;
    data.FactoryTest = 1;
    data.BenchmarkMask = 1 << model::kThroughput;
    model::TestConfig& c = context.TestConfigs[model::kThroughput];
    c.Duration = 2;
    c.FrameSize_Start = 64;
    c.FrameSize_Step = 64;
    c.FrameSize_Stop = 64;
    engine.showDemoSendingTable = [this](std::int16_t frameSize) {
      MonitorSettings settings;
      settings.topology = context.topology;
      settings.bidirectional = context.SelectBidirect(model::kThroughput);
      ShowDemoSendingTable(data, ui, log, settings, static_cast<std::uint16_t>(frameSize));
    };
    // Sent and received counts are made equal, so no iteration shows a loss and the verdict can
    // pass. The lock guards data shared with the worker.
    onDemoTable = [this](std::int16_t) {
      auto lock = data.Lock();
      for (model::PortInfo_T& port : data.Port_Info) port.TX = port.RX = 1000;
      for (model::PortRelation_T& pair : data.Ports_Relation) pair.D_cur_rxxtag_pkts = pair.S_cur_rxxtag_pkts = 1000;
    };
  }

  std::string Cell(int column, int row) { return ui.GridCellText(EngineGrid::kLiveMonitor, column, row); }

  // The counter grid as the receive callback sees it: the recording interface's cells.
  class UiMonitor final : public view::LiveMonitorGrid {
   public:
    explicit UiMonitor(engine::fakes::RecordingUi& ui) : ui_(ui) {}
    int RowCount() override { return ui_.GridRowCount(EngineGrid::kLiveMonitor); }
    std::string CellText(int column, int row) override { return ui_.GridCellText(EngineGrid::kLiveMonitor, column, row); }
    void SetText(int column, int row, const std::string& text) override {
      ui_.GridSendText(EngineGrid::kLiveMonitor, column, row, text);
    }
    void RedrawAll() override {}

   private:
    engine::fakes::RecordingUi& ui_;
  };

  engine::RunWorker worker;
};

TEST_F(MonitorRun, StatusPortAndVerdictRowsOfEveryIteration) {
  MakeOneToOne(1);
  UiMonitor monitor(ui);
  view::QuietPortSettingsPage portPage;
  view::StandInViewWindows windows;
  view::ServerEventDecoder decoder(data, view::ViewServices{log, context, portPage, windows, monitor});
  const auto previous = onDemoTable;
  // The earlier callback is kept by value and called first, so its lock is released before the
  // counter table is built. The counter messages then pass through the decoder as server messages
  // would.
  onDemoTable = [&, previous](std::int16_t frameSize) {
    previous(frameSize);
    DemoCounterSettings settings;
    settings.duration = context.TestConfigs[model::kThroughput].Duration;
    // The decoder gets the size of the whole message; the record length in the second argument is
    // not used.
    ShowDemoCounterTable(data, log, settings,
                         [&decoder](std::span<const std::uint8_t> m, std::size_t) { decoder.OnServerMessage(m.data(), m.size()); },
                         static_cast<std::uint16_t>(frameSize));
  };
  ASSERT_TRUE(worker.Start());
  // Join comes before the cells are read, and before the decoder and monitor that the callback
  // holds by reference go out of scope.
  worker.Join();
  // Iteration block: status line, source row, destination row, verdict row.
  EXPECT_EQ(Cell(0, 0).rfind("Benchmark : Throughput, Topology : One to One, Trial : 1", 0), 0u) << Cell(0, 0);
  EXPECT_EQ(Cell(2, 1), "64");
  EXPECT_EQ(Cell(0, 1).rfind("(1,", 0), 0u) << Cell(0, 1);
  EXPECT_FALSE(Cell(5, 1).empty());
  EXPECT_EQ(Cell(2, 2), "n/a");
  EXPECT_EQ(Cell(0, 3), "Unconformity : 0");
  // The counter reports of the iteration reached the rows.
  EXPECT_EQ(Cell(6, 1), "1488095");  // 2 s at the search's first load, 50 % of 1488095 frames/s
  EXPECT_FALSE(Cell(8, 2).empty());
  EXPECT_EQ(Cell(0, 4).rfind("Benchmark : Throughput", 0), 0u) << Cell(0, 4);
  // Every match overwrites the flag, so the last colour event with 3 as its third value decides.
  bool green = false;
  for (const auto& e : ui.EventsOf("GridSendTextColor")) {
    if (e.values.size() == 4 && e.values[2] == 3) green = (e.values[3] == 0x00DC00 || e.values[3] == 0xDC00);
  }
  EXPECT_TRUE(green);
  EXPECT_GT(data.Ports_Relation[0].frame_time, 0);
}

}  // namespace
}  // namespace qo::results
