// Each Vz traffic family reaches the ports of its own card type and no other; the three
// families without a card-type test are held to this client's lock instead.
#include "vz_test_support.h"

namespace qo::test::vz {
namespace {

enum class Rule { kCardType, kLockOnly };

struct Row {
  const char* family;
  std::uint8_t cardType;
  std::uint8_t slot;
  std::uint32_t (*stopTx)(std::uint16_t, std::uint8_t, std::uint8_t);
  Rule rule;
};

const Row kRows[] = {
    {"Vz5535", 1, 2, Qo_Vz5535_StopTxPkt, Rule::kCardType},
    {"Vz5937", 2, 3, Qo_Vz5937_StopTxPkt, Rule::kCardType},
    {"Vz5937G", 3, 4, Qo_Vz5937G_StopTxPkt, Rule::kCardType},
    {"Vz55L6", 8, 5, Qo_Vz55L6_StopTxPkt, Rule::kLockOnly},
    {"Vz59L0", 9, 6, Qo_Vz59L0_StopTxPkt, Rule::kLockOnly},
    {"Vz59L0G", 10, 7, Qo_Vz59L0G_StopTxPkt, Rule::kLockOnly},
    {"Vz55R0", 21, 8, Qo_Vz55R0_StopTxPkt, Rule::kCardType},
    {"Vz55R0F", 29, 9, Qo_Vz55R0F_StopTxPkt, Rule::kCardType},
    {"Vz59R5", 23, 10, Qo_Vz59R5_StopTxPkt, Rule::kCardType},
    {"Vz59R5G", 33, 11, Qo_Vz59R5G_StopTxPkt, Rule::kCardType},
    {"Vz56L7", 18, 12, Qo_Vz56L7_StopTxPkt, Rule::kCardType},
    {"Vz56L7A", 41, 13, Qo_Vz56L7A_StopTxPkt, Rule::kCardType},
    {"Vz56L7CX0", 22, 14, Qo_Vz56L7CX0_StopTxPkt, Rule::kCardType},
};

class VzRoutingTest : public VzPeerTest {};

TEST_F(VzRoutingTest, EachFamilyReachesItsOwnPorts) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.family);
    const std::size_t before = Sent();
    EXPECT_EQ(row.stopTx(1, row.slot, kMine), 1u);
    ASSERT_EQ(Sent(), before + 1);
    const Bytes p = Last();
    EXPECT_EQ(p[8], 0);
    EXPECT_EQ(p[9], row.cardType);
    EXPECT_EQ(p[22], row.slot);
  }
}

TEST_F(VzRoutingTest, CardTypeOrLockDecidesElsewhere) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.family);
    // A held port of the next model in the chassis.
    const std::uint8_t otherSlot = row.slot == 14 ? 2 : static_cast<std::uint8_t>(row.slot + 1);
    if (row.rule == Rule::kCardType) {
      ExpectNothingSent([&] { return row.stopTx(1, otherSlot, kMine); }, 0);
    } else {
      EXPECT_EQ(row.stopTx(1, otherSlot, kMine), 1u);
      EXPECT_EQ(Last()[9], row.cardType);
    }
    // Its own model's port held by another client.
    ExpectNothingSent([&] { return row.stopTx(1, row.slot, kOthers); }, 0);
  }
}

}  // namespace
}  // namespace qo::test::vz
