// One row per Wq family: where its commands go. A coded family reaches a port whose record
// holds its 16-bit code and sends that code; a record of a one-byte card type gets nothing.
// Wq5Module sends the card type of the port it addresses.
#include <gtest/gtest.h>

#include <memory>

#include "command_peer.h"
#include "core_state.h"
#include "qo/platform/timing.h"
#include "qo/wire/byte_order.h"
#include "qoapi.h"

namespace qo::api {
namespace {

struct Route {
  const char* family;
  std::uint16_t code;  // 0: Wq5Module, no code of its own
  std::uint32_t (*linkStatus)(std::uint16_t, std::uint8_t, std::uint8_t);
};

const Route kRoutes[] = {
    {"Wq5227", 0x5227, Qo_Wq5227_LinkStatus}, {"Wq5487", 0x5487, Qo_Wq5487_LinkStatus},
    {"Wq5427", 0x5427, Qo_Wq5427_LinkStatus}, {"Wq5247", 0x5247, Qo_Wq5247_LinkStatus},
    {"Wq5267", 0x5267, Qo_Wq5267_LinkStatus}, {"Wq5467", 0x5467, Qo_Wq5467_LinkStatus},
    {"Wq5497", 0x5497, Qo_Wq5497_LinkStatus}, {"Wq5498", 0x5498, Qo_Wq5498_LinkStatus},
    {"Wq5617", 0x5617, Qo_Wq5617_LinkStatus}, {"Wq5Module", 0, Qo_Wq5Module_LinkStatus},
};

class WqRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qo::platform::SetTimeScale(0.1);
    Qo_SYS_Init(nullptr, 0);
    peer_ = std::make_unique<qo::test::CommandPeer>(
        std::initializer_list<qo::test::PortEntry>{{1, 3, 1, 0x27, 2}, {1, 3, 2, 255, 2}});
  }
  void TearDown() override { peer_.reset(); }
  static PortRecord& Port(std::uint8_t port) {
    return Core().ports[static_cast<std::size_t>(Core().ports.FindPortIndex(1, 3, port))];
  }
  std::unique_ptr<qo::test::CommandPeer> peer_;
};

TEST_F(WqRoutingTest, EachFamilyReachesItsOwnPortsOnly) {
  for (const Route& route : kRoutes) {
    SCOPED_TRACE(route.family);
    Port(1).card_type = route.code != 0 ? route.code : 0x27;
    const std::uint32_t seq = Core().sequence.Peek();
    std::size_t before = peer_->Count();
    EXPECT_EQ(route.linkStatus(1, 3, 1), 1u);
    ASSERT_EQ(peer_->Count(), before + 1);
    const auto sent = peer_->Packets().back();
    EXPECT_EQ(qo::wire::GetU16BE(sent.data() + 8), route.code != 0 ? route.code : 0x27);
    EXPECT_EQ(qo::wire::GetU32BE(sent.data() + 4), seq);

    before = peer_->Count();
    if (route.code != 0) {
      // The port table's card types: one byte, never a family code.
      Port(1).card_type = route.code & 0xFF;
      EXPECT_EQ(route.linkStatus(1, 3, 1), 0u);
      EXPECT_EQ(route.linkStatus(1, 3, 2), 0u);
    } else {
      EXPECT_EQ(route.linkStatus(1, 3, 2), 1u);
      EXPECT_EQ(qo::wire::GetU16BE(peer_->Packets().back().data() + 8), 255);
      ++before;
      EXPECT_EQ(route.linkStatus(1, 9, 9), 0u);
    }
    // Refusals send nothing and spend no sequence number.
    EXPECT_EQ(peer_->Count(), before);
    EXPECT_EQ(Core().sequence.Peek(), seq + (route.code != 0 ? 1u : 2u));
  }
}

}  // namespace
}  // namespace qo::api
