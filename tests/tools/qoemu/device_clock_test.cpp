// The device under test on the model's clock: transmissions that take their time, stream
// reports once a second, jitter, media changes and the per-port faults.
#include "device_model.h"
#include "qo/wire/module_reports.h"

namespace qoemu::test {
namespace {

namespace wire = qo::wire;
namespace cmd = qo::wire::cmd;
namespace rep = qo::wire::report;

std::uint32_t LatencyOf(const Packet& report, std::size_t entry = 0) {
  return wire::GetU32BE(report.data() + rep::kStreamEntriesOffset + entry * rep::kStreamEntrySize + rep::kStreamEntryLatency);
}

class ClockTest : public DeviceModelTest {
 protected:
  // kA sends `frames` layer 2 frames of 64 bytes at the line rate to kB, tag kBase.
  void LoadAToB(std::uint64_t frames, bool atOnce) {
    Teach(kB);
    SetStreamBase(kB, 1);
    EntrySpec e;
    e.tag = 1;
    e.header = Ipv4UdpHeader(MacOf(kB), MacOf(kA), Ipv4Of(kA), Ipv4Of(kB), 64, 60);
    Send(TxEntryPacket(kA, e));
    Send(StartTxPacket(kA, frames, atOnce));
  }
  std::size_t StreamReports() const { return clock_.Reports(wire::msg::kStreamCounterReport).size(); }
  std::vector<std::uint8_t> LinkCodes() const {
    std::vector<std::uint8_t> codes;
    for (const auto& p : clock_.Reports(wire::msg::kLinkStatusServer)) codes.push_back(p[rep::kLinkCodeOffset]);
    return codes;
  }
};

// A million 64-byte frames at 1G take 672 ms: half of them are through after 336 ms.
TEST_F(ClockTest, FramesArriveWhileTheTransmissionRuns) {
  LoadAToB(1000000, true);
  clock_.Advance(336);
  EXPECT_EQ(Port(kB).counters.rx_frames, 500000u);
  EXPECT_EQ(Port(kA).counters.tx_frames, 500000u);
  EXPECT_TRUE(Port(kA).transmitting);
  EXPECT_TRUE(clock_.Reports(wire::msg::kTxEndReport).empty());
  clock_.Advance(335);
  EXPECT_TRUE(clock_.Reports(wire::msg::kTxEndReport).empty());
  clock_.Advance(1);
  EXPECT_EQ(clock_.Reports(wire::msg::kTxEndReport).size(), 1u);
  EXPECT_EQ(Port(kB).counters.rx_frames, 1000000u);
  EXPECT_EQ(Port(kB).rx_streams[1], 1000000u);
}

TEST_F(ClockTest, StopEndsWithTheFramesSentSoFar) {
  LoadAToB(1000000, true);
  clock_.Advance(168);
  Command(cmd::kStopTx, kA);
  EXPECT_EQ(clock_.Reports(wire::msg::kTxEndReport).size(), 1u);
  EXPECT_EQ(Port(kA).counters.tx_frames, 250000u);
  EXPECT_EQ(Port(kB).counters.rx_frames, 250000u);
  clock_.Advance(1000);
  EXPECT_EQ(clock_.Reports(wire::msg::kTxEndReport).size(), 1u);  // the scheduled end is void
  EXPECT_EQ(Port(kB).counters.rx_frames, 250000u);
}

TEST_F(ClockTest, StoppedCountersHoldUntilStartedAgain) {
  LoadAToB(1000000, true);
  clock_.Advance(168);
  Command(cmd::kStopCounterStatistics, kB);
  Command(cmd::kStopStreamCounter, kB);
  clock_.Advance(168);
  EXPECT_EQ(Port(kB).counters.rx_frames, 250000u);
  EXPECT_EQ(Port(kB).rx_streams[1], 250000u);
  Command(cmd::kStartCounterStatistics, kB);
  clock_.Advance(336);
  EXPECT_EQ(Port(kB).counters.rx_frames, 750000u);  // what arrived while stopped is not counted
  EXPECT_EQ(Port(kB).rx_streams[1], 250000u);        // still stopped
  Command(cmd::kClearCounterStatistics, kB);
  EXPECT_EQ(Port(kB).counters.rx_frames, 0u);
}

TEST_F(ClockTest, RunningStreamCountersReportOnceASecond) {
  LoadAToB(1000, true);
  Command(cmd::kStartStreamCounter, kB);
  clock_.Advance(4999);
  EXPECT_EQ(StreamReports(), 4u);
  clock_.Advance(1);
  EXPECT_EQ(StreamReports(), 5u);
  Command(cmd::kStopStreamCounter, kB);
  clock_.Advance(3000);
  EXPECT_EQ(StreamReports(), 5u);
  const Packet last = clock_.Reports(wire::msg::kStreamCounterReport).back();
  EXPECT_EQ(last[rep::kStreamEntriesOffset], rep::kStreamEntryUsed);
  EXPECT_EQ(wire::GetU32BE(last.data() + rep::kStreamEntriesOffset + 4), 1000u);
}

// Lat 5 us on a Kd467 at 1G (0.32 us of its own): 5.52 and 5.12 us in turn.
TEST_F(ClockTest, JitterStepsOncePerReportOfEachPort) {
  DeviceSettings s;
  s.latency_us = 5;
  s.jitter_us = {0.2, -0.2};
  Apply(s);
  for (int i = 0; i < 4; ++i) Command(cmd::kReadStreamCounter, kKd467);
  Command(cmd::kReadStreamCounter, kKd467Second);
  // Reports without streams carry no entry; read the latency from a port with one.
  for (const PortAddress port : {kKd467, kKd467Second}) {
    Teach(port);
    SetStreamBase(port, 1);
  }
  for (const PortAddress to : {kKd467, kKd467Second}) {
    EntrySpec e;
    e.tag = 1;
    e.header = Ipv4UdpHeader(MacOf(to), MacOf(kA), Ipv4Of(kA), Ipv4Of(to), 64, 60);
    Send(TxEntryPacket(kA, e));
    Send(StartTxPacket(kA, 10, true));
    clock_.Advance(100);
  }
  clock_.sent.clear();
  for (int i = 0; i < 4; ++i) Command(cmd::kReadStreamCounter, kKd467);
  Command(cmd::kReadStreamCounter, kKd467Second);
  const auto reports = clock_.Reports(wire::msg::kStreamCounterReport);
  ASSERT_EQ(reports.size(), 5u);
  // kKd467 had four reports before: its pattern goes on from the start; the other port's
  // one report left it at the second value.
  EXPECT_EQ(LatencyOf(reports[0]), 138u);
  EXPECT_EQ(LatencyOf(reports[1]), 128u);
  EXPECT_EQ(LatencyOf(reports[2]), 138u);
  EXPECT_EQ(LatencyOf(reports[3]), 128u);
  EXPECT_EQ(LatencyOf(reports[4]), 128u);
}

struct MediaCase {
  const char* name;
  bool media_never;
  bool link_down;
  std::vector<std::uint8_t> codes;  // link reports at once and after the delay
};

class MediaChange : public ClockTest, public ::testing::WithParamInterface<MediaCase> {};

TEST_P(MediaChange, LinkGoesDownAtOnceAndComesUpAfterTheDelay) {
  const MediaCase& c = GetParam();
  DeviceSettings s;
  s.media_delay_ms = 2000;
  if (c.media_never) s.media_never = {kA};
  if (c.link_down) s.link_down = {kA};
  Apply(s);
  Packet media = ModuleCommand(cmd::kMediaChange, 0, kA.chassis, kA.slot, kA.port, 34);
  wire::PutU16BE(media.data() + 24, 0x4000 | 3);  // 100M full duplex
  Send(media);
  EXPECT_EQ(clock_.Replies(wire::ReplyId(cmd::kMediaChange)).size(), 1u);
  EXPECT_EQ(LinkCodes(), std::vector<std::uint8_t>{c.codes[0]});
  Command(cmd::kLinkStatus, kA);
  EXPECT_EQ(LinkCodes().back(), 255);  // down while the media changes
  clock_.Advance(1999);
  EXPECT_EQ(LinkCodes().size(), 2u);
  clock_.Advance(1);
  ASSERT_EQ(LinkCodes().size(), 3u);
  EXPECT_EQ(LinkCodes().back(), c.codes[1]);
}

INSTANTIATE_TEST_SUITE_P(Cases, MediaChange,
                         ::testing::Values(MediaCase{"Reached", false, false, {255, 3}},
                                           MediaCase{"NeverReachedKeepsItsCode", true, false, {255, 11}},
                                           MediaCase{"LinkDownStaysDown", false, true, {255, 255}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ClockTest, TheNewLinkSetsTheLineRate) {
  Packet media = ModuleCommand(cmd::kMediaChange, 0, kA.chassis, kA.slot, kA.port, 34);
  wire::PutU16BE(media.data() + 24, 0x4000 | 3);
  Send(media);
  clock_.Advance(1000);
  // 100 000 frames of 84 bytes at 100M: 672 ms instead of 67.2.
  LoadAToB(100000, true);
  clock_.Advance(671);
  EXPECT_TRUE(clock_.Reports(wire::msg::kTxEndReport).empty());
  clock_.Advance(1);
  EXPECT_EQ(clock_.Reports(wire::msg::kTxEndReport).size(), 1u);
}

TEST_F(ClockTest, LinkDownPortPassesNothing) {
  for (const bool senderDown : {true, false}) {
    SCOPED_TRACE(senderDown ? "sender" : "receiver");
    model_->device().SetSwitch(Device::Switch::kLinkDown, senderDown ? kA : kB, true);
    Command(cmd::kClearCounterStatistics, kA);
    Command(cmd::kClearCounterStatistics, kB);
    clock_.sent.clear();
    LoadAToB(1000, true);
    clock_.Advance(1000);
    EXPECT_EQ(Port(kA).counters.tx_frames, senderDown ? 0u : 1000u);
    EXPECT_EQ(Port(kB).counters.rx_frames, 0u);
    EXPECT_EQ(clock_.Reports(wire::msg::kTxEndReport).size(), 1u);
    Command(cmd::kLinkStatus, senderDown ? kA : kB);
    EXPECT_EQ(LinkCodes().back(), 255);
    model_->device().SetSwitch(Device::Switch::kLinkDown, senderDown ? kA : kB, false);
  }
  Command(cmd::kLinkStatus, kB);
  EXPECT_EQ(LinkCodes().back(), 11);
}

TEST_F(ClockTest, NoTxEndKeepsTheReportButNotTheFrames) {
  model_->device().SetSwitch(Device::Switch::kNoTxEnd, kA, true);
  LoadAToB(1000, true);
  clock_.Advance(1000);
  EXPECT_FALSE(Port(kA).transmitting);
  EXPECT_TRUE(clock_.Reports(wire::msg::kTxEndReport).empty());
  EXPECT_EQ(Port(kB).counters.rx_frames, 1000u);
  Command(cmd::kStopTx, kA);
  EXPECT_TRUE(clock_.Reports(wire::msg::kTxEndReport).empty());
}

// Two transmissions that overlap only in part still share the egress port.
TEST_F(ClockTest, ALaterOverlappingTransmissionCutsBoth) {
  Teach(kC);
  SetStreamBase(kC, 1);
  for (const auto& [from, tag] : {std::pair{kA, 1}, std::pair{kB, 2}}) {
    EntrySpec e;
    e.tag = static_cast<std::uint16_t>(tag);
    e.gap_bits = 544;  // 60 %
    e.header = Ipv4UdpHeader(MacOf(kC), MacOf(from), Ipv4Of(from), Ipv4Of(kC), 64, 60);
    Send(TxEntryPacket(from, e));
  }
  Send(StartTxPacket(kA, 1000000, true));  // 1120 ms
  clock_.Advance(100);
  Send(StartTxPacket(kB, 1000000, true));
  clock_.Advance(5000);
  EXPECT_EQ(Port(kC).rx_streams[1], 833333u);
  EXPECT_EQ(Port(kC).rx_streams[2], 833333u);
}

}  // namespace
}  // namespace qoemu::test
