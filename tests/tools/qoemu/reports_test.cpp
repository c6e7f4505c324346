// Golden bytes of the packets the emulator builds.
#include "reports.h"

#include <gtest/gtest.h>

#include "qo/wire/module_reports.h"

namespace qoemu {
namespace {

namespace wire = qo::wire;
namespace rep = qo::wire::report;
using Bytes = std::vector<std::uint8_t>;

constexpr PortAddress kPort{0x0102, 3, 4};

TEST(Reports, AcknowledgementEchoesTheRequest) {
  wire::PacketHeader request;
  request.cmd = 0x0004;
  request.seq = 0x01020304;
  request.subcmd = 2;
  const Packet ack = BuildAck(request, 5, 54, kPort);
  ASSERT_EQ(ack.size(), 60u);
  EXPECT_EQ(Bytes(ack.begin(), ack.begin() + 24),
            (Bytes{0x80, 0x04, 0, 5, 1, 2, 3, 4, 0, 54, 0, 2, 0, 60, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}));
}

TEST(Reports, StreamCounterEntriesSplitTheCountIntoThreeWords) {
  const Packet p = BuildStreamCounterReport(kPort, 54, {{7, 0x0000123456789ABCull, 250}, {9, 1, 0}});
  ASSERT_EQ(p.size(), 24u + 2 * 50);
  EXPECT_EQ(wire::GetU16BE(p.data()), wire::msg::kStreamCounterReport);
  EXPECT_EQ(wire::GetU16BE(p.data() + 12), 124);
  EXPECT_EQ(Bytes(p.begin() + 24, p.begin() + 32), (Bytes{0x20, 7, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}));
  EXPECT_EQ(wire::GetU32BE(p.data() + 24 + 24), 250u);
  EXPECT_EQ(p[74 + 1], 9);
  const std::vector<StreamCount> many(40, StreamCount{1, 1, 1});
  EXPECT_EQ(BuildStreamCounterReport(kPort, 54, many).size(), 24u + 29 * 50);
}

TEST(Reports, CounterReportPutsFramesInTheirSizeClass) {
  struct Case {
    std::uint16_t frame_length;  // without the check sequence
    std::size_t size_class;
  };
  for (const Case& c : {Case{60, 0}, Case{64, 1}, Case{123, 1}, Case{124, 2}, Case{1514, 5}}) {
    const Packet p = BuildCounterReport(kPort, 54, PortCounters{1, 2, 3, 4}, c.frame_length);
    ASSERT_EQ(p.size(), rep::kCounterReportSize);
    const std::uint8_t* record = p.data() + rep::kCounterRecordOffset;
    for (std::size_t k = 0; k < 6; ++k) {
      EXPECT_EQ(wire::GetU64BE(record + rep::kRxSizeClass64 + 8 * k), k == c.size_class ? 3u : 0u) << c.frame_length;
    }
    EXPECT_EQ(wire::GetU64BE(record + rep::kTxFrames), 1u);
    EXPECT_EQ(wire::GetU64BE(record + rep::kTxBytes), 2u);
    EXPECT_EQ(wire::GetU64BE(record + rep::kRxFrames), 3u);
    EXPECT_EQ(wire::GetU64BE(record + rep::kRxBytes), 4u);
  }
}

TEST(Reports, VersionReportFields) {
  BoardVersions v;
  v.firmware = {3, 2, 20};
  v.fpga = {4, 5, 6};
  v.prom = {7, 8, 9};
  v.module_hardware = 10;
  v.board_hardware = 11;
  const Packet p = BuildVersionReport(kPort, 54, v);
  ASSERT_EQ(p.size(), 84u);
  EXPECT_EQ(Bytes(p.begin() + 28, p.begin() + 48),
            (Bytes{0, 3, 0, 2, 0, 7, 0, 8, 0, 4, 0, 5, 0, 6, 0, 20, 0, 9, 0, 10}));
  EXPECT_EQ(wire::GetU16BE(p.data() + 68), 11);
  EXPECT_EQ(Bytes(p.begin() + 70, p.begin() + 76), (Bytes{0x06, 0xD4, 0xB1, 0x02, 3, 4}));
}

TEST(Reports, SystemReplies) {
  const Packet count = BuildClientCountReply(3, 2);
  EXPECT_EQ(Bytes(count.begin(), count.begin() + 4), (Bytes{0x80, 0xF9, 0, 3}));
  EXPECT_EQ(Bytes(count.begin() + 20, count.begin() + 25), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 2}));
  const Packet reconnect = BuildReconnectReply(3, 264);
  EXPECT_EQ(wire::GetU16BE(reconnect.data() + 20), 264);
  const Packet version = BuildServerVersionReply(1, std::string(100, 'v'));
  ASSERT_EQ(version.size(), 60u);
  EXPECT_EQ(version[59], 0);  // always terminated
  EXPECT_EQ(wire::GetU16BE(BuildServerTerminated(4).data()), wire::msg::kServerTerminated);
}

}  // namespace
}  // namespace qoemu
