// The Fy families against a loopback peer: the forms that are their own, the card type of
// each family, which ports a command reaches, and what follows a lost acknowledgement.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "command_peer.h"
#include "core_state.h"
#include "expected_packet.h"
#include "qo/platform/timing.h"
#include "qo/wire/byte_order.h"
#include "qoapi.h"
#include "test_packets.h"

namespace qo::test {
namespace {

namespace wire = qo::wire;
constexpr std::uint8_t FF = 0xFF, EE = 0xEE;
constexpr std::uint8_t GG = 2, GN = 3;  // slots of the card types 56 and 69
constexpr std::uint8_t kMine = 1, kOthers = 2;

std::uint16_t Sub(const Bytes& p) { return wire::GetU16BE(p.data() + 10); }

class FyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Waits of 200 ms.
    qo::platform::SetTimeScale(0.05);
    Qo_SYS_Init(nullptr, 0);
    peer_ = std::make_unique<CommandPeer>(std::initializer_list<PortEntry>{
        {1, GG, kMine, 56, 2}, {1, GG, kOthers, 56, 1}, {1, GN, kMine, 69, 2}, {1, GN, kOthers, 69, 1}});
  }
  void TearDown() override {
    api::Core().abortEvent.Reset();
    peer_.reset();
  }
  static std::uint32_t Seq() { return api::Core().sequence.Peek(); }
  static api::PortRecord& Port(std::uint8_t slot, std::uint8_t port) {
    return api::Core().ports[static_cast<std::size_t>(api::Core().ports.FindPortIndex(1, slot, port))];
  }
  // Runs the call, expects 1 and this one packet with the next sequence number.
  void ExpectPacket(const std::function<std::uint32_t()>& call, Expected expected) {
    const std::uint32_t seq = Seq();
    const std::size_t before = peer_->Count();
    EXPECT_EQ(call(), 1u);
    ASSERT_EQ(peer_->Count(), before + 1);
    EXPECT_EQ(peer_->Packets().back(), expected.Seq(seq).bytes);
  }
  // Runs the call, expects 0, nothing sent and `spent` sequence numbers taken.
  void ExpectRefused(const std::function<std::uint32_t()>& call, std::uint32_t spent) {
    const std::uint32_t seq = Seq();
    const std::size_t before = peer_->Count();
    EXPECT_EQ(call(), 0u);
    EXPECT_EQ(peer_->Count(), before);
    EXPECT_EQ(Seq(), seq + spent);
  }

  std::unique_ptr<CommandPeer> peer_;
};

TEST_F(FyTest, MediaForms) {
  ExpectPacket([] { return Qo_Fy500GG_MediaType(1, GG, kMine, 5); },
               Expected(0x02, 0, 56, 34, 0, GG, kMine).At(24, {0, 5, 0, 3, 0, 0, FF, EE}));
  const struct {
    std::uint16_t cap;
    Bytes sent;
  } caps[] = {{0x3F, {0, 0x2F}}, {0x1F, {0, 0x2F}}, {0x7F, {0, 0x6F}}, {0x2F, {0, 0x2F}}, {0x0107, {1, 7}}};
  for (const auto& c : caps) {
    SCOPED_TRACE(c.cap);
    ExpectPacket(
        [&] {
          return Qo_Fy500GN_MediaTypeChange(1, GN, kMine, {{}, 9, c.cap, 0x1234, 0x5678});
        },
        Expected(0x02, 0, 69, 34, 0, GN, kMine).At(24, {0, 9}).At(26, c.sent).At(28, {0x12, 0x34, FF, EE, 0x56, 0x78}));
  }
  // A code outside 0 to 11 and 255 is refused once the header took its number.
  ExpectRefused([] { return Qo_Fy500GG_MediaType(1, GG, kMine, 12); }, 1);
  ExpectRefused([] { return Qo_Fy500GG_MediaType(1, GG, kMine, 0x9001); }, 1);
}

TEST_F(FyTest, OwnRecordForms) {
  const auto port = Patterned<Wq_PORTCONFIG_T>();
  ExpectPacket([&] { return Qo_Fy500GG_PortConfig(1, GG, kMine, port); },
               Expected(0x93, 0, 56, 96, 0, GG, kMine)
                   .At(24, Pat(4, 8))  // elements 2, 3, 6 and 7 as given
                   .At(32, Be(12, 2, 10))
                   .At(52, Be(32, 4))
                   .At(56, {FF, FF})
                   .At(58, Be(36, 2, 8))
                   .Fill(74, 20, FF)
                   .Mark(94));

  auto tx = Patterned<Fy_TXCONFIG_T>();  // flag byte 157: sent as FF
  Expected txWire = Expected(0x03, 2, 69, 114, 0, GN, kMine)
                        .At(24, Pat(4, 15))
                        .At(39, {FF, FF})
                        .At(41, Pat(19, 3))
                        .At(44, {FF})
                        .At(45, Pat(23, 3))
                        .At(48, Be(26, 4, 4))
                        .At(64, Be(42, 2, 8))
                        .Fill(80, 32, FF)
                        .Mark(112);
  ExpectPacket([&] { return Qo_Fy500GN_FillTxPkt_TxConfig(1, GN, kMine, tx); }, txWire);
  tx.flag = 1;
  ExpectPacket([&] { return Qo_Fy500GN_FillTxPkt_TxConfig(1, GN, kMine, tx); }, txWire.At(44, {1}));

  const auto counters = Patterned<Wq_STREAMCOUNTER_T>();
  ExpectPacket([&] { return Qo_Fy500GG_SetStreamCounter(1, GG, kMine, counters); },
               Expected(0x2B, 0, 56, 680, 0, GG, kMine)
                   .At(24, Be(4, 4, 2))
                   .At(32, Pat(12, 64))
                   .At(96, Pat(76, 64))  // 160 to 671 stay zero
                   .At(672, Pat(652, 1))
                   .Fill(673, 4, FF)
                   .Mark(678));

  const auto frame = Patterned<Fy_NICPGSEND_T>();
  ExpectPacket([&] { return Qo_Fy500GG_NICModePGSend(1, GG, kMine, frame); },
               Expected(0x28, 4, 56, 1060, 0, GG, kMine).At(24, Be(4, 2, 6)).At(36, Pat(16, 1024)));
}

TEST_F(FyTest, DownloadsDeclareTheTextAlone) {
  Wq_DOWNLOAD_T d{};
  std::strcpy(d.name, "abc");
  // Another model's port is reached with the family's card type.
  ExpectPacket([&] { return Qo_Fy500GG_DownLoadFW(1, GN, kMine, d); },
               Expected(0x0E, 0, 56, 27, 0, GN, kMine).At(24, {'a', 'b', 'c', 0}));
  std::memset(d.name, 'x', sizeof d.name);
  ExpectPacket([&] { return Qo_Fy500GN_DownLoadFPGA(1, GN, kMine, d); },
               Expected(0x24, 0, 69, 124, 0, GN, kMine).At(24, Bytes(100, 'x')));
  // Downloads need the lock.
  ExpectRefused([&] { return Qo_Fy500GN_DownLoadFW(1, GN, kOthers, d); }, 0);
}

TEST_F(FyTest, PortsEachCommandReaches) {
  // Status and the EEPROM read go to another client's port; NIC mode does not.
  EXPECT_EQ(Qo_Fy500GG_LinkStatus(1, GG, kOthers), 1u);
  EXPECT_EQ(Qo_Fy500GG_BoardStatus(1, GG, kOthers), 1u);
  EXPECT_EQ(Qo_Fy500GN_93C56_Read(1, GN, kOthers), 1u);
  ExpectRefused([] { return Qo_Fy500GN_NICModeSet(1, GN, kOthers, Wq_NICSET_T{}); }, 0);
  ExpectRefused([] { return Qo_Fy500GG_StopTxPkt(1, GG, kOthers); }, 0);
  // Each family reaches only its own card type.
  ExpectRefused([] { return Qo_Fy500GG_StopTxPkt(1, GN, kMine); }, 0);
  ExpectRefused([] { return Qo_Fy500GN_LinkStatus(1, GG, kMine); }, 0);
  ExpectRefused([] { return Qo_Fy500GG_LinkStatus(1, 9, kMine); }, 0);
  // Arguments refused after the header: the number is spent.
  ExpectRefused([] { return Qo_Fy500GG_StartCounterStatistics(1, GG, kMine, 1, 3); }, 1);
  ExpectRefused([] { return Qo_Fy500GN_93C56_Write(1, GN, kMine, 128, 1); }, 1);
  api::Core().abortEvent.Set();
  ExpectRefused([] { return Qo_Fy500GN_93C56_Write(1, GN, kMine, 128, 1); }, 0);
}

TEST_F(FyTest, EachFamilyWritesFromItsOwnImage) {
  ASSERT_EQ(Qo_Fy500GG_93C56_SetData(0, 0, 0, 3, 0x1122), 1u);
  ASSERT_EQ(Qo_Fy500GN_93C56_SetData(0, 0, 0, 3, 0x3344), 1u);
  EXPECT_EQ(Qo_Fy500GN_93C56_SetData(0, 0, 0, 128, 1), 0u);
  ExpectPacket([] { return Qo_Fy500GN_93C56_Write(1, GN, kMine, 3, 1); },
               Expected(0xE1, 0, 69, 28, 0, GN, kMine).At(24, {3, 1, 0x33, 0x44}));
  ExpectPacket([] { return Qo_Fy500GG_93C56_Write(1, GG, kMine, 3, 1); },
               Expected(0xE1, 0, 56, 28, 0, GG, kMine).At(24, {3, 1, 0x11, 0x22}));
}

TEST_F(FyTest, OnlyALostStartIsRequeried) {
  peer_->SetAcknowledge([](const Bytes&) { return false; });
  const std::uint32_t seq = Seq();
  EXPECT_EQ(Qo_Fy500GG_StartTxPkt(1, GG, kMine, Wq_STARTTX_T{}), 0u);
  const auto packets = peer_->Packets();
  ASSERT_EQ(packets.size(), 3u);
  // The first re-query asks about the start, the second about the first re-query.
  for (std::size_t i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    const auto asked = static_cast<std::uint32_t>(seq + i - 1);
    EXPECT_EQ(packets[i], Expected(0x04, 0x80, 56, 60, asked + 1, GG, kMine)
                              .At(24, {Lo(asked >> 24), Lo(asked >> 16), Lo(asked >> 8), Lo(asked)})
                              .bytes);
  }
  // The start stays outstanding on the port.
  EXPECT_EQ(Port(GG, kMine).cmd_done.load(), 0);

  // Any other loss: one packet, no re-query.
  for (const auto& call : std::vector<std::function<std::uint32_t()>>{
           [] { return Qo_Fy500GG_StopTxPkt(1, GG, kMine); },
           [] { return Qo_Fy500GN_FillTxPkt_AddEntry(1, GN, kMine, Wq_TXENTRY_1610_T{}); },
           [] { return Qo_Fy500GG_LinkStatus(1, GG, kMine); }}) {
    const std::size_t before = peer_->Count();
    EXPECT_EQ(call(), 0u);
    EXPECT_EQ(peer_->Count(), before + 1);
  }
  // An acknowledged command makes the port ready again.
  peer_->SetAcknowledge([](const Bytes&) { return true; });
  EXPECT_EQ(Qo_Fy500GG_StopTxPkt(1, GG, kMine), 1u);
  EXPECT_EQ(Port(GG, kMine).cmd_done.load(), 1);
}

TEST_F(FyTest, AConfirmedRequeryGivesOne) {
  // Only re-queries are acknowledged; the module answers the first with its word 1.
  peer_->SetAcknowledge([](const Bytes& p) { return Sub(p) == 0x80; });
  peer_->SetAnswers([](const Bytes& p) -> std::vector<Bytes> {
    if (Sub(p) != 0x80) return {};
    Bytes answer = MakePacket(0x04, 60, 0, 1, p[22], p[23], 69);
    wire::PutU32BE(answer.data() + 24, 1);
    return {answer};
  });
  EXPECT_EQ(Qo_Fy500GN_StartTxPkt(1, GN, kMine, Wq_STARTTX_T{}), 1u);
  EXPECT_EQ(peer_->Count(), 2u);
  // An answer of the other family's card type is not this family's.
  peer_->SetAnswers([](const Bytes& p) -> std::vector<Bytes> {
    Bytes answer = MakePacket(0x04, 60, 0, 1, p[22], p[23], 56);
    wire::PutU32BE(answer.data() + 24, 1);
    return {answer};
  });
  EXPECT_EQ(Qo_Fy500GN_StartTxPkt(1, GN, kMine, Wq_STARTTX_T{}), 0u);
  EXPECT_EQ(peer_->Count(), 5u);
}

}  // namespace
}  // namespace qo::test
