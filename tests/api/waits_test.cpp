// The acknowledgement and flag waits, the API mutex and the owner-thread pumping, on the
// library's own state without a server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <cstring>

#include "core_state.h"
#include "dhcp_settings.h"
#include "dispatcher.h"
#include "pump.h"
#include "qo/platform/task_queue.h"
#include "qo/platform/timing.h"
#include "qoapi.h"
#include "sends_and_waits.h"
#include "server_link.h"
#include "session.h"
#include "test_packets.h"

namespace qo::api {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

long ElapsedMs(Clock::time_point since) {
  return static_cast<long>(std::chrono::duration_cast<milliseconds>(Clock::now() - since).count());
}

// Brings up the library state with no connection and loads a port table through the dispatcher, as
// a received packet would. The table has three ports in slot 2 of chassis 1, and Port(i) follows
// its order, so Port(0) is (1, 2, 1).
class WaitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scaled waits shrink to a hundredth here, so 1000 ms become 10 ms. Tests that need more room
    // set their own scale.
    qo::platform::SetTimeScale(0.01);
    Qo_SYS_Init(nullptr, 255);  // this thread becomes the owner
    std::vector<qo::test::PortEntry> entries;
    const auto table = qo::test::MakePortTable(
        7, {{1, 2, 1, 53, 2}, {1, 2, 2, 53, 2}, {1, 2, 3, 53, 0}});
    RxSlot slot;
    slot.Assign(table.data(), static_cast<std::uint32_t>(table.size()));
    // An assertion rather than an expectation, because the tests index the table and cannot go on
    // without it.
    ASSERT_TRUE(DispatchRxPacket(Core(), slot));
  }
  void TearDown() override {
    // The hook and its context are library-wide, and the context is a local variable of a test, so
    // the hook must be gone before another test waits.
    Qo_SYS_SetPumpHook(nullptr, nullptr);
    Core().abortEvent.Reset();
  }
  PortRecord& Port(int i) { return Core().ports[static_cast<std::size_t>(i)]; }
};

TEST_F(WaitsTest, AcknowledgementEndsTheWaitWhenItArrives) {
  qo::platform::SetTimeScale(0.25);  // room for a loaded machine between 1 s and 4 s
  // The port is armed before the server thread exists, so the reply cannot arrive while no id is
  // expected.
  Port(0).ackcmdid = 0x8004;
  // Taken before the server's sleep begins, so that the wait cannot seem shorter than it.
  const auto start = Clock::now();
  std::thread server([] {
    // At a scale of 0.25 the reply comes after 250 ms and the wait would last 1000 ms.
    std::this_thread::sleep_for(milliseconds(qo::platform::ScaledMs(1000)));
    auto reply = qo::test::MakePacket(0x8004, 60, 0, 1, 2, 1);
    RxSlot slot;
    slot.Assign(reply.data(), 60);
    DispatchRxPacket(Core(), slot);
  });
  EXPECT_TRUE(WaitPortAck(0, qo::platform::ScaledMs(4000)));
  const long elapsed = ElapsedMs(start);
  server.join();
  // One millisecond is allowed because ElapsedMs cuts off the fraction.
  EXPECT_GE(elapsed, static_cast<long>(qo::platform::ScaledMs(1000)) - 1);
  EXPECT_LT(elapsed, static_cast<long>(qo::platform::ScaledMs(4000)));
  EXPECT_EQ(Port(0).ackcmdid, 0);
  EXPECT_EQ(Port(0).acked, 1);
}

TEST_F(WaitsTest, TimeOutDisarmsAndAbortLeavesThePortArmed) {
  Port(0).ackcmdid = 0x8004;
  EXPECT_FALSE(WaitPortAck(0, qo::platform::ScaledMs(1000)));
  EXPECT_EQ(Port(0).ackcmdid, 0);

  Port(0).ackcmdid = 0x8004;
  // The acknowledgement event and the abort are both signalled when the wait begins, and the abort
  // has to win. The port then stays armed, whereas the time-out above cleared the id.
  Port(0).ack_event.Set();
  Qo_SYS_StopProcess();
  const auto start = Clock::now();
  // The 60 s are not scaled, so returning within a second can only be the work of the abort.
  EXPECT_FALSE(WaitPortAck(0, 60000));
  EXPECT_LT(ElapsedMs(start), 1000);
  EXPECT_EQ(Port(0).ackcmdid, 0x8004);
  EXPECT_TRUE(IsAborted());
  // This call clears the abort, after which waits work again.
  Qo_SYS_Init_API();
  EXPECT_FALSE(IsAborted());
}

TEST_F(WaitsTest, PortEventsWaitInChunksEachWithItsOwnDeadline) {
  constexpr std::size_t kCount = 130;  // chunks of 62, 62 and 6 with the abort event
  std::vector<std::unique_ptr<qo::platform::Event>> owned;
  std::vector<qo::platform::Event*> events;
  for (std::size_t i = 0; i < kCount; ++i) {
    owned.push_back(std::make_unique<qo::platform::Event>());
    events.push_back(owned.back().get());
  }
  const std::uint32_t chunkMs = 600;
  std::thread signaller([&] {
    // Each chunk completes 0.7 deadlines after the one before: all three together take
    // longer than one deadline, so only per-chunk deadlines let the wait succeed.
    for (std::size_t i = 0; i < kCount; ++i) {
      // 62 and 124 are the first events of the second and third chunk. With 600 ms per chunk they
      // are signalled after about 420 and 840 ms. No chunk waits longer than its 600 ms, yet the
      // total exceeds 600.
      if (i == 62 || i == 124) std::this_thread::sleep_for(milliseconds(chunkMs * 7 / 10));
      events[i]->Set();
    }
  });
  const auto start = Clock::now();
  EXPECT_TRUE(WaitPortEvents(events, chunkMs, true));
  EXPECT_GT(ElapsedMs(start), static_cast<long>(chunkMs));
  signaller.join();
}

// The wait needs every event, not a number of signals: a is set twice and b never, so two signals
// for two events still fail.
TEST_F(WaitsTest, AnEventSignalledTwiceDoesNotStandInForAnother) {
  qo::platform::Event a, b;
  std::vector<qo::platform::Event*> events{&a, &b};
  std::thread twice([&] {
    a.Set();
    std::this_thread::sleep_for(milliseconds(5));
    a.Set();
  });
  EXPECT_FALSE(WaitPortEvents(events, 100, false));
  twice.join();
  // An empty list fails here, while PollAckFlags succeeds on one.
  EXPECT_FALSE(WaitPortEvents({}, 100, false));
}

TEST_F(WaitsTest, AbortEndsAPortEventsWaitAtOnce) {
  qo::platform::Event a;
  std::vector<qo::platform::Event*> events{&a};
  std::thread stopper([] {
    std::this_thread::sleep_for(milliseconds(20));
    Qo_SYS_StopProcess();
  });
  const auto start = Clock::now();
  EXPECT_FALSE(WaitPortEvents(events, 60000, true));
  EXPECT_LT(ElapsedMs(start), 5000);
  stopper.join();
}

TEST_F(WaitsTest, FlagPolls) {
  qo::platform::SetTimeScale(0.1);  // polls of 20 ms, waits of 100 ms per second asked
  const QO_SYS_SIMPLE_TYPE_T ports[] = {{1, 2, 1}, {1, 2, 2}, {1, 9, 9}};  // the last is not in the table
  Port(0).acked = 1;
  Port(1).acked = 1;
  // Both flags are set, yet a limit of 0 ms reports failure.
  EXPECT_FALSE(PollAckFlags(ports, 0));
  // The entry that is not in the table is passed over and does not hold up the other two.
  EXPECT_TRUE(PollAckFlags(ports, SecondsToMs(1)));
  EXPECT_TRUE(PollAckFlags({}, SecondsToMs(1)));
  ClearAckFlags(ports);
  EXPECT_EQ(Port(0).acked, 0);
  EXPECT_FALSE(PollAckFlags(ports, SecondsToMs(1)));

  // 100 s would be 10 s at this scale, so a lookup that waited for the unknown port would show as
  // a long delay.
  EXPECT_FALSE(WaitPortTxEnd(1, 9, 9, SecondsToMs(100)));  // not in the table: at once
  std::thread report([this] {
    std::this_thread::sleep_for(milliseconds(20));
    Port(1).txend = 1;
  });
  // The flag is set about 20 ms into a limit of 500 ms, so one of the polls after that finds it.
  EXPECT_TRUE(Qo_KdModule_CheckTxEnd(1, 2, 2, 5));
  report.join();
  EXPECT_EQ(Port(1).txend, 1);  // not cleared
  // Only Port(1) has reported its end. Port(0) still has txend 0, so this runs into its time-out.
  EXPECT_EQ(Qo_Kd487_CheckTxEnd(1, 2, 1, 1), 0);

  Port(0).group_key = 3;
  Port(1).group_key = 3;
  // Port(1) still has txend 1 from above and Port(0) has 0. One finished port is not enough for
  // the group.
  EXPECT_FALSE(WaitGroupTxEnd(3, SecondsToMs(1)));
  Port(0).txend = 1;
  EXPECT_TRUE(WaitGroupTxEnd(3, SecondsToMs(1)));
}

TEST_F(WaitsTest, SleepEndsAtOnceWhileAborted) {
  Qo_SYS_StopProcess();
  const auto start = Clock::now();
  Qo_SYS_Sleep(60000);
  EXPECT_LT(ElapsedMs(start), 1000);
}

void CountHook(void* context) { ++*static_cast<std::atomic<int>*>(context); }

TEST_F(WaitsTest, WaitsPumpOnTheOwnerThreadOnly) {
  std::atomic<int> hookCalls{0};
  Qo_SYS_SetPumpHook(CountHook, &hookCalls);
  bool ranTask = false;
  // The task is queued for this thread and runs only when something pumps the queue, which
  // Qo_SYS_Sleep has to do on the owner thread.
  qo::platform::TaskQueue::ForCurrentThread()->Post([&] { ranTask = true; });
  Qo_SYS_Sleep(50);
  EXPECT_TRUE(ranTask);
  EXPECT_GT(hookCalls.load(), 0);

  const int before = hookCalls.load();
  std::thread other([] {
    bool otherRan = false;
    qo::platform::TaskQueue::ForCurrentThread()->Post([&] { otherRan = true; });
    Qo_SYS_Sleep(30);
    EXPECT_FALSE(otherRan);
    // Run by hand while otherRan still exists, since the queued task refers to it. It must follow
    // the check above, which would otherwise see the task done.
    qo::platform::TaskQueue::ForCurrentThread()->RunPending();
  });
  other.join();
  EXPECT_EQ(hookCalls.load(), before);
}

TEST_F(WaitsTest, ApiMutexBlocksOtherThreadsButNotItsOwner) {
  std::atomic<bool> released{false};
  std::atomic<bool> secondGotIt{false};
  LockApi();
  // The mutex counts its locks, so two calls need two unlocks before another thread gets in.
  LockApi();  // again on the same thread
  std::thread second([&] {
    LockApi();
    secondGotIt = true;
    EXPECT_TRUE(released.load());
    UnlockApi();
  });
  std::this_thread::sleep_for(milliseconds(30));
  EXPECT_FALSE(secondGotIt.load());
  UnlockApi();
  std::this_thread::sleep_for(milliseconds(10));
  EXPECT_FALSE(secondGotIt.load());
  // Set before the last unlock, because the second thread checks it as soon as it holds the mutex.
  // The other way round the check would be a race.
  released = true;
  UnlockApi();
  second.join();
  EXPECT_TRUE(secondGotIt.load());
}

// Zero is the result for a bad length, for a null packet and for a missing connection alike. The
// last call has an accepted length, 24, and fails only because nothing is connected.
TEST_F(WaitsTest, GenPktRefusesBadLengthsAndAClosedConnection) {
  std::uint8_t packet[64] = {};
  EXPECT_EQ(Qo_SYS_GenPkt(packet, 23, 0), 0);
  EXPECT_EQ(Qo_SYS_GenPkt(packet, 17409, 0), 0);
  EXPECT_EQ(Qo_SYS_GenPkt(nullptr, 60, 0), 0);
  EXPECT_EQ(Qo_SYS_GenPkt(packet, 24, 0), 0);  // not connected: a failure, not a silent success
}

TEST(SystemCalls, VersionAndTerminateWhenNotConnected) {
  char version[16];
  std::memset(version, 'x', sizeof version);
  Qo_SYS_GetVerNum(version);
  EXPECT_STREQ(version, "3.2b020");
  // The seven characters and their terminator fill bytes 0 to 7. Byte 8 must keep its filler,
  // which shows that nothing is written past the string.
  EXPECT_EQ(version[8], 'x');
  EXPECT_EQ(Qo_SYS_TerminateProcess(), 1);
  EXPECT_FALSE(IsAborted());
}

TEST(DhcpSettings, DefaultsStoreStartAndStop) {
  Qo_SYS_Init(nullptr, 0);
  DhcpServerSettings s = DhcpSettings::Instance().Get();
  EXPECT_EQ(s.enabled, 0);
  EXPECT_EQ(s.valueB, 2);
  EXPECT_EQ(s.serverIp, (std::array<std::uint8_t, 4>{10, 0, 0, 1}));
  // The last byte of a default hardware address is the index of the lease, here 5.
  EXPECT_EQ(s.leases[5].mac, (std::array<std::uint8_t, 6>{0x06, 0xD4, 0xB1, 0x00, 0x02, 5}));
  EXPECT_EQ(s.leases[5].ip[2], 0);
  EXPECT_EQ(s.leases[5].ip[0], 10);

  QO_SYS_DHCPSERVER_CONFIG_T config{};
  config.value_a = 100;
  config.value_b = 9;
  config.value_c = 8;
  config.value_d = 11;  // distinct from every start argument, so a mix-up shows
  config.server_ip[0] = 192;
  config.leases[253].flag = 4;
  Qo_SYS_SstDHCPServerConfig(config);
  Qo_SYS_StartDHCPServer(5, 6, 7);
  // s is a copy, so it has to be fetched again after each change. The start arguments 5, 6 and 7
  // replace the 100, 9 and 8 of the record, while address and leases stay as stored.
  s = DhcpSettings::Instance().Get();
  EXPECT_EQ(s.enabled, 1);
  EXPECT_EQ(s.valueA, 5);
  EXPECT_EQ(s.valueB, 6);
  EXPECT_EQ(s.valueC, 7);
  EXPECT_EQ(s.valueD, 11);  // the start leaves it as the record set it
  EXPECT_EQ(s.serverIp[0], 192);
  EXPECT_EQ(s.leases[253].flag, 4);
  Qo_SYS_StopDHCPServer();
  EXPECT_EQ(DhcpSettings::Instance().Get().enabled, 0);
}

// The two hooks do nothing; the list tells them apart by their address.
void HookA(std::uint8_t*, std::uint32_t) {}
void HookB(std::uint8_t*, std::uint32_t) {}

TEST(UserReceiveHooks, AddedOnceRemovedOnce) {
  EXPECT_EQ(AppendUserRxPkt(HookA), 1);
  EXPECT_EQ(AppendUserRxPkt(HookA), 0);
  EXPECT_EQ(AppendUserRxPkt(HookB), 1);
  EXPECT_EQ(RemoveUserRxPkt(HookA), 1);
  EXPECT_EQ(RemoveUserRxPkt(HookA), 0);
  // With HookA removed, HookB is still registered, so a removal takes out only the hook it names.
  EXPECT_EQ(DhcpSettings::Instance().UserRxPkts(), std::vector<RxPacketCallback>{HookB});
}

}  // namespace
}  // namespace qo::api
