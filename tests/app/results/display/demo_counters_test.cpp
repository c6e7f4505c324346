/*
 * Checks the counter messages built for the ports of a demo run. The table tests fill the shared
 * data with ports, then with pairs that name those ports by index, and hand over a callback that
 * keeps a copy of each message. The kept bytes are read back at fixed offsets, so the tests pin
 * down the message layout as well as the arithmetic.
 */
#include "results/display/demo_counters.h"

#include <gtest/gtest.h>

#include <cstring>

#include "qo/model/benchmark_config.h"

namespace qo::results {
namespace {

struct Report {
  std::vector<std::uint8_t> message;
  std::size_t length = 0;
  // Reads a counter in host byte order, with the offset counted from the record and not from the
  // start of the message. memcpy copes with unaligned offsets; the message must hold eight bytes
  // from there.
  std::uint64_t U64(std::size_t offset) const {
    std::uint64_t v = 0;
    std::memcpy(&v, message.data() + kDemoRecordOffset + offset, sizeof v);
    return v;
  }
};

class DemoCounters : public ::testing::Test {
 protected:
  void AddPorts(int count, std::uint16_t cardType = 53) {
    for (int i = 0; i < count; ++i) {
      model::PortInfo_T port;
      port.Chassis_ID = 1;
      port.Board_ID = 2;
      port.Port_ID = static_cast<std::uint8_t>(i + 1);
      port.Cardtype = cardType;
      port.Rate = 2;
      port.Duplex = 1;
      data.Port_Info.push_back(port);
    }
  }
  void AddPair(int source, int destination) {
    model::PortRelation_T pair;
    pair.Infoid = {static_cast<std::uint8_t>(source), static_cast<std::uint8_t>(destination)};
    pair.cur_rate_StoD = pair.cur_rate_DtoS = 100;
    data.Ports_Relation.push_back(pair);
  }
  CounterReceiver Receiver() {
    // The span only views the caller's buffer, so the bytes are copied to stay readable after the
    // callback returns.
    return [this](std::span<const std::uint8_t> m, std::size_t length) {
      reports.push_back({std::vector<std::uint8_t>(m.begin(), m.end()), length});
    };
  }

  view::SharedTestData data;
  view::NullViewLog log;
  std::vector<Report> reports;
};

TEST_F(DemoCounters, SizeBucketsAndCardTypes) {
  // Sizes at the bucket edges: 65 and 127 share offset 120, while 128 moves on to the next one.
  const struct {
    std::uint16_t size;
    std::size_t offset;
  } cases[] = {{63, 72}, {64, 112}, {65, 120}, {127, 120}, {128, 128}, {1023, 144}, {1522, 152}, {1523, 80}};
  for (const auto& c : cases) EXPECT_EQ(SizeBucketOffset(c.size), c.offset) << c.size;
  EXPECT_EQ(DemoCardType(68), 60);
  EXPECT_EQ(DemoCardType(53), 55);
  EXPECT_EQ(DemoCardType(49), 0);
}

TEST_F(DemoCounters, OneToOneMessageLayout) {
  AddPorts(2, 68);
  AddPair(0, 1);
  DemoCounterSettings settings;
  settings.duration = 2;
  ShowDemoCounterTable(data, log, settings, Receiver(), 127);
  ASSERT_EQ(reports.size(), 2u);
  const Report& tx = reports[0];
  EXPECT_EQ(tx.message.size(), kDemoMessageSize);
  EXPECT_EQ(tx.length, kDemoRecordSize);
  EXPECT_EQ(tx.message[0], 0x01);
  EXPECT_EQ(tx.message[1], 0x00);
  EXPECT_EQ(tx.message[8], 0);
  EXPECT_EQ(tx.message[9], 60);
  EXPECT_EQ(tx.message[22], 2);
  EXPECT_EQ(tx.message[23], 1);
  // A frame costs 20 bytes more on the wire, so 125000000 / 147 gives 850340 whole frames a second
  // and 1700680 in two seconds. The byte counter at 940 multiplies by 127 alone.
  const std::uint64_t perSecond = 125000000 / (127 + 20);
  EXPECT_EQ(tx.U64(900), 2 * perSecond);
  EXPECT_EQ(tx.U64(940), 2 * perSecond * 127);
  EXPECT_EQ(tx.U64(88), 0u);
  const Report& rx = reports[1];
  EXPECT_EQ(rx.U64(900), 0u);
  EXPECT_EQ(rx.U64(120), 2 * perSecond);
  EXPECT_EQ(rx.U64(432), perSecond);
  EXPECT_EQ(rx.message[23], 2);
}

// A receiving port of another speed than its sender counts the frames the sender sent.
TEST_F(DemoCounters, ReceiverCountsTheSendersFramesAtAnotherSpeed) {
  const struct {
    std::int16_t sourceRate, destinationRate;
    std::uint64_t frames;
  } cases[] = {{1, 2, 148809}, {2, 1, 1488095}};
  // Both rounds share one fixture; without the clearing, indexes 0 and 1 would still name the
  // first round's ports.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sourceRate);
    data.Port_Info.clear();
    data.Ports_Relation.clear();
    reports.clear();
    AddPorts(2);
    data.Port_Info[0].Rate = c.sourceRate;
    data.Port_Info[1].Rate = c.destinationRate;
    AddPair(0, 1);
    DemoCounterSettings settings;
    settings.duration = 1;
    ShowDemoCounterTable(data, log, settings, Receiver(), 64);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].U64(900), c.frames);
    EXPECT_EQ(reports[1].U64(88), c.frames);
    EXPECT_EQ(reports[1].U64(432), c.frames);
  }
}

TEST_F(DemoCounters, OneToManySplitsTheFramesInThirds) {
  AddPorts(4);
  for (int d = 1; d <= 3; ++d) AddPair(0, d);
  DemoCounterSettings settings;
  settings.topology = model::kOneToMany;
  settings.duration = 1;
  ShowDemoCounterTable(data, log, settings, Receiver(), 64);
  ASSERT_EQ(reports.size(), 4u);
  // 1488095 leaves 2 when divided by 3, so 1488093 frames are sent and each receiver gets 496031.
  const std::uint64_t sent = 1488095 - 1488095 % 3;
  EXPECT_EQ(reports[0].U64(900), sent);
  for (int d = 1; d <= 3; ++d) EXPECT_EQ(reports[static_cast<std::size_t>(d)].U64(88), sent / 3) << d;

  reports.clear();
  settings.burstCount = 0;  // counts as 1
  ShowDemoCounter(data, log, settings, Receiver(), 1, 0, 64, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].U64(88), sent / 3);
}

TEST_F(DemoCounters, BadIndexesAreSkipped) {
  AddPorts(2);
  AddPair(0, 1);
  // With two ports and one pair, 5 and 3 lie past the end of either list.
  ShowDemoCounter(data, log, {}, Receiver(), 5, 0, 64, 0);
  ShowDemoCounter(data, log, {}, Receiver(), 0, 3, 64, 0);
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace qo::results
