/*
 * Loads configuration texts through LoadConfigText or LoadConfigFile into a RecordingHost and
 * checks the outcome, the messages and the values that reached the host. Many tests take the
 * document the writer makes from a snapshot, change a few elements and load it against a matching
 * or altered chassis. One reading rule explains several odd-looking results: an absent element
 * that is read plainly takes the text of the element read before it, while other elements have a
 * default of their own or leave the host's value alone.
 */
#include "qo/testconfig/config_loader.h"

#include <gtest/gtest.h>

#include "config_snapshots.h"
#include "qo/testconfig/config_writer.h"
#include "test_files.h"

namespace qo::testconfig {
namespace {

using namespace testing;

// The fields the file carries; everything else of a loaded record is left as constructed.
PortInfo_T Carried(const PortInfo_T& p) {
  // Starts from a default record, so a field that is not copied below is equal on both sides and
  // takes no part in the comparison. A field added to the file needs a line here, or its loss in a
  // round trip goes unnoticed.
  PortInfo_T c;
  c.Chassis_ID = p.Chassis_ID;
  c.Board_ID = p.Board_ID;
  c.Port_ID = p.Port_ID;
  c.Cardtype = p.Cardtype;
  c.Rate = p.Rate;
  c.Duplex = p.Duplex;
  c.MDI_X = p.MDI_X;
  c.SFP_Mode = p.SFP_Mode;
  c.ElongatedCtrl = p.ElongatedCtrl;
  c.Protocol = p.Protocol;
  c.SMAC = p.SMAC;
  c.Alias = p.Alias;
  c.Enable_VLAN = p.Enable_VLAN;
  c.vlanpriority = p.vlanpriority;
  c.CFI = p.CFI;
  c.Vlan_ID = p.Vlan_ID;
  c.TypeLen = p.TypeLen;
  c.flowcontrol = p.flowcontrol;
  c.autonegotiation = p.autonegotiation;
  c.master = p.master;
  c.Is8023Enable = p.Is8023Enable;
  // Constants instead of copies: both sides of the comparison pass through this function, so these
  // three fields compare equal whatever the loader put in them. LLC_DSAP is checked on loaded
  // records in MissingPortElementsRepeatTheLastOneRead.
  c.LLC_DSAP = 0xAA;
  c.LLC_SSAP = 0xAA;
  c.LLC_Control = 3;
  c.TTL = p.TTL;
  c.Addr_IPv4 = p.Addr_IPv4;
  c.Gateway_IPv4 = p.Gateway_IPv4;
  c.MASK_v4 = p.MASK_v4;
  c.Addr_IPv6 = p.Addr_IPv6;
  c.Gateway_IPv6 = p.Gateway_IPv6;
  c.MASK_v6 = p.MASK_v6;
  c.UDP_Port = p.UDP_Port;
  c.DHCP = p.DHCP;
  return c;
}

// Removes the first match only. A missing element fails the test but still returns the text
// unchanged, so a change in the writer's format shows up here and not just as a puzzling load
// result.
std::string Without(std::string text, const std::string& element) {
  const std::size_t at = text.find(element);
  EXPECT_NE(at, std::string::npos) << element;
  if (at != std::string::npos) text.erase(at, element.size());
  return text;
}

// Like Without, works on the first match and fails the test when there is none. With elements that
// occur once per port or per list, this changes the first port or list in the document.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(ConfigRoundTrip, WrittenConfigurationsLoadAsSaved) {
  struct Case {
    const char* name;
    ConfigSnapshot snapshot;
    std::size_t configListSize;
  };
  // A variant with UDP off and a burst count of 30, the highest value that the clamping in
  // ValuesAreClampedOrKept lets through.
  ConfigSnapshot udpOff = OneToOneTwoPairs();
  udpOff.enableUDP = 0;
  udpOff.testProtocol = model::kLayer2;
  udpOff.burstCount = 30;
  // The last number is the count of distinct ports in use, not of pair ends: one to many has three
  // pairs but four ports, because the source is shared, and the three-port mesh has six pairs.
  const Case cases[] = {
      {"one to one", OneToOneTwoPairs(), 4}, {"one to one, UDP off", udpOff, 4}, {"one to many", OneToMany(), 4},
      {"many to one", ManyToOne(), 4},       {"rotate", Rotate(), 5},            {"fully meshed", FullyMeshed(), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConfigSnapshot& s = c.snapshot;
    RecordingHost host(s.portInfo);
    ASSERT_EQ(LoadConfigText(BuildConfigDocument(s), host), LoadOutcome::Loaded);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.dutName, s.dutName);
    EXPECT_EQ(host.testerName, s.testerName);
    EXPECT_EQ(host.configPortCounts, s.configPortCounts);
    EXPECT_EQ(host.topology, s.topology);
    EXPECT_EQ(host.protocol, s.testProtocol);
    EXPECT_EQ(host.enableUDP, s.enableUDP);
    EXPECT_EQ(host.burstCount, s.burstCount);
    EXPECT_EQ(host.benchmarkMask, s.benchmarkMask);
    EXPECT_EQ(host.benchmarks, s.benchmarks);
    EXPECT_EQ(host.finishCount, 1);
    // The optional is dereferenced on the next line, so an empty one has to end the test here.
    ASSERT_TRUE(host.loaded);
    const LoadedConfig& loaded = *host.loaded;
    EXPECT_EQ(loaded.remapCount, 0);
    EXPECT_TRUE(loaded.remapList.empty());
    EXPECT_EQ(loaded.configList.size(), c.configListSize);
    ASSERT_EQ(loaded.relationsLoad.size(), s.relations.size());
    for (std::size_t i = 0; i < s.relations.size(); ++i) {
      const PortRelation_T& want = s.relations[i];
      const PortRelation_T& got = loaded.relationsLoad[i];
      EXPECT_EQ(std::tie(got.S_Chassis, got.S_Slot, got.S_Port, got.D_Chassis, got.D_Slot, got.D_Port),
                std::tie(want.S_Chassis, want.S_Slot, want.S_Port, want.D_Chassis, want.D_Slot, want.D_Port));
      // The group is compared for these two topologies only; for the others the test makes no
      // demand on the loaded Group_ID.
      if (s.topology == model::kOneToOne || s.topology == model::kRotate) {
        EXPECT_EQ(got.Group_ID, want.Group_ID);
      }
    }
    // Every written port comes back with every field the file carries.
    const std::size_t written = c.configListSize;
    // The loader makes two records per pair, but the file holds one element per port in use. For
    // one to many that is 6 records from 4 elements, so only the first 4 can be matched with the
    // chassis; the rest repeat the last element read.
    ASSERT_EQ(loaded.configPorts.size(), 2 * s.relations.size());
    for (std::size_t k = 0; k < written; ++k) {
      const PortInfo_T& got = loaded.configPorts[k];
      // Records are matched by slot and port, so the test does not depend on the order in which
      // the writer lists the ports.
      const int index = IndexOf(s.portInfo, got.Board_ID, got.Port_ID);
      ASSERT_GE(index, 0);
      EXPECT_EQ(Carried(got), Carried(s.portInfo[static_cast<std::size_t>(index)])) << "port " << k;
    }
  }
}

TEST(ConfigRoundTrip, SavedFileLoadsFromDisk) {
  TempFolder folder;
  const ConfigSnapshot s = OneToOneTwoPairs();
  ASSERT_TRUE(WriteConfigFile(folder.File("c.xml"), s).ok);
  RecordingHost host(s.portInfo);
  EXPECT_EQ(LoadConfigFile(folder.File("c.xml"), host), LoadOutcome::Loaded);
  // 3000000000 is above 2147483647, the largest signed 32-bit value, so this fails if the number
  // passes through a signed 32-bit integer on the way.
  EXPECT_EQ(host.benchmarks.configs[model::kThroughput].Value_Accept, 3000000000u);
  EXPECT_EQ(host.benchmarks.configs[model::kThroughput].Rate_Resolution, 0.5);
}

// Wraps hand-written elements in the root element the loader accepts, so that a test gets past the
// root check and reaches the rule it is about.
std::string Config(const std::string& body) { return "<QoApps-2544-Kd_Config>" + body + "</QoApps-2544-Kd_Config>"; }

TEST(ConfigLoaderFailures, RefusedFilesChangeNothingTheyCannotTake) {
  struct Case {
    const char* name;
    std::string text;
    LoadOutcome outcome;
    const char* message;  // start of the one message shown
    bool namesStored;
  };
  const std::string golden = BuildConfigDocument(OneToOneTwoPairs());
  // The rows follow the order of the checks. A wrong root is refused before DUT_NAME is read, so
  // its \"x\" never reaches the host. With a good root, both names are stored before the port
  // number is judged, hence \"d\" in those rows. The chassis below has three cards of four ports,
  // 12 in all, so 13 is the smallest port number that exceeds it. The last two rows put a count
  // out of range in an otherwise good document, and the message names the element concerned.
  const Case cases[] = {
      {"wrong root", "<Other><DUT_NAME>x</DUT_NAME></Other>", LoadOutcome::NotOurFile, kNotOurFileMessage, false},
      {"empty file", "", LoadOutcome::NotOurFile, kNotOurFileMessage, false},
      {"cut short", golden.substr(0, golden.size() / 2), LoadOutcome::NotOurFile, kNotOurFileMessage, false},
      {"no port number", Config("<DUT_NAME>d</DUT_NAME><Tester>t</Tester>"), LoadOutcome::NoPairs, kNoPairsMessage,
       true},
      {"port number 0", Config("<DUT_NAME>d</DUT_NAME><Tester>t</Tester><Port_Number>0</Port_Number>"),
       LoadOutcome::NoPairs, kNoPairsMessage, true},
      {"negative port number", Config("<DUT_NAME>d</DUT_NAME><Tester>t</Tester><Port_Number>-4</Port_Number>"),
       LoadOutcome::NoPairs, kNoPairsMessage, true},
      {"more ports than free", Config("<DUT_NAME>d</DUT_NAME><Tester>t</Tester><Port_Number>13</Port_Number>"),
       LoadOutcome::NotEnoughPorts, kNotEnoughPortsMessage, true},
      {"absurd pair count", Replaced(golden, "<Relation_Ports>2<", "<Relation_Ports>1000000<"), LoadOutcome::Damaged,
       "This Configuration File is damaged: \"Relation_Ports\"", false},
      {"absurd custom size", Replaced(golden, "<Custom_Size>2<", "<Custom_Size>51<"), LoadOutcome::Damaged,
       "This Configuration File is damaged: \"Custom_Latency\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHost host(MakeChassis({53, 54, 66}));
    EXPECT_EQ(LoadConfigText(c.text, host), c.outcome);
    ASSERT_EQ(host.messages.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix; the rest of
    // the message may vary.
    EXPECT_EQ(host.messages[0].rfind(c.message, 0), 0u) << host.messages[0];
    EXPECT_EQ(host.dutName, c.namesStored ? "d" : "New_DUT_Device");
    EXPECT_FALSE(host.loaded);
    // No refusal in this table may touch the topology, the port counts or the loaded
    // configuration, nor reach FinishLoad. Of the host's values checked here, only the names may
    // have changed.
    EXPECT_EQ(host.topologySelections, 0);
    EXPECT_EQ(host.finishCount, 0);
    EXPECT_EQ(host.configPortCounts, ConfigPortCountArray{});
  }
}

TEST(ConfigLoaderFailures, MissingFileIsNotOurs) {
  RecordingHost host(MakeChassis({53}));
  EXPECT_EQ(LoadConfigFile("/nonexistent/folder/config.xml", host), LoadOutcome::NotOurFile);
  // Comparing the whole vector also proves that the message is shown exactly once.
  EXPECT_EQ(host.messages, std::vector<std::string>{kNotOurFileMessage});
}

// Three ports are needed and twelve are free, so the check of the total passes and the check by
// kind refuses the file. Both shortages must arrive in a single message, fibre first, with the
// texts spelled exactly as below.
TEST(ConfigLoaderFailures, ShortKindsAreNamedTogetherInFileOrder) {
  // Two 1G fibre and one Kd665 port needed; the chassis has 53, 68 and 89 cards only.
  const std::string text = Config(
      "<DUT_NAME>d</DUT_NAME><Tester>t</Tester><Port_Number>3</Port_Number>"
      "<Port_1G_Cooper>1</Port_1G_Cooper><Port_1G_Fiber>2</Port_1G_Fiber><Port_100M_Cooper>0</Port_100M_Cooper>"
      "<Port_100M_Fiber>0</Port_100M_Fiber><Port_100M_247>0</Port_100M_247><Port_10G_667>0</Port_10G_667>"
      "<Port_10G_617>0</Port_10G_617><Port_1G_497>0</Port_1G_497><Port_10G_665>1</Port_10G_665>");
  RecordingHost host(MakeChassis({53, 68, 89}));
  EXPECT_EQ(LoadConfigText(text, host), LoadOutcome::ShortOfKinds);
  EXPECT_EQ(host.messages, std::vector<std::string>{"Avaliable 1G-Fiber ports are not enough !\n"
                                                    "Available Vz-Kd665 on the Chassis are not enough.\n"});
  EXPECT_EQ(host.configPortCounts, ConfigPortCountArray{});
  // Unlike the refusals in the table above, a shortage of kinds still ends with FinishLoad,
  // although neither the counts nor a configuration are stored.
  EXPECT_EQ(host.finishCount, 1);
  EXPECT_FALSE(host.loaded);
}

TEST(ConfigLoaderFailures, FreeGigabitCopperPortsServeHundredMegabitCopper) {
  std::vector<PortInfo_T> chassis = MakeChassis({68, 53});
  // Leaves port 1 free on the 68 card and ports 1 and 2 on the 53 card. That makes three free
  // ports for the three requested, and neither card can supply them alone, so the load succeeds
  // only if the free ports of both kinds are added up.
  for (PortInfo_T& p : chassis) p.PortLocked = p.Cardtype == 68 ? (p.Port_ID != 1) : (p.Port_ID > 2);
  const std::string text = Config(
      "<Port_Number>3</Port_Number><Port_1G_Cooper>0</Port_1G_Cooper><Port_1G_Fiber>0</Port_1G_Fiber>"
      "<Port_100M_Cooper>3</Port_100M_Cooper><Port_100M_Fiber>0</Port_100M_Fiber><Port_100M_247>0</Port_100M_247>"
      "<Port_10G_667>0</Port_10G_667><Port_10G_617>0</Port_10G_617><Port_1G_497>0</Port_1G_497>"
      "<Port_10G_665>0</Port_10G_665>");
  RecordingHost host(chassis);
  EXPECT_EQ(LoadConfigText(text, host), LoadOutcome::Loaded);
  // The count is stored as the file gives it, under 100M copper, and is not split between the
  // kinds that serve it.
  EXPECT_EQ(host.configPortCounts[model::kCount100MCopper - 1], 3);
}

// A One to One file with the given test-setting elements in place of the written ones.
std::string WithSettings(const std::string& settings) {
  // Everything from Test_Topology up to Port_Relation is cut out, so any setting a case does not
  // list is truly absent from the file. Both tags must occur in the written document in this order
  // for the replacement to work.
  std::string text = BuildConfigDocument(OneToOneTwoPairs());
  const std::size_t from = text.find("<Test_Topology>");
  const std::size_t to = text.find("<Port_Relation>");
  return text.replace(from, to - from, settings);
}

TEST(ConfigLoaderSettings, ValuesAreClampedOrKept) {
  struct Case {
    std::string settings;
    int topology;
    int selections;
    std::int16_t burst;
    int protocol;
    std::uint8_t udp;
  };
  // The burst results fit three steps in this order: drop the sign, keep the low 16 bits, clamp to
  // 1 to 30. So -7 gives 7, 45 gives 30, and 65541 gives 5, being 65536 + 5. 40000 becomes -25536
  // in 16 bits and ends at 1; narrowing before dropping the sign would give 25536 and end at 30.
  // For -2147483648 the low 16 bits are 0, which gives 1. Topologies 5 and -1 are never passed to
  // SelectTopology, protocols 3 and -1 become 0, and a UDP value of -2 counts as on.
  const Case cases[] = {
      {"", 0, 0, 1, 0, 0},
      {"<Test_Topology>4</Test_Topology><Test_BurstCount>0</Test_BurstCount>", 4, 1, 1, 0, 0},
      {"<Test_Topology>5</Test_Topology><Test_BurstCount>45</Test_BurstCount>", 0, 0, 30, 0, 0},
      {"<Test_Topology>-1</Test_Topology><Test_BurstCount>-7</Test_BurstCount>", 0, 0, 7, 0, 0},
      {"<Test_BurstCount>65541</Test_BurstCount><Test_Protocol>3</Test_Protocol>", 0, 0, 5, 0, 0},
      {"<Test_BurstCount>40000</Test_BurstCount><Test_Protocol>-1</Test_Protocol>", 0, 0, 1, 0, 0},
      {"<Test_BurstCount>-2147483648</Test_BurstCount><Test_Protocol>2</Test_Protocol>", 0, 0, 1, 2, 0},
      {"<Test_EnableUDP>-2</Test_EnableUDP>", 0, 0, 1, 0, 1},
      {"<Test_EnableUDP>0</Test_EnableUDP>", 0, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    RecordingHost host(OneToOneTwoPairs().portInfo);
    // Start values that differ from what an absent element yields. The first case then shows that
    // absent burst, protocol and UDP settings are overwritten with 1, 0 and 0 and do not keep the
    // host's values.
    host.burstCount = 9;
    host.protocol = 1;
    host.enableUDP = 1;
    LoadConfigText(WithSettings(c.settings), host);
    EXPECT_EQ(host.topology, c.topology);
    EXPECT_EQ(host.topologySelections, c.selections);
    EXPECT_EQ(host.burstCount, c.burst);
    EXPECT_EQ(host.protocol, c.protocol);
    EXPECT_EQ(host.enableUDP, c.udp);
  }
}

TEST(ConfigLoaderSettings, RefusedTopologyChangeLoadsUnderTheTopologyInForce) {
  RecordingHost host(OneToMany().portInfo);
  host.refuseTopologyChange = true;  // the user keeps unsaved results
  ASSERT_EQ(LoadConfigText(BuildConfigDocument(OneToMany()), host), LoadOutcome::Loaded);
  // The host stayed at its initial topology, so the loader has to ask for the topology after
  // selecting it and must not go on with the file's value. Under one to many the same pairs give 4
  // entries, because the shared source is listed once.
  EXPECT_EQ(host.topology, model::kOneToOne);
  EXPECT_EQ(host.loaded->topology, model::kOneToOne);
  EXPECT_EQ(host.loaded->configList.size(), 6u);  // both ends of all three pairs
}

TEST(ConfigLoaderNames, AbsentNamesFollowTheReadRule) {
  const std::string golden = BuildConfigDocument(OneToMany());
  RecordingHost noTester(OneToMany().portInfo);
  // Tester is read after DUT_NAME, so without its own element it takes the device name. The line
  // end belongs to the removed text because the writer puts one after each element.
  LoadConfigText(Without(golden, "<Tester>NewTester</Tester>\r\n"), noTester);
  EXPECT_EQ(noTester.testerName, "New_DUT_Device");
  RecordingHost noDut(OneToMany().portInfo);
  // Set so that an empty result can only come from the load: with no earlier element to repeat,
  // the absent name is stored as empty text and does not keep the old one.
  noDut.dutName = "before";
  LoadConfigText(Without(golden, "<DUT_NAME>New_DUT_Device</DUT_NAME>\r\n"), noDut);
  EXPECT_EQ(noDut.dutName, "");
}

TEST(ConfigLoaderPairs, PortsThatTheChassisCannotServeAreRemapped) {
  const ConfigSnapshot s = OneToOneTwoPairs();
  const std::string text = BuildConfigDocument(s);
  struct Case {
    const char* name;
    void (*change)(std::vector<PortInfo_T>&);
    std::vector<std::pair<int, int>> remapped;  // slot, port
    int remapCount;
  };
  // The file stays the same and only the chassis changes. Its pairs run from slot 2 port 1 to slot
  // 3 port 1 and from slot 2 port 2 to slot 3 port 3, which are indexes 0, 4, 1 and 6. A port
  // needs remapping when it is gone, holds another card type or is locked. In the last row,
  // renumbering index 6 to port 4 makes slot 3 port 3 disappear.
  const Case cases[] = {
      {"all present", [](std::vector<PortInfo_T>&) {}, {}, 0},
      {"destination missing", [](std::vector<PortInfo_T>& c) { c.erase(c.begin() + 4); }, {{3, 1}}, 1},
      {"other card type", [](std::vector<PortInfo_T>& c) { c[6].Cardtype = 52; }, {{3, 3}}, 1},
      {"reserved source", [](std::vector<PortInfo_T>& c) { c[1].PortLocked = 1; }, {{2, 2}}, 1},
      {"missing and reserved", [](std::vector<PortInfo_T>& c) { c[0].PortLocked = 1; c[6].Port_ID = 4; },
       {{2, 1}, {3, 3}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PortInfo_T> chassis = s.portInfo;
    c.change(chassis);
    RecordingHost host(chassis);
    ASSERT_EQ(LoadConfigText(text, host), LoadOutcome::Loaded);
    std::vector<std::pair<int, int>> remapped;
    for (const PortMap_T& entry : host.loaded->remapList) remapped.emplace_back(entry.slot, entry.port);
    // Sorted by slot and then port, because the order of the remap list is not part of what is
    // tested.
    std::sort(remapped.begin(), remapped.end());
    EXPECT_EQ(remapped, c.remapped);
    EXPECT_EQ(host.loaded->remapCount, c.remapCount);
  }
}

TEST(ConfigLoaderPairs, AbsentCardTypeReadsThePairTextAndNeedsRemapping) {
  // With its card type gone, the first source takes the pair text read before it. That does not
  // yield the 53 of the chassis, so the port is listed for remapping even though it is present.
  const std::string text = Without(BuildConfigDocument(OneToOneTwoPairs()), "<Pair_0_S>53</Pair_0_S>\r\n");
  RecordingHost host(OneToOneTwoPairs().portInfo);
  ASSERT_EQ(LoadConfigText(text, host), LoadOutcome::Loaded);
  ASSERT_EQ(host.loaded->remapList.size(), 1u);
  // The entry starts with 1, 2, 1, the chassis, slot and port of the first pair's source; the
  // remaining values are 0.
  EXPECT_EQ(host.loaded->remapList[0], (PortMap_T{1, 2, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(host.loaded->remapCount, 1);
}

TEST(ConfigLoaderPairs, ConfigurationPortsPerTopology) {
  struct Case {
    ConfigSnapshot snapshot;
    std::vector<std::pair<int, int>> ports;  // slot, port of each ConfigList entry in order
  };
  // Port count, pairs and counts by kind describe the same mesh and must be changed together.
  // Indexes 0, 1, 4 and 5 are ports 1 and 2 of slots 2 and 3.
  ConfigSnapshot meshOfFour = FullyMeshed();
  meshOfFour.meshPortCount = 4;
  meshOfFour.relations = MakeMesh(meshOfFour.portInfo, {0, 1, 4, 5});
  meshOfFour.configPortCounts = CountConfigPorts(meshOfFour.portInfo, {0, 1, 4, 5});
  // The order of the entries counts here, and it is not sorted by slot: one to many puts slot 3
  // before slot 2. The mesh has 12 pairs with three in a row per source, so its four ports are the
  // sources of pairs 0, 3, 6 and 9.
  const Case cases[] = {
      {ManyToOne(), {{2, 1}, {2, 2}, {2, 3}, {3, 1}}},
      {OneToMany(), {{3, 1}, {3, 2}, {2, 1}, {4, 1}}},
      {meshOfFour, {{2, 1}, {2, 2}, {3, 1}, {3, 2}}},
  };
  for (const Case& c : cases) {
    RecordingHost host(c.snapshot.portInfo);
    ASSERT_EQ(LoadConfigText(BuildConfigDocument(c.snapshot), host), LoadOutcome::Loaded);
    std::vector<std::pair<int, int>> ports;
    for (const PortMap_T& entry : host.loaded->configList) ports.emplace_back(entry.slot, entry.port);
    EXPECT_EQ(ports, c.ports) << c.snapshot.topology;
    EXPECT_EQ(host.loaded->remapCount, 0);
  }
}

TEST(ConfigLoaderPairs, DamagedPairTextsReadAsZeros) {
  std::string text = BuildConfigDocument(OneToOneTwoPairs());
  // The arrow is searched in its escaped form, as it stands in the XML text. This pair text breaks
  // off after two numbers: those are kept as chassis and slot, and each number not found is 0.
  text = Replaced(text, "(1, 2, 1)--&gt;(1, 3, 1)", "(7, 8");
  text = Replaced(text, "(1, 2, 2)--&gt;(1, 3, 3)", "garbage");
  RecordingHost host(OneToOneTwoPairs().portInfo);
  ASSERT_EQ(LoadConfigText(text, host), LoadOutcome::Loaded);
  const PortRelation_T& first = host.loaded->relationsLoad[0];
  EXPECT_EQ(first.S_Chassis, 7);
  EXPECT_EQ(first.S_Slot, 8);
  EXPECT_EQ(first.S_Port, 0);
  EXPECT_EQ(first.D_Chassis, 0);
  const PortRelation_T& second = host.loaded->relationsLoad[1];
  EXPECT_EQ(second.S_Chassis + second.S_Slot + second.D_Port, 0);
  // None of the four ends exists on the chassis. Three of them are the same all-zero port, yet
  // each is counted, so the count goes by pair ends and not by distinct ports.
  EXPECT_EQ(host.loaded->remapCount, 4);
}

// Each case changes the first occurrence of an element, which belongs to the first port written,
// and then looks at configPorts[0]. An empty replacement text removes the element and so tests its
// default.
TEST(ConfigLoaderPorts, FieldConversions) {
  struct Case {
    const char* element;
    const char* text;
    bool (*check)(const PortInfo_T&);
  };
  // Values wider than a byte keep the low byte: 258 gives 2. A single digit in Type_Length fills
  // the first byte and leaves the second at 0. An alias of \"0\" counts as none, while \"00\" is
  // kept. An IPv4 address with three parts is filled from the right, so 10.1.2 becomes 0.10.1.2.
  // In the last row, \"0800\" is read as decimal 800, and 800 - 3 * 256 leaves a TTL of 32.
  const Case cases[] = {
      {"<Type_Length>0800</Type_Length>", "<Type_Length>86DD</Type_Length>",
       [](const PortInfo_T& p) { return p.TypeLen[0] == 0x86 && p.TypeLen[1] == 0xDD; }},
      {"<Type_Length>0800</Type_Length>", "<Type_Length>8</Type_Length>",
       [](const PortInfo_T& p) { return p.TypeLen[0] == 0x08 && p.TypeLen[1] == 0; }},
      {"<ElongatedCtrl>1</ElongatedCtrl>", "<ElongatedCtrl>3</ElongatedCtrl>",
       [](const PortInfo_T& p) { return p.ElongatedCtrl == 1; }},
      {"<ElongatedCtrl>1</ElongatedCtrl>", "<ElongatedCtrl>-1</ElongatedCtrl>",
       [](const PortInfo_T& p) { return p.ElongatedCtrl == 1; }},
      {"<ElongatedCtrl>1</ElongatedCtrl>", "<ElongatedCtrl>0</ElongatedCtrl>",
       [](const PortInfo_T& p) { return p.ElongatedCtrl == 0; }},
      {"<ElongatedCtrl>1</ElongatedCtrl>", "", [](const PortInfo_T& p) { return p.ElongatedCtrl == 1; }},
      {"<Alias>uplink</Alias>", "<Alias>00</Alias>", [](const PortInfo_T& p) { return p.Alias == "00"; }},
      {"<Alias>uplink</Alias>", "<Alias>0</Alias>", [](const PortInfo_T& p) { return p.Alias.empty(); }},
      {"<UDP_port>5001</UDP_port>", "<UDP_port>-80</UDP_port>", [](const PortInfo_T& p) { return p.UDP_Port == 80; }},
      {"<UDP_port>5001</UDP_port>", "", [](const PortInfo_T& p) { return p.UDP_Port == 0; }},
      {"<master>0</master>", "", [](const PortInfo_T& p) { return p.master == 1; }},
      {"<flowcontrol>1</flowcontrol>", "<flowcontrol>7</flowcontrol>",
       [](const PortInfo_T& p) { return p.flowcontrol == 1; }},
      {"<MDI_X>1</MDI_X>", "<MDI_X>258</MDI_X>", [](const PortInfo_T& p) { return p.MDI_X == 2; }},
      {"<SMAC>06D4B1010201</SMAC>", "<SMAC>AA-BB-CC-DD-EE-FF</SMAC>",
       [](const PortInfo_T& p) { return p.SMAC.ToString() == "AABBCCDDEEFF"; }},
      {"<Addr_IPv4>192.168.2.1</Addr_IPv4>", "<Addr_IPv4>10.1.2</Addr_IPv4>",
       [](const PortInfo_T& p) { return p.Addr_IPv4.ToString() == "0.10.1.2"; }},
      {"<Addr_IPv6>2001:0DB8:0000:0000:0000:0000:0000:0012</Addr_IPv6>", "<Addr_IPv6>fe80::1</Addr_IPv6>",
       [](const PortInfo_T& p) { return p.Addr_IPv6.ToString(2) == "FE80::1"; }},
      // An absent plainly read element takes the text of the element before it.
      {"<TTL>128</TTL>", "", [](const PortInfo_T& p) { return p.TTL == 800 % 256; }},  // "0800" of Type_Length
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " -> " + c.text);
    const std::string text = Replaced(BuildConfigDocument(OneToOneTwoPairs()), c.element, c.text);
    RecordingHost host(OneToOneTwoPairs().portInfo);
    ASSERT_EQ(LoadConfigText(text, host), LoadOutcome::Loaded);
    EXPECT_TRUE(c.check(host.loaded->configPorts[0]));
  }
}

TEST(ConfigLoaderPorts, ElongatedStepsStayOnCardTypesThatKnowThem) {
  RecordingHost host(ManyToOne().portInfo);
  ASSERT_EQ(LoadConfigText(BuildConfigDocument(ManyToOne()), host), LoadOutcome::Loaded);
  EXPECT_EQ(host.loaded->configPorts[0].Cardtype, 84);
  // This card type keeps the value 7, while the port in FieldConversions has its 3 turned into 1.
  EXPECT_EQ(host.loaded->configPorts[0].ElongatedCtrl, 7);
}

TEST(ConfigLoaderPorts, MissingPortElementsRepeatTheLastOneRead) {
  // One to Many writes P + 1 port elements; the loader reads 2 x P.
  RecordingHost host(OneToMany().portInfo);
  ASSERT_EQ(LoadConfigText(BuildConfigDocument(OneToMany()), host), LoadOutcome::Loaded);
  const std::vector<PortInfo_T>& ports = host.loaded->configPorts;
  ASSERT_EQ(ports.size(), 6u);
  // Port3 is the fourth and last element in the file, so records 4 and 5 find none of their own
  // and must equal record 3 in full.
  EXPECT_EQ(ports[3].Board_ID, 4);
  EXPECT_EQ(ports[4], ports[3]);
  EXPECT_EQ(ports[5], ports[3]);

  // Without "Port0" the cursor stands on "Port_Relation": fixed fields only, for every k.
  std::string text = BuildConfigDocument(OneToMany());
  // Removes the four port elements together with their line ends. The erased length is the end of
  // the closing tag minus the start of the opening one, so nothing of the neighbouring elements is
  // lost.
  for (int k = 0; k < 4; ++k) {
    const std::string open = "<Port" + std::to_string(k) + ">";
    const std::string close = "</Port" + std::to_string(k) + ">\r\n";
    const std::size_t from = text.find(open);
    text.erase(from, text.find(close) + close.size() - from);
  }
  RecordingHost empty(OneToMany().portInfo);
  ASSERT_EQ(LoadConfigText(text, empty), LoadOutcome::Loaded);
  ASSERT_EQ(empty.loaded->configPorts.size(), 6u);
  // Six records are still made, two for each pair. They hold only what the loader sets without any
  // port text: zero for the chassis, but 1 for ElongatedCtrl and master.
  for (const PortInfo_T& p : empty.loaded->configPorts) {
    EXPECT_EQ(p.Chassis_ID, 0);
    EXPECT_EQ(p.ElongatedCtrl, 1);
    EXPECT_EQ(p.master, 1);
    EXPECT_EQ(p.LLC_DSAP, 0xAA);
  }
}

TEST(ConfigLoaderBenchmarks, SelectionAddsWeightedValues) {
  struct Case {
    const char* selection;
    std::int32_t mask;
  };
  // Each value is multiplied by its weight and added, not treated as a flag. Throughput weighs 1,
  // so a value of 3 gives 3, the same mask as throughput and latency selected together. Latency
  // weighs 2. All four at 1 give 15, so the other two add 12 between them.
  const Case cases[] = {
      {"<Select_Throughput>0</Select_Throughput><Select_Latency>1</Select_Latency>"
       "<Select_PacketLoss>0</Select_PacketLoss><Select_BacktoBack>0</Select_BacktoBack>",
       2},
      {"<Select_Throughput>3</Select_Throughput><Select_Latency>0</Select_Latency>"
       "<Select_PacketLoss>0</Select_PacketLoss><Select_BacktoBack>0</Select_BacktoBack>",
       3},
      {"<Select_Throughput>1</Select_Throughput><Select_Latency>1</Select_Latency>"
       "<Select_PacketLoss>1</Select_PacketLoss><Select_BacktoBack>1</Select_BacktoBack>",
       15},
  };
  std::string text = BuildConfigDocument(OneToMany());
  const std::size_t from = text.find("<Select_Throughput>");
  const std::size_t to = text.find("<Custom_Throughput>");
  for (const Case& c : cases) {
    RecordingHost host(OneToMany().portInfo);
    // Each case edits a fresh copy, because from and to are positions in the unchanged text.
    ASSERT_EQ(LoadConfigText(std::string(text).replace(from, to - from, c.selection), host), LoadOutcome::Loaded);
    EXPECT_EQ(host.benchmarkMask, c.mask);
  }
}

TEST(ConfigLoaderBenchmarks, AbsentRecordsAndListsKeepTheirValuesAbsentElementsTakeDefaults) {
  std::string text = BuildConfigDocument(OneToOneTwoPairs());
  // Config_Latency without children; Custom_Packetloss absent; Custom_BacktoBack empty.
  std::size_t from = text.find("<Config_Latency>") + std::string("<Config_Latency>").size();
  text.erase(from, text.find("</Config_Latency>") - from);
  from = text.find("<Custom_Packetloss>");
  // Cuts up to the start of the next list, which relies on the writer placing Custom_BacktoBack
  // after Custom_Packetloss.
  text.erase(from, text.find("<Custom_BacktoBack>") - from);
  from = text.find("<Custom_BacktoBack>") + std::string("<Custom_BacktoBack>").size();
  text.replace(from, text.find("</Custom_BacktoBack>") - from, "<Custom_Size>-3</Custom_Size>");
  // The whole record goes this time, not just its children. The host's back-to-back settings must
  // then survive, which the Duration of 55 shows.
  from = text.find("<Config_Backtoback>");
  const std::string close = "</Config_Backtoback>\r\n";
  text.erase(from, text.find(close) + close.size() - from);
  RecordingHost host(OneToOneTwoPairs().portInfo);
  BenchmarkSettings before = host.benchmarks;
  // Values unlike the defaults, so that a kept value and a default can be told apart after the
  // load.
  before.configs[model::kLatency].Rate_Resolution = 0.25;
  before.configs[model::kLatency].Value_Accept = 9;
  before.configs[model::kLatency].Duration = 77;
  before.configs[model::kBackToBack].Duration = 55;
  before.customLoad[kCustomPacketLoss] = {{1500, 1.0, 2.0, 3.0}};
  host.benchmarks = before;
  ASSERT_EQ(LoadConfigText(text, host), LoadOutcome::Loaded);
  const model::TestConfig& latency = host.benchmarks.configs[model::kLatency];
  // A record that is present but empty resets Duration and the other fields to their defaults, so
  // the 77 is lost; only Rate_Resolution and Value_Accept keep the host's values.
  model::TestConfig expected;
  expected.Rate_Resolution = 0.25;
  expected.Value_Accept = 9;
  EXPECT_EQ(latency, expected);
  EXPECT_EQ(host.benchmarks.configs[model::kBackToBack].Duration, 55);
  EXPECT_EQ(host.benchmarks.customLoad[kCustomPacketLoss], before.customLoad[kCustomPacketLoss]);
  // A negative size yields an empty list. That differs from the absent packet loss list, whose old
  // entry is kept.
  EXPECT_TRUE(host.benchmarks.customLoad[kCustomBackToBack].empty());
}

TEST(ConfigLoaderBenchmarks, CustomEntryElementsAreSearchedForward) {
  // The first entry lacks "Step_Rate": it takes the second entry's, and the second entry
  // then finds none and takes the default.
  std::string text = BuildConfigDocument(OneToOneTwoPairs());
  text = Without(text, "<Step_Rate>2.250000</Step_Rate>\r\n");
  // The default step rate is 10, the value the second entry had in the file. Changing it to 4
  // makes it visible that the first entry took it and that the second fell back to the default.
  text = Replaced(text, "<Step_Rate>10.000000</Step_Rate>", "<Step_Rate>4.000000</Step_Rate>");
  RecordingHost host(OneToOneTwoPairs().portInfo);
  ASSERT_EQ(LoadConfigText(text, host), LoadOutcome::Loaded);
  const auto& latency = host.benchmarks.customLoad[kCustomLatency];
  ASSERT_EQ(latency.size(), 2u);
  EXPECT_EQ(latency[0].Step_Rate, 4.0);
  EXPECT_EQ(latency[1].Step_Rate, 10.0);
  // The second entry's other elements are still found, so the borrowed step rate does not upset
  // the rest of the entry.
  EXPECT_EQ(latency[1].Max_Rate, 100.0);
  // Min_Rate of a throughput entry defaults to 0.01.
  text = BuildConfigDocument(OneToMany());
  std::size_t at;
  // Without removes a single match, so a loop is needed to clear this element from every list.
  // Otherwise the first throughput entry could find the one of a later entry and would not show
  // the default.
  while ((at = text.find("<Min_Rate>10.000000</Min_Rate>\r\n")) != std::string::npos) {
    text.erase(at, std::string("<Min_Rate>10.000000</Min_Rate>\r\n").size());
  }
  RecordingHost second(OneToMany().portInfo);
  ASSERT_EQ(LoadConfigText(text, second), LoadOutcome::Loaded);
  EXPECT_EQ(second.benchmarks.customThroughput[0].Min_Rate, 0.01);
}

}  // namespace
}  // namespace qo::testconfig

namespace qo::testconfig {
namespace {

using namespace testing;

// The results fit a walk over the pairs in steps of the port number less one, taking the source
// each time. The matching number 3 takes pairs 0, 2 and 4, one for each port. 4 steps by three and
// takes pairs 0 and 3; 2 steps by one and takes all six. For 1 the step would be 0, which could
// never advance, and the expected 6 shows that it moves on by one pair instead.
TEST(ConfigLoaderPairs, MeshPairsThatDoNotFitThePortNumberStillCountSoundly) {
  struct Case {
    const char* portNumber;
    std::size_t configPorts;
  };
  // Six pairs of a three-port mesh: a port number of 1 takes every source; 2 as well; 4 the
  // sources of pairs 0 and 3.
  const Case cases[] = {{"<Port_Number>1</Port_Number>", 6}, {"<Port_Number>2</Port_Number>", 6},
                        {"<Port_Number>4</Port_Number>", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.portNumber);
    std::string text = BuildConfigDocument(FullyMeshed());
    const std::string written = "<Port_Number>3</Port_Number>";
    text.replace(text.find(written), written.size(), c.portNumber);
    RecordingHost host(FullyMeshed().portInfo);
    ASSERT_EQ(LoadConfigText(text, host), LoadOutcome::Loaded);
    EXPECT_EQ(host.loaded->configList.size(), c.configPorts);
    // Repeated sources are all present on the chassis, so a port number that does not fit must not
    // cause any remapping.
    EXPECT_EQ(host.loaded->remapCount, 0);
  }
}

}  // namespace
}  // namespace qo::testconfig
