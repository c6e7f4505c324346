// The Vz transport: which ports each rule set reaches, the one wait with its early, missing
// and late replies, abort, pauses after success, and the sequence counter.
#include "vz_transport.h"

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "dispatcher.h"
#include "rx_slot.h"
#include "server_link.h"
#include "test_packets.h"
#include "timing.h"
#include "vz_test_support.h"

namespace qo::test::vz {
namespace {

using Clock = std::chrono::steady_clock;

// duration_cast drops the fraction of a millisecond, so a wait can read slightly short. The lower
// bounds in these tests therefore allow 20 ms.
long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The result of FindPortIndex is used as an index without a check, so the slot and port must be in
// the current port table. The reference points into the shared core state, so a test sees there
// what the dispatcher and the commands write.
qo::api::PortRecord& Record(std::uint8_t slot, std::uint8_t port) {
  return qo::api::Core().ports[static_cast<std::size_t>(qo::api::Core().ports.FindPortIndex(1, slot, port))];
}

// A reply of the server as the receive side would hand it to the dispatcher.
void DeliverReply(std::uint16_t replyId, const Model& m, std::uint8_t port) {
  const auto reply = MakePacket(replyId, 60, 0, 1, m.slot, port, m.cardType);
  qo::api::RxSlot slot;
  slot.Assign(reply.data(), static_cast<std::uint32_t>(reply.size()));
  qo::api::DispatchRxPacket(qo::api::Core(), slot);
}

class VzTransportTest : public VzPeerTest {
 protected:
  // The abort event and the stop flag belong to the shared core state and outlive the fixture.
  // Left set, they would make the commands of the next test refuse to send.
  void TearDown() override {
    qo::api::Core().abortEvent.Reset();
    qo::api::Core().stopFlag = false;
    VzPeerTest::TearDown();
  }
  // The peer goes on receiving packets but answers none, so a command gets as far as its wait and
  // ends there by time-out or abort.
  void Mute() {
    peer_->SetAcknowledge([](const Bytes&) { return false; });
  }
  std::uint32_t AckWaitMs() const { return qo::api::timing::kVzAckWait.Ms(); }
};

// strncpy fills the rest of the field with zeros. A text as long as the field would leave no
// terminator, so keep the names shorter.
Vz_DOWNLOAD_T Name(const char* text) {
  Vz_DOWNLOAD_T r{};
  std::strncpy(r.name, text, sizeof r.name);
  return r;
}

TEST_F(VzTransportTest, PortRulesOfEachHeaderForm) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. Each call spells out
    // its own chassis, slot and port.
    std::uint32_t (*call)();
    bool sent;
  };
  // Slot 2 holds a Vz5535 and port 3 belongs to another client. So (1, 3, 1) breaks only the card
  // type rule for a Vz5535 call and (1, 2, 3) only the ownership rule. The expectations show which
  // rule each form waives: status queries waive ownership, downloads waive the card type, and the
  // A2 forms waive the card type but still need ownership for ordinary commands. A port missing
  // from the table is refused in both header forms.
  const Case cases[] = {
      {"own card type, this client's port", [] { return Qo_Vz5535_StopTxPkt(1, 2, 1); }, true},
      {"another card type", [] { return Qo_Vz5535_StopTxPkt(1, 3, 1); }, false},
      {"16-bit form, another card type", [] { return Qo_Vz59R5_StopTxPkt(1, 8, 1); }, false},
      {"8-bit form, another card type", [] { return Qo_Vz56L7_StopTxPkt(1, 13, 1); }, false},
      {"another client's port", [] { return Qo_Vz5535_StopTxPkt(1, 2, 3); }, false},
      {"link status on another client's port", [] { return Qo_Vz5535_LinkStatus(1, 2, 3); }, true},
      {"board status on another client's port", [] { return Qo_Vz59R5G_BoardStatus(1, 11, 3); }, true},
      {"link status, another card type", [] { return Qo_Vz5535_LinkStatus(1, 3, 1); }, false},
      {"A2 on another card type", [] { return Qo_Vz55L6_StopTxPkt(1, 2, 1); }, true},
      {"A2 on another client's port", [] { return Qo_Vz55L6_GetGroupID(1, 5, 3); }, false},
      {"A2 link status on another client's port", [] { return Qo_Vz59L0G_LinkStatus(1, 7, 3); }, true},
      {"A2 board status anywhere", [] { return Qo_Vz59L0_BoardStatus(1, 2, 3); }, true},
      {"port not in the table", [] { return Qo_Vz5535_StopTxPkt(1, 17, 1); }, false},
      {"A2 port not in the table", [] { return Qo_Vz55L6_LinkStatus(1, 17, 1); }, false},
      {"download, another card type", [] { return Qo_Vz5535_DownLoadFW(1, 3, 1, Name("a")); }, true},
      {"download on another client's port", [] { return Qo_Vz5535_DownLoadFW(1, 2, 3, Name("a")); }, false},
      {"load-module download on another client's port", [] { return Qo_Vz5LE5A_53_DownLoadFPGA(1, 15, 3, Name("a")); },
       false},
      {"stream format on another client's port",
       [] {
         Vz_FILLTXPKTSTR_T r{};
         // With every frame size at 64, a refusal cannot be put down to zero sizes in the record.
         std::fill(std::begin(r.frame_size), std::end(r.frame_size), std::uint16_t{64});
         return Qo_Vz55R0_FillTxPkt(1, 8, 3, r);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.sent) {
      // Both counters are read anew for each case, since the accepted cases before it have already
      // moved them.
      const std::uint32_t seq = Seq();
      const std::size_t before = Sent();
      EXPECT_EQ(c.call(), 1u);
      EXPECT_EQ(Sent(), before + 1);
      EXPECT_EQ(Seq(), seq + 1);
    } else {
      ExpectNothingSent(c.call, 0);
    }
  }
}

TEST_F(VzTransportTest, ReplyArrivingBeforeTheWaitIsKept) {
  const int index = qo::api::Core().ports.FindPortIndex(1, kVz5937.slot, kMine);
  // Arming comes before the delivery because a reply counts only for a port that expects its id.
  // 0x8005 is the reply to command 0x0005, with the top bit set.
  qo::api::vz::ArmForReply(index, 0x8005);
  DeliverReply(0x8005, kVz5937, kMine);
  const auto start = Clock::now();
  EXPECT_TRUE(qo::api::vz::WaitCommandResponse(index));
  EXPECT_LT(MsSince(start), static_cast<long long>(AckWaitMs()));
  // A matching reply disarms the port, so a second copy of it would find nothing waiting.
  EXPECT_EQ(Record(kVz5937.slot, kMine).ackcmdid, 0);
}

TEST_F(VzTransportTest, MissingReplyFailsAfterTheWaitAndALateOneCompletesNothing) {
  Mute();
  auto start = Clock::now();
  EXPECT_EQ(Qo_Vz5937_StopTxPkt(1, 3, 1), 0u);
  EXPECT_GE(MsSince(start), static_cast<long long>(AckWaitMs()) - 20);
  EXPECT_EQ(Record(kVz5937.slot, kMine).ackcmdid, 0);  // disarmed
  DeliverReply(0x8005, kVz5937, kMine);
  // The late reply left nothing behind for the next command of the same kind.
  start = Clock::now();
  EXPECT_EQ(Qo_Vz5937_StopTxPkt(1, 3, 1), 0u);
  EXPECT_GE(MsSince(start), static_cast<long long>(AckWaitMs()) - 20);
  // A reply to another command does not complete the wait either.
  peer_->SetAcknowledge([](const Bytes& p) { return p[1] != 0x05; });
  // The peer now withholds only the reply to command 0x05. The port is armed for 0x8005 while
  // 0x8006 comes in, so the ids differ and the command must still fail.
  std::thread other([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    DeliverReply(0x8006, kVz5937, kMine);
  });
  EXPECT_EQ(Qo_Vz5937_StopTxPkt(1, 3, 1), 0u);
  other.join();
}

TEST_F(VzTransportTest, AbortEndsAWaitAndAPauseAndRefusesUntilCleared) {
  Mute();
  // The 50 ms let the command send its packet and enter the wait, so that the abort interrupts a
  // wait in progress.
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Qo_SYS_StopProcess();
  });
  auto start = Clock::now();
  EXPECT_EQ(Qo_Vz5535_StopTxPkt(1, 2, 1), 0u);
  EXPECT_LT(MsSince(start), static_cast<long long>(AckWaitMs()));
  stopper.join();
  // Unlike a time-out, which sets the id back to 0, an abort leaves the expected reply id in the
  // record.
  EXPECT_EQ(Record(kVz5535.slot, kMine).ackcmdid, 0x8005);  // left armed
  // Read after the aborted command, whose own packet and sequence number must not count. The three
  // calls below cover different header forms, and each must be refused before it takes a number or
  // sends.
  const std::size_t before = Sent();
  const std::uint32_t seq = Seq();
  EXPECT_EQ(Qo_Vz5535_PauseTxPkt(1, 2, 1), 0u);
  EXPECT_EQ(Qo_Vz59R5_DownLoadFW(1, 10, 1, Name("a")), 0u);
  EXPECT_EQ(Qo_Vz55L6_LinkStatus(1, 5, 1), 0u);
  EXPECT_EQ(Seq(), seq);
  EXPECT_EQ(Sent(), before);

  // The pause after an acknowledged PauseControl ends with the abort, and the call still
  // reports the acknowledgement.
  qo::api::Core().abortEvent.Reset();
  // Without a callback the peer acknowledges again, which the next command needs to reach its
  // pause.
  peer_->SetAcknowledge(nullptr);
  qo::platform::SetTimeScale(1.0);  // a pause of 3 s
  // 100 ms leave time for the acknowledgement to arrive, so the abort falls into the pause and not
  // into the wait before it.
  std::thread pauseStopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Qo_SYS_StopProcess();
  });
  start = Clock::now();
  EXPECT_EQ(Qo_Vz5535_PauseControl(1, 2, 1, 1), 1u);
  // The full pause would take 3000 ms, so anything under 2500 shows that it was cut short, with
  // ample room for a slow machine.
  EXPECT_LT(MsSince(start), 2500);
  pauseStopper.join();
}

TEST_F(VzTransportTest, PausesAfterSuccessPerFamily) {
  qo::platform::SetTimeScale(0.2);
  struct Case {
    const char* name;
    std::uint32_t (*call)();
    // Null means that the command must return without a pause.
    const qo::platform::TimingConstant* pause;
  };
  const Case cases[] = {
      {"pause control", [] { return Qo_Vz5535_PauseControl(1, 2, 1, 1); }, &qo::api::timing::kVzPauseControlPause},
      {"Vz59L0 pause control", [] { return Qo_Vz59L0_PauseControl(1, 6, 1, 1); }, nullptr},
      {"Vz55L6 media type", [] { return Qo_Vz55L6_MediaType(1, 5, 1, 4); }, &qo::api::timing::kVzMediaPause},
      {"Vz5535 media type", [] { return Qo_Vz5535_MediaType(1, 2, 1, 4); }, nullptr},
      {"Vz56L7 PHY write", [] { return Qo_Vz56L7_WritePhy(1, 12, 1, Vz_PHY_T{}); }, &qo::api::timing::kVzWritePhyPause},
      {"Vz5535 PHY write", [] { return Qo_Vz5535_WritePhy(1, 2, 1, 0, 0); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = Clock::now();
    EXPECT_EQ(c.call(), 1u);
    const long long took = MsSince(start);
    if (c.pause != nullptr) {
      EXPECT_GE(took, static_cast<long long>(c.pause->Ms()) - 20);
    } else {
      // At a scale of 0.2 the pause of 3 s becomes 600 ms, so a command without a pause has to
      // finish within 300 ms.
      EXPECT_LT(took, static_cast<long long>(qo::api::timing::kVzPauseControlPause.Ms()) / 2);
    }
  }
  // No pause when the command is not acknowledged: the wait alone.
  Mute();
  const auto start = Clock::now();
  EXPECT_EQ(Qo_Vz55L6_MediaType(1, 5, 1, 4), 0u);
  // A pause added after the failed wait would bring the total to at least the wait plus the pause,
  // which is 100 ms over this limit.
  EXPECT_LT(MsSince(start), static_cast<long long>(AckWaitMs() + qo::api::timing::kVzMediaPause.Ms()) - 100);
}

// With the command connection closed the send itself fails, and waiting for a reply would be
// pointless. The sequence number is used up all the same, unlike in a refused call.
TEST_F(VzTransportTest, SendFailureReturnsWithoutWaiting) {
  qo::api::ServerLink::Instance().Command().Close();
  const std::uint32_t seq = Seq();
  const auto start = Clock::now();
  EXPECT_EQ(Qo_Vz59L0_StopTxPkt(1, 6, 1), 0u);
  EXPECT_LT(MsSince(start), static_cast<long long>(AckWaitMs()) / 2);
  EXPECT_EQ(Seq(), seq + 1);
}

TEST_F(VzTransportTest, StartClearsTheTxEndFlagAndEvent) {
  struct Case {
    const char* name;
    std::uint32_t (*call)();
    Model model;
    bool acknowledged;
    bool eventAfter;
  };
  const Case cases[] = {
      {"acknowledged", [] { return Qo_Vz5937_StartTxPkt(1, 3, 1, 1); }, kVz5937, true, false},
      {"A2 acknowledged", [] { return Qo_Vz59L0_StartTxPkt(1, 6, 1, 1); }, kVz59L0, true, false},
      {"not acknowledged", [] { return Qo_Vz5937_StartTxPkt(1, 3, 1, 1); }, kVz5937, false, false},
      // Vz5535 signals the event again when the start fails; the flag stays clear.
      {"Vz5535 not acknowledged", [] { return Qo_Vz5535_StartTxPkt(1, 2, 1, 1); }, kVz5535, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer_->SetAcknowledge([&](const Bytes&) { return c.acknowledged; });
    qo::api::PortRecord& r = Record(c.model.slot, kMine);
    // Flag and event are both set beforehand, so finding them clear proves that the start cleared
    // them.
    r.txend = 1;
    r.txend_event.Set();
    EXPECT_EQ(c.call(), c.acknowledged ? 1u : 0u);
    EXPECT_EQ(r.txend, 0);
    EXPECT_EQ(r.txend_event.IsSet(), c.eventAfter);
  }
}

struct Shown {
  std::string text, caption;
  int count = 0;
};
// The context pointer carries the Shown object. The texts are copied into strings, so they can be
// compared after the hook has returned.
void Capture(const char* text, const char* caption, void* context) {
  auto* s = static_cast<Shown*>(context);
  s->text = text;
  s->caption = caption;
  ++s->count;
}

TEST_F(VzTransportTest, Vz55R0ReportsAnUnansweredStreamCommandThroughTheMessageHook) {
  Shown shown;
  Qo_SYS_SetMessageHook(Capture, &shown);
  Vz_FILLTXPKTSTR_T r{};
  std::fill(std::begin(r.frame_size), std::end(r.frame_size), std::uint16_t{64});
  Mute();
  EXPECT_EQ(Qo_Vz55R0_FillTxPkt(1, 8, 1, r), 0u);
  EXPECT_EQ(shown.count, 1);
  EXPECT_EQ(shown.text, "Vz55R0_Send_API Error");
  EXPECT_EQ(shown.caption, "Vz55R0");
  EXPECT_EQ(Qo_Vz59R5_FillTxPkt(1, 10, 1, r), 0u);  // the other three stay silent
  r.frame_length = 1515;                            // refused: nothing went unanswered
  EXPECT_EQ(Qo_Vz55R0_FillTxPkt(1, 8, 1, r), 0u);
  // Still 1 after two more failing calls: the unanswered Vz59R5 command and the refused record.
  EXPECT_EQ(shown.count, 1);
}

// Each thread uses its own port and so waits on its own port record, while both draw from the one
// sequence counter.
TEST_F(VzTransportTest, ThreadsTakeDistinctConsecutiveSequenceNumbers) {
  constexpr int kPerThread = 40;
  const std::uint32_t first = Seq();
  std::atomic<int> acknowledged{0};
  auto run = [&](std::uint8_t port) {
    for (int i = 0; i < kPerThread; ++i) acknowledged += static_cast<int>(Qo_Vz5535_PauseTxPkt(1, 2, port));
  };
  std::thread a(run, kMine), b(run, kMineToo);
  a.join();
  b.join();
  EXPECT_EQ(acknowledged.load(), 2 * kPerThread);
  std::set<std::uint32_t> seqs;
  // The set drops duplicates. Two threads with 40 commands each must leave 80 different numbers,
  // and with the lowest at first and the highest at first + 79 there is no room for a gap.
  for (const Bytes& p : peer_->Packets()) seqs.insert(qo::wire::DecodeHeader(p.data()).seq);
  EXPECT_EQ(seqs.size(), 2u * kPerThread);
  EXPECT_EQ(*seqs.begin(), first);
  EXPECT_EQ(*seqs.rbegin(), first + 2 * kPerThread - 1);
}

}  // namespace
}  // namespace qo::test::vz
