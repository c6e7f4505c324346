// The Wq transport against a loopback peer: which ports a command reaches, that a refusal
// spends no sequence number, and what follows a lost acknowledgement: re-queries after
// AddEntry and StartTxPkt only, what a re-query asks about, and the module's answer deciding
// the call's result.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command_peer.h"
#include "core_state.h"
#include "qo/platform/timing.h"
#include "qo/wire/byte_order.h"
#include "qoapi.h"
#include "test_packets.h"
#include "wq_traits.h"

namespace qo::api {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace wire = qo::wire;

// Fields are big-endian: command id at 0, sequence number at 4, card code at 8, sub-command at 10;
// slot and port are single bytes at 22 and 23. The helpers check no length, so a packet must reach
// past the offset read: AskedAbout needs at least 28 bytes.
std::uint16_t Cmd(const Bytes& p) { return wire::GetU16BE(p.data()); }
std::uint16_t Sub(const Bytes& p) { return wire::GetU16BE(p.data() + 10); }
std::uint32_t Seq(const Bytes& p) { return wire::GetU32BE(p.data() + 4); }
std::uint32_t AskedAbout(const Bytes& p) { return wire::GetU32BE(p.data() + 24); }
// A re-query repeats the command id of the lost command, so the sub-command is what tells the two
// apart.
bool IsRequery(const Bytes& p) { return Sub(p) == 0x80; }

// Values of a port record's lock_state. Commands other than the exempt reading ones need kMine.
constexpr std::uint8_t kMine = 2, kOther = 1, kFree = 0;

// Wq5Module's ports on slot 2 (card type 49), Wq5227's and Wq5247's on slot 3, one per lock
// state (port 1 mine, 2 another client's, 3 nobody's).
class WqTransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qo::platform::SetTimeScale(0.05);
    Qo_SYS_Init(nullptr, 0);
    peer_ = std::make_unique<qo::test::CommandPeer>(std::initializer_list<qo::test::PortEntry>{
        {1, 2, 1, 49, kMine}, {1, 2, 2, 49, kOther}, {1, 2, 3, 49, kFree}, {1, 3, 1, 0, kMine},
        {1, 3, 2, 0, kOther}, {1, 3, 3, 0, kFree}, {1, 4, 1, 0, kMine}});
    // Port finds a record by its address, so the peer with its port list has to exist first. The
    // list passes 0 for these ports and the 16-bit family codes are then written straight into the
    // records.
    for (std::uint8_t p = 1; p <= 3; ++p) Port(3, p).card_type = 0x5227;
    Port(4, 1).card_type = 0x5247;
  }
  // The abort event belongs to Core(), not to the fixture. Left set by a test, it would still be
  // set when the next one sends its commands.
  void TearDown() override {
    Core().abortEvent.Reset();
    peer_.reset();
  }
  // Returns the live record rather than a copy, so a test can change the card type or lock state
  // that the transport checks next. The chassis is fixed at 1.
  static PortRecord& Port(std::uint8_t slot, std::uint8_t port) {
    return Core().ports[static_cast<std::size_t>(Core().ports.FindPortIndex(1, slot, port))];
  }
  // Acknowledges only what `ack` accepts.
  void Acknowledge(std::function<bool(const Bytes&)> ack) { peer_->SetAcknowledge(std::move(ack)); }
  // With `from` taken from Count() before a call, i = 0 is the command itself and i = 1 and 2 are
  // its re-queries. An index past the end throws instead of reading a wrong packet.
  Bytes Sent(std::size_t from, std::size_t i) const { return peer_->Packets().at(from + i); }

  std::unique_ptr<qo::test::CommandPeer> peer_;
};

// ---- Which ports a command reaches --------------------------------------------------------

TEST_F(WqTransportTest, OnlyReadingCommandsReachPortsThisClientDoesNotHold) {
  using Call = std::uint32_t (*)(std::uint8_t slot, std::uint8_t port);
  struct Case {
    const char* name;
    Call call;
    std::uint8_t slot;
    // True for a command that passes whatever the lock state; false for one that passes on port 1
    // alone, the port this client holds.
    bool exempt;
  };
  const Case cases[] = {
      {"Wq5Module LinkStatus", [](std::uint8_t s, std::uint8_t p) { return Qo_Wq5Module_LinkStatus(1, s, p); }, 2, true},
      {"Wq5Module BoardStatus", [](std::uint8_t s, std::uint8_t p) { return Qo_Wq5Module_BoardStatus(1, s, p); }, 2, true},
      {"Wq5Module 93C56_Read", [](std::uint8_t s, std::uint8_t p) { return Qo_Wq5Module_93C56_Read(1, s, p); }, 2, true},
      {"Wq5Module StopTxPkt", [](std::uint8_t s, std::uint8_t p) { return Qo_Wq5Module_StopTxPkt(1, s, p); }, 2, false},
      // NIC mode and the downloads need the lock in Wq5Module too.
      {"Wq5Module NICModeStopSend", [](std::uint8_t s, std::uint8_t p) { return Qo_Wq5Module_NICModeStopSend(1, s, p); },
       2, false},
      {"Wq5Module NICModeSend",
       [](std::uint8_t s, std::uint8_t p) { return Qo_Wq5Module_NICModeSend(1, s, p, Wq_NICSEND_T{}); }, 2, false},
      {"Wq5Module DownLoadFW",
       [](std::uint8_t s, std::uint8_t p) { return Qo_Wq5Module_DownLoadFW(1, s, p, Wq_DOWNLOAD_T{}); }, 2, false},
      {"Wq5227 LinkStatus", [](std::uint8_t s, std::uint8_t p) { return Qo_Wq5227_LinkStatus(1, s, p); }, 3, true},
      {"Wq5227 93C56_Read", [](std::uint8_t s, std::uint8_t p) { return Qo_Wq5227_93C56_Read(1, s, p); }, 3, true},
      {"Wq5227 NICModeSet", [](std::uint8_t s, std::uint8_t p) { return Qo_Wq5227_NICModeSet(1, s, p, Wq_NICSET_T{}); }, 3,
       false},
      {"Wq5227 DownLoadFPGA",
       [](std::uint8_t s, std::uint8_t p) { return Qo_Wq5227_DownLoadFPGA(1, s, p, Wq_DOWNLOAD_T{}); }, 3, false},
  };
  for (const Case& c : cases) {
    for (const std::uint8_t port : {1, 2, 3}) {
      SCOPED_TRACE(std::string(c.name) + " on port " + std::to_string(port));
      const bool reaches = c.exempt || port == 1;
      const std::uint32_t seq = Core().sequence.Peek();
      const std::size_t before = peer_->Count();
      EXPECT_EQ(c.call(c.slot, port), reaches ? 1u : 0u);
      // The assertion stops the test here on a mismatch, because back() below would otherwise look
      // at an earlier command's packet or at an empty list.
      ASSERT_EQ(peer_->Count(), before + (reaches ? 1 : 0));
      EXPECT_EQ(Core().sequence.Peek(), seq + (reaches ? 1 : 0));
      if (reaches) {
        EXPECT_EQ(peer_->Packets().back()[23], port);
      }
    }
  }
}

// Both refused ports are held by this client, so the card type is the one thing that can turn the
// command away. The accepted StopTxPkt then carries the sequence number read at the start, which
// shows that the two refusals used none.
TEST_F(WqTransportTest, ACodedFamilySendsNothingToAPortOfAnotherCardType) {
  const std::uint32_t seq = Core().sequence.Peek();
  EXPECT_EQ(Qo_Wq5227_LinkStatus(1, 4, 1), 0u);   // Wq5247's code
  EXPECT_EQ(Qo_Wq5227_LinkStatus(1, 2, 1), 0u);   // card type 49
  EXPECT_EQ(Qo_Wq5247_StopTxPkt(1, 4, 1), 1u);
  EXPECT_EQ(Core().sequence.Peek(), seq + 1);
  ASSERT_EQ(peer_->Count(), 1u);
  EXPECT_EQ(Seq(peer_->Packets()[0]), seq);
}

// ---- Lost acknowledgements -----------------------------------------------------------------

struct LossCase {
  const char* name;
  std::function<std::uint32_t()> call;
  // The command id and card code expected in the re-queries. Rows with requeried false never reach
  // the checks that use them.
  std::uint16_t cmd;
  std::uint16_t card;
  bool requeried;
};

// Permission depends on family as well as operation: StartTxPkt is re-queried for Wq5247 and
// Wq5Module but not for Wq5227. AddEntry, ModifyEntry and TxConfig share command 0x03, yet of
// these AddEntry alone is re-queried, so the command id cannot decide it.
std::vector<LossCase> LossCases() {
  return {
      {"Wq5Module AddEntry", [] { return Qo_Wq5Module_FillTxPkt_AddEntry(1, 2, 1, Wq_TXENTRY_T{}); }, 0x03, 49, true},
      {"Wq5227 AddEntry", [] { return Qo_Wq5227_FillTxPkt_AddEntry(1, 3, 1, Wq_TXENTRY_1610_T{}); }, 0x03, 0x5227, true},
      {"Wq5247 StartTxPkt", [] { return Qo_Wq5247_StartTxPkt(1, 4, 1, Wq_STARTTX_T{}); }, 0x04, 0x5247, true},
      {"Wq5Module StartTxPkt", [] { return Qo_Wq5Module_StartTxPkt(1, 2, 1, Wq_STARTTX_T{}); }, 0x04, 49, true},
      {"Wq5227 StartTxPkt", [] { return Qo_Wq5227_StartTxPkt(1, 3, 1, Wq_STARTTX_T{}); }, 0x04, 0x5227, false},
      {"Wq5Module ModifyEntry", [] { return Qo_Wq5Module_FillTxPkt_ModifyEntry(1, 2, 1, Wq_MODIFYENTRY_T{}); }, 0x03, 49,
       false},
      {"Wq5Module TxConfig", [] { return Qo_Wq5Module_FillTxPkt_TxConfig(1, 2, 1, Wq_TXCONFIG_T{}); }, 0x03, 49, false},
      {"Wq5Module LinkStatus", [] { return Qo_Wq5Module_LinkStatus(1, 2, 1); }, 0x0F, 49, false},
      {"Wq5227 DownLoadFW", [] { return Qo_Wq5227_DownLoadFW(1, 3, 1, Wq_DOWNLOAD_T{}); }, 0x0E, 0x5227, false},
  };
}

TEST_F(WqTransportTest, ALostAcknowledgementIsRequeriedTwiceOnlyWhereAllowed) {
  Acknowledge([](const Bytes&) { return false; });
  for (const LossCase& c : LossCases()) {
    SCOPED_TRACE(c.name);
    const std::uint32_t seq = Core().sequence.Peek();
    const std::size_t before = peer_->Count();
    EXPECT_EQ(c.call(), 0u);
    // The command plus two re-queries, or the command alone. If the command goes out as number 10,
    // the re-queries are 11, asking about 10, and 12, asking about 11, and the next free number is
    // 13.
    const std::size_t sent = c.requeried ? 3 : 1;
    ASSERT_EQ(peer_->Count(), before + sent);
    EXPECT_EQ(Core().sequence.Peek(), seq + sent);
    if (!c.requeried) continue;
    // The first re-query asks about the lost command, the second about the first re-query.
    for (std::size_t i = 1; i <= 2; ++i) {
      const Bytes p = Sent(before, i);
      EXPECT_EQ(p.size(), 60u);
      EXPECT_EQ(Cmd(p), c.cmd);
      EXPECT_EQ(Sub(p), 0x80);
      EXPECT_EQ(wire::GetU16BE(p.data() + 8), c.card);
      EXPECT_EQ(Seq(p), seq + i);
      EXPECT_EQ(AskedAbout(p), seq + i - 1);
    }
  }
}

// An answer packet: the command's own id, a Wq family code, a word at 24.
Bytes Answer(const Bytes& requery, std::uint16_t card, std::uint32_t word) {
  // Id, slot and port are copied from the re-query so that the answer belongs to the same port and
  // command; the card code is left to the caller, since it decides whether the answer counts.
  Bytes a = qo::test::MakePacket(Cmd(requery), 60, 0, 1, requery[22], requery[23], card);
  wire::PutU32BE(a.data() + 24, word);
  return a;
}

TEST_F(WqTransportTest, AConfirmedRequeryMakesTheCallSucceed) {
  // Each case needs its answer inside the re-query's acknowledgement wait; an answer that comes
  // late would confirm the next case's re-query instead. Longer waits keep that so under load.
  qo::platform::SetTimeScale(0.25);
  struct Case {
    const char* name;
    std::function<std::uint32_t()> call;
    // Any of the family codes tried here will do and it need not match the port: 0x5498 and 0x5227
    // both confirm a command to a port of card type 49, while 49 itself does not.
    std::uint16_t answerCard;
    // Zero means not confirmed and leads to the second re-query; 1 and 7 both confirm.
    std::uint32_t word;
    int answeredRequery;  // 1 or 2: which re-query the module answers; 0: none
    std::uint32_t result;
    std::size_t requeries;
  };
  const auto moduleEntry = [] { return Qo_Wq5Module_FillTxPkt_AddEntry(1, 2, 1, Wq_TXENTRY_T{}); };
  const Case cases[] = {
      {"answered at once", moduleEntry, 0x5498, 1, 1, 1, 1},
      {"answered the second time", moduleEntry, 0x5227, 7, 2, 1, 2},
      {"answer word 0", moduleEntry, 0x5227, 0, 1, 0, 2},
      {"not a Wq family code", moduleEntry, 49, 1, 1, 0, 2},
      {"acknowledged, never answered", moduleEntry, 0x5227, 1, 0, 0, 2},
      // Only Wq5Module's answer word is ever written.
      {"a coded family's re-query", [] { return Qo_Wq5227_FillTxPkt_AddEntry(1, 3, 1, Wq_TXENTRY_1610_T{}); }, 0x5227, 1,
       1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int requeries = 0;
    // The command itself goes unacknowledged, which starts the re-querying, while the re-queries
    // are acknowledged. An acknowledgement alone does not make the call succeed: the row that is
    // never answered still returns 0.
    Acknowledge([](const Bytes& p) { return IsRequery(p); });
    peer_->SetAnswers([&](const Bytes& p) -> std::vector<Bytes> {
      // The counter moves for re-queries only, because the first condition ends the test for other
      // packets. For answeredRequery 2, the first re-query counts 1 and gets nothing, the second
      // counts 2 and gets the answer. The count starts at 1, so 0 never matches.
      if (!IsRequery(p) || ++requeries != c.answeredRequery) return {};
      return {Answer(p, c.answerCard, c.word)};
    });
    const std::size_t before = peer_->Count();
    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(peer_->Count(), before + 1 + c.requeries);
    // The callback refers to this pass's `requeries` and `c`, so it has to go before they leave
    // scope.
    peer_->SetAnswers(nullptr);
  }
}

TEST_F(WqTransportTest, AnAbortDuringTheWaitSendsNoRequery) {
  // Setting the event from the acknowledge callback places the abort after the command was sent
  // and before its wait can end. The command has used its sequence number by then. The awaited
  // reply id checked at the end is AddEntry's 0x03 with the top bit set.
  Acknowledge([](const Bytes&) {
    Core().abortEvent.Set();
    return false;
  });
  const std::uint32_t seq = Core().sequence.Peek();
  EXPECT_EQ(Qo_Wq5Module_FillTxPkt_AddEntry(1, 2, 1, Wq_TXENTRY_T{}), 0u);
  EXPECT_EQ(peer_->Count(), 1u);
  EXPECT_EQ(Core().sequence.Peek(), seq + 1);
  // The aborted wait leaves the awaited reply set.
  EXPECT_EQ(Port(2, 1).ackcmdid, 0x8003);
}

TEST_F(WqTransportTest, ARequeryToAPortNoLongerHeldIsRefused) {
  // The port changes hands once the command has passed its own lock check. The re-query is checked
  // again and refused, so the peer sees one packet and the call fails.
  Acknowledge([](const Bytes&) {
    Port(2, 1).lock_state = kOther;
    return false;
  });
  EXPECT_EQ(Qo_Wq5Module_FillTxPkt_AddEntry(1, 2, 1, Wq_TXENTRY_T{}), 0u);
  EXPECT_EQ(peer_->Count(), 1u);
}

// ---- Re-query permissions and the transmit-end flag -------------------------------------------

TEST_F(WqTransportTest, OperationsSetTheirFamilysPermissionBeforeAnyCheck) {
  // With the abort already set nothing is sent, as the last check confirms, so a changed
  // no_requery must have been written before the operation gave up.
  Core().abortEvent.Set();
  RequeryRecord& module = Wq5ModuleRequery();
  // The coded families have a record per code, apart from the one Wq5Module uses, so a permission
  // set by one family does not affect another.
  RequeryRecord& wq5227 = wq::CodedRequery<0x5227>();
  RequeryRecord& wq5487 = wq::CodedRequery<0x5487>();
  struct Case {
    const char* name;
    std::function<void()> call;
    RequeryRecord* record;
    // no_requery is 1 where re-queries are forbidden. Where the operation writes the flag,
    // `before` is the opposite of `after`, so a missing write shows up. The 0, 0 rows check that
    // the operation does not forbid them.
    std::uint8_t before, after;
  };
  const Case cases[] = {
      {"Wq5Module AddEntry", [] { Qo_Wq5Module_FillTxPkt_AddEntry(1, 2, 1, Wq_TXENTRY_T{}); }, &module, 1, 0},
      {"Wq5Module StartTxPkt", [] { Qo_Wq5Module_StartTxPkt(1, 2, 1, Wq_STARTTX_T{}); }, &module, 1, 0},
      {"Wq5Module ModifyEntry", [] { Qo_Wq5Module_FillTxPkt_ModifyEntry(1, 2, 1, Wq_MODIFYENTRY_T{}); }, &module, 0, 1},
      {"Wq5Module DownLoadFW", [] { Qo_Wq5Module_DownLoadFW(1, 2, 1, Wq_DOWNLOAD_T{}); }, &module, 0, 1},
      {"Wq5Module 93C56_Write", [] { Qo_Wq5Module_93C56_Write(1, 2, 1, 0, 1); }, &module, 0, 1},
      {"Wq5Module 93C56_SetData", [] { Qo_Wq5Module_93C56_SetData(1, 2, 1, 0, 1); }, &module, 0, 0},
      {"Wq5227 StartTxPkt", [] { Qo_Wq5227_StartTxPkt(1, 3, 1, Wq_STARTTX_T{}); }, &wq5227, 0, 1},
      {"Wq5227 AddEntry", [] { Qo_Wq5227_FillTxPkt_AddEntry(1, 3, 1, Wq_TXENTRY_1610_T{}); }, &wq5227, 1, 0},
      {"Wq5227 StartCounterStatistics mode 3", [] { Qo_Wq5227_StartCounterStatistics(1, 3, 1, 0, 3); }, &wq5227, 0, 1},
      {"Wq5227 93C56_ShowData", [] { Qo_Wq5227_93C56_ShowData(); }, &wq5227, 0, 1},
      {"Wq5487 93C56_ShowData", [] { Qo_Wq5487_93C56_ShowData(); }, &wq5487, 0, 0},
  };
  // An empty hook takes the messages the calls raise; it is removed after the loop so that it does
  // not stay in place for later tests.
  Qo_SYS_SetMessageHook([](const char*, const char*, void*) {}, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.record->no_requery = c.before;
    c.call();
    EXPECT_EQ(c.record->no_requery, c.after);
  }
  Qo_SYS_SetMessageHook(nullptr, nullptr);
  EXPECT_EQ(peer_->Count(), 0u);
}

TEST_F(WqTransportTest, AStartForgetsTheLastRunsEnd) {
  PortRecord& r = Port(2, 1);
  // Stands for a finished earlier run, which is recorded twice: as a flag and as an event. The
  // start has to clear both, or CheckTxEnd could report the old end for the new run.
  r.txend = 1;
  r.txend_event.Set();
  EXPECT_EQ(Qo_Wq5Module_StartTxPkt(1, 2, 1, Wq_STARTTX_T{}), 1u);
  EXPECT_EQ(r.txend, 0);
  EXPECT_FALSE(r.txend_event.IsSet());
  EXPECT_EQ(Qo_Wq5Module_CheckTxEnd(1, 2, 1, 1), 0);
}

}  // namespace
}  // namespace qo::api
