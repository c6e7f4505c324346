// The connection life cycle against the emulator on loopback, with scaled time.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <netdb.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <optional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core_state.h"
#include "discovery.h"
#include "dispatcher.h"
#include "emulator_session.h"
#include "loopback_peer.h"
#include "qo/platform/timing.h"
#include "qo/wire/local_addresses.h"
#include "qo/wire/discovery.h"
#include "qoapi.h"
#include "qoemu/emulator.h"
#include "sends_and_waits.h"
#include "server_link.h"
#include "session.h"
#include "test_packets.h"

namespace qo::api {
namespace {

namespace msg = qo::wire::msg;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A copy of one delivered packet together with the thread the callback ran on. Command reads the
// first two bytes with no length check, so a packet must hold at least two.
struct Received {
  std::thread::id thread;
  std::vector<std::uint8_t> bytes;
  std::uint16_t Command() const { return qo::wire::GetU16BE(bytes.data()); }
};

// Filled by OnPacket and read by the tests without a lock. That works because deliveries run on
// the thread that called Qo_SYS_Init, which is also the thread that runs the test body.
std::vector<Received> g_received;
std::function<void(const Received&)> g_onPacket;

// The packet is copied and stored before the hook runs. The hook gets a reference into g_received,
// and a call that delivers further packets can make the vector reallocate, so a hook has to read
// what it needs from its argument before it makes such a call.
void OnPacket(std::uint8_t* packet, std::uint32_t length) {
  g_received.push_back({std::this_thread::get_id(), std::vector<std::uint8_t>(packet, packet + length)});
  if (g_onPacket) g_onPacket(g_received.back());
}

// Ports 5001 and 5002 become "5001,5002", and an empty list becomes an empty string. The last
// argument of setenv replaces the value an earlier emulator left behind.
void SetDiscoveryPorts(const std::vector<std::uint16_t>& ports) {
  std::string list;
  for (std::uint16_t p : ports) list += (list.empty() ? "" : ",") + std::to_string(p);
  ::setenv("QO_DISCOVERY_PORTS", list.c_str(), 1);
}

using qo::test::ConnectToEmulator;
using qo::test::PumpUntil;

class SessionTest : public ::testing::Test {
 protected:
  // Fast, yet leaves a loaded machine time to answer discovery (250 ms at full scale).
  static constexpr double kScale = 0.1;

  // The order matters: the time scale is set before anything starts to wait, and the emulator has
  // to be running before it can name its discovery ports. The thread that calls Qo_SYS_Init is
  // noted as the owner, and the tests compare delivery threads with it.
  void SetUp() override {
    qo::platform::SetTimeScale(kScale);
    g_received.clear();
    g_onPacket = nullptr;
    qoemu::ChassisConfig chassis = qoemu::MakeChassis(1, 49, {{2, 54, 4}});
    emulator_ = std::make_unique<qoemu::Emulator>(chassis);
    std::string error;
    ASSERT_TRUE(emulator_->Start(&error)) << error;
    SetDiscoveryPorts(emulator_->DiscoveryPorts());
    Qo_SYS_Init(OnPacket, 255);
    owner_ = std::this_thread::get_id();
  }
  // The client ends its session while the emulator still exists. The hook is cleared because it
  // may capture locals of the finished test body by reference and must not be called in the next
  // test.
  void TearDown() override {
    Qo_SYS_TerminateProcess();
    emulator_.reset();
    g_onPacket = nullptr;
  }
  bool ReceivedCommand(std::uint16_t cmd) const {
    for (const Received& r : g_received) {
      if (r.Command() == cmd) return true;
    }
    return false;
  }

  // A new emulator with these options in place of the fixture's.
  void Restart(const qoemu::EmulatorOptions& options) {
    // The new emulator is built before the assignment destroys the old one, but it starts only
    // afterwards. The discovery list is then rewritten, since the new one need not use the old
    // ports. Call this before connecting; a client already connected loses its server here.
    emulator_ = std::make_unique<qoemu::Emulator>(qoemu::MakeChassis(1, 49, {{2, 54, 4}}), options);
    std::string error;
    ASSERT_TRUE(emulator_->Start(&error)) << error;
    SetDiscoveryPorts(emulator_->DiscoveryPorts());
  }

  std::unique_ptr<qoemu::Emulator> emulator_;
  std::thread::id owner_;
};

TEST_F(SessionTest, ConnectDeliversThePortTableOnTheOwnerThread) {
  ASSERT_EQ(ConnectToEmulator(), 1u);
  EXPECT_EQ(Session::Instance().CommandPort(), emulator_->CommandPort());
  EXPECT_EQ(Session::Instance().ReceivePort(), emulator_->ReceivePort());
  // Connecting can return before the port table has been delivered, so the test pumps until the
  // reply shows up in g_received, and only then looks at the table in Core().
  ASSERT_TRUE(PumpUntil([&] { return ReceivedCommand(msg::kQueryAck); }));
  for (const Received& r : g_received) EXPECT_EQ(r.thread, owner_);
  EXPECT_TRUE(Core().tableReceived);
  // The module in slot 2 has four ports, and the table holds one entry more, which makes five. The
  // lookup below returns an index, so 0 is a valid result and a negative one means not found.
  EXPECT_EQ(Core().ports.Count(), 5u);
  EXPECT_GE(Core().ports.FindPortIndex(1, 2, 4), 0);
  // The hellos went out first on each connection, naming the command connection's port.
  const auto hellos = emulator_->recorder().Matching(qoemu::WithCommand(msg::kClientHello));
  ASSERT_EQ(hellos.size(), 2u);
  EXPECT_EQ(hellos[0].channel, qoemu::Channel::kCommand);
  EXPECT_EQ(hellos[0].bytes.size(), 30u);
  // Bytes 20 to 23 of the hello hold the local port of the command connection as a 32-bit
  // big-endian number.
  EXPECT_EQ(qo::wire::GetU32BE(hellos[0].bytes.data() + 20), ServerLink::Instance().Command().LocalPort());
}

TEST_F(SessionTest, DeliveriesCanBeDrivenThroughTheNotifyDescriptor) {
  ASSERT_EQ(ConnectToEmulator(), 1u);
  ASSERT_EQ(Qo_SYS_GetServerVersion(), 1);
  const int fd = Qo_SYS_GetNotifyFd();
  ASSERT_GE(fd, 0);
  // The loop waits in slices of at most 100 ms and gives up after 5 s. It dispatches only when the
  // descriptor is readable, so the packet can arrive only if the library signals pending
  // deliveries there.
  const auto end = Clock::now() + milliseconds(5000);
  while (!ReceivedCommand(msg::kServerVersionAck) && Clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) == 1) Qo_SYS_DispatchPending();
  }
  EXPECT_TRUE(ReceivedCommand(msg::kServerVersionAck));
  // Starts at -1 so that a call that returned 0 differs from one that never ran. A thread other
  // than the owner must get 0, as deliveries belong to the owner thread. The join comes before the
  // value is read.
  int fromOtherThread = -1;
  std::thread([&] { fromOtherThread = Qo_SYS_DispatchPending(); }).join();
  EXPECT_EQ(fromOtherThread, 0);
}

// Without an answer the connect gives 8 before any TCP connection is opened: both links stay
// closed, the command port keeps its default and the emulator records no hello.
TEST_F(SessionTest, NoDiscoveryAnswerGivesEightAndTouchesNothing) {
  emulator_->SetDiscoveryMode(qoemu::DiscoveryMode::kMute);
  EXPECT_EQ(Qo_SYS_ConnectToServer("127.0.0.1"), 8u);
  EXPECT_FALSE(ServerLink::Instance().Command().IsOpen());
  EXPECT_FALSE(ServerLink::Instance().Receive().IsOpen());
  EXPECT_EQ(Session::Instance().CommandPort(), kDefaultCommandPort);
  EXPECT_TRUE(emulator_->recorder().Matching(qoemu::WithCommand(msg::kClientHello)).empty());
}

// The emulator does answer here, but from an address other than the one asked. Both calls must
// treat that as no answer at all, hence 0 from the query and 8 from the connect.
TEST_F(SessionTest, AnAnswerFromAForeignAddressIsIgnored) {
  emulator_->SetDiscoveryMode(qoemu::DiscoveryMode::kForeignAddress);
  QO_SYS_PKT_SERVERINFO_T info{};
  EXPECT_EQ(Qo_SYS_GetQoServerInfo("127.0.0.1", &info), 0);
  EXPECT_EQ(Qo_SYS_ConnectToServer("127.0.0.1"), 8u);
}

TEST_F(SessionTest, BroadcastSearchWithoutAnswerFindsNothing) {
  emulator_->SetDiscoveryMode(qoemu::DiscoveryMode::kMute);
  EXPECT_EQ(Qo_SYS_FindQoServer(), 0u);
  EXPECT_EQ(Session::Instance().CommandPort(), kDefaultCommandPort);
}

TEST_F(SessionTest, ServerInfoCarriesTheAnswer) {
  QO_SYS_PKT_SERVERINFO_T info{};
  int found = 0;
  // Discovery has only a tenth of its normal time here, so one attempt can miss the answer on a
  // busy machine. Up to five are made, and the first success ends the loop.
  for (int attempt = 0; attempt < 5 && found == 0; ++attempt) found = Qo_SYS_GetQoServerInfo("127.0.0.1", &info);
  ASSERT_EQ(found, 1);
  // Exactly eight characters are compared, so the check does not depend on a terminating zero in
  // the name field.
  EXPECT_EQ(std::string(info.name, 8), "QoServer");
  EXPECT_EQ(info.command_port, emulator_->CommandPort());
  EXPECT_EQ(info.receive_port, emulator_->ReceivePort());
}

TEST_F(SessionTest, ASourceThatCannotBeBoundIsSkipped) {
  // 203.0.113.7 belongs to no interface here, so binding to it fails and nothing is sent from it.
  const std::vector<std::string> sources = {"203.0.113.7", "not an address", "127.0.0.1"};
  std::optional<DiscoveryAnswer> answer;
  for (int attempt = 0; attempt < 5 && !answer; ++attempt) answer = Discover("127.0.0.1", sources);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->senderIPv4, 0x7F000001u);
  EXPECT_EQ(answer->ports.command, emulator_->CommandPort());
}

TEST_F(SessionTest, ClientCountWithTwoClients) {
  ASSERT_EQ(ConnectToEmulator(), 1u);
  EXPECT_EQ(Qo_SYS_QueryNumOfClient(), 1u);
  // A second client greets on both connections.
  int command = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int receive = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(emulator_->CommandPort());
  ASSERT_EQ(::connect(command, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // The kernel picks the local port during connect, so it can be read back only after that. Both
  // connections then send the same hello, which names the command connection's port.
  sockaddr_in local{};
  socklen_t len = sizeof local;
  ::getsockname(command, reinterpret_cast<sockaddr*>(&local), &len);
  const auto hello = qo::wire::BuildHello(ntohs(local.sin_port));
  ASSERT_TRUE(qo::test::SendAll(command, hello.data(), hello.size()));
  a.sin_port = htons(emulator_->ReceivePort());
  ASSERT_EQ(::connect(receive, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_TRUE(qo::test::SendAll(receive, hello.data(), hello.size()));
  // The emulator handles the two hellos in its own time. Asking for the count before it knows both
  // clients could still give 1.
  ASSERT_TRUE(PumpUntil([&] { return emulator_->ClientIds().size() == 2; }));
  EXPECT_EQ(Qo_SYS_QueryNumOfClient(), 2u);
  // The count is also left in this plain global. It is read through atomic_ref because another
  // thread may be the one that stores it.
  EXPECT_EQ(std::atomic_ref<std::uint32_t>(NUM_OF_CLIENT).load(), 2u);
  ::close(command);
  ::close(receive);
}

TEST_F(SessionTest, AfterStopEveryWaitFailsAtOnceUntilInitApi) {
  ASSERT_EQ(ConnectToEmulator(), 1u);
  Qo_SYS_StopProcess();
  // The sleep asks for 60000 ms, which would last 6 s even at a tenth of the time. Staying under
  // 500 ms for the query and the sleep together shows that neither waited.
  const auto start = Clock::now();
  EXPECT_EQ(Qo_SYS_QueryNumOfClient(), 0u);
  Qo_SYS_Sleep(60000);
  EXPECT_LT(Clock::now() - start, milliseconds(500));
  // Stopping leaves the connections in place: after Init_API the query succeeds again without a
  // new connect.
  EXPECT_EQ(Qo_SYS_Init_API(), 1);
  EXPECT_EQ(Qo_SYS_QueryNumOfClient(), 1u);
}

TEST_F(SessionTest, AfterTerminateCallsFailAtOnceAndAConnectBringsThemBack) {
  ASSERT_EQ(ConnectToEmulator(), 1u);
  EXPECT_EQ(Qo_SYS_TerminateProcess(), 1);
  EXPECT_FALSE(ServerLink::Instance().Command().IsOpen());
  EXPECT_FALSE(Session::Instance().KeepaliveRunning());
  // Here the connections are gone as well, so the query and the version call return 0. The same
  // 500 ms limit covers them and the sleep.
  const auto start = Clock::now();
  EXPECT_EQ(Qo_SYS_QueryNumOfClient(), 0u);
  EXPECT_EQ(Qo_SYS_GetServerVersion(), 0);
  Qo_SYS_Sleep(60000);
  EXPECT_LT(Clock::now() - start, milliseconds(500));
  EXPECT_EQ(Qo_SYS_TerminateProcess(), 1);  // not connected: nothing to do
  // The server notices the closed connections on its own time; count from a clean start.
  ASSERT_TRUE(PumpUntil([&] { return emulator_->ClientIds().empty(); }));
  // Connecting alone makes the calls work again, with no Qo_SYS_Init_API in between. The count is
  // 1 because the old client was waited out above.
  ASSERT_EQ(ConnectToEmulator(), 1u);
  EXPECT_EQ(Qo_SYS_QueryNumOfClient(), 1u);
}

TEST_F(SessionTest, ASilentServerGetsTimerKeepalives) {
  ASSERT_EQ(ConnectToEmulator(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return ReceivedCommand(msg::kQueryAck); }));
  // WaitFor counts from the start of the recording, so the keepalives already sent are added to
  // the three expected from the timer. At scale 0.01 the 5 s of silence shrink to 50 ms, far
  // inside the 10 s limit.
  const std::size_t afterTables = emulator_->recorder().KeepaliveCount();
  qo::platform::SetTimeScale(0.01);
  EXPECT_TRUE(emulator_->recorder().WaitFor([](const qoemu::RecordedPacket& p) { return p.IsKeepalive(); },
                                            afterTables + 3, 10000));
  for (const auto& p : emulator_->recorder().Matching([](const qoemu::RecordedPacket& r) { return r.IsKeepalive(); }))
    EXPECT_EQ(p.channel, qoemu::Channel::kReceive);
}

TEST_F(SessionTest, AChattyServerGetsOneKeepalivePerChunk) {
  ASSERT_EQ(ConnectToEmulator(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return ReceivedCommand(msg::kQueryAck); }));
  const std::uint16_t client = emulator_->ClientIds().front();
  // Unscaled from here: the timer, which waits for 5 s of silence, stays out of the count
  // once its wait begun at the old scale is over.
  qo::platform::SetTimeScale(1.0);
  // A timer wait begun at the old scale lasts at most 5000 * 0.1 = 500 ms. Sleeping 600 ms lets it
  // run out before the starting count is taken.
  Qo_SYS_Sleep(static_cast<std::uint32_t>(5000 * kScale) + 100);
  constexpr int kChunks = 5;
  const std::size_t before = emulator_->recorder().KeepaliveCount();
  // Each packet is sent only after the keepalive for the previous one was recorded. Sent back to
  // back, two packets could arrive in one read and count as a single chunk, which would give fewer
  // than five keepalives.
  for (int i = 0; i < kChunks; ++i) {
    ASSERT_TRUE(emulator_->SendPacket(client, qoemu::Channel::kReceive, qo::test::MakePacket(0x0400, 60)));
    ASSERT_TRUE(emulator_->recorder().WaitFor([](const qoemu::RecordedPacket& p) { return p.IsKeepalive(); },
                                              before + static_cast<std::size_t>(i) + 1, 2000));
  }
  EXPECT_EQ(emulator_->recorder().KeepaliveCount(), before + kChunks);
  qo::platform::SetTimeScale(kScale);
}

TEST_F(SessionTest, ACommandFromTheCallbackInsideAWaitCompletes) {
  ASSERT_EQ(ConnectToEmulator(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return ReceivedCommand(msg::kQueryAck); }));
  std::uint32_t countFromCallback = 0;
  // The hook runs inside WaitPortAck below and starts a second command, with a wait of its own,
  // before the outer wait is over.
  g_onPacket = [&](const Received& r) {
    if (r.Command() == 0x0400) countFromCallback = Qo_SYS_QueryNumOfClient();
  };
  const int index = Core().ports.FindPortIndex(1, 2, 1);
  ASSERT_GE(index, 0);
  // With an acknowledgement that never comes, the outer wait runs its full time and returns false.
  // That leaves room for the report to arrive and for the nested query to finish.
  Core().ports[static_cast<std::size_t>(index)].ackcmdid = 0x8077;  // never answered
  // The 20 ms delay lets the main thread enter WaitPortAck first, so that the report is delivered
  // from inside the wait.
  std::thread reporter([&] {
    std::this_thread::sleep_for(milliseconds(20));
    emulator_->SendPacket(emulator_->ClientIds().front(), qoemu::Channel::kReceive, qo::test::MakePacket(0x0400, 60));
  });
  EXPECT_FALSE(WaitPortAck(index, 1000));
  reporter.join();
  // The variable started at 0, so 1 shows both that the hook ran and that its query got a real
  // answer while the outer wait was still open.
  EXPECT_EQ(countFromCallback, 1u);
}

// A server that answers discovery with a command port that listens and a receive port
// that refuses; the emulator always serves both, so this peer stands in for it.
TEST_F(SessionTest, RefusedReceivePortGivesSixAndClosesBoth) {
  qo::test::LoopbackListener command;
  std::uint16_t closedPort = 0;
  {
    // This listener lives only for the block. Its port number was valid a moment ago and nobody
    // listens on it afterwards, so a connection to it is refused.
    qo::test::LoopbackListener closed;
    closedPort = closed.Port();
  }
  const int udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in the address is 0, so the kernel chooses a free one. getsockname writes it back
  // into the same structure, and it then becomes the only discovery port, which takes the
  // fixture's emulator out of the search.
  ASSERT_EQ(::bind(udp, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t len = sizeof a;
  ::getsockname(udp, reinterpret_cast<sockaddr*>(&a), &len);
  SetDiscoveryPorts({ntohs(a.sin_port)});
  std::atomic<bool> stop{false};
  std::thread responder([&] {
    while (!stop) {
      qo::wire::discovery::Datagram probe{};
      sockaddr_in from{};
      socklen_t fromLength = sizeof from;
      pollfd p{udp, POLLIN, 0};
      // The 20 ms limit lets the loop look at the stop flag regularly even when no probe arrives.
      if (::poll(&p, 1, 20) != 1) continue;
      ::recvfrom(udp, probe.data(), probe.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
      const auto answer = qo::wire::discovery::BuildAnswer(probe, command.Port(), closedPort);
      ::sendto(udp, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
    }
  });
  // 8 means that discovery got no answer and is worth another try. A different result ends the
  // loop, so the refused connection's 6 is kept.
  std::uint32_t result = 8;
  for (int attempt = 0; attempt < 5 && result == 8; ++attempt) result = Qo_SYS_ConnectToServer("127.0.0.1");
  EXPECT_EQ(result, 6u);
  stop = true;
  // The responder still uses the socket until it has ended, so it is joined before the descriptor
  // is closed.
  responder.join();
  ::close(udp);
  EXPECT_FALSE(ServerLink::Instance().Command().IsOpen());
  EXPECT_FALSE(ServerLink::Instance().Receive().IsOpen());
  EXPECT_FALSE(Core().connected);
  // A failed connect must not leave the library in the stopped state, where later waits would fail
  // at once.
  EXPECT_FALSE(IsAborted());
}


// Inside the dispatch of a chunk (the dispatcher's warning about a port it does not know,
// written synchronously on the watcher thread) the server must already have the keepalive
// of that chunk: the watcher sends it before it dispatches.
qoemu::Recorder* g_keepaliveRecorder = nullptr;
// This count and the recorder pointer are plain variables read on the watcher thread. They are set
// before the warning stream is installed, so the hook finds them ready.
std::size_t g_keepalivesBefore = 0;
// -1 means the hook has not run yet, 0 that the keepalive did not come in time, and 1 that it was
// there.
std::atomic<int> g_keepaliveSeenInDispatch{-1};

// Called on the watcher thread, this holds up the dispatch for as long as it waits. If the watcher
// sent the keepalive only after dispatching, it could not send it meanwhile, and the wait would
// end after 1000 ms with 0. Only the first write decides the result. Returning the full size tells
// stdio that everything was written.
ssize_t NoteKeepaliveDuringDispatch(void*, const char*, size_t size) {
  if (g_keepaliveSeenInDispatch.load() < 0 && g_keepaliveRecorder != nullptr) {
    const bool seen = g_keepaliveRecorder->WaitFor([](const qoemu::RecordedPacket& p) { return p.IsKeepalive(); },
                                                   g_keepalivesBefore + 1, 1000);
    g_keepaliveSeenInDispatch = seen ? 1 : 0;
  }
  return static_cast<ssize_t>(size);
}

TEST_F(SessionTest, TheChunksKeepaliveGoesOutBeforeItsDispatch) {
  ASSERT_EQ(ConnectToEmulator(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return ReceivedCommand(msg::kQueryAck); }));
  // Unscaled: the timer's 5 s of silence cannot pass during the one second the warning waits.
  qo::platform::SetTimeScale(1.0);
  cookie_io_functions_t io{};
  io.write = NoteKeepaliveDuringDispatch;
  // The stream passes its output to the hook instead of a file. It is made unbuffered so that the
  // hook runs during the write itself; a buffered stream could hold the text back until fclose,
  // long after the dispatch.
  std::FILE* warnings = ::fopencookie(nullptr, "w", io);
  ASSERT_NE(warnings, nullptr);
  ::setvbuf(warnings, nullptr, _IONBF, 0);
  g_keepaliveRecorder = &emulator_->recorder();
  g_keepalivesBefore = emulator_->recorder().KeepaliveCount();
  g_keepaliveSeenInDispatch = -1;
  SetWarningStream(warnings);
  // A report for a port that is not in the table: its dispatch writes the warning.
  ASSERT_TRUE(emulator_->SendPacket(emulator_->ClientIds().front(), qoemu::Channel::kReceive,
                                    qo::test::MakePacket(0x0300, 60, 0, 1, 9, 3)));
  EXPECT_TRUE(PumpUntil([] { return g_keepaliveSeenInDispatch.load() >= 0; }));
  // The stream is detached before it is closed, since the dispatcher would otherwise go on writing
  // to a closed FILE. The recorder pointer is cleared only after that.
  SetWarningStream(nullptr);
  std::fclose(warnings);
  g_keepaliveRecorder = nullptr;
  qo::platform::SetTimeScale(kScale);
  EXPECT_EQ(g_keepaliveSeenInDispatch.load(), 1);
}

// The server stops reading both connections; sends on both stall in the socket (the keepalive
// timer's among them). Terminating still returns at once.
TEST_F(SessionTest, TerminateReturnsWhileTheServerStoppedReading) {
  qoemu::EmulatorOptions options;
  // A small receive buffer fills quickly once the emulator stops reading, so the senders stall
  // after little data.
  options.socket_receive_buffer = 4096;
  Restart(options);
  ASSERT_EQ(ConnectToEmulator(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return ReceivedCommand(msg::kQueryAck); }));
  emulator_->SetReading(false);

  // Two threads keep sending, one on each connection, and count every finished send in progress. A
  // count that stands still means that both hang in a send.
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> progress{0};
  std::thread keepalives([&] {
    while (!stop) {
      ServerLink::Instance().SendKeepAlive();
      ++progress;
    }
  });
  std::thread commands([&] {
    std::vector<std::uint8_t> packet = qo::test::MakePacket(0x0077, 8192, 0, 1, 2, 1);
    while (!stop) {
      Qo_SYS_GenPkt(packet.data(), static_cast<std::uint32_t>(packet.size()), 0);
      ++progress;
    }
  });
  // Both stall once the buffers are full; then the timer's keepalive stalls too.
  std::uint64_t seen = 0;
  // Samples the counter every 100 ms for at most 10 s and stops as soon as two samples are equal.
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(milliseconds(100));
    const std::uint64_t now = progress.load();
    if (now == seen) break;
    seen = now;
  }
  // 3 * 5000 * 0.1 = 1500 ms, three of the timer's silent periods, so its own keepalive has time
  // to run into the full socket too.
  std::this_thread::sleep_for(milliseconds(static_cast<int>(3 * 5000 * kScale)));

  // Terminating runs on another thread so that the test can limit the wait to 2 s instead of
  // hanging with it.
  auto terminate = std::async(std::launch::async, [] { return Qo_SYS_TerminateProcess(); });
  const bool returned = terminate.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
  if (!returned) {
    ADD_FAILURE() << "Qo_SYS_TerminateProcess blocks on a server that stopped reading";
    // Leaving normally would hang as well, because the destructor of a future from std::async
    // waits for its task to finish.
    std::_Exit(1);  // the blocked threads cannot be joined
  }
  EXPECT_EQ(terminate.get(), 1);
  // Set only after terminating has returned, so the senders are still busy while it runs. Their
  // stalled sends have to come back before the loops can see the flag.
  stop = true;
  keepalives.join();
  commands.join();
  EXPECT_FALSE(Session::Instance().KeepaliveRunning());
  EXPECT_FALSE(ServerLink::Instance().Receive().IsOpen());
}

TEST_F(SessionTest, TesttxSendsTheBytesAsTheyAre) {
  ASSERT_EQ(ConnectToEmulator(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return ReceivedCommand(msg::kQueryAck); }));
  // A SendPacket would write 6 at 14 and zeros at 15 to 18; these go out as they are.
  std::vector<std::uint8_t> bytes(64, 0xA5);
  bytes[0] = 0x00;
  bytes[1] = 0x77;
  bytes[12] = 0x00;
  bytes[13] = 64;
  EXPECT_TRUE(testtx(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
  ASSERT_TRUE(emulator_->recorder().WaitFor(qoemu::WithCommand(0x0077), 1, 2000));
  EXPECT_EQ(emulator_->recorder().Matching(qoemu::WithCommand(0x0077)).front().bytes, bytes);
  // A null pointer with a positive length also gives true.
  EXPECT_TRUE(testtx(nullptr, 5));
}

// The first IPv4 address the resolver gives for this host's own name, or nothing.
std::optional<std::string> HostNameAddress() {
  char name[256] = {};
  // One byte less than the array is offered, so the last byte stays zero even if the name is cut
  // short without a terminator.
  if (::gethostname(name, sizeof name - 1) != 0) return std::nullopt;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* result = nullptr;
  if (::getaddrinfo(name, nullptr, &hints, &result) != 0 || result == nullptr) return std::nullopt;
  // The hints ask for IPv4 only, which is why the result can be read as a sockaddr_in. The text is
  // made before the resolver's list is freed.
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr, text, sizeof text);
  ::freeaddrinfo(result);
  return std::string(text);
}

TEST_F(SessionTest, HostTexts) {
  struct Case {
    const char* name;
    const char* text;     // what the program passes
    bool onHostAddress;   // the server listens on the host name's address, else on 127.0.0.1
    bool connects;
  };
  const Case cases[] = {
      {"dotted", "127.0.0.1", false, true},
      {"name", "localhost", false, true},
      {"empty: the host's own name", "", true, true},
      {"none: the host's own name", nullptr, true, true},
      {"a name that does not resolve", "no-such-host.invalid", false, false},
  };
  const std::optional<std::string> hostAddress = HostNameAddress();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.onHostAddress && !hostAddress) continue;  // this host's name does not resolve
    // The previous case's client is disconnected before Restart replaces the server it was talking
    // to.
    Qo_SYS_TerminateProcess();
    qoemu::EmulatorOptions options;
    options.bind_address = c.onHostAddress ? *hostAddress : "127.0.0.1";
    Restart(options);
    std::uint32_t result = 8;
    // A case that should connect is repeated while discovery gives 8, up to five times. A case
    // that should fail gets exactly one call, on the next line.
    for (int attempt = 0; attempt < 5 && result == 8 && c.connects; ++attempt) result = Qo_SYS_ConnectToServer(c.text);
    if (!c.connects) result = Qo_SYS_ConnectToServer(c.text);
    if (c.connects) {
      EXPECT_EQ(result, 1u);
      EXPECT_TRUE(PumpUntil([&] { return emulator_->ClientIds().size() == 1; }));
    } else {
      // Its probe goes to 255.255.255.255; no connection to that address can succeed.
      EXPECT_TRUE(result == 8u || result == 4u) << result;
      EXPECT_FALSE(Core().connected);
      EXPECT_TRUE(emulator_->ClientIds().empty());
    }
  }
}

}  // namespace
}  // namespace qo::api
