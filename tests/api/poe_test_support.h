#pragma once
// What the load-module tests share: a chassis with one slot per load-module family and a fixture whose loopback peer
// acknowledges every command unless muted.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <thread>
#include <vector>

#include "command_peer.h"
#include "core_state.h"
#include "expected_packet.h"
#include "qo/platform/timing.h"
#include "qoapi.h"
#include "vz_test_support.h"

namespace qo::test::poe {

using qo::test::Bytes;
using qo::test::vz::Model;
using qo::test::vz::Wire;

// Ports 1 and 2 of each slot are this client's, port 3 another's.
inline constexpr Model kLE7A_28{"Vz5LE7A_28", 2, 46}, kLE5{"Vz5LE5", 3, 31}, kLE5A_53{"Vz5LE5A_53", 4, 43},
    kLE5T_98{"Vz5LE5T_98", 5, 93}, kLE5A_98{"Vz5LE5A_98", 6, 44}, kLE5A_08{"Vz5LE5A_08", 7, 45},
    kLE5T_53{"Vz5LE5T_53", 8, 92}, kLE5T_08{"Vz5LE5T_08", 9, 94}, kOutlet{"Vz5WL7", 10, 30};
inline constexpr std::uint8_t kMine = 1, kOthers = 3;

#define QO_POE_SLOT(m) \
  {1, m.slot, 1, m.cardType, 2}, {1, m.slot, 2, m.cardType, 2}, { 1, m.slot, 3, m.cardType, 1 }
inline const std::initializer_list<PortEntry> kPoeChassis = {
    QO_POE_SLOT(kLE7A_28), QO_POE_SLOT(kLE5),     QO_POE_SLOT(kLE5A_53), QO_POE_SLOT(kLE5T_98),
    QO_POE_SLOT(kLE5A_98), QO_POE_SLOT(kLE5A_08), QO_POE_SLOT(kLE5T_53), QO_POE_SLOT(kLE5T_08),
    QO_POE_SLOT(kOutlet)};
#undef QO_POE_SLOT

inline constexpr std::uint8_t FF = 0xFF, EE = 0xEE;

class PoePeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Acknowledgement waits of 400 ms.
    qo::platform::SetTimeScale(0.1);
    Qo_SYS_Init(nullptr, 0);
    peer_ = std::make_unique<CommandPeer>(kPoeChassis);
  }
  void TearDown() override {
    peer_.reset();
    qo::api::Core().abortEvent.Reset();
    Qo_SYS_SetMessageHook(nullptr, nullptr);
  }
  static std::uint32_t Seq() { return qo::api::Core().sequence.Peek(); }
  std::size_t Sent() const { return peer_->Count(); }
  void Mute() {
    peer_->SetAcknowledge([](const Bytes&) { return false; });
  }

  // Runs the call and expects `result` and exactly this packet with the next sequence number.
  template <typename Call>
  void ExpectPacket(Call&& call, const Wire& expected, std::uint32_t result = 1) {
    const std::uint32_t seq = Seq();
    const std::size_t before = Sent();
    EXPECT_EQ(call(), result);
    const auto packets = PacketsOnceThere(before + 1);
    ASSERT_EQ(packets.size(), before + 1);
    EXPECT_EQ(packets.back(), expected.Build(seq));
  }
  // Runs the call and expects 0, no sequence number spent and nothing sent: an acknowledged command afterwards is the
  // only packet the peer gets.
  template <typename Call>
  void ExpectNothingSent(Call&& call) {
    const std::uint32_t seq = Seq();
    const std::size_t before = Sent();
    EXPECT_EQ(call(), 0u);
    EXPECT_EQ(Seq(), seq);
    ASSERT_EQ(Qo_Vz5LE5A_53_BoardStatus(1, kLE5A_53.slot, kMine), 1u);
    EXPECT_EQ(Sent(), before + 1);
  }

  // The packets once `count` have arrived (an unacknowledged send returns before the peer has read it), or after two
  // seconds.
  std::vector<Bytes> PacketsOnceThere(std::size_t count) const {
    for (int i = 0; i < 200 && Sent() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return peer_->Packets();
  }

  std::unique_ptr<CommandPeer> peer_;
};

}  // namespace qo::test::poe
