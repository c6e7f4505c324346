// Golden bytes of the packets the emulator builds.
#include "reports.h"

#include <gtest/gtest.h>

#include <utility>

#include "qo/wire/module_reports.h"

namespace qoemu {
namespace {

namespace wire = qo::wire;
namespace rep = qo::wire::report;
using Bytes = std::vector<std::uint8_t>;

// Four different bytes, 1, 2, 3 and 4, so a swapped or misplaced part of the address shows up in
// the golden bytes.
constexpr PortAddress kPort{0x0102, 3, 4};

// In the expected bytes 0x0004 becomes 0x8004, then follow client id 5, the sequence number, card
// type 54, subcommand 2 and length 60. The port's address fills bytes 20 to 23; the request itself
// had none set.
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

// Each entry takes 50 bytes after the 24-byte header, so two entries make 124. Only the low 48
// bits of the count are sent, as 0x1234, 0x5678 and 0x9ABC.
TEST(Reports, StreamCounterEntriesSplitTheCountIntoThreeWords) {
  const Packet p = BuildStreamCounterReport(kPort, 54, {{7, 0x0000123456789ABCull, 250}, {9, 1, 0}});
  ASSERT_EQ(p.size(), 24u + 2 * 50);
  EXPECT_EQ(wire::GetU16BE(p.data()), wire::msg::kStreamCounterReport);
  EXPECT_EQ(wire::GetU16BE(p.data() + 12), 124);
  EXPECT_EQ(Bytes(p.begin() + 24, p.begin() + 32), (Bytes{0x20, 7, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}));
  EXPECT_EQ(wire::GetU32BE(p.data() + 24 + 24), 250u);
  // The second entry starts at 24 + 50 = 74, and its stream number is the entry's second byte.
  EXPECT_EQ(p[74 + 1], 9);
  // Forty entries would need 2024 bytes; the report stops at 29, which makes 1474.
  const std::vector<StreamCount> many(40, StreamCount{1, 1, 1});
  EXPECT_EQ(BuildStreamCounterReport(kPort, 54, many).size(), 24u + 29 * 50);
}

TEST(Reports, CounterReportWritesEveryCounterAtItsRecordOffset) {
  // Nearly every counter has a value of its own, so two that change places are noticed. The values
  // must stay below 256 for the expected record further down.
  PortCounters c;
  c.tx_frames = 1;
  c.tx_bytes = 2;
  c.rx_frames = 30;
  c.rx_bytes = 4;
  c.rx_vlan = 5;
  c.rx_ipv4 = 6;
  c.rx_ipv6 = 7;
  c.rx_by_size = {11, 12, 13, 14, 15, 16};
  c.rx_undersize = 8;
  c.rx_oversize = 9;
  const Packet p = BuildCounterReport(kPort, 54, c);
  ASSERT_EQ(p.size(), 1460u);
  // The length bytes 0x05B4 are 1460: the header's 24 and the record's 1436.
  EXPECT_EQ(Bytes(p.begin(), p.begin() + 14), (Bytes{0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0x05, 0xB4}));
  // Record offset -> value, from the record's layout; every other byte is zero.
  const std::pair<std::size_t, std::uint64_t> expected[] = {
      {32, 5},   {40, 6},   {72, 8},   {80, 9},   {88, 13},  {112, 11}, {120, 12}, {128, 13}, {136, 14},
      {144, 15}, {152, 16}, {232, 30}, {392, 7},  {424, 4},  {900, 1},  {940, 2}};
  Bytes record(1436, 0);
  // Counters are eight bytes, high byte first, so a small value shows only in the last one: {232,
  // 30} sets record byte 239. The value 13 is listed twice because the third size counter also
  // appears at offset 88.
  for (const auto& [offset, value] : expected) record[offset + 7] = static_cast<std::uint8_t>(value);
  // Comparing the whole record also catches writes to places that should stay zero.
  EXPECT_EQ(Bytes(p.begin() + 24, p.end()), record);
}

// The fields do not follow the struct's order: firmware 3, 2 and PROM 7, 8 come first, then all of
// the FPGA's 4, 5, 6, and only then the third numbers, 20 and 9. Distinct values make that order
// visible.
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
  // Only the low byte of chassis 0x0102 goes into the address, followed by slot 3 and port 4.
  EXPECT_EQ(Bytes(p.begin() + 70, p.begin() + 76), (Bytes{0x06, 0xD4, 0xB1, 0x02, 3, 4}));
}

TEST(Reports, SystemReplies) {
  const Packet count = BuildClientCountReply(3, 2);
  EXPECT_EQ(Bytes(count.begin(), count.begin() + 4), (Bytes{0x80, 0xF9, 0, 3}));
  // These replies concern no port, so the address bytes are all 0xFF and the client count follows
  // at byte 24.
  EXPECT_EQ(Bytes(count.begin() + 20, count.begin() + 25), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 2}));
  const Packet reconnect = BuildReconnectReply(3, 264);
  // Here the value sits at byte 20, where other packets have the chassis.
  EXPECT_EQ(wire::GetU16BE(reconnect.data() + 20), 264);
  // The text is longer than the packet can hold, so it must be cut short and still leave room for
  // the closing zero.
  const Packet version = BuildServerVersionReply(1, std::string(100, 'v'));
  ASSERT_EQ(version.size(), 60u);
  EXPECT_EQ(version[59], 0);  // always terminated
  EXPECT_EQ(wire::GetU16BE(BuildServerTerminated(4).data()), wire::msg::kServerTerminated);
}

}  // namespace
}  // namespace qoemu
