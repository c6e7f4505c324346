/*
 * Checks how ports that a loaded configuration names but the chassis lacks are moved to free
 * chassis ports. Unused chassis ports first become candidates, a RemapSession then pairs file
 * ports with them automatically or by hand, and ApplyRemap writes the results back into the loaded
 * configuration. The session marks taken ports through RemapTarget in the portInfo it is handed,
 * so the tests compare those marks as well as the results.
 */
#include <gtest/gtest.h>

#include "port_fixtures.h"
#include "ports/remap.h"

namespace qo::ports {
namespace {

using test::Port;
using testconfig::PortMap_T;

// Fields after the card type start at zero, so a remapped value of 1 seen later was set by
// ApplyRemap.
PortMap_T Map(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port, std::uint16_t cardType) {
  return {chassis, slot, port, cardType, 0, 0, 0, 0};
}

model::PortRelation_T Pair(std::uint8_t sSlot, std::uint8_t sPort, std::uint8_t dSlot, std::uint8_t dPort) {
  model::PortRelation_T r;
  r.S_Chassis = 1;
  r.S_Slot = sSlot;
  r.S_Port = sPort;
  r.D_Chassis = 1;
  r.D_Slot = dSlot;
  r.D_Port = dPort;
  return r;
}

// The file's pair (5,1)->(5,2) on card 53 and a pair (2,1)->(2,2) on card 66 that the
// chassis serves unchanged. The chassis: slot 2 (card 66), slot 7 card 53 with port 1
// locked by another client, slot 8 card 53, slot 9 card 54.
class RemapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    portInfo = {Port(2, 1, 66), Port(2, 2, 66), Port(7, 1, 53, 1), Port(7, 2, 53), Port(8, 1, 53), Port(9, 1, 54)};
    loaded.configList = {Map(1, 5, 1, 53), Map(1, 5, 2, 53), Map(1, 2, 1, 66), Map(1, 2, 2, 66)};
    loaded.remapList = {Map(1, 5, 1, 53), Map(1, 5, 2, 53)};
    loaded.remapCount = 2;
    // The third pair mixes an end that stays, (2,1), with one that moves, (5,2).
    loaded.relationsLoad = {Pair(5, 1, 5, 2), Pair(2, 1, 2, 2), Pair(2, 1, 5, 2)};
    loaded.configPorts = {Port(5, 1, 53), Port(5, 2, 53), Port(2, 1, 66)};
    // The last two address bytes repeat slot and port, 5 and 1 for (5,1), so a move must show in
    // them. The slot 2 port then gets bytes unrelated to its place, which makes an unwanted
    // rewrite visible.
    for (auto& p : loaded.configPorts) p.Addr_IPv4.bytes = {192, 168, p.Board_ID, p.Port_ID};
    loaded.configPorts[2].Addr_IPv4.bytes = {10, 0, 0, 9};
  }
  std::vector<std::string> ResultTexts(const RemapSession& s) const {
    std::vector<std::string> texts;
    for (const RemapResult& r : s.Results()) texts.push_back(ResultText(r));
    return texts;
  }
  // Marks come in portInfo order: two for slot 2, two for slot 7, then slot 8 and slot 9.
  std::vector<int> Marks() const {
    std::vector<int> m;
    for (const auto& p : portInfo) m.push_back(p.RemapTarget);
    return m;
  }
  std::vector<model::PortInfo_T> portInfo;
  LoadedConfig loaded;
};

// Six chassis ports less the two of slot 2, which configList uses, leave four. Lock state and card
// type are not filtered here: the locked (7,1) and the card 54 port stay candidates, and the
// session has to pass over them.
TEST_F(RemapTest, CandidatesAreChassisPortsTheConfigurationDoesNotUse) {
  const auto candidates = CandidatePorts(portInfo, loaded.configList);
  ASSERT_EQ(candidates.size(), 4u);
  EXPECT_EQ(candidates[0], Map(1, 7, 1, 53));
  EXPECT_EQ(candidates[3], Map(1, 9, 1, 54));
}

// (5,1) passes over the locked (7,1) and takes (7,2); (5,2) finds that taken and gets (8,1). Port
// (9,1) is free but has card 54. ClearResults drops results and marks together, so portInfo does
// not go on showing ports as taken.
TEST_F(RemapTest, AutomaticSkipsLockedAndTakesEachPortOnceInCandidateOrder) {
  RemapSession session(loaded, CandidatePorts(portInfo, loaded.configList));
  session.AutoRemap(portInfo);
  EXPECT_EQ(ResultTexts(session), (std::vector<std::string>{"(1,5,1)->(1,7,2)", "(1,5,2)->(1,8,1)"}));
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 1, 1, 0}));
  EXPECT_TRUE(session.Complete());
  session.ClearResults(portInfo);
  EXPECT_TRUE(session.Results().empty());
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST_F(RemapTest, AutomaticLeavesAPortUnplacedWhenNoCandidateIsFree) {
  // Lock value 2 rules a port out just as 1 does. Once (7,2) is taken, no card 53 port is left for
  // (5,2), yet the placement already made is kept.
  portInfo[4].PortLocked = 2;
  RemapSession session(loaded, CandidatePorts(portInfo, loaded.configList));
  session.AutoRemap(portInfo);
  EXPECT_EQ(ResultTexts(session), (std::vector<std::string>{"(1,5,1)->(1,7,2)"}));
  EXPECT_FALSE(session.Complete());
  ASSERT_EQ(session.Unplaced().size(), 1u);
  EXPECT_EQ(session.Unplaced()[0], Map(1, 5, 2, 53));
}

TEST_F(RemapTest, ManualOffersFreePortsOfTheCardTypeAndUnmapFreesThem) {
  RemapSession session(loaded, CandidatePorts(portInfo, loaded.configList));
  const PortMap_T first = loaded.remapList[0];
  const PortMap_T second = loaded.remapList[1];
  EXPECT_EQ(session.FreeCandidatesFor(first, portInfo), (std::vector<PortMap_T>{Map(1, 7, 2, 53), Map(1, 8, 1, 53)}));
  EXPECT_FALSE(session.Map(first, Map(1, 7, 1, 53), portInfo));  // locked
  EXPECT_FALSE(session.Map(first, Map(1, 9, 1, 54), portInfo));  // another card type
  ASSERT_TRUE(session.Map(first, Map(1, 8, 1, 53), portInfo));
  EXPECT_FALSE(session.Map(first, Map(1, 7, 2, 53), portInfo));  // already placed
  EXPECT_EQ(session.FreeCandidatesFor(second, portInfo), (std::vector<PortMap_T>{Map(1, 7, 2, 53)}));
  // The index counts into the results. Unmapping the only one empties the list, so the same call
  // at the end of the test returns false.
  ASSERT_TRUE(session.Unmap(0, portInfo));
  EXPECT_EQ(session.Unplaced().size(), 2u);
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(session.FreeCandidatesFor(second, portInfo).size(), 2u);
  EXPECT_FALSE(session.Unmap(0, portInfo));
}

// Each pair end is looked up by itself: in (2,1)->(5,2) the source stays and the destination
// becomes (8,1). ApplyRemap needs the results of a finished mapping, here (5,1)->(7,2) and
// (5,2)->(8,1).
TEST_F(RemapTest, ApplyRewritesOnlyRemappedPortsTheirAddressesAndPairEnds) {
  RemapSession session(loaded, CandidatePorts(portInfo, loaded.configList));
  session.AutoRemap(portInfo);
  ApplyRemap(loaded, session.Results());

  EXPECT_EQ(loaded.configPorts[0].Board_ID, 7);
  EXPECT_EQ(loaded.configPorts[0].Port_ID, 2);
  EXPECT_EQ(loaded.configPorts[0].Addr_IPv4.bytes, (std::array<std::uint8_t, 4>{192, 168, 7, 2}));
  EXPECT_EQ(loaded.configPorts[1].Addr_IPv4.bytes, (std::array<std::uint8_t, 4>{192, 168, 8, 1}));
  EXPECT_EQ(loaded.configPorts[2].Board_ID, 2);  // not remapped: unchanged, address too
  EXPECT_EQ(loaded.configPorts[2].Addr_IPv4.bytes, (std::array<std::uint8_t, 4>{10, 0, 0, 9}));

  const auto& r = loaded.relationsLoad;
  EXPECT_EQ(std::tie(r[0].S_Slot, r[0].S_Port, r[0].D_Slot, r[0].D_Port), std::make_tuple(7, 2, 8, 1));
  EXPECT_EQ(std::tie(r[1].S_Slot, r[1].S_Port, r[1].D_Slot, r[1].D_Port), std::make_tuple(2, 1, 2, 2));
  EXPECT_EQ(std::tie(r[2].S_Slot, r[2].S_Port, r[2].D_Slot, r[2].D_Port), std::make_tuple(2, 1, 8, 1));

  EXPECT_EQ(loaded.configList[0].slot, 7);
  EXPECT_EQ(loaded.configList[0].remapped, 1);
  EXPECT_EQ(loaded.configList[1].slot, 8);
  EXPECT_EQ(loaded.configList[2].remapped, 0);
}

// The list now has three entries but two distinct ports, so Complete goes by ports and not by
// entries. The appended configList entry, index 4, follows the one result for (5,1) to slot 7.
TEST_F(RemapTest, AFilePortUsedTwiceIsPlacedOnceAndMovedEverywhere) {
  loaded.remapList.push_back(Map(1, 5, 1, 53));
  loaded.configList.push_back(Map(1, 5, 1, 53));
  RemapSession session(loaded, CandidatePorts(portInfo, loaded.configList));
  session.AutoRemap(portInfo);
  EXPECT_EQ(session.Results().size(), 2u);
  EXPECT_TRUE(session.Complete());
  ApplyRemap(loaded, session.Results());
  EXPECT_EQ(loaded.configList[4].slot, 7);
}

TEST(RemapMarks, ClearedOnEveryPort) {
  std::vector<model::PortInfo_T> ports = {Port(2, 1, 53), Port(3, 1, 53)};
  ports[0].RemapTarget = 1;
  ports[1].RemapTarget = 1;
  ClearRemapMarks(ports);
  EXPECT_EQ(ports[0].RemapTarget + ports[1].RemapTarget, 0);
}

// A result holds the file port with its map fields first, then the bare chassis, slot and port of
// the target. Card type 53 does not appear in the text.
TEST(RemapTexts, PortAndResultForms) {
  EXPECT_EQ(PortText({1, 5, 2}), "(1,5,2)");
  EXPECT_EQ(ResultText({{1, 5, 2, 53, 0, 0, 0, 0}, {2, 17, 3}}), "(1,5,2)->(2,17,3)");
}

}  // namespace
}  // namespace qo::ports
