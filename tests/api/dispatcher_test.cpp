/*
 * Feeds hand-built packets to DispatchRxPacket and checks whether each is passed on, what it
 * changes in the core state and what the receive slot holds afterwards. Every test gets a fresh
 * core and slot; tests of port replies first call ReceiveTable, because an armed reply that
 * arrives before a port table is dropped. The EEPROM images, re-query records, NUM_OF_CLIENT and
 * the warning stream live outside the fixture, so their values can carry over from one test to the
 * next.
 */
#include "dispatcher.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "eeprom_images.h"
#include "qoapi.h"
#include "requery.h"
#include "test_packets.h"

namespace qo::api {
namespace {

namespace wire = qo::wire;
namespace msg = qo::wire::msg;
using Bytes = std::vector<std::uint8_t>;
using qo::test::MakePacket;
using qo::test::MakePortTable;

constexpr std::uint16_t kMe = 7;
constexpr std::uint16_t kOther = 9;

class DispatcherTest : public ::testing::Test {
 protected:
  // Dispatches a packet and returns whether it is passed on; the slot keeps the result.
  bool Dispatch(const Bytes& packet) {
    slot_.Assign(packet.data(), static_cast<std::uint32_t>(packet.size()));
    return DispatchRxPacket(core_, slot_);
  }
  // An entry gives chassis, slot, port, card type and lock state, so ports 1 and 2 of slot 2 get
  // indices 0 and 1, and the controller at port 0xFF gets index 2. A failed ASSERT leaves just
  // this helper; the calling test runs on.
  void ReceiveTable() {
    ASSERT_TRUE(Dispatch(MakePortTable(kMe, {{1, 2, 1, 53, 0}, {1, 2, 2, 87, 2}, {1, 1, 0xFF, 200, 0}})));
  }
  // FindPortIndex gives -1 for an address that is not in the table, and the cast would turn that
  // into a huge index, so ask only for ports the table lists.
  PortRecord& Record(std::uint8_t slot, std::uint8_t port) {
    return core_.ports[static_cast<std::size_t>(core_.ports.FindPortIndex(1, slot, port))];
  }

  CoreState core_;
  RxSlot slot_;
};

TEST_F(DispatcherTest, PortTableFillsRecordsAndKeepsGroupKeyAndAcked) {
  // Both fields are set before the table arrives: the table fills record 0 but must leave these
  // two alone.
  core_.ports[0].group_key = 5;
  core_.ports[0].acked = 1;
  ReceiveTable();
  EXPECT_TRUE(core_.tableReceived);
  EXPECT_TRUE(core_.connectAckEvent.IsSet());
  EXPECT_EQ(core_.clientId, kMe);
  EXPECT_EQ(core_.ports.Count(), 3u);
  EXPECT_EQ(core_.ports[1].card_type, 87);
  EXPECT_EQ(core_.ports[1].lock_state, kLockedByMe);
  EXPECT_EQ(core_.ports[0].group_key, 5);
  EXPECT_EQ(core_.ports[0].acked, 1);
  for (std::size_t i = 3; i < PortTable::kCapacity; ++i) {
    ASSERT_EQ(core_.ports[i].chassis, 0x00FF);
    ASSERT_EQ(core_.ports[i].slot, 0xFF);
    ASSERT_EQ(core_.ports[i].port, 0xFF);
    ASSERT_EQ(core_.ports[i].present, 0);
  }
  EXPECT_EQ(core_.ports.FindPortIndex(1, 2, 2), 1);
  EXPECT_EQ(core_.ports.FindPortIndex(1, 2, 3), -1);
  // Port 0xFF finds the chassis's Tgh533 controller whatever slot is asked.
  EXPECT_EQ(core_.ports.FindPortIndex(1, 7, 0xFF), 2);
}

TEST_F(DispatcherTest, PortTableWithoutTableEmptiesAndDrops) {
  ReceiveTable();
  core_.tableReceived = false;
  Bytes none = MakePortTable(kMe, {});
  // Offset 20 holds the entry count. kNoPortTable in its place means there is no table, so the
  // three records received earlier must go too.
  wire::PutU16BE(none.data() + 20, wire::kNoPortTable);
  EXPECT_FALSE(Dispatch(none));
  EXPECT_FALSE(core_.tableReceived);
  EXPECT_EQ(core_.ports.Count(), 0u);
  EXPECT_EQ(core_.ports.FindPortIndex(1, 2, 1), -1);
}

TEST_F(DispatcherTest, PortTableEntriesAreClampedToThePacketAndTheTable) {
  Bytes table = MakePortTable(kMe, {{1, 2, 1, 53, 0}, {1, 2, 2, 53, 0}});
  wire::PutU16BE(table.data() + 20, 300);  // claims more than it carries
  EXPECT_TRUE(Dispatch(table));
  EXPECT_EQ(core_.ports.Count(), 2u);

  // A 22-byte header and 300 entries of 6 bytes make 1822 bytes, so this count is truthful and the
  // table's capacity is what limits it.
  Bytes big(22 + 6 * 300, 0);
  wire::PutU16BE(big.data(), msg::kQueryAck);
  wire::PutU16BE(big.data() + 12, static_cast<std::uint16_t>(big.size()));
  wire::PutU16BE(big.data() + 20, 300);
  for (std::size_t i = 0; i < 300; ++i) {
    // Eight ports to a slot give each entry its own address: entry 299 becomes slot 39, port 4.
    big[22 + 6 * i + 2] = static_cast<std::uint8_t>(2 + i / 8);
    big[22 + 6 * i + 3] = static_cast<std::uint8_t>(1 + i % 8);
  }
  EXPECT_TRUE(Dispatch(big));
  EXPECT_EQ(core_.ports.Count(), PortTable::kCapacity);
}

TEST_F(DispatcherTest, BeforeThePortTableAnArmedReplyIsDropped) {
  // Record 0 is armed and the reply carries the address of an empty record, so matching id and
  // address is not enough: without a table nothing may be acknowledged.
  core_.ports[0].ackcmdid = 0x8004;
  EXPECT_FALSE(Dispatch(MakePacket(0x8004, 60, 0, 0x00FF, 0xFF, 0xFF)));
  EXPECT_FALSE(Dispatch(MakePacket(msg::kServerTerminated, 60)));
  EXPECT_EQ(core_.ports[0].acked, 0);
  EXPECT_FALSE(core_.ports[0].ack_event.IsSet());
}

TEST_F(DispatcherTest, ArmedReplyAcknowledgesAndCountersNeverDo) {
  ReceiveTable();
  PortRecord& r = Record(2, 1);
  r.ackcmdid = 0x8004;
  EXPECT_TRUE(Dispatch(MakePacket(0x8004, 60, 0, 1, 2, 1, 53, 12345)));
  EXPECT_EQ(r.acked, 1);
  EXPECT_TRUE(r.ack_event.TryConsume());
  EXPECT_EQ(r.ackcmdid, 0x8004);  // the waiting sender clears it

  // Each report arrives while the port is armed with that very id, which would acknowledge an
  // ordinary reply. acked goes back to 0 first because the 0x8004 reply set it.
  for (std::uint16_t report : {msg::kCounterReport, msg::kStreamCounterReport}) {
    r.acked = 0;
    r.ackcmdid = report;
    EXPECT_TRUE(Dispatch(MakePacket(report, 200, 0, 1, 2, 1)));
    EXPECT_EQ(r.acked, 0) << report;
    EXPECT_FALSE(r.ack_event.IsSet()) << report;
  }
  // Id 0 is passed on without an acknowledgement check.
  r.ackcmdid = 0;
  // The record's ackcmdid is 0 as well, so comparing the ids alone would count this as an
  // acknowledgement.
  EXPECT_TRUE(Dispatch(MakePacket(0, 60, 0, 1, 2, 1)));
  EXPECT_EQ(r.acked, 0);
}

TEST_F(DispatcherTest, LockReportsSetTheLockState) {
  ReceiveTable();
  struct Case {
    std::uint16_t word, owner;
    std::uint8_t state;
  };
  // A non-zero word means locked, and the owner then tells this client from another; with word 0
  // the owner does not matter. 0x0100 has a zero low byte, so it reads as locked only if the whole
  // 16-bit word is tested.
  const Case cases[] = {{1, kMe, kLockedByMe}, {1, kOther, kLockedByOther}, {0, kMe, kLockFree}, {0, kOther, kLockFree},
                        {0x0100, kMe, kLockedByMe}};
  for (const Case& c : cases) {
    Bytes report = MakePacket(msg::kPortStatusReport, 60, 0, 1, 2, 1);
    wire::PutU16BE(report.data() + 24, c.word);
    wire::PutU16BE(report.data() + 26, c.owner);
    EXPECT_TRUE(Dispatch(report));
    EXPECT_EQ(Record(2, 1).lock_state, c.state) << c.word << " " << c.owner;
  }
  // A reservation armed with the report's id is acknowledged by it.
  Record(2, 1).ackcmdid = msg::kPortStatusReport;
  Dispatch(MakePacket(msg::kPortStatusReport, 60, 0, 1, 2, 1));
  EXPECT_EQ(Record(2, 1).acked, 1);
}

TEST_F(DispatcherTest, TxEndReportMarksThePort) {
  ReceiveTable();
  EXPECT_TRUE(Dispatch(MakePacket(msg::kTxEndReport, 60, 0, 1, 2, 2)));
  EXPECT_EQ(Record(2, 2).txend, 1);
  EXPECT_TRUE(Record(2, 2).txend_event.IsSet());
  EXPECT_EQ(Record(2, 1).txend, 0);
}

// The image starts at offset 26 and its byte i is fill + i, wrapping at 256: with fill 1, byte 255
// is 0. Two different fills differ in every byte, so an image shows which report wrote it.
Bytes EepromReport(std::uint16_t cardType, std::size_t imageBytes, std::uint8_t fill) {
  Bytes p = MakePacket(msg::kEepromReadReport, 26 + imageBytes, 0, 1, 2, 1, cardType);
  for (std::size_t i = 0; i < imageBytes; ++i) p[26 + i] = static_cast<std::uint8_t>(fill + i);
  return p;
}

bool ImageIs(const std::uint8_t* image, std::size_t n, std::uint8_t fill) {
  for (std::size_t i = 0; i < n; ++i) {
    if (image[i] != static_cast<std::uint8_t>(fill + i)) return false;
  }
  return true;
}

TEST_F(DispatcherTest, EepromReportsFillTheRightImages) {
  ReceiveTable();
  // Card type 103 belongs to the Kd617L image; the 0x5A bytes would reveal a write to the Kd617
  // image instead.
  std::memset(Kd617_eeprom_93c56, 0x5A, sizeof Kd617_eeprom_93c56);
  EXPECT_TRUE(Dispatch(EepromReport(103, 256, 1)));
  EXPECT_TRUE(ImageIs(Kd617L_eeprom_93c56, 256, 1));
  EXPECT_TRUE(ImageIs(KdModule_eeprom_93c56, 256, 1));
  EXPECT_EQ(Kd617_eeprom_93c56[0], 0x5A);

  EXPECT_TRUE(Dispatch(EepromReport(84, 1024, 3)));
  EXPECT_TRUE(ImageIs(Kd6675_eeprom_93c56, 1024, 3));
  EXPECT_TRUE(ImageIs(KdModule_eeprom_93c56, 256, 3));

  // A card type without an image fills only the generic one.
  EXPECT_TRUE(Dispatch(EepromReport(31, 256, 9)));
  EXPECT_TRUE(ImageIs(KdModule_eeprom_93c56, 256, 9));
  EXPECT_TRUE(ImageIs(Kd6675_eeprom_93c56, 1024, 3));

  // The Wq images go by their 16-bit codes.
  EXPECT_TRUE(Dispatch(EepromReport(0x5498, 256, 11)));
  EXPECT_TRUE(ImageIs(Wq5498_eeprom_93c56, 256, 11));
}

TEST_F(DispatcherTest, ShortEepromReportZeroFillsTheRestOfTheImage) {
  ReceiveTable();
  // The image starts as 0xFF, so zeros from byte 100 on must have been written by the dispatcher.
  std::memset(Kd647_eeprom_93c56, 0xFF, sizeof Kd647_eeprom_93c56);
  EXPECT_TRUE(Dispatch(EepromReport(87, 100, 1)));
  EXPECT_TRUE(ImageIs(Kd647_eeprom_93c56, 100, 1));
  for (std::size_t i = 100; i < sizeof Kd647_eeprom_93c56; ++i) ASSERT_EQ(Kd647_eeprom_93c56[i], 0) << i;
  for (std::size_t i = 100; i < sizeof KdModule_eeprom_93c56; ++i) ASSERT_EQ(KdModule_eeprom_93c56[i], 0) << i;
}

Bytes SampleReport(std::uint32_t selector, std::uint32_t count, std::initializer_list<std::uint32_t> codes) {
  Bytes p = MakePacket(msg::kPoeSampleReport, 44 + 4 * codes.size(), 0, 1, 2, 1);
  wire::PutU32BE(p.data() + 24, selector);
  wire::PutU32BE(p.data() + 40, count);
  std::size_t at = 44;
  for (std::uint32_t code : codes) {
    wire::PutU32BE(p.data() + at, code);
    at += 4;
  }
  return p;
}

double DoubleAt(const RxSlot& slot, std::size_t offset) {
  return std::bit_cast<double>(wire::GetU64BE(slot.bytes.data() + offset));
}

TEST_F(DispatcherTest, SampleReportBecomesBigEndianDoubles) {
  ReceiveTable();
  // The low 24 bits are a signed number: 0x400000 is half of 2^23 and gives 30, and 0xC00000 is
  // its negative. Codes of 4 bytes become doubles of 8 from the same offset, so the first double
  // covers bytes 44 to 51, where the second code stood at 48; that code must be read before it is
  // overwritten.
  EXPECT_TRUE(Dispatch(SampleReport(0, 2, {0x00400000, 0xFFC00000})));
  EXPECT_EQ(slot_.length, 44u + 16u);
  EXPECT_DOUBLE_EQ(DoubleAt(slot_, 44), 30.0);
  EXPECT_DOUBLE_EQ(DoubleAt(slot_, 52), -30.0);  // bits 24..31 are ignored

  EXPECT_TRUE(Dispatch(SampleReport(1, 1, {0x00400000})));
  EXPECT_DOUBLE_EQ(DoubleAt(slot_, 44), 525.0);
}

TEST_F(DispatcherTest, SampleCountIsClampedToTheCodesTheReportHolds) {
  ReceiveTable();
  EXPECT_TRUE(Dispatch(SampleReport(0, 1000000, {0x00400000})));
  EXPECT_EQ(slot_.length, 52u);
  EXPECT_DOUBLE_EQ(DoubleAt(slot_, 44), 30.0);

  // A full slot of codes converts only what fits as doubles.
  Bytes full = MakePacket(msg::kPoeSampleReport, wire::kMaxPacketSize, 0, 1, 2, 1);
  // 0xFFFFFFFF times 4 or 8 does not fit in 32 bits, so the count has to be limited before it is
  // multiplied.
  wire::PutU32BE(full.data() + 40, 0xFFFFFFFF);
  EXPECT_TRUE(Dispatch(full));
  EXPECT_EQ(slot_.length, wire::kMaxPacketSize);
}

TEST(SampleCode, RealFromSampleCode) {
  EXPECT_DOUBLE_EQ(RealFromSampleCode(0x00400000, 0), 30.0);
  EXPECT_DOUBLE_EQ(RealFromSampleCode(0x00C00000, 0), -30.0);
  EXPECT_DOUBLE_EQ(RealFromSampleCode(0xAB000000, 5), 0.0);
  // Bit 23 is the sign, so this is the most negative code: -2^23 maps to -60, the end of the range
  // for selector 0.
  EXPECT_DOUBLE_EQ(RealFromSampleCode(0x00800000, 0), -60.0);
}

TEST_F(DispatcherTest, ClientCountIsKeptOnlyWhileConnected) {
  ReceiveTable();
  // A port table is no answer to a client-count request.
  EXPECT_FALSE(core_.clientCountEvent.IsSet());
  // The port table has already set this event; without the reset, the check below would pass even
  // if the reply signalled nothing.
  core_.connectAckEvent.Reset();
  Bytes reply = MakePacket(msg::kQueryClientNumberAck, 60);
  reply[24] = 2;
  EXPECT_FALSE(Dispatch(reply));
  EXPECT_EQ(NUM_OF_CLIENT, 2u);
  EXPECT_TRUE(core_.connectAckEvent.IsSet());
  EXPECT_TRUE(core_.clientCountEvent.IsSet());
  // Before this flag is set, the dispatcher stores the count and signals both events but does not
  // pass the reply on; afterwards the same reply is passed on.
  core_.connected = true;
  EXPECT_TRUE(Dispatch(reply));
}

TEST_F(DispatcherTest, ReconnectReplySetsClientIdAndPortCount) {
  ReceiveTable();
  Bytes reply = MakePacket(msg::kReconnectAck, 60);
  wire::PutU16BE(reply.data() + 2, 11);
  // The count is limited by the table's capacity alone, not by the packet: 60 bytes would have
  // room for just (60 - 22) / 6 = 6 entries.
  wire::PutU16BE(reply.data() + 20, 500);
  EXPECT_TRUE(Dispatch(reply));
  EXPECT_EQ(core_.clientId, 11);
  EXPECT_EQ(core_.ports.Count(), PortTable::kCapacity);
  wire::PutU16BE(reply.data() + 20, wire::kNoPortTable);
  EXPECT_FALSE(Dispatch(reply));
  EXPECT_EQ(core_.ports.Count(), 0u);
}

TEST_F(DispatcherTest, RequeryAnswersGoToTheirFamilyRecord) {
  // Both families wait for the same command, so the card type at offset 8 of the answer has to
  // decide which record takes it.
  Wq5ModuleRequery().last_cmd = 0x8031;
  Fy500GGRequery().last_cmd = 0x8031;
  Bytes answer = MakePacket(0x8031, 60, 0, 1, 2, 1, 0x5427);
  wire::PutU32BE(answer.data() + 24, 0x01020304);
  Dispatch(answer);  // stored even before the table arrives
  EXPECT_EQ(Wq5ModuleRequery().requery_answer, 0x01020304u);
  EXPECT_EQ(Fy500GGRequery().requery_answer, 0u);

  wire::PutU16BE(answer.data() + 8, 56);
  wire::PutU32BE(answer.data() + 24, 77);
  Dispatch(answer);
  EXPECT_EQ(Fy500GGRequery().requery_answer, 77u);
  EXPECT_EQ(Wq5ModuleRequery().requery_answer, 0x01020304u);

  wire::PutU16BE(answer.data(), 0x8032);  // not the last command
  wire::PutU32BE(answer.data() + 24, 78);
  Dispatch(answer);
  EXPECT_EQ(Fy500GGRequery().requery_answer, 77u);
}

TEST_F(DispatcherTest, UnknownPortIsReportedAndPassedOn) {
  ReceiveTable();
  std::FILE* out = std::tmpfile();
  SetWarningStream(out);
  EXPECT_TRUE(Dispatch(MakePacket(0x0100, 60, 0, 1, 9, 3)));
  EXPECT_TRUE(Dispatch(MakePacket(0x0100, 60, 0, 1, 9, 0)));  // port 0: no warning
  SetWarningStream(nullptr);
  // C requires a reposition between writing to a stream and reading from it.
  std::rewind(out);
  char text[256] = {};
  const std::size_t n = std::fread(text, 1, sizeof text - 1, out);
  std::fclose(out);
  EXPECT_EQ(std::string(text, n), "Please check (1, 9, 3) port state!, cmdid = 256\n");
}

// The server's own reports are kept without going the way of port replies: addressed to an
// armed port they acknowledge nothing, and for a port not in the table they warn of nothing.
TEST_F(DispatcherTest, EachServerReportTakesItsOwnPath) {
  ReceiveTable();
  for (std::uint16_t id : {msg::kServerTerminated, msg::kServerVersionAck, msg::kReport0400, msg::kLinkStatusServer}) {
    SCOPED_TRACE(id);
    PortRecord& armed = Record(2, 1);
    armed.ackcmdid = id;
    armed.acked = 0;
    armed.ack_event.Reset();
    EXPECT_TRUE(Dispatch(MakePacket(id, 60, 0, 1, 2, 1)));
    EXPECT_EQ(armed.acked, 0);
    EXPECT_FALSE(armed.ack_event.IsSet());

    std::FILE* out = std::tmpfile();
    SetWarningStream(out);
    EXPECT_TRUE(Dispatch(MakePacket(id, 60, 0, 1, 9, 3)));
    SetWarningStream(nullptr);
    // A position of 0 means that no warning was written.
    EXPECT_EQ(std::ftell(out), 0L);
    std::fclose(out);
  }
  // A port reply with the same set-up is acknowledged: the checks above can tell the paths apart.
  Record(2, 1).ackcmdid = 0x8077;
  EXPECT_TRUE(Dispatch(MakePacket(0x8077, 60, 0, 1, 2, 1)));
  EXPECT_EQ(Record(2, 1).acked, 1);
}

}  // namespace
}  // namespace qo::api
