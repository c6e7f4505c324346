// The load-module group tester: one packet per call addressed to the group, awaited from
// every member this client holds.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "command_peer.h"
#include "core_state.h"
#include "expected_packet.h"
#include "qo/platform/timing.h"
#include "qoapi.h"
#include "timing.h"

namespace qo::test {
namespace {

constexpr std::uint8_t kHeldKey = 5;     // two ports of this client
constexpr std::uint8_t kMixedKey = 6;    // one port of this client, one of another client
constexpr std::uint8_t kForeignKey = 7;  // another client's ports only
constexpr std::uint8_t kLargeKey = 8;    // up to 33 ports of this client, see Large()
constexpr std::uint8_t FF = 0xFF, EE = 0xEE;

// The packet expected for a group call. The key sits at byte 19, the same byte the fixture's
// responder reads to choose who answers.
Expected GroupPacket(std::uint16_t cmd, std::uint16_t sub, std::uint32_t length, std::uint32_t seq, std::uint8_t key) {
  Expected e(cmd, sub, 0, length, seq, FF, FF);
  e.At(19, {key, FF, FF});
  return e;
}

// Fixture that writes port records straight into the library's global table and lets a scripted
// peer answer for them, so tests control key, holder and silence of each port.
class JcGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qo::platform::SetTimeScale(0.1);
    Qo_SYS_Init(nullptr, 0);
    peer_ = std::make_unique<CommandPeer>(std::initializer_list<PortEntry>{});
    // The order fixes the table indexes: these two become records 0 and 1, which the silent-member
    // test reads directly.
    Add(2, 1, kHeldKey, api::kLockedByMe);
    Add(2, 2, kHeldKey, api::kLockedByMe);
    Add(3, 1, kMixedKey, api::kLockedByMe);
    Add(3, 2, kMixedKey, api::kLockedByOther);
    Add(4, 1, kForeignKey, api::kLockedByOther);
    Add(4, 2, kForeignKey, api::kLockedByOther);
    // The server's answer: every member of the group this client holds, unless told otherwise.
    peer_->SetGroupResponder([this](const Bytes& packet) {
      std::vector<PortEntry> ports;
      // Reads count_ and silentSlot_ at the time of each packet, so ports added or silenced later
      // in a test are taken into account.
      for (std::size_t i = 0; i < count_; ++i) {
        const api::PortRecord& r = api::Core().ports[i];
        if (r.group_key == packet[19] && r.lock_state == api::kLockedByMe && !(r.slot == silentSlot_ && r.port == 2))
          ports.push_back({r.chassis, r.slot, r.port, 0, 2});
      }
      return ports;
    });
  }
  void TearDown() override {
    // The peer goes first because its responder reads the table that is cleared next.
    peer_.reset();
    api::Core().ports.ClearForInit();
  }
  void Add(std::uint8_t slot, std::uint8_t port, std::uint8_t key, std::uint8_t lock) {
    api::PortRecord& r = api::Core().ports[count_++];
    r.chassis = 1;
    r.slot = slot;
    r.port = port;
    r.card_type = 43;
    r.present = 1;
    r.lock_state = lock;
    r.group_key = key;
    // Raised only after the record is filled in, so the count never covers a half-written entry.
    api::Core().ports.SetCount(count_);
  }
  // n ports of this client in slot 10 and on, all with kLargeKey.
  void Large(std::size_t n) {
    // Eight ports to a slot: i = 7 is slot 10, port 8; i = 8 is slot 11, port 1; i = 31 is slot
    // 13, port 8.
    for (std::size_t i = 0; i < n; ++i)
      Add(static_cast<std::uint8_t>(10 + i / 8), static_cast<std::uint8_t>(1 + i % 8), kLargeKey, api::kLockedByMe);
  }
  // The number the next packet will carry; reading it does not use it up.
  static std::uint32_t Seq() { return api::Core().sequence.Peek(); }

  std::unique_ptr<CommandPeer> peer_;
  // Both the number of records and the index of the next free one.
  std::size_t count_ = 0;
  // Slot 0 matches no record, so by default every held member answers.
  std::uint8_t silentSlot_ = 0;  // port 2 of this slot does not answer
};

TEST_F(JcGroupTest, OnePacketForTheWholeGroup) {
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures. The EEPROM write needs the
    // local struct, so it is checked after the loop.
    std::uint32_t (*call)();
    Expected expected;
  };
  VzPoE_EEPROMWRITE_T write{};
  write.start = 2;
  write.count = 1;
  // Lies far beyond the one byte that count asks for, to show that the whole 256-byte array is
  // sent regardless.
  write.data[255] = 0x77;
  const std::uint32_t seq = Seq();
  // Each call uses one sequence number, so the cases must stay in this order. The mixed group
  // succeeds although its second port never answers, because only held members are awaited.
  const Case cases[] = {
      {"configuration", [] { return Qo_Jc_PoE_SetConfiguration(kHeldKey, VzPoE_CONFIGURATION_T{}); },
       GroupPacket(0xB1, 0x0100, 196, seq, kHeldKey).At(46, {FF, FF}).Mark(80)},
      {"test start", [] { return Qo_Jc_PoE_StartConnectTest(kHeldKey, 0x01020304); },
       GroupPacket(0xB2, 0x0102, 30, seq + 1, kHeldKey).At(24, {1, 2, 3, 4, FF, EE})},
      {"loading off", [] { return Qo_Jc_PoE_StopLoading(kMixedKey); },
       GroupPacket(0x02, 0, 30, seq + 2, kMixedKey).At(24, {0, FF, 0, 7, FF, EE})},
      {"calibration: sub-command 0, 30 bytes", [] { return Qo_Jc_PoE_GetCalibrateReport(kHeldKey); },
       GroupPacket(0x84, 0, 30, seq + 3, kHeldKey).Mark(24)},
      {"connect code as the load modules'",
       [] {
         return Qo_Jc_PoE_SetConnectTestCfg(kHeldKey, {{}, 0, 0, 0, 0, 0, 0, 0, 0, 0});
       },
       GroupPacket(0xB1, 0x0102, 66, seq + 4, kHeldKey).At(38, {FF, 0xEB, 0, 0, FF, FF}).Mark(64)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = peer_->Count();
    EXPECT_EQ(c.call(), 1u);
    ASSERT_EQ(peer_->Count(), before + 1);
    EXPECT_EQ(peer_->Packets().back(), c.expected.bytes);
  }
  Bytes data(256, 0);
  data[255] = 0x77;
  EXPECT_EQ(Qo_Jc_PoE_EEPROMWrite(kHeldKey, write), 1u);
  // Start and count at bytes 24 and 25, then the data from 26: 26 + 256 = 282 bytes.
  EXPECT_EQ(peer_->Packets().back(), GroupPacket(0xE1, 0, 282, seq + 5, kHeldKey).At(24, {2, 1}).At(26, data).bytes);
}

TEST_F(JcGroupTest, GroupsWithoutHeldPortsSendNothing) {
  const std::uint32_t seq = Seq();
  EXPECT_EQ(Qo_Jc_PoE_StartLoading(0xFF), 0u);
  EXPECT_EQ(Qo_Jc_PoE_StartLoading(kForeignKey), 0u);
  EXPECT_EQ(Qo_Jc_PoE_EEPROMRead(kForeignKey, VzPoE_EEPROMREAD_T{}), 0u);
  EXPECT_EQ(Qo_Jc_PoE_StartLoading(42), 0u);
  // These calls stop before taking a sequence number, so the next packet's number is unaffected.
  EXPECT_EQ(Seq(), seq);
  EXPECT_EQ(peer_->Count(), 0u);
  api::Core().abortEvent.Set();
  EXPECT_EQ(Qo_Jc_PoE_StartLoading(kHeldKey), 0u);
  // The event belongs to the shared core state; left set, it would make later calls fail as well.
  api::Core().abortEvent.Reset();
  EXPECT_EQ(peer_->Count(), 0u);
}

TEST_F(JcGroupTest, OneSilentMemberFailsTheCall) {
  silentSlot_ = 2;
  EXPECT_EQ(Qo_Jc_PoE_StartLoading(kHeldKey), 0u);
  // Its own acknowledgement flag shows which member answered.
  EXPECT_NE(api::Core().ports[0].acked.load(), 0);
  // Record 1 is slot 2, port 2, the member silenced above.
  EXPECT_EQ(api::Core().ports[1].acked.load(), 0);
  EXPECT_EQ(peer_->Count(), 1u);  // no retry
}

TEST_F(JcGroupTest, LargeGroupsWaitLonger) {
  using Clock = std::chrono::steady_clock;
  // Also expects the call to fail, since a call that succeeded would return early and measure
  // nothing.
  const auto elapsedMs = [](auto call) {
    const auto start = Clock::now();
    EXPECT_EQ(call(), 0u);
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  };
  const long long shortWait = api::timing::kJcAckWait.Ms(), longWait = api::timing::kJcLargeGroupAckWait.Ms();
  // With no acknowledgements each call runs its full wait, so the elapsed time shows which of the
  // two waits was chosen.
  peer_->SetAcknowledge([](const Bytes&) { return false; });
  // The boundary: 32 members is the largest group with the short wait, and the one added below
  // makes 33, the first with the long one.
  Large(32);
  const long long with32 = elapsedMs([] { return Qo_Jc_PoE_StartLoading(kLargeKey); });
  // The 20 ms margin allows for timer inaccuracy.
  EXPECT_GE(with32, shortWait - 20);
  EXPECT_LT(with32, longWait - 20);
  Large(1);
  const long long with33 = elapsedMs([] { return Qo_Jc_PoE_StartLoading(kLargeKey); });
  EXPECT_GE(with33, longWait - 20);
}

}  // namespace
}  // namespace qo::test
