// The newer Kd families' frame: each family refuses the port of its twin model and records
// the refusal with its own card type, the reservation rules (NIC mode and the PROM download
// need this client's reservation), and the API mutex and sequence counter they share with
// the older families.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "kd_family_fixture.h"

namespace qo::test {
namespace {

using KdNewerFrameTest = KdFamilyTest;
using PortFunction = std::uint32_t (*)(std::uint16_t, std::uint8_t, std::uint8_t);

TEST_F(KdNewerFrameTest, TwinModelsRefuseEachOthersPorts) {
  struct Twin {
    Family family;
    PortFunction linkStatus;
    Family twin;  // the model whose port the family refuses
  };
  const Twin twins[] = {
      {kKd647, &Qo_Kd647_LinkStatus, kKd647L},    {kKd647L, &Qo_Kd647L_LinkStatus, kKd647},
      {kKd6675, &Qo_Kd6675_LinkStatus, kKd6675L}, {kKd6675L, &Qo_Kd6675L_LinkStatus, kKd6675},
      {kKd667, &Qo_Kd667_LinkStatus, kKd667L},    {kKd667L, &Qo_Kd667L_LinkStatus, kKd667},
      {kKd617, &Qo_Kd617_LinkStatus, kKd617L},    {kKd617L, &Qo_Kd617L_LinkStatus, kKd617},
  };
  for (const Twin& t : twins) {
    SCOPED_TRACE(t.family.name);
    errorsBefore_ = api::ApiLog::Instance().DebugErrEntries().size();
    const std::uint32_t seq = api::Core().sequence.Peek();
    ExpectNothingSent([&] { return t.linkStatus(1, t.twin.slot, 1); });
    EXPECT_EQ(api::Core().sequence.Peek(), seq);
    EXPECT_EQ(Entries(NewErrors()), (std::vector<Entry>{{t.family.card, 0x0F, "CardType Error"}}));
    // Its own port is served.
    ExpectPacket(Golden(0x0F, 0, t.family.card, 24, t.family.slot), [&] { return t.linkStatus(1, t.family.slot, 1); });
  }
  // The card type is tested before the reservation, also for NIC mode.
  errorsBefore_ = api::ApiLog::Instance().DebugErrEntries().size();
  ExpectNothingSent([] { return Qo_Kd6675_NICModeSet(1, kKd6675L.slot, 1, KdFamily_NICSET_T{}); });
  EXPECT_EQ(Entries(NewErrors()), (std::vector<Entry>{{84, 0x28, "CardType Error"}}));
}

TEST_F(KdNewerFrameTest, ReservationRules) {
  enum Lock { kFree, kOther, kMine };
  const std::uint8_t portOf[] = {kFreePort, kOtherClientsPort, 1};
  const KdFamily_NICSET_T set{};
  KdFamily_DOWNLOAD_T download{};
  std::strcpy(download.text, "prom.bin");
  struct Command {
    const char* name;
    Family family;
    std::function<std::uint32_t(std::uint8_t slot, std::uint8_t port)> call;
    bool exempt;
    std::uint16_t command;
  };
  const Command commands[] = {
      {"link status", kKd617L, [](std::uint8_t s, std::uint8_t p) { return Qo_Kd617L_LinkStatus(1, s, p); }, true,
       0x0F},
      {"EEPROM read", kKd647, [](std::uint8_t s, std::uint8_t p) { return Qo_Kd647_93C56_Read(1, s, p); }, true, 0xE0},
      {"time stamps", kKd617L, [](std::uint8_t s, std::uint8_t p) { return Qo_Kd617L_ClearTimeStampID(1, s, p); },
       false, 0x19},
      {"NIC mode", kKd647, [&](std::uint8_t s, std::uint8_t p) { return Qo_Kd647_NICModeSet(1, s, p, set); }, false,
       0x28},
      {"PROM download", kKd647,
       [&](std::uint8_t s, std::uint8_t p) { return Qo_Kd647_DownLoadPROM(1, s, p, download); }, false, 0x0E},
      {"loopback", kKd617L,
       [](std::uint8_t s, std::uint8_t p) { return Qo_Kd617L_SetLoopBack(1, s, p, KdFamily_LOOPBACK_T{}); }, false,
       0x1F},
  };
  for (const Command& c : commands) {
    for (const Lock lock : {kFree, kOther, kMine}) {
      SCOPED_TRACE(testing::Message() << c.name << " on lock " << lock);
      const bool sent = lock == kMine || c.exempt;
      errorsBefore_ = api::ApiLog::Instance().DebugErrEntries().size();
      const std::uint32_t seq = api::Core().sequence.Peek();
      const std::size_t before = peer_->Count();
      EXPECT_EQ(c.call(c.family.slot, portOf[lock]), sent ? 1u : 0u);
      EXPECT_EQ(peer_->Count(), before + (sent ? 1 : 0));
      EXPECT_EQ(api::Core().sequence.Peek(), seq + (sent ? 1 : 0));
      if (sent) {
        EXPECT_TRUE(NewErrors().empty());
      } else {
        EXPECT_EQ(Entries(NewErrors()), (std::vector<Entry>{{c.family.card, c.command, "No Lock Error"}}));
      }
    }
  }
}

TEST_F(KdNewerFrameTest, PromDownloadGoesToAHeldPortOfAnyModel) {
  KdFamily_DOWNLOAD_T download{};
  std::strcpy(download.text, "p");
  // A Kd4W7 port: the header carries the family's card type.
  ExpectPacket(Golden(0x0E, 0, kKd667.card, 25, kKd4W7.slot).At(10, {0x01, 0x00}).At(24, {'p'}),
               [&] { return Qo_Kd667_DownLoadPROM(1, kKd4W7.slot, 1, download); });
  EXPECT_TRUE(NewErrors().empty());
  // An address without a port: nothing, nothing recorded.
  ExpectNothingSent([&] { return Qo_Kd667_DownLoadPROM(1, 30, 1, download); });
  EXPECT_TRUE(NewErrors().empty());
}

TEST_F(KdNewerFrameTest, LostFirstAcknowledgementIsSentAgainUnderTheSameSequenceNumber) {
  bool first = true;
  peer_->SetAcknowledge([&](const Bytes&) { return !std::exchange(first, false); });
  EXPECT_EQ(Qo_Kd6675L_ClearARPTable(1, kKd6675L.slot, 1), 1u);
  const auto packets = peer_->Packets();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0], packets[1]);
  EXPECT_EQ(Entries(NewErrors()), (std::vector<Entry>{{100, 0x8022, "No ACK Error"}}));
}

TEST_F(KdNewerFrameTest, NewerAndOlderFamiliesShareTheMutexAndTheSequenceNumbers) {
  // A Kd647 command waits out its first try while the others start on other threads: the
  // first takes its number first and holds the mutex, the later ones follow with the next
  // numbers.
  struct Case {
    const char* name;
    PortFunction other;
    std::uint8_t otherSlot;
  };
  const Case cases[] = {
      {"a newer family", &Qo_Kd617L_LinkStatus, kKd617L.slot},
      {"an older family", &Qo_Kd487L_LinkStatus, kKd487L.slot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool first = true;
    peer_->SetAcknowledge([&](const Bytes&) { return !std::exchange(first, false); });
    const std::size_t before = peer_->Count();
    std::thread held([] { EXPECT_EQ(Qo_Kd647_LinkStatus(1, kKd647.slot, 1), 1u); });
    while (peer_->Count() == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread other([&] { EXPECT_EQ(c.other(1, c.otherSlot, 1), 1u); });
    other.join();
    held.join();
    const auto packets = peer_->Packets();
    ASSERT_EQ(packets.size(), before + 3);
    EXPECT_EQ(packets[before][22], kKd647.slot);
    EXPECT_EQ(packets[before + 1], packets[before]);
    EXPECT_EQ(packets[before + 2][22], c.otherSlot);
    EXPECT_EQ(SequenceOf(packets[before + 2]), SequenceOf(packets[before]) + 1);
  }
}

}  // namespace
}  // namespace qo::test
