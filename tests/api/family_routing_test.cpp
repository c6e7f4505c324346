// Every per-model family reaches only ports of its own card type: one hand-written row per
// family. LinkStatus needs no reservation, so a row shows the card-type test alone (the load
// modules have no link status: their BoardStatus needs none either).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "command_peer.h"
#include "core_state.h"
#include "qo/platform/timing.h"
#include "qoapi.h"

namespace qo::test {
namespace {

// One row ties a family to the card type its ports must have. Load modules put their BoardStatus
// in linkStatus, as it has the same signature.
struct FamilyRoute {
  const char* name;
  std::uint16_t cardType;
  std::uint32_t (*linkStatus)(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);
};

// No two rows may share a card type: the routing test calls each family on the next row's port and
// expects a refusal, which a repeated type could turn into a success.
const FamilyRoute kRoutes[] = {
    {"Kd237", 60, &Qo_Kd237_LinkStatus},   {"Kd277", 61, &Qo_Kd277_LinkStatus},
    {"Kd257", 62, &Qo_Kd257_LinkStatus},   {"Kd227", 66, &Qo_Kd227_LinkStatus},
    {"Kd247", 67, &Qo_Kd247_LinkStatus},   {"Kd267", 68, &Qo_Kd267_LinkStatus},
    {"Kd487", 54, &Qo_Kd487_LinkStatus},   {"Kd497", 55, &Qo_Kd497_LinkStatus},
    {"Kd487L", 57, &Qo_Kd487L_LinkStatus}, {"Kd427", 52, &Qo_Kd427_LinkStatus},
    {"Kd427L", 58, &Qo_Kd427L_LinkStatus}, {"Kd467", 53, &Qo_Kd467_LinkStatus},
    {"Kd467L", 59, &Qo_Kd467L_LinkStatus}, {"Kd4W7", 70, &Qo_Kd4W7_LinkStatus},
    {"Kd647", 87, &Qo_Kd647_LinkStatus},   {"Kd647L", 101, &Qo_Kd647L_LinkStatus},
    {"Kd6675", 84, &Qo_Kd6675_LinkStatus}, {"Kd6675L", 100, &Qo_Kd6675L_LinkStatus},
    {"Kd667", 88, &Qo_Kd667_LinkStatus},   {"Kd667L", 102, &Qo_Kd667L_LinkStatus},
    {"Kd617", 89, &Qo_Kd617_LinkStatus},   {"Kd617L", 103, &Qo_Kd617L_LinkStatus},
    {"Vz5LE7A_28", 46, &Qo_Vz5LE7A_28_BoardStatus}, {"Vz5LE5", 31, &Qo_Vz5LE5_BoardStatus},
    {"Vz5LE5A_53", 43, &Qo_Vz5LE5A_53_BoardStatus}, {"Vz5LE5A_98", 44, &Qo_Vz5LE5A_98_BoardStatus},
    {"Vz5LE5A_08", 45, &Qo_Vz5LE5A_08_BoardStatus}, {"Vz5LE5T_53", 92, &Qo_Vz5LE5T_53_BoardStatus},
    {"Vz5LE5T_98", 93, &Qo_Vz5LE5T_98_BoardStatus}, {"Vz5LE5T_08", 94, &Qo_Vz5LE5T_08_BoardStatus},
    {"Vz5WL7", 30, &Qo_Vz5WL7_BoardStatus},         {"Fy500GG", 56, &Qo_Fy500GG_LinkStatus},
    {"Fy500GN", 69, &Qo_Fy500GN_LinkStatus},
};
// Sets the number of ports as well as of rows, so a new row gets its own port and slot without
// further changes.
constexpr std::size_t kRouteCount = sizeof kRoutes / sizeof kRoutes[0];

// Route i's port: slot 2 + i, port 1, not reserved.
std::uint8_t SlotOf(std::size_t i) { return static_cast<std::uint8_t>(2 + i); }

class FamilyRoutingTest : public ::testing::Test {
 protected:
  // The peer starts with an empty port list, and the records are then written straight into the
  // core's table, one for each route. They are left unlocked, so a call that succeeds shows that
  // its command needs no reservation.
  void SetUp() override {
    qo::platform::SetTimeScale(0.1);
    Qo_SYS_Init(nullptr, 0);
    peer_ = std::make_unique<CommandPeer>(std::initializer_list<PortEntry>{});
    api::PortTable& ports = api::Core().ports;
    for (std::size_t i = 0; i < kRouteCount; ++i) {
      api::PortRecord& r = ports[i];
      r.chassis = 1;
      r.slot = SlotOf(i);
      r.port = 1;
      r.card_type = kRoutes[i].cardType;
      r.present = 1;
      r.lock_state = api::kLockFree;
    }
    ports.SetCount(kRouteCount);
  }
  void TearDown() override {
    peer_.reset();
    api::Core().ports.ClearForInit();
  }
  std::unique_ptr<CommandPeer> peer_;
};

TEST_F(FamilyRoutingTest, LinkStatusReachesOnlyTheFamilysCardType) {
  for (std::size_t i = 0; i < kRouteCount; ++i) {
    const FamilyRoute& route = kRoutes[i];
    SCOPED_TRACE(route.name);
    const std::size_t before = peer_->Count();
    // The call on the family's own port must return 1 and send exactly one packet, with the card
    // type big-endian at offset 8 and the slot at 22.
    EXPECT_EQ(route.linkStatus(1, SlotOf(i), 1), 1u);
    ASSERT_EQ(peer_->Count(), before + 1);
    const auto packet = peer_->Packets().back();
    EXPECT_EQ(packet[8] << 8 | packet[9], route.cardType);
    EXPECT_EQ(packet[22], SlotOf(i));

    // The next row's port serves as the wrong one, and the last row wraps round to the first. The
    // refusal must happen before sending, so the peer's count stays where the accepted call left
    // it.
    const std::size_t other = (i + 1) % kRouteCount;
    EXPECT_EQ(route.linkStatus(1, SlotOf(other), 1), 0u) << "on a port of " << kRoutes[other].name;
    EXPECT_EQ(peer_->Count(), before + 1);
  }
}

// The group tester addresses a group key: held members are reached, a group of none is not.
TEST_F(FamilyRoutingTest, JcReachesOnlyGroupsOfHeldPorts) {
  constexpr std::uint8_t kHeld = 3, kFree = 4;
  api::PortTable& ports = api::Core().ports;
  // Routes 0 and 1 form the held group. Port 2 gets the other key but keeps the kLockFree state
  // from SetUp, so that group has a member but none that is held.
  for (std::size_t i : {0, 1}) {
    ports[i].group_key = kHeld;
    ports[i].lock_state = api::kLockedByMe;
  }
  ports[2].group_key = kFree;
  // Plays the server's part for a group command: it reads the key at offset 19 and names the held
  // ports that carry it. For kHeld these are slots 2 and 3; for kFree the list would be empty.
  peer_->SetGroupResponder([](const std::vector<std::uint8_t>& packet) {
    std::vector<PortEntry> members;
    for (std::size_t i = 0; i < kRouteCount; ++i) {
      const api::PortRecord& r = api::Core().ports[i];
      if (r.group_key == packet[19] && r.lock_state == api::kLockedByMe) members.push_back({1, r.slot, 1, 0, 2});
    }
    return members;
  });
  EXPECT_EQ(Qo_Jc_PoE_StartLoading(kHeld), 1u);
  ASSERT_EQ(peer_->Count(), 1u);
  EXPECT_EQ(peer_->Packets().back()[19], kHeld);
  // The count stays at 1 after this call, so the refused command never reached the peer.
  EXPECT_EQ(Qo_Jc_PoE_StartLoading(kFree), 0u);
  EXPECT_EQ(peer_->Count(), 1u);
}

}  // namespace
}  // namespace qo::test
