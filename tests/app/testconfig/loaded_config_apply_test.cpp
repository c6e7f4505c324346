/*
 * Checks how a loaded configuration is put onto a chassis whose ports may differ from those it was
 * saved with. The first test sends a snapshot through the writer and the loader and copies the
 * resulting port settings onto a fresh chassis. The second rebuilds pairs against a reordered port
 * list. Both expect ports to be matched by address, not by position in the vector.
 */
#include "qo/testconfig/loaded_config_apply.h"

#include <gtest/gtest.h>

#include "config_snapshots.h"
#include "qo/testconfig/config_writer.h"

namespace qo::testconfig {
namespace {

using namespace testing;

TEST(LoadedConfigApply, SettingsGoOntoTheMatchingChassisPortsOnly) {
  const ConfigSnapshot saved = OneToOneTwoPairs();
  RecordingHost host(saved.portInfo);
  ASSERT_EQ(LoadConfigText(BuildConfigDocument(saved), host), LoadOutcome::Loaded);

  std::vector<PortInfo_T> chassis = MakeChassis({53, 54, 66});
  chassis[0].PortLocked = 1;
  chassis[0].TX = 99;
  chassis.erase(chassis.begin() + 6);  // (3, 3) is gone: its settings have nowhere to go
  // Taken after the erase, so its indices line up with chassis in the comparison loop.
  std::vector<PortInfo_T> before = chassis;
  CopyPortSettings(host.loaded->configPorts, chassis);

  const PortInfo_T& first = chassis[0];
  EXPECT_EQ(first.Alias, "uplink");
  EXPECT_EQ(first.Vlan_ID, 100);
  EXPECT_EQ(first.UDP_Port, 5001);
  EXPECT_EQ(first.master, 0);
  EXPECT_EQ(first.DHCP, 1);
  EXPECT_EQ(first.Addr_IPv6, saved.portInfo[0].Addr_IPv6);
  EXPECT_EQ(first.PortLocked, 1);  // state stays the chassis port's own
  EXPECT_EQ(first.TX, 99u);
  EXPECT_EQ(first.Cardtype, 53);
  // Starts at 2 because ports 0 and 1 are configuration ports as well.
  for (std::size_t i = 2; i < chassis.size(); ++i) {
    if (i == 4) continue;  // (3, 1) is a configuration port
    EXPECT_EQ(chassis[i], before[i]) << i;
  }
}

TEST(LoadedConfigApply, PairsWithoutChassisPortsAreSkippedAndLogged) {
  const std::vector<PortInfo_T> chassis = MakeChassis({53, 54});
  std::vector<PortRelation_T> loaded = {MakePair(chassis, 0, 5, 1), MakePair(chassis, 1, 6, 2),
                                        MakePair(chassis, 2, 7, 3)};
  loaded[1].D_Slot = 9;
  std::vector<PortInfo_T> reordered = chassis;
  // Port (1, 2, 1) moves from index 0 to 7 and (1, 3, 4) from 7 to 0. The pair 0 to 5 must
  // therefore come back as {7, 5} and the pair 2 to 7 as {2, 0}.
  std::swap(reordered[0], reordered[7]);
  std::vector<std::string> log;
  const std::vector<PortRelation_T> pairs =
      RebuildRelations(loaded, reordered, [&](const std::string& line) { log.push_back(line); });
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].Infoid, (std::array<std::uint8_t, 2>{7, 5}));
  EXPECT_EQ(pairs[0].Group_ID, 1);
  EXPECT_EQ(pairs[1].Infoid, (std::array<std::uint8_t, 2>{2, 0}));
  // The skipped pair leaves a gap; later group numbers are not shifted down.
  EXPECT_EQ(pairs[1].Group_ID, 3);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "(LoadConfig) pair (1, 2, 2)-->(1, 9, 3) skipped: port not on the chassis");
}

}  // namespace
}  // namespace qo::testconfig
