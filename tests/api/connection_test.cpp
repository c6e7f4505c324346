// The connection layer against raw loopback peers: whole packets from concurrent senders,
// peer close, and delivery of the receive ring on the owner thread only.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "client_connection.h"
#include "delivery.h"
#include "loopback_peer.h"
#include "qo/platform/task_queue.h"
#include "test_packets.h"

namespace qo::api {
namespace {

using Bytes = std::vector<std::uint8_t>;
using qo::test::LoopbackListener;
using qo::test::MakePacket;

// Polls until the predicate holds or the time is up, then asks once more, so that a state reached
// during the last sleep still counts. The counters it watches are changed by another thread, which
// is why tests wait here instead of asserting at once.
template <typename Predicate>
bool Eventually(Predicate p, int timeoutMs = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    if (p()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return p();
}

// A connection whose hooks count what happens.
struct CountingConnection {
  // The connection is declared after the counters, so they exist before a hook can run and are
  // destroyed after it.
  explicit CountingConnection(bool queues, std::function<void()> onQueued = {})
      : connection(queues, ClientConnection::Hooks{[this] { ++chunks; },
                                                   [this](RxSlot&) {
                                                     ++dispatched;
                                                     return true;
                                                   },
                                                   std::move(onQueued), [this] { ++closes; }}) {}
  std::atomic<int> chunks{0};
  std::atomic<int> dispatched{0};
  std::atomic<int> closes{0};
  ClientConnection connection;
};

// Four threads send 200 packets each over one connection. The peer checks that no packet is broken
// up by another sender's bytes and that the packets of one sender arrive in order; the order
// between senders is left open.
TEST(SocketConnection, ConcurrentSendersProduceWholePackets) {
  LoopbackListener listener;
  CountingConnection c(false);
  ASSERT_TRUE(c.connection.ConnectToServerPort("127.0.0.1", listener.Port()));
  const int peer = listener.Accept();
  ASSERT_GE(peer, 0);

  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // Sizes range from a bare 24-byte header to at most 15023 bytes. For t = 0 and i = 2,
        // 15838 % 15000 is 838, which gives 862.
        const std::size_t size = 24 + static_cast<std::size_t>((i * 7919 + t * 104729) % 15000);
        // Each sender fills from its own range of 50 values, 0 to 49 for the first and 150 to 199
        // for the last, so a stray byte shows up as foreign.
        const Bytes p = MakePacket(static_cast<std::uint16_t>(t + 1), size, static_cast<std::uint8_t>(t * 50 + i % 50));
        ASSERT_EQ(c.connection.Send(p.data(), p.size()), static_cast<int>(p.size()));
      }
    });
  }
  // Counts the packets seen per sender. This recovers i without sending it, and from i the
  // expected size and fill follow.
  std::vector<int> next(kThreads, 0);
  for (int n = 0; n < kThreads * kPerThread; ++n) {
    const Bytes p = qo::test::ReceivePacket(peer);
    ASSERT_GE(p.size(), 24u);
    // Byte 1 is the low byte of the big-endian command, which the sender set to t + 1.
    const int t = p[1] - 1;
    ASSERT_TRUE(t >= 0 && t < kThreads);
    const int i = next[static_cast<std::size_t>(t)]++;
    ASSERT_EQ(p.size(), 24 + static_cast<std::size_t>((i * 7919 + t * 104729) % 15000));
    for (std::size_t k = 24; k < p.size(); ++k) ASSERT_EQ(p[k], static_cast<std::uint8_t>(t * 50 + i % 50)) << k;
  }
  for (auto& s : senders) s.join();
  c.connection.Close();
  qo::test::CloseFd(peer);
}

TEST(SocketConnection, PeerCloseGivesOneCloseEventAndAPromptShutdown) {
  LoopbackListener listener;
  CountingConnection c(false);
  ASSERT_TRUE(c.connection.ConnectToServerPort("127.0.0.1", listener.Port()));
  const int peer = listener.Accept();
  ASSERT_TRUE(qo::test::SendAll(peer, MakePacket(0x0100, 60)));
  qo::test::CloseFd(peer);
  EXPECT_TRUE(Eventually([&] { return c.closes.load() == 1; }));
  EXPECT_EQ(c.chunks, 1);
  // Sends fail once the peer is gone; the connection still counts as open until closed.
  const Bytes p = MakePacket(1, 60);
  int result = 0;
  // TCP may accept a send or two after the peer has closed, until its reset comes back, so the
  // send is repeated until it fails.
  EXPECT_TRUE(Eventually([&] { return (result = c.connection.Send(p.data(), p.size())) == -1; }));
  const auto start = std::chrono::steady_clock::now();
  c.connection.Close();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_FALSE(c.connection.IsOpen());
  // Closing after the peer did must not add a second close event.
  EXPECT_EQ(c.closes, 1);
  // A closed connection returns 0, a failed send on an open one -1.
  EXPECT_EQ(c.connection.Send(p.data(), p.size()), 0);
}

TEST(SocketConnection, OwnCloseGivesNoCloseEvent) {
  LoopbackListener listener;
  CountingConnection c(false);
  ASSERT_TRUE(c.connection.ConnectToServerPort("127.0.0.1", listener.Port()));
  const int peer = listener.Accept();
  // ConnectToServerPort has already started the watcher, so a second start is refused.
  EXPECT_FALSE(c.connection.StartWatcher());  // one watcher only
  c.connection.Close();
  EXPECT_EQ(c.closes, 0);
  qo::test::CloseFd(peer);
}

TEST(SocketConnection, ConnectToAClosedPortFailsAndStaysClosed) {
  // The listener is destroyed at the end of the block, which leaves a port number that was just
  // valid but has nobody listening.
  std::uint16_t port = 0;
  {
    LoopbackListener listener;
    port = listener.Port();
  }
  CountingConnection c(false);
  EXPECT_FALSE(c.connection.ConnectToServerPort("127.0.0.1", port));
  EXPECT_FALSE(c.connection.IsOpen());
}

TEST(SocketConnection, InactiveConnectionIgnoresChunks) {
  LoopbackListener listener;
  CountingConnection c(true);
  // Set before connecting, so that the packet cannot arrive while the connection is still active.
  c.connection.SetActive(false);
  ASSERT_TRUE(c.connection.ConnectToServerPort("127.0.0.1", listener.Port()));
  const int peer = listener.Accept();
  ASSERT_TRUE(qo::test::SendAll(peer, MakePacket(0x0100, 60)));
  qo::test::CloseFd(peer);
  // The close follows the packet in the same stream. Once it is reported the packet has gone by,
  // and the zero counts below are final.
  ASSERT_TRUE(Eventually([&] { return c.closes.load() == 1; }));
  EXPECT_EQ(c.chunks, 0);
  EXPECT_EQ(c.dispatched, 0);
  EXPECT_EQ(c.connection.Ring().Count(), 0u);
}

// Receive and command connections with a delivery bound to this (the owner) thread.
class DeliveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // delivery is still null here. The hook reads it when a packet is queued, so the Delivery has
    // to be created before the connection is opened; it in turn needs this connection's ring.
    receiveSide = std::make_unique<CountingConnection>(true, [this] { delivery->NotifyQueued(); });
    commandSide = std::make_unique<CountingConnection>(false);
    delivery = std::make_unique<Delivery>(receiveSide->connection.Ring(),
                                          [this] { return receiveSide->connection.IsOpen(); });
    callbackOwner = std::this_thread::get_id();
    // The callback is a plain function without a context argument, so it finds the fixture through
    // this static pointer.
    current = this;
    delivery->Bind(&DeliveryTest::OnPacket);
    ASSERT_TRUE(receiveSide->connection.ConnectToServerPort("127.0.0.1", listener.Port()));
    // Both connections use one listener, so each is accepted before the next is opened; otherwise
    // the two peers could be swapped.
    receivePeer = listener.Accept();
    ASSERT_TRUE(commandSide->connection.ConnectToServerPort("127.0.0.1", listener.Port()));
    commandPeer = listener.Accept();
  }
  void TearDown() override {
    // delivery is destroyed before receiveSide, as members go in reverse order. Closing first
    // keeps the queued hook from reaching a deleted Delivery.
    receiveSide->connection.Close();
    commandSide->connection.Close();
    qo::test::CloseFd(receivePeer);
    qo::test::CloseFd(commandPeer);
    current = nullptr;
  }
  static void OnPacket(std::uint8_t* packet, std::uint32_t length) {
    if (std::this_thread::get_id() != current->callbackOwner) current->foreignThreadCalls++;
    // Bytes 4 to 7 hold the sequence number, high byte first, which identifies the packet.
    current->delivered.push_back(qo::wire::GetU32BE(packet + 4));
    current->lengths.push_back(length);
  }

  LoopbackListener listener;
  std::unique_ptr<CountingConnection> receiveSide, commandSide;
  std::unique_ptr<Delivery> delivery;
  int receivePeer = -1, commandPeer = -1;
  std::thread::id callbackOwner;
  std::atomic<int> foreignThreadCalls{0};
  std::vector<std::uint32_t> delivered;
  std::vector<std::uint32_t> lengths;
  static DeliveryTest* current;
};
DeliveryTest* DeliveryTest::current = nullptr;

TEST_F(DeliveryTest, FullRingDeliversTheLastPacketsInOrderOnTheOwnerThreadOnly) {
  constexpr std::uint32_t kSent = 5005;
  Bytes stream;
  for (std::uint32_t i = 0; i < kSent; ++i) {
    // The length follows from the sequence number, so it can be checked on arrival: packet 45 is
    // 65 bytes long.
    const Bytes p = MakePacket(0x0100, 60 + i % 40, 0, 1, 2, 1, 53, i);
    stream.insert(stream.end(), p.begin(), p.end());
  }
  ASSERT_TRUE(qo::test::SendAll(receivePeer, stream));
  // The command side does not queue, so sequence number 99999 must not appear among the delivered
  // packets.
  ASSERT_TRUE(qo::test::SendAll(commandPeer, MakePacket(0x8004, 60, 0, 1, 2, 1, 53, 99999)));
  ASSERT_TRUE(Eventually([&] { return receiveSide->dispatched.load() == static_cast<int>(kSent); }, 20000));
  ASSERT_TRUE(Eventually([&] { return commandSide->dispatched.load() == 1; }));

  // Another thread pumping its own queue delivers nothing.
  std::thread other([] { qo::platform::PumpMessages(); });
  other.join();
  // The packets were dispatched long ago, but wait in the ring until the owner pumps.
  EXPECT_TRUE(delivered.empty());

  EXPECT_TRUE(delivery->OwnerQueue()->HasPending());
  qo::platform::PumpMessages();
  ASSERT_EQ(delivered.size(), RxRing::kCapacity);
  for (std::size_t i = 0; i < delivered.size(); ++i) {
    // The ring keeps the newest packets: the first kSent - kCapacity were pushed out, and the rest
    // come oldest first.
    ASSERT_EQ(delivered[i], kSent - RxRing::kCapacity + i);
    ASSERT_EQ(lengths[i], 60 + delivered[i] % 40);
  }
  EXPECT_EQ(foreignThreadCalls, 0);
  EXPECT_FALSE(delivery->OwnerQueue()->HasPending());
}

TEST_F(DeliveryTest, NotifyDescriptorIsReadableWhileADeliveryIsPending) {
  ASSERT_TRUE(qo::test::SendAll(receivePeer, MakePacket(0x0100, 60, 0, 1, 2, 1, 53, 42)));
  const int fd = delivery->OwnerQueue()->NotifyFd();
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 5000), 1);
  qo::platform::PumpMessages();
  ASSERT_EQ(delivered, std::vector<std::uint32_t>{42});
  p.revents = 0;
  // Pumping must also clear the descriptor, or an event loop waiting on it would wake again and
  // again with nothing to deliver.
  EXPECT_EQ(::poll(&p, 1, 0), 0);
}

std::vector<std::uint32_t> g_lateDelivered;
void OnLatePacket(std::uint8_t* packet, std::uint32_t) { g_lateDelivered.push_back(qo::wire::GetU32BE(packet + 4)); }

TEST(Delivery, PacketsQueuedBeforeTheOwnerBindsAreDeliveredToIt) {
  LoopbackListener listener;
  // Declared before the connection, so it is destroyed after it and the hook's reference stays
  // valid.
  std::unique_ptr<Delivery> delivery;
  CountingConnection receiveSide(true, [&] { delivery->NotifyQueued(); });
  delivery = std::make_unique<Delivery>(receiveSide.connection.Ring(), [&] { return receiveSide.connection.IsOpen(); });
  ASSERT_TRUE(receiveSide.connection.ConnectToServerPort("127.0.0.1", listener.Port()));
  const int peer = listener.Accept();
  ASSERT_TRUE(qo::test::SendAll(peer, MakePacket(0x0100, 60, 0, 1, 2, 1, 53, 77)));
  ASSERT_TRUE(Eventually([&] { return receiveSide.dispatched.load() == 1; }));
  // This thread has not been bound yet, so pumping here leaves the packet in the ring.
  qo::platform::PumpMessages();
  EXPECT_TRUE(g_lateDelivered.empty());
  delivery->Bind(OnLatePacket);
  // Bind itself has to schedule the waiting packet, since no further packet arrives to trigger a
  // notice.
  qo::platform::PumpMessages();
  EXPECT_EQ(g_lateDelivered, std::vector<std::uint32_t>{77});
  receiveSide.connection.Close();
  qo::test::CloseFd(peer);
}

}  // namespace
}  // namespace qo::api
