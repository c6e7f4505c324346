/*
 * Checks the rows that a demo run writes to the live monitor, first as texts for a single port and
 * then as whole tables. The text tests call the row builder directly and look at its columns. The
 * table tests go through the shared data and a recording interface, whose stored cells show what
 * was sent to the grid. Rows are written only while the shared data says that a test is running.
 */
#include "results/display/live_monitor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/fakes/recording_ui.h"
#include "qo/model/benchmark_config.h"
#include "qo/model/port_info.h"
#include "state/view_log.h"

namespace qo::results {
namespace {

using engine::EngineGrid;

model::PortInfo_T Port(int slot, int port, std::int16_t speed = 2) {
  model::PortInfo_T info;
  info.Chassis_ID = 1;
  info.Board_ID = static_cast<std::uint8_t>(slot);
  info.Port_ID = static_cast<std::uint8_t>(port);
  info.Rate = speed;
  info.Alias = "alias" + std::to_string(slot);
  return info;
}

TEST(MonitorRowTexts, RateAndGapColumns) {
  const MonitorSettings settings;
  const struct {
    std::uint16_t size;
    double load;
    const char* rate;
    const char* gap;
  } cases[] = {
      {64, 100, "1488095", "96 "},
      {64, 50, "744047", "768 "},
      {1518, 100, "81274", "96 "},
      {64, 0, "0", "n/a "},  // nothing sent: no division by zero
  };
  for (const auto& c : cases) {
    const MonitorRowTexts texts = DemoSendingTexts(Port(2, 1), c.size, c.load, kSourcePort, settings, std::nullopt);
    EXPECT_EQ(texts[5].value(), c.rate) << c.size << "/" << c.load;
    EXPECT_EQ(texts[3].value(), c.gap) << c.size << "/" << c.load;
    EXPECT_EQ(texts[0].value(), "(1,2,1)");
    EXPECT_EQ(texts[11].value(), "0");
    EXPECT_EQ(texts[12].value(), "0.000000");
  }
}

TEST(MonitorRowTexts, ShortLongAndReceivingRows) {
  MonitorSettings settings;
  EXPECT_EQ(ShortLongFrameSize(model::kLayer2), 791);
  EXPECT_EQ(ShortLongFrameSize(2), 799);
  const MonitorRowTexts shortLong = DemoSendingTexts(Port(2, 1), 0, 100, kSourcePort, settings, std::nullopt);
  EXPECT_EQ(shortLong[2].value(), " Short-Long");
  EXPECT_EQ(shortLong[3].value(), "Auto ");
  EXPECT_EQ(shortLong[5].value(), "Auto ");
  // The rate comes from the averaged size plus 20 bytes: 125000000 / 811, rounded down to 154130.
  EXPECT_EQ(SendingFiguresFor(2, 791, 100).rate, std::floor(125000000.0 / 811));

  const MonitorRowTexts receiving = DemoSendingTexts(Port(3, 1), 64, 100, kReceivingPort, settings, std::nullopt);
  EXPECT_EQ(receiving[2].value(), "n/a");
  EXPECT_EQ(receiving[3].value(), "n/a ");
  EXPECT_EQ(receiving[5].value(), "n/a ");
  EXPECT_EQ(receiving[1].value(), "alias3");

  settings.topology = model::kRotate;
  // The last argument is the group number, shown before the alias. An empty optional means that
  // the row has no text for this column, which differs from an empty string.
  EXPECT_EQ(DemoSendingTexts(Port(2, 1), 64, 100, kBidirectionalSource, settings, 4)[1].value(), "Group 4 - alias2");
  EXPECT_FALSE(DemoSendingTexts(Port(2, 1), 64, 100, kReceivingPort, settings, 4)[1].has_value());
  settings.topology = model::kFullyMeshed;
  EXPECT_FALSE(DemoSendingTexts(Port(2, 1), 64, 100, kSendingDestination, settings, 4)[1].has_value());
}

class MonitorTable : public ::testing::Test {
 protected:
  // Port 0 is the source of all three pairs, and ports 1 to 3 are the destinations. A port's slot
  // is its index plus 2, so "(1,5,1)" is the last one. TestRunning must be set or the tables stay
  // empty.
  void SetUp() override {
    data.Port_Info = {Port(2, 1), Port(3, 1), Port(4, 1), Port(5, 1)};
    for (int p = 0; p < 3; ++p) {
      model::PortRelation_T pair;
      pair.Infoid = {0, static_cast<std::uint8_t>(p + 1)};
      pair.cur_rate_StoD = 100;
      pair.cur_rate_DtoS = 50;
      data.Ports_Relation.push_back(pair);
    }
    data.TestRunning = 1;
  }

  std::string Cell(int column, int row) { return ui.GridCellText(EngineGrid::kLiveMonitor, column, row); }

  view::SharedTestData data;
  engine::fakes::RecordingUi ui;
  view::NullViewLog log;
};

TEST_F(MonitorTable, OneToOneWritesBothEndsOfEveryPair) {
  MonitorSettings settings;
  settings.bidirectional = true;
  ShowDemoSendingTable(data, ui, log, settings, 64);
  // Three pairs with two rows each; the rows start at 1.
  EXPECT_EQ(data.MonitorRowCount.load(), 6);
  EXPECT_EQ(Cell(0, 1), "(1,2,1)");
  EXPECT_EQ(Cell(4, 1), "100.00");
  EXPECT_EQ(Cell(0, 2), "(1,3,1)");
  EXPECT_EQ(Cell(4, 2), "50.00");  // the reverse rate, and it sends
  EXPECT_EQ(Cell(0, 6), "(1,5,1)");
  // 72 bytes at 125 bytes per microsecond take 0.576 microseconds.
  EXPECT_DOUBLE_EQ(data.Ports_Relation[2].frame_time, (64 + 8) / 125.0);
}

TEST_F(MonitorTable, OneToManyHeadersAndReceivers) {
  MonitorSettings settings;
  settings.topology = model::kOneToMany;
  ShowDemoSendingTable(data, ui, log, settings, 128);
  // The shared source is listed once although three pairs name it: two headings, one source and
  // three destinations make six rows. Each heading accounts for one join.
  EXPECT_EQ(Cell(0, 1), "Source Port(s)");
  EXPECT_EQ(Cell(0, 2), "(1,2,1)");
  EXPECT_EQ(Cell(0, 3), "Destination Port(s)");
  EXPECT_EQ(Cell(0, 6), "(1,5,1)");
  EXPECT_EQ(Cell(2, 6), "n/a");
  EXPECT_EQ(data.MonitorRowCount.load(), 6);
  EXPECT_EQ(ui.EventsOf("GridSendJoin").size(), 2u);
}

TEST_F(MonitorTable, StoppedRunWritesNothingAndBadPortIsSkipped) {
  data.TestRunning = 0;
  ShowDemoSendingTable(data, ui, log, MonitorSettings{}, 64);
  EXPECT_EQ(data.MonitorRowCount.load(), 0);
  // SetUp makes four ports, so index 9 names none of them.
  ShowDemoSending(data, ui, log, MonitorSettings{}, 9, 64, 100, kSourcePort);
  EXPECT_EQ(data.MonitorRowCount.load(), 0);
  EXPECT_TRUE(ui.EventsOf("GridSendText").empty());
}

}  // namespace
}  // namespace qo::results
