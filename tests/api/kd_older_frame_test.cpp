// The Kd families' frame, per generation: which ports a family refuses and what it records,
// the reservation rules, the tries after a lost acknowledgement or a failed send, the abort
// state and what a start of transmission resets.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "kd_family_fixture.h"
#include "server_link.h"

namespace qo::test {
namespace {

using KdOlderFrameTest = KdFamilyTest;
using PortCall = std::function<std::uint32_t(std::uint8_t slot, std::uint8_t port)>;

// The slot passed in holds a module of a different model from the function called. Either
// generation must return before it sends or draws a sequence number; they differ only in whether
// an entry with the family's own card number and the command is recorded.
TEST_F(KdOlderFrameTest, PortOfAnotherModelIsRefusedWithoutSequenceNumber) {
  struct Case {
    const char* name;
    std::uint8_t slot;  // a port of another model
    std::function<std::uint32_t(std::uint8_t)> call;
    std::vector<Entry> entries;
  };
  const KdSeries_NICSET_T set{};
  const KdFamily_HXE71CONFIG_T config{};
  const Case cases[] = {
      {"one try: nothing recorded", kKd277.slot, [](std::uint8_t s) { return Qo_Kd237_StopTxPkt(1, s, 1); }, {}},
      {"three tries", kKd247.slot, [](std::uint8_t s) { return Qo_Kd227_StopTxPkt(1, s, 1); },
       {{66, 0x05, "CardType Error"}}},
      {"before the lock test", kKd487.slot, [](std::uint8_t s) { return Qo_Kd497_LinkStatus(1, s, 1); },
       {{55, 0x0F, "CardType Error"}}},
      {"NIC mode", kKd427.slot, [&](std::uint8_t s) { return Qo_Kd487L_NICModeSet(1, s, 1, set); },
       {{57, 0x28, "CardType Error"}}},
      {"accessory", kKd467.slot, [&](std::uint8_t s) { return Qo_Kd4W7_Hxe71Config(1, s, 1, config); },
       {{70, 0xA6, "CardType Error"}}},
      {"EEPROM read", kKd237.slot, [](std::uint8_t s) { return Qo_Kd267_93C56_Read(1, s, 1); },
       {{68, 0xE0, "CardType Error"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Moving the starting point makes NewErrors return just the entries of this case.
    errorsBefore_ = api::ApiLog::Instance().DebugErrEntries().size();
    const std::uint32_t seq = api::Core().sequence.Peek();
    ExpectNothingSent([&] { return c.call(c.slot); });
    EXPECT_EQ(api::Core().sequence.Peek(), seq);
    EXPECT_EQ(Entries(NewErrors()), c.entries);
  }
  // A port missing from the table: nothing recorded by any generation.
  errorsBefore_ = api::ApiLog::Instance().DebugErrEntries().size();
  // Slot 30 is not in the port table, so there is no card to compare. Even Kd227, which records a
  // wrong model, stays silent here.
  ExpectNothingSent([] { return Qo_Kd227_LinkStatus(1, 30, 1); });
  EXPECT_TRUE(NewErrors().empty());
}

// Runs four commands of four families against three reservation states, 48 combinations in all. A
// command goes out if the port is held by this client or if the command is exempt; otherwise it
// returns 0 and leaves the sequence number alone.
TEST_F(KdOlderFrameTest, ReservationRules) {
  // The values index portOf, so the order of the two lists has to match. The three states are
  // three ports of the same slot.
  enum Lock { kFree, kOther, kMine };
  const std::uint8_t portOf[] = {kFreePort, kOtherClientsPort, 1};
  KdSeries_NICSET_T set{};
  KdSeries_DOWNLOAD_T download{};
  struct Generation {
    const char* name;
    Family family;
    // True if the family records a refusal for a missing reservation.
    bool entries;
    // One representative of each kind: a command that needs no reservation, a NIC mode command, a
    // download, and an ordinary command.
    PortCall exempt, nic, load, other;
  };
  const Generation generations[] = {
      {"one try", kKd237, false, [](std::uint8_t s, std::uint8_t p) { return Qo_Kd237_LinkStatus(1, s, p); },
       [&](std::uint8_t s, std::uint8_t p) { return Qo_Kd237_NICModeSet(1, s, p, set); },
       [&](std::uint8_t s, std::uint8_t p) { return Qo_Kd237_DownLoadFW(1, s, p, download); },
       [](std::uint8_t s, std::uint8_t p) { return Qo_Kd237_StopTxPkt(1, s, p); }},
      {"three tries", kKd227, true, [](std::uint8_t s, std::uint8_t p) { return Qo_Kd227_BoardStatus(1, s, p); },
       [&](std::uint8_t s, std::uint8_t p) { return Qo_Kd227_NICModeSet(1, s, p, set); },
       [&](std::uint8_t s, std::uint8_t p) { return Qo_Kd227_DownLoadFPGA(1, s, p, download); },
       [](std::uint8_t s, std::uint8_t p) { return Qo_Kd227_GetGroup(1, s, p); }},
      {"Kd497", kKd497, true, [](std::uint8_t s, std::uint8_t p) { return Qo_Kd497_LinkStatus(1, s, p); },
       [](std::uint8_t s, std::uint8_t p) { return Qo_Kd497_NICModeGetTimestampCap(1, s, p); },
       [&](std::uint8_t s, std::uint8_t p) { return Qo_Kd497_DownLoadFW(1, s, p, download); },
       [](std::uint8_t s, std::uint8_t p) { return Qo_Kd497_SetLoopBack(1, s, p, QO_SYS_SIMPLE_TYPE_T{}, 1); }},
      {"later three tries", kKd487L, true, [](std::uint8_t s, std::uint8_t p) { return Qo_Kd487L_93C56_Read(1, s, p); },
       [](std::uint8_t s, std::uint8_t p) { return Qo_Kd487L_NICModeStopSend(1, s, p); },
       [&](std::uint8_t s, std::uint8_t p) { return Qo_Kd487L_DownLoadFW(1, s, p, download); },
       [](std::uint8_t s, std::uint8_t p) { return Qo_Kd487L_ClearTimeStampID(1, s, p); }},
  };
  for (const Generation& g : generations) {
    SCOPED_TRACE(g.name);
    const std::pair<const char*, const PortCall*> commands[] = {
        {"exempt", &g.exempt}, {"NIC mode", &g.nic}, {"download", &g.load}, {"other", &g.other}};
    for (const Lock lock : {kFree, kOther, kMine}) {
      for (const auto& [what, call] : commands) {
        SCOPED_TRACE(testing::Message() << what << " on lock " << lock);
        // The name is compared as text, so it has to stay equal to the first label in the commands
        // list.
        const bool sent = lock == kMine || std::string(what) == "exempt";
        errorsBefore_ = api::ApiLog::Instance().DebugErrEntries().size();
        const std::uint32_t seq = api::Core().sequence.Peek();
        const std::size_t before = peer_->Count();
        EXPECT_EQ((*call)(g.family.slot, portOf[lock]), sent ? 1u : 0u);
        EXPECT_EQ(peer_->Count(), before + (sent ? 1 : 0));
        // A refused command must not use up a number, or the next packet would show a gap.
        EXPECT_EQ(api::Core().sequence.Peek(), seq + (sent ? 1 : 0));
        const auto errors = NewErrors();
        // Kd237 refuses silently. The other three add exactly one entry, which carries the
        // family's card number.
        if (sent || !g.entries) {
          EXPECT_TRUE(errors.empty());
        } else {
          ASSERT_EQ(errors.size(), 1u);
          EXPECT_EQ(errors[0].text, "No Lock Error");
          EXPECT_EQ(errors[0].cardType, g.family.card);
        }
      }
    }
  }
}

// The entry for a missing acknowledgement holds the command with its top bit set: StopTxPkt, 0x05,
// is recorded as 0x8005 and LinkStatus, 0x0F, as 0x800F. There is one entry although the call
// succeeds in the end.
TEST_F(KdOlderFrameTest, LostFirstAcknowledgement) {
  struct Case {
    const char* name;
    Call call;
    std::uint32_t result;
    std::size_t sends;
    std::vector<Entry> entries;
  };
  const Case cases[] = {
      {"one try gives up", QO_KD_CALL(Kd237, StopTxPkt), 0, 1, {}},
      {"three tries send the same packet again", QO_KD_CALL(Kd227, StopTxPkt), 1, 2, {{66, 0x8005, "No ACK Error"}}},
      {"Kd497", QO_KD_CALL(Kd497, ClearARPTable), 1, 2, {{55, 0x8022, "No ACK Error"}}},
      {"Kd4W7", QO_KD_CALL(Kd4W7, LinkStatus), 1, 2, {{70, 0x800F, "No ACK Error"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool first = true;
    // The exchange yields true once and false from then on, so exactly the first packet of the
    // case goes unacknowledged.
    peer_->SetAcknowledge([&](const Bytes&) { return !std::exchange(first, false); });
    errorsBefore_ = api::ApiLog::Instance().DebugErrEntries().size();
    const std::size_t before = peer_->Count();
    EXPECT_EQ(c.call.second(), c.result);
    const auto packets = peer_->Packets();
    ASSERT_EQ(packets.size(), before + c.sends);
    if (c.sends == 2) {
      // The retry repeats the packet byte for byte instead of building a new one with a fresh
      // number.
      EXPECT_EQ(packets[before], packets[before + 1]);  // sequence number included
    }
    EXPECT_EQ(Entries(NewErrors()), c.entries);
  }
}

TEST_F(KdOlderFrameTest, FailedSendsAreRecordedAndTriedThreeTimes) {
  // With the command link closed the send itself fails, so no acknowledgement is ever waited for.
  api::ServerLink::Instance().Command().Close();
  EXPECT_EQ(Qo_Kd237_StopTxPkt(1, kKd237.slot, 1), 0u);
  EXPECT_TRUE(NewErrors().empty());
  EXPECT_EQ(Qo_Kd487L_StopTxPkt(1, kKd487L.slot, 1), 0u);
  // The command is stored here as plain 0x05, without the top bit that marks a lost
  // acknowledgement. Each of the three tries adds its own entry.
  const Entry failed{57, 0x05, "Send Packet Error"};
  EXPECT_EQ(Entries(NewErrors()), (std::vector<Entry>{failed, failed, failed}));
}

// One call per generation, among them a download and an EEPROM write, returns without a packet, a
// sequence number or an error entry while the abort event is set.
TEST_F(KdOlderFrameTest, AbortedLibrarySendsNothing) {
  api::Core().abortEvent.Set();
  const std::uint32_t seq = api::Core().sequence.Peek();
  ExpectNothingSent([] { return Qo_Kd237_LinkStatus(1, kKd237.slot, 1); });
  ExpectNothingSent([] { return Qo_Kd227_DownLoadFW(1, kKd227.slot, 1, KdSeries_DOWNLOAD_T{}); });
  ExpectNothingSent([] { return Qo_Kd497_93C56_Write(1, kKd497.slot, 1, 0, 1); });
  EXPECT_EQ(api::Core().sequence.Peek(), seq);
  // The local image operations do not look at it.
  EXPECT_EQ(Qo_Kd497_93C56_SetData(0, 0, 0, 1, 2), 1u);
  // The event belongs to the shared core, so it is put back before the test ends.
  api::Core().abortEvent.Reset();
  EXPECT_TRUE(NewErrors().empty());
}

TEST_F(KdOlderFrameTest, StartOfTransmissionForgetsAnEarlierEnd) {
  const KdModule_STARTTX_T start{};
  const KdSeries_IMIX_T imix{};
  const Call calls[] = {QO_KD_CALL(Kd237, StartTxPkt, start), QO_KD_CALL(Kd227, StartTxPkt, start),
                        QO_KD_CALL(Kd487L, StartIMIXTxPkt, imix)};
  for (const auto& [family, call] : calls) {
    SCOPED_TRACE(family.name);
    // The reference points into the core's own port table, so the test can plant a finished run
    // and then watch the library change the same record.
    api::PortRecord& r = api::Core().ports[static_cast<std::size_t>(api::Core().ports.FindPortIndex(1, family.slot, 1))];
    // Both traces of an end are planted, the flag and the event. A start that cleared only one of
    // them would let a later wait report the old run's end.
    r.txend = 1;
    r.txend_event.Set();
    ASSERT_EQ(call(), 1u);
    EXPECT_EQ(r.txend, 0);
    EXPECT_FALSE(r.txend_event.IsSet());
    EXPECT_EQ(r.cmd_done, 1);  // the three-try frame clears it only while it sends
    EXPECT_EQ(Qo_Kd237_CheckTxEnd(1, family.slot, 1, 0), 0);
  }
}

TEST_F(KdOlderFrameTest, ThreeTryFamiliesSendOneCommandAtATime) {
  // The first Kd227 command waits out its first try; meanwhile another thread sends.
  bool first = true;
  // The handler is installed once and refers to the flag outside the loop, so setting the flag
  // back to true is enough to arm it for the second case.
  peer_->SetAcknowledge([&](const Bytes&) { return !std::exchange(first, false); });
  struct Case {
    const char* name;
    std::function<std::uint32_t()> other;
    // With the mutex, both tries of Kd227 come first and then the other family. Without it, the
    // Kd237 packet falls between the two tries.
    std::vector<std::uint8_t> slotsInOrder;  // of the packets, as the peer saw them
  };
  const Case cases[] = {
      {"three tries wait for the mutex", [] { return Qo_Kd487L_LinkStatus(1, kKd487L.slot, 1); },
       {kKd227.slot, kKd227.slot, kKd487L.slot}},
      {"one try does not take it", [] { return Qo_Kd237_LinkStatus(1, kKd237.slot, 1); },
       {kKd227.slot, kKd237.slot, kKd227.slot}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    first = true;
    const std::size_t before = peer_->Count();
    // The loop after this waits until the first packet has reached the peer. From then on the
    // Kd227 command is known to be in its unacknowledged first try, and the other call can start.
    std::thread held([] { EXPECT_EQ(Qo_Kd227_LinkStatus(1, kKd227.slot, 1), 1u); });
    while (peer_->Count() == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(c.other(), 1u);
    // In the second case the Kd227 retry may still be outstanding when the other call returns, so
    // the packets are read only after the join.
    held.join();
    const auto packets = peer_->Packets();
    ASSERT_EQ(packets.size(), before + 3);
    // Byte 22 of a packet is the slot, which tells here whose packet it is.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(packets[before + i][22], c.slotsInOrder[i]) << i;
  }
}

TEST_F(KdOlderFrameTest, AbortDuringTheWaitEndsEveryTry) {
  peer_->SetAcknowledge([](const Bytes&) { return false; });
  // The abort is raised only after a packet has arrived, so it hits the wait for the
  // acknowledgement and not the check before sending.
  std::thread stopper([this] {
    while (peer_->Count() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    api::Core().abortEvent.Set();
  });
  EXPECT_EQ(Qo_Kd227_LinkStatus(1, kKd227.slot, 1), 0u);
  stopper.join();
  EXPECT_EQ(peer_->Count(), 1u);  // no further try
  // An aborted wait is not recorded as a missing acknowledgement.
  EXPECT_TRUE(NewErrors().empty());
  api::Core().abortEvent.Reset();
}

// The one-try and the three-try families draw from one counter: if the Kd237 packet has number n,
// Kd497 gets n + 1 and Kd4W7 n + 2.
TEST_F(KdOlderFrameTest, ConsecutiveCallsTakeConsecutiveSequenceNumbers) {
  ASSERT_EQ(Qo_Kd237_LinkStatus(1, kKd237.slot, 1), 1u);
  ASSERT_EQ(Qo_Kd497_LinkStatus(1, kKd497.slot, 1), 1u);
  ASSERT_EQ(Qo_Kd4W7_LinkStatus(1, kKd4W7.slot, 1), 1u);
  const auto packets = peer_->Packets();
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(SequenceOf(packets[1]), SequenceOf(packets[0]) + 1);
  EXPECT_EQ(SequenceOf(packets[2]), SequenceOf(packets[0]) + 2);
}

}  // namespace
}  // namespace qo::test
