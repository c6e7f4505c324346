// The main road of the generic module command set against a loopback peer that acknowledges
// every command. Expected bytes are written out from the packet layouts, field by field; the
// encoder under test never produces them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "api_log.h"
#include "command_peer.h"
#include "expected_packet.h"
#include "peer_test.h"
#include "core_state.h"
#include "qo/platform/timing.h"
#include "qoapi.h"

namespace qo::api {
namespace {

using qo::test::Bytes;
using qo::test::ByteOf;
using qo::test::Copied;
using qo::test::Expected;
using qo::test::Hi;
using qo::test::Lo;
using qo::test::Patterned;
using qo::test::Swapped;

constexpr std::uint8_t kKd487 = 54, kKd667 = 88, kKd237 = 60, kKd467 = 53;

// Each test starts with a fresh peer and port table. The expected packets carry the sequence
// number the next command will take, so an Expected has to be built right before its call; one
// built earlier would hold an old number. NextSeq only peeks and uses none up.
class ModuleCommandTest : public qo::test::PeerTest {
 protected:
  void SetUp() override {
    // Acknowledgement waits of 400 ms: room for a loaded machine.
    qo::platform::SetTimeScale(0.1);
    Qo_SYS_Init(nullptr, 0);
    // An entry holds chassis, slot, port, card type and lock state. State 2 lets commands through,
    // while port 4 with state 0 is there to be refused. The first entry is the one the tests look
    // up as Core().ports[0].
    peer_ = std::make_unique<qo::test::CommandPeer>(std::initializer_list<qo::test::PortEntry>{
        {1, 2, 1, kKd487, 2}, {1, 2, 2, kKd667, 2}, {1, 2, 3, kKd237, 2}, {1, 2, 4, kKd487, 0}, {1, 3, 1, kKd467, 2}});
  }
  void TearDown() override { peer_.reset(); }
  std::uint32_t NextSeq() const { return Core().sequence.Peek(); }
};

struct SimpleCase {
  const char* name;
  std::uint32_t (*call)(std::uint16_t, std::uint8_t, std::uint8_t);
  std::uint16_t cmd, sub;
  // Whether the two mark bytes FF EE follow the header; the two status queries go without them.
  bool mark;
};

TEST_F(ModuleCommandTest, CommandsWithoutArguments) {
  const SimpleCase cases[] = {
      {"StopTxPkt", Qo_KdModule_StopTxPkt, 0x05, 0, true},
      {"StopRxCapture", Qo_KdModule_StopRxCapture, 0x09, 0, true},
      {"StopCounterStatistics", Qo_KdModule_StopCounterStatistics, 0x0B, 0, true},
      {"ClearCounterStatistics", Qo_KdModule_ClearCounterStatistics, 0x0D, 0, true},
      {"LinkStatus", Qo_KdModule_LinkStatus, 0x0F, 0, false},
      {"BoardStatus", Qo_KdModule_BoardStatus, 0x10, 0, false},
      {"StopStreamCounter", Qo_KdModule_StopStreamCounter, 0x2D, 0, true},
      {"ReadStreamCounter", Qo_KdModule_ReadStreamCounter, 0x2E, 0, true},
      {"ClearAllStreamCounter", Qo_KdModule_ClearAllStreamCounter, 0x2F, 0, true},
  };
  for (const SimpleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The declared length is 60 although at most the mark follows the 24 header bytes.
    Expected e(c.cmd, c.sub, kKd487, 60, NextSeq(), 2, 1);
    if (c.mark) e.Mark(24);
    ExpectSent([&] { return c.call(1, 2, 1); }, {e.bytes});
    // An acknowledged command must leave its port marked as done.
    EXPECT_EQ(Core().ports[0].cmd_done, 1);
  }
}

TEST_F(ModuleCommandTest, MediaTypeChangeAdjustsTheCodeByCardType) {
  KdModule_MEDIACHANGE_T r{};
  r.med = 0x0305;
  r.cap = 0x1122;
  r.manu = 0x3344;
  r.value10 = 0x5566;
  r.kind = 0;
  // Kd487: bits 12..15 clear, so the low byte goes out with 0x4000 (kind 0).
  Expected e(0x02, 0, kKd487, 34, NextSeq(), 2, 1);
  e.At(24, {0x40, 0x05, 0x11, 0x22, 0x33, 0x44, 0xFF, 0xEE, 0x55, 0x66});
  ExpectSent([&] { return Qo_KdModule_MediaTypeChange(1, 2, 1, r); }, {e.bytes});
  // Kind 2 puts 0x9000 on the low byte, so 0x0305 goes out as 0x9005. The high byte 0x03 is
  // dropped, as with kind 0.
  r.kind = 2;
  Expected e2(0x02, 0, kKd487, 34, NextSeq(), 2, 1);
  e2.At(24, {0x90, 0x05, 0x11, 0x22, 0x33, 0x44, 0xFF, 0xEE, 0x55, 0x66});
  ExpectSent([&] { return Qo_KdModule_MediaTypeChange(1, 2, 1, r); }, {e2.bytes});
  // Kd467 sends the code unchanged.
  Expected e3(0x02, 0, kKd467, 34, NextSeq(), 3, 1);
  e3.At(24, {0x03, 0x05, 0x11, 0x22, 0x33, 0x44, 0xFF, 0xEE, 0x55, 0x66});
  ExpectSent([&] { return Qo_KdModule_MediaTypeChange(1, 3, 1, r); }, {e3.bytes});
}

TEST_F(ModuleCommandTest, PortConfigWithTheStartUpRecord) {
  KdModule_PORTCONFIG_T r;
  std::memset(&r, 0xFF, sizeof r);
  r.option_words[0] = 1;
  r.option_words[1] = 0;
  r.option_words[2] = 1;
  r.option_words[3] = 0;
  r.option_words[5] = 1;
  r.option_words[9] = 2;  // MDI/MDI-X mode
  r.option_value = 0x7FFFFFFF;
  Expected e(0x93, 0, kKd487, 97, NextSeq(), 2, 1);
  // The ten option words take 32 to 51, where words 4, 6, 7 and 8 were never set and show FF FF.
  // The value at 52 goes out high byte first, and everything after it up to the mark at 95 is
  // still the FF of the memset.
  e.Fill(24, 8, 0xFF)
      .At(32, {0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
               0xFF, 0x00, 0x02})
      .At(52, {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})
      .Fill(58, 16, 0xFF)
      .At(74, {0xFF})
      .Fill(75, 20, 0xFF)
      .Mark(95);
  ExpectSent([&] { return Qo_KdModule_PortConfig(1, 2, 1, r); }, {e.bytes});
}

// A transmit entry whose every field has its own value.
KdModule_TXENTRY_T SampleTxEntry() {
  KdModule_TXENTRY_T r;
  // Bytes that no assignment below reaches hold 0x55, so one that slips into the packet stands out
  // against the expected FF fill.
  std::memset(&r, 0x55, sizeof r);
  r.entry = 0x01020304;
  r.value8 = 0x05060708;
  r.gap = 0x090A0B0C;
  r.burst = 0x0D0E0F10;
  r.value20 = 0x11121314;
  r.value24 = 0x1516;
  r.payload_ctrl = 0x1718;
  const std::uint16_t words28[] = {0x1A1B, 0x1C1D, 0x1E1F, 0x2021, 0x2223};
  std::memcpy(r.words28, words28, sizeof words28);
  r.len = 0x2425;
  r.next_entry = 0x2627;
  r.value42 = 0x2829;
  r.stream_tag = 0x2A2B;
  for (int i = 0; i < 16; ++i) r.words46[i] = static_cast<std::uint16_t>(0x3000 + i);
  r.value82 = 0x4142;
  const std::uint16_t words100[] = {0x5152, 0x5354, 0x5556, 0x5758};
  std::memcpy(r.words100, words100, sizeof words100);
  // Since 13 is odd, 256 neighbouring bytes are all different, and a template copied from a
  // shifted position cannot match by chance.
  for (std::size_t i = 0; i < sizeof r.header; ++i) r.header[i] = static_cast<std::uint8_t>(i * 13 + 1);
  return r;
}

TEST_F(ModuleCommandTest, AddEntryTemplateLengthsAndHeaderModes) {
  struct Case {
    std::uint16_t headerLength;
    std::size_t sent;
    std::uint8_t mode, parameter;
    std::uint8_t modeWord[2];
  };
  // The length cases are none, 100 bytes, and 3000, of which 2048 are sent. In mode 3 the mode
  // word depends on the parameter: 0 and 2 give 8, 18 gives 14. Mode 4 gives 3, mode 7 goes out as
  // 7 whatever its parameter, and 255 becomes FF FF.
  const Case cases[] = {{0, 0, 3, 2, {0x00, 0x08}},     {100, 100, 3, 18, {0x00, 0x0E}},
                        {3000, 2048, 3, 0, {0x00, 0x08}}, {64, 64, 4, 0, {0x00, 0x03}},
                        {64, 64, 255, 0, {0xFF, 0xFF}},   {64, 64, 7, 9, {0x00, 0x07}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headerLength);
    KdModule_TXENTRY_T r = SampleTxEntry();
    r.hearder_len = c.headerLength;
    r.header_mode = c.mode;
    r.header_param = c.parameter;
    // The fixed part ends at 162, so the packet length follows the bytes really sent: 162 + 2048 =
    // 2210 for a declared 3000.
    Expected e(0x03, 1, kKd487, static_cast<std::uint32_t>(162 + c.sent), NextSeq(), 2, 1);
    e.At(24, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10,
              0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21,
              0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B})
        .At(66, {0x30, 0x00, 0x30, 0x01, 0x30, 0x02, 0x30, 0x03, 0x30, 0x04, 0x30, 0x05, 0x30, 0x06, 0x30, 0x07,
                 0x30, 0x08, 0x30, 0x09, 0x30, 0x0A, 0x30, 0x0B, 0x30, 0x0C, 0x30, 0x0D, 0x30, 0x0E, 0x30, 0x0F})
        // The declared template length goes out even when it is above what is sent.
        .At(98, {Hi(c.headerLength), Lo(c.headerLength), c.modeWord[0], c.modeWord[1], 0x41, 0x42})
        .Fill(104, 16, 0xFF)
        .At(120, {0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58})
        .Fill(128, 32, 0xFF)
        .At(160, {0xFF, 0xEE});
    // The template comes after the mark at 160 and 161, so in this packet the mark is not the end.
    for (std::size_t i = 0; i < c.sent; ++i) e.bytes[162 + i] = static_cast<std::uint8_t>(i * 13 + 1);
    ExpectSent([&] { return Qo_KdModule_FillTxPkt_AddEntry(1, 2, 1, r); }, {e.bytes});
  }
}

TEST_F(ModuleCommandTest, TxConfigSendsTheModeOnlyWhenZeroOrOne) {
  // Mode 2 stands for the values out of range: it goes out as FF, and the rest of the packet stays
  // as it is for 0 and 1.
  for (std::uint8_t mode : {0, 1, 2}) {
    auto r = Patterned<KdModule_TXCONFIG_T>();
    r.mode = mode;
    Expected e(0x03, 2, kKd487, 114, NextSeq(), 2, 1);
    e.At(24, Copied(r, 4, 20))
        .At(44, {mode <= 1 ? mode : std::uint8_t{0xFF}})
        .At(45, Copied(r, 25, 3))
        .At(48, Swapped(r, 28, 4, 4))
        .At(64, Swapped(r, 44, 2, 8))
        .Fill(80, 32, 0xFF)
        .Mark(112);
    ExpectSent([&] { return Qo_KdModule_FillTxPkt_TxConfig(1, 2, 1, r); }, {e.bytes});
  }
}

TEST_F(ModuleCommandTest, StartTxPktClearsTheTransmitEnd) {
  KdModule_STARTTX_T r{};
  r.value4 = 0x0102;
  r.value6 = 0x0304;
  r.pktcnt = 0x05060708090A0B0CULL;
  r.value16 = 0x0D0E0F10;
  r.value20 = 0x1112;
  r.flag = 1;
  // Set beforehand so that the zero checked after the call can only come from the call. A leftover
  // 1 would make a new transmission look finished at once.
  Core().ports[0].txend = 1;
  Expected e(0x04, 0, kKd487, 46, NextSeq(), 2, 1);
  // The 8-byte packet count takes 28 to 35, and the one flag is widened to 16 bits at 42, ahead of
  // the mark.
  e.At(24, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12,
            0x00, 0x01, 0xFF, 0xEE});
  ExpectSent([&] { return Qo_KdModule_StartTxPkt(1, 2, 1, r); }, {e.bytes});
  EXPECT_EQ(Core().ports[0].txend, 0);
  EXPECT_EQ(Core().ports[0].cmd_done, 1);
  EXPECT_EQ(Core().ports[0].cmd_sent, 1);
}

TEST_F(ModuleCommandTest, PingAndPingv6) {
  auto p4 = Patterned<KdModule_PING_T>();
  Expected e4(0x14, 0, kKd487, 64, NextSeq(), 2, 1);
  e4.At(24, Copied(p4, 4, 12))
      .At(36, Swapped(p4, 16, 2, 2))
      .At(40, Swapped(p4, 20, 4, 3))
      .At(52, Swapped(p4, 32, 2, 2))
      .At(56, Copied(p4, 36, 6))
      .Mark(62);
  ExpectSent([&] { return Qo_KdModule_Ping(1, 2, 1, p4); }, {e4.bytes});

  auto p6 = Patterned<KdModule_PINGV6_T>();
  Expected e6(0x14, 3, kKd487, 100, NextSeq(), 2, 1);
  // The layout is that of the IPv4 ping with 48 leading bytes in place of 12. Every later field
  // therefore moves by 36, and the length grows from 64 to 100.
  e6.At(24, Copied(p6, 4, 48))
      .At(72, Swapped(p6, 52, 2, 2))
      .At(76, Swapped(p6, 56, 4, 3))
      .At(88, Swapped(p6, 68, 2, 2))
      .At(92, Copied(p6, 72, 6))
      .Mark(98);
  ExpectSent([&] { return Qo_KdModule_Pingv6(1, 2, 1, p6); }, {e6.bytes});
}

TEST_F(ModuleCommandTest, StartRxCapture) {
  auto r = Patterned<KdModule_RXCAPTURE_T>();
  Expected e(0x08, 0, kKd487, 186, NextSeq(), 2, 1);
  // Record bytes 4 to 163 go out without a gap, each 20 further on. Only the widths differ: a
  // 4-byte value swapped as two 2-byte ones would keep the length and still be wrong.
  e.At(24, Copied(r, 4, 48))
      .At(72, Swapped(r, 52, 2, 6))
      .At(84, Swapped(r, 64, 4, 2))
      .At(92, Copied(r, 72, 32))
      .At(124, Swapped(r, 104, 2, 4))
      .At(132, Swapped(r, 112, 4, 4))
      .At(148, Swapped(r, 128, 4, 5))
      .At(168, Swapped(r, 148, 4, 2))
      .At(176, Swapped(r, 156, 2, 4))
      .Mark(184);
  ExpectSent([&] { return Qo_KdModule_StartRxCapture(1, 2, 1, r); }, {e.bytes});
}

TEST_F(ModuleCommandTest, SetStreamCounterLeavesTheUnsentTableOut) {
  auto r = Patterned<KdModule_STREAMCOUNTER_T>();
  Expected e(0x2B, 0, kKd487, 680, NextSeq(), 2, 1);
  // Record bytes 140 to 651 are not sent, but their 512 bytes keep their place in the packet, 160
  // to 671. The fields behind them therefore stay at record offset plus 20, and the patterned
  // record would show up in the gap if the table were copied.
  e.At(24, Swapped(r, 4, 4, 2)).At(32, Copied(r, 12, 64)).At(96, Copied(r, 76, 64));
  e.At(672, Copied(r, 652, 4)).At(676, {ByteOf(r, 656)}).Mark(678);
  ExpectSent([&] { return Qo_KdModule_SetStreamCounter(1, 2, 1, r); }, {e.bytes});
}

TEST_F(ModuleCommandTest, ScalarCommands) {
  Expected stats(0x0A, 0, kKd487, 31, NextSeq(), 2, 1);
  stats.At(24, {0, 0, 0, 1, 0xFF, 0xEE, 2});  // interval 0 goes out as 1
  ExpectSent([] { return Qo_KdModule_StartCounterStatistics(1, 2, 1, 0, 2); }, {stats.bytes});

  Expected read(0x0C, 0, kKd487, 27, NextSeq(), 2, 1);
  // Here the mark comes before the argument, which is the last byte of the packet.
  read.At(24, {0xFF, 0xEE, 5});
  ExpectSent([] { return Qo_KdModule_ReadCounterStatistics(1, 2, 1, 5); }, {read.bytes});

  Expected stream(0x2C, 0, kKd487, 30, NextSeq(), 2, 1);
  stream.At(24, {0, 0, 0x56, 0x78, 0xFF, 0xEE});  // the low 16 bits only
  ExpectSent([] { return Qo_KdModule_StartStreamCounter(1, 2, 1, 0x12345678); }, {stream.bytes});
}

TEST_F(ModuleCommandTest, CounterStatisticsRefusesAModeAboveTwoAfterTakingASequenceNumber) {
  const std::uint32_t seq = NextSeq();
  EXPECT_EQ(Qo_KdModule_StartCounterStatistics(1, 2, 1, 1, 3), 0u);
  EXPECT_EQ(peer_->Count(), 0u);
  // The number is taken before the mode is checked, so a refused mode leaves a gap in the sequence
  // although nothing was sent. A refusal for a missing lock uses no number.
  EXPECT_EQ(NextSeq(), seq + 1);
}

TEST_F(ModuleCommandTest, EepromReadSizeByCardType) {
  Expected big(0xE0, 0, kKd667, 282, NextSeq(), 2, 2);
  // Kd667 gets 64 fill bytes and the mark at the very end, at 280 of 282. Kd237 gets 16 fill bytes
  // with the mark right behind them at 40, though the length is 60.
  big.Fill(24, 64, 0xFF).Mark(280);
  ExpectSent([] { return Qo_KdModule_93C56_Read(1, 2, 2); }, {big.bytes});
  Expected small(0xE0, 0, kKd237, 60, NextSeq(), 2, 3);
  small.Fill(24, 16, 0xFF).Mark(40);
  ExpectSent([] { return Qo_KdModule_93C56_Read(1, 2, 3); }, {small.bytes});
}

TEST_F(ModuleCommandTest, NicModeSendClampsTheFrame) {
  auto r = Patterned<KdModule_NICSEND_T>();
  r.frame_len = 0;
  Expected empty(0x28, 2, kKd487, 60, NextSeq(), 2, 1);
  empty.At(28, Copied(r, 8, 32));  // the zero fill up to 60 carries frame bytes
  ExpectSent([&] { return Qo_KdModule_NICModeSend(1, 2, 1, r); }, {empty.bytes});
  r.frame_len = 2000;
  Expected full(0x28, 2, kKd487, 1514 + 28, NextSeq(), 2, 1);
  // A length of 2000 is cut to 1514, and the cut value is also what the length field carries,
  // unlike the template length of a transmit entry.
  full.At(24, {Hi(1514), Lo(1514)}).At(28, Copied(r, 8, 1514));
  ExpectSent([&] { return Qo_KdModule_NICModeSend(1, 2, 1, r); }, {full.bytes});
}

// Builds the packet for n entries of the table starting at entry first. The length and the mark's
// place are fixed, however few entries are used. The index sent is first_index plus first: with
// 100 and 24 it is 124, and the entry is read from record byte 12 + 58 x 24 = 1404.
Expected ArpPacket(const KdModule_AUTOARP_T& r, std::uint32_t seq, std::size_t first, std::size_t n) {
  Expected e(0x21, 0, kKd487, 1426, seq, 2, 1);
  const std::uint16_t index = static_cast<std::uint16_t>(r.first_index + first);
  e.At(24, Copied(r, 4, 4)).At(28, {Hi(index), Lo(index), Hi(n), Lo(n)});
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t source = 12 + 58 * (first + i);
    e.At(32 + 58 * i, Copied(r, source, 56)).At(32 + 58 * i + 56, Swapped(r, source + 56, 2));
  }
  e.Mark(1424);
  return e;
}

TEST_F(ModuleCommandTest, AutoArpSplitsEntriesIntoPacketsUnderOneSequenceNumber) {
  auto r = Patterned<KdModule_AUTOARP_T>();
  r.first_index = 100;
  r.count = 25;
  const std::uint32_t seq = NextSeq();
  // 25 entries make one full packet of 24 and one holding a single entry. Both carry the same
  // sequence number, and the count moves on by one for the whole call.
  ExpectSent([&] { return Qo_KdModule_StartAutoARPReply(1, 2, 1, r); },
             {ArpPacket(r, seq, 0, 24).bytes, ArpPacket(r, seq, 24, 1).bytes});
  EXPECT_EQ(NextSeq(), seq + 1);

  r.count = 200;  // clamped to 64: three packets
  const std::uint32_t seq2 = NextSeq();
  ExpectSent([&] { return Qo_KdModule_StartAutoARPReply(1, 2, 1, r); },
             {ArpPacket(r, seq2, 0, 24).bytes, ArpPacket(r, seq2, 24, 24).bytes, ArpPacket(r, seq2, 48, 16).bytes});

  // An empty table counts as success and sends nothing.
  r.count = 0;
  const std::size_t before = peer_->Count();
  EXPECT_EQ(Qo_KdModule_StartAutoARPReply(1, 2, 1, r), 1u);
  EXPECT_EQ(peer_->Count(), before);
}

TEST_F(ModuleCommandTest, AutoArpStopsAtTheFirstUnacknowledgedPacket) {
  peer_->SetAcknowledge([](const Bytes&) { return false; });
  auto r = Patterned<KdModule_AUTOARP_T>();
  r.count = 25;
  EXPECT_EQ(Qo_KdModule_StartAutoARPReply(1, 2, 1, r), 0u);
  const auto packets = peer_->Packets();
  ASSERT_EQ(packets.size(), 3u);  // three tries of the first packet, no second packet
  // Byte 31 is the low byte of the entry count. 24 in all three shows they are the full first
  // packet, since the second would carry 1.
  for (const Bytes& p : packets) EXPECT_EQ(p[31], 24);
}

TEST_F(ModuleCommandTest, UnlockedPortIsRefusedExceptForTheExemptCommands) {
  // The error log outlives a single test, so entries are counted from where it stood at the start.
  const std::size_t errorsBefore = ApiLog::Instance().DebugErrEntries().size();
  const std::uint32_t seq = NextSeq();
  EXPECT_EQ(Qo_KdModule_StopTxPkt(1, 2, 4), 0u);
  // Slot 9 port 9 is not in the port table, so there is no card type to log: the error differs
  // from that of an unlocked port, and the type is 0.
  EXPECT_EQ(Qo_KdModule_StopTxPkt(1, 9, 9), 0u);
  EXPECT_EQ(peer_->Count(), 0u);
  EXPECT_EQ(NextSeq(), seq);
  const auto errors = ApiLog::Instance().DebugErrEntries();
  ASSERT_EQ(errors.size(), errorsBefore + 2);
  EXPECT_EQ(errors[errorsBefore].text, "No Lock Error");
  EXPECT_EQ(errors[errorsBefore].cardType, kKd487);
  EXPECT_EQ(errors[errorsBefore].commandId, 0x05);
  EXPECT_EQ(errors[errorsBefore + 1].text, "CardType Error");
  EXPECT_EQ(errors[errorsBefore + 1].cardType, 0);

  // Raw frames go out only on ports this client holds.
  KdModule_NICSEND_T frame{};
  EXPECT_EQ(Qo_KdModule_NICModeSend(1, 2, 4, frame), 0u);
  EXPECT_EQ(peer_->Count(), 0u);
  EXPECT_EQ(NextSeq(), seq);
  ASSERT_EQ(ApiLog::Instance().DebugErrEntries().size(), errorsBefore + 3);
  EXPECT_EQ(ApiLog::Instance().DebugErrEntries().back().text, "No Lock Error");
  EXPECT_EQ(ApiLog::Instance().DebugErrEntries().back().commandId, 0x28);

  // These three succeed on the port that was just refused, and all three reach the peer.
  EXPECT_EQ(Qo_KdModule_LinkStatus(1, 2, 4), 1u);
  EXPECT_EQ(Qo_KdModule_BoardStatus(1, 2, 4), 1u);
  EXPECT_EQ(Qo_KdModule_93C56_Read(1, 2, 4), 1u);
  EXPECT_EQ(peer_->Count(), 3u);
}

TEST_F(ModuleCommandTest, UnacknowledgedCommandIsSentThreeTimesWithOneSequenceNumber) {
  peer_->SetAcknowledge([](const Bytes&) { return false; });
  const std::size_t errorsBefore = ApiLog::Instance().DebugErrEntries().size();
  EXPECT_EQ(Qo_KdModule_ClearCounterStatistics(1, 2, 1), 0u);
  const auto packets = peer_->Packets();
  ASSERT_EQ(packets.size(), 3u);
  // Whole packets are compared, so a repeat that took a new sequence number would fail here.
  EXPECT_EQ(packets[0], packets[1]);
  EXPECT_EQ(packets[1], packets[2]);
  const auto errors = ApiLog::Instance().DebugErrEntries();
  ASSERT_EQ(errors.size(), errorsBefore + 3);
  for (std::size_t i = errorsBefore; i < errors.size(); ++i) {
    EXPECT_EQ(errors[i].text, "No ACK Error");
    // The error names the acknowledgement waited for, which is the command 0x0D with the top bit
    // set. One entry is logged for each try.
    EXPECT_EQ(errors[i].commandId, 0x800D);
  }
  // Giving up must also free the port: it is done again and waits for no acknowledgement, or the
  // next command would find it busy.
  EXPECT_EQ(Core().ports[0].cmd_done, 1);
  EXPECT_EQ(Core().ports[0].ackcmdid, 0);
}

TEST_F(ModuleCommandTest, NoFurtherTriesOnceAborted) {
  peer_->SetAcknowledge([](const Bytes&) {
    Qo_SYS_StopProcess();  // the abort arrives while the first try waits
    return false;
  });
  EXPECT_EQ(Qo_KdModule_ClearCounterStatistics(1, 2, 1), 0u);
  // Without the abort there would be three packets, as in the test before.
  EXPECT_EQ(peer_->Count(), 1u);
  const std::uint32_t seq = NextSeq();
  EXPECT_EQ(Qo_KdModule_ClearCounterStatistics(1, 2, 1), 0u);  // aborted: nothing built
  EXPECT_EQ(NextSeq(), seq);
  // The abort lasts beyond the call it interrupted, as the second refusal shows, so it is reset
  // before the test ends.
  Qo_SYS_Init_API();
}

}  // namespace
}  // namespace qo::api
