// The chassis file and the command line of the server program.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "chassis_json.h"
#include "cli_options.h"
#include "json.h"

namespace qoemu {
namespace {

// Checks how chassis descriptions in JSON and words from a command line become configuration
// structures. The chassis tests parse a file or a literal text into a ChassisConfig and compare
// its ports, versions and device settings, and a table of bad texts must each be refused with a
// reason. The command line tests turn words into an argv with Args and parse that into CliOptions.
// Device options take a second step, ApplyDeviceOverrides, which lays them over settings such as
// those from a file and refuses values out of range.
TEST(ChassisFile, ExampleDescribesControllerAndModulesOfTwoKinds) {
  ChassisConfig config;
  std::string error;
  ASSERT_TRUE(LoadChassisFile(QOEMU_EXAMPLE_CHASSIS, &config, &error)) << error;
  ASSERT_FALSE(config.ports.empty());
  // The controller's port comes first in the list, ahead of the ports of the modules.
  EXPECT_EQ(config.ports[0].address, (PortAddress{1, 1, 1}));
  EXPECT_EQ(config.ports[0].card_type, 49);
  std::set<int> moduleTypes;
  for (const auto& p : config.ports) {
    // Slot 1 holds the controller here, so it is left out and the set counts module types only.
    // Ports of the same type fall together into one entry.
    if (p.address.slot != 1) moduleTypes.insert(p.card_type);
  }
  EXPECT_GE(moduleTypes.size(), 2u);
  EXPECT_EQ(config.versions.firmware, (std::array<std::uint16_t, 3>{1, 7, 3}));
  // The 100M module keeps the chassis' firmware and has an FPGA of its own.
  const auto slow = std::find_if(config.ports.begin(), config.ports.end(),
                                 [](const PortConfig& p) { return p.address == PortAddress{1, 4, 3}; });
  // The search gives the end iterator when no port has the address, so this must stop the test
  // before slow is dereferenced.
  ASSERT_NE(slow, config.ports.end());
  ASSERT_TRUE(slow->versions);
  EXPECT_EQ(slow->versions->fpga, (std::array<std::uint16_t, 3>{3, 1, 24}));
  EXPECT_EQ(slow->versions->firmware, (std::array<std::uint16_t, 3>{1, 7, 3}));
  // Returns an iterator that may be the end, which is why each address is checked against the end
  // once before its port is read.
  const auto at = [&](PortAddress address) {
    return std::find_if(config.ports.begin(), config.ports.end(),
                        [&](const PortConfig& p) { return p.address == address; });
  };
  // Slots 3 and 4 are cabled; the Kd487's ports are on the device under test.
  ASSERT_NE(at({1, 3, 1}), config.ports.end());
  // The address must match in full, so a port left without a peer fails here too.
  EXPECT_EQ(at({1, 3, 1})->peer, (PortAddress{1, 3, 2}));
  ASSERT_NE(at({1, 2, 1}), config.ports.end());
  EXPECT_FALSE(at({1, 2, 1})->peer);
  EXPECT_EQ(config.device.latency_us, 10);
  EXPECT_EQ(config.device.jitter_us, (std::vector<double>{0.2, -0.2}));
}

TEST(ChassisFile, ReadsEveryMember) {
  ChassisConfig config;
  std::string error;
  ASSERT_TRUE(ParseChassisJson(R"({"chassis": 3, "server_version": "v9",
      "controller": {"card_type": 48, "slot": 18, "eeprom": "0102"},
      "modules": [{"slot": 5, "card_type": 84, "ports": 2, "link_code": 12, "eeprom": "aBcD"}],
      "links": [[[5, 1], [5, 2]]], "phantom_locked": [[5, 2]]})",
                               &config, &error))
      << error;
  // One controller port and the two ports of the module in slot 5 make three. The controller is
  // index 0 and port 5/2 is index 2.
  ASSERT_EQ(config.ports.size(), 3u);
  EXPECT_EQ(config.server_version, "v9");
  // The chassis number 3 is given once at the top and shows up in the address of the controller
  // and of the module's ports.
  EXPECT_EQ(config.ports[0].address, (PortAddress{3, 18, 1}));
  EXPECT_EQ(config.ports[0].eeprom, (std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(config.ports[2].address, (PortAddress{3, 5, 2}));
  // Hex digits count in either case: "aBcD" is read in pairs as 0xAB and 0xCD.
  EXPECT_EQ(config.ports[2].eeprom, (std::vector<std::uint8_t>{0xAB, 0xCD}));
  EXPECT_EQ(config.ports[2].link_code, 12);
  EXPECT_EQ(config.ports[2].owner, kPhantomClient);
  // The link is written as 5/1 to 5/2 and is read back here from its second end, so a link has to
  // be stored at both ports, whichever is named first.
  EXPECT_EQ(config.ports[2].peer, (PortAddress{3, 5, 1}));
}

TEST(ChassisFile, ReadsTheDevice) {
  ChassisConfig config;
  std::string error;
  // The text gives no chassis number, so the ports listed under the device get chassis 1: [2, 1]
  // becomes 1/2/1.
  ASSERT_TRUE(ParseChassisJson(R"({"modules": [{"slot": 2, "card_type": 54, "ports": 4}],
      "device": {"capacity": 80.5, "buffer": 2000, "latency_us": 3.5, "jitter_us": [0.5, -0.25, 0],
                 "loss": 0.5, "mac": "0a-0b-0c-0d-0e-0f", "ipv4": "10.0.255.1", "media_delay_ms": 250, "drop_all": true,
                 "no_ping_reply": true, "link_down": [[2, 1]], "media_never": [[2, 2], [2, 3]],
                 "no_tx_end": [[2, 4]]}})",
                               &config, &error))
      << error;
  const DeviceSettings& d = config.device;
  // 80.5 and the other fractions in this text have exact binary forms, so plain equality works on
  // these doubles.
  EXPECT_EQ(d.capacity_percent, 80.5);
  EXPECT_EQ(d.buffer_frames, 2000);
  EXPECT_EQ(d.latency_us, 3.5);
  EXPECT_EQ(d.jitter_us, (std::vector<double>{0.5, -0.25, 0}));
  EXPECT_EQ(d.loss_percent, 0.5);
  // The text has dashes and lower case digits, so colons are not the only separator the reader
  // must take.
  EXPECT_EQ(d.mac, (MacAddress{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}));
  EXPECT_EQ(d.ipv4, (std::array<std::uint8_t, 4>{10, 0, 255, 1}));
  EXPECT_EQ(d.media_delay_ms, 250u);
  EXPECT_TRUE(d.drop_all);
  EXPECT_TRUE(d.no_ping_reply);
  EXPECT_EQ(d.link_down, (std::vector<PortAddress>{{1, 2, 1}}));
  EXPECT_EQ(d.media_never, (std::vector<PortAddress>{{1, 2, 2}, {1, 2, 3}}));
  EXPECT_EQ(d.no_tx_end, (std::vector<PortAddress>{{1, 2, 4}}));
}

TEST(ChassisFile, WithoutADeviceTheDefaultsHold) {
  ChassisConfig config;
  std::string error;
  // An empty object is a complete chassis file: no member is required at the top level.
  ASSERT_TRUE(ParseChassisJson("{}", &config, &error)) << error;
  EXPECT_EQ(config.device.capacity_percent, 100);
  EXPECT_EQ(config.device.buffer_frames, 0);
  EXPECT_EQ(config.device.latency_us, 10);
  EXPECT_EQ(config.device.loss_percent, 0);
  EXPECT_TRUE(config.device.jitter_us.empty());
  EXPECT_EQ(config.device.ipv4, (std::array<std::uint8_t, 4>{192, 168, 9, 254}));
}

// One refused text. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct BadFile {
  const char* name;
  const char* text;
};

class BadChassisFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadChassisFile, IsRefusedWithAReason) {
  ChassisConfig config;
  // A marker set before the call. If the parser wrote its results straight into the caller's
  // structure, a text that fails halfway could leave it partly changed.
  config.server_version = "untouched";
  std::string error;
  EXPECT_FALSE(ParseChassisJson(GetParam().text, &config, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(config.server_version, "untouched");
}

// Several cases sit right beside a valid value. A module in slot 18 is refused although a
// controller may sit there, card type 54 is a module's and cannot be the controller, and a
// controller of type 49 is refused in slot 5. "012" fails because hex digits come in pairs. Most
// texts have a single fault, so a case that starts to pass points at one check.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadChassisFile,
    ::testing::Values(BadFile{"NotJson", "{"}, BadFile{"NotAnObject", "[1]"}, BadFile{"TrailingText", "{} x"},
                      BadFile{"ChassisTooLarge", R"({"chassis": 256})"}, BadFile{"ChassisFraction", R"({"chassis": 1.5})"},
                      BadFile{"UnknownModel", R"({"modules": [{"slot": 2, "model": "Nope"}]})"},
                      BadFile{"ModuleWithoutSlot", R"({"modules": [{"card_type": 54}]})"},
                      BadFile{"SlotOutOfRange", R"({"modules": [{"slot": 18, "card_type": 54}]})"},
                      BadFile{"TooManyPorts", R"({"modules": [{"slot": 2, "card_type": 54, "ports": 9}]})"},
                      BadFile{"BadHex", R"({"modules": [{"slot": 2, "card_type": 54, "eeprom": "0g"}]})"},
                      BadFile{"OddHex", R"({"modules": [{"slot": 2, "card_type": 54, "eeprom": "012"}]})"},
                      BadFile{"ModuleAsController", R"({"controller": {"card_type": 54}})"},
                      BadFile{"ControllerSlot", R"({"controller": {"card_type": 49, "slot": 5}})"},
                      BadFile{"BadLink", R"({"links": [[[2, 1]]]})"},
                      BadFile{"BadVersion", R"({"versions": {"firmware": [1, 2]}})"},
                      BadFile{"BadBoardVersion", R"({"modules": [{"slot": 2, "card_type": 54, "versions": {"prom": [1, 2, -1]}}]})"},
                      BadFile{"DeepNesting", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                                             "1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"},
                      BadFile{"UnterminatedString", R"({"server_version": "abc)"},
                      BadFile{"DeviceNotAnObject", R"({"device": 1})"},
                      BadFile{"Ipv4NotText", R"({"device": {"ipv4": 1}})"},
                      BadFile{"Ipv4ByteTooLarge", R"({"device": {"ipv4": "10.0.256.1"}})"},
                      BadFile{"Ipv4ThreeBytes", R"({"device": {"ipv4": "10.0.1"}})"},
                      BadFile{"Ipv4TrailingDot", R"({"device": {"ipv4": "10.0.1.2."}})"},
                      BadFile{"CapacityAbove100", R"({"device": {"capacity": 150}})"},
                      BadFile{"CapacityNegative", R"({"device": {"capacity": -1}})"},
                      BadFile{"LossAbove100", R"({"device": {"loss": 100.5}})"},
                      BadFile{"NegativeBuffer", R"({"device": {"buffer": -1}})"},
                      BadFile{"FractionalBuffer", R"({"device": {"buffer": 1.5}})"},
                      BadFile{"NegativeLatency", R"({"device": {"latency_us": -0.1}})"},
                      BadFile{"LatencyAsText", R"({"device": {"latency_us": "10"}})"},
                      BadFile{"JitterNotAList", R"({"device": {"jitter_us": 0.2}})"},
                      BadFile{"JitterWithText", R"({"device": {"jitter_us": [0.2, "x"]}})"},
                      BadFile{"ShortMac", R"({"device": {"mac": "06:D4:B1:FF:00"}})"},
                      BadFile{"MacWithBadDigit", R"({"device": {"mac": "06:D4:B1:FF:00:0G"}})"},
                      BadFile{"DropAllAsNumber", R"({"device": {"drop_all": 1}})"},
                      BadFile{"MediaDelayNegative", R"({"device": {"media_delay_ms": -5}})"},
                      BadFile{"LinkDownNotAPort", R"({"device": {"link_down": [[2]]}})"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ChassisFile, MissingFileIsAnError) {
  ChassisConfig config;
  std::string error;
  EXPECT_FALSE(LoadChassisFile("/nonexistent/chassis.json", &config, &error));
  EXPECT_FALSE(error.empty());
}

TEST(Json, StringsEscapesAndNumbers) {
  json::Value v;
  std::string error;
  ASSERT_TRUE(json::Parse(R"({"a": "x\"\\\n\u0041", "b": -1.5e2, "c": [true, false, null]})", &v, &error)) << error;
  // Five characters are left after decoding: x, a quote, a backslash, a line feed and A.
  EXPECT_EQ(v.Find("a")->String(), "x\"\\\nA");
  EXPECT_EQ(v.Find("b")->Number(), -150);
  // null counts as an item like the two booleans, which makes three.
  EXPECT_EQ(v.Find("c")->Items().size(), 3u);
  // A key that is absent gives a null pointer, so a caller must test the result unless it knows
  // the key is there.
  EXPECT_EQ(v.Find("missing"), nullptr);
}

// The pointers lead into the strings' own buffers, so words must outlive the result and must not
// be changed while it is in use. The reference is not const because argv needs writable
// characters, and it keeps a temporary from being passed. No null pointer is added at the end, so
// callers pass the size along as the argument count.
std::vector<char*> Args(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  return argv;
}

TEST(CommandLine, DefaultsAreTheServersPorts) {
  std::vector<std::string> words{"qoemu"};
  auto argv = Args(words);
  CliOptions o;
  std::string error;
  ASSERT_TRUE(ParseCliOptions(static_cast<int>(argv.size()), argv.data(), &o, &error));
  EXPECT_EQ(o.emulator.bind_address, "127.0.0.1");
  EXPECT_EQ(o.emulator.command_port, 4000);
  EXPECT_EQ(o.emulator.receive_port, 4001);
  EXPECT_EQ(o.emulator.discovery_ports, (std::vector<std::uint16_t>{8787, 8788, 8789}));
  EXPECT_FALSE(o.help);
}

TEST(CommandLine, ReadsEveryOption) {
  // Port 0 is a valid value here; for a socket it means that the system picks a free port.
  std::vector<std::string> words{"qoemu", "--chassis", "c.json", "--bind", "127.0.0.5", "--command-port", "0",
                                 "--receive-port", "5001", "--discovery-ports", "9000,9001", "--time-scale", "0.5"};
  auto argv = Args(words);
  CliOptions o;
  std::string error;
  ASSERT_TRUE(ParseCliOptions(static_cast<int>(argv.size()), argv.data(), &o, &error)) << error;
  EXPECT_EQ(o.chassis_file, "c.json");
  EXPECT_EQ(o.emulator.bind_address, "127.0.0.5");
  EXPECT_EQ(o.emulator.command_port, 0);
  EXPECT_EQ(o.emulator.receive_port, 5001);
  // The list given replaces the three default ports and is not added to them.
  EXPECT_EQ(o.emulator.discovery_ports, (std::vector<std::uint16_t>{9000, 9001}));
  EXPECT_DOUBLE_EQ(o.time_scale, 0.5);
}

TEST(CommandLine, LockReportDelayTakesMillisecondsAndAnOptionalRequestCount) {
  // The delay and the request count are compared only when ok is true; the refused cases fill them
  // with zeros.
  struct Case {
    const char* value;
    bool ok;
    std::uint32_t delay, requests;
  };
  // "1500" leaves the count at its default, which is taken from LockReportDelay itself so that the
  // test follows a change of it. A count of 0 is refused, and so is a comma with no number after
  // it.
  for (const Case& c : {Case{"1500", true, 1500, LockReportDelay{}.requests}, Case{"1500,2", true, 1500, 2},
                        Case{"-1", false, 0, 0}, Case{"10,0", false, 0, 0}, Case{"10,", false, 0, 0}}) {
    SCOPED_TRACE(c.value);
    std::vector<std::string> words{"qoemu", "--lock-report-delay", c.value};
    auto argv = Args(words);
    CliOptions o;
    std::string error;
    ASSERT_EQ(ParseCliOptions(static_cast<int>(argv.size()), argv.data(), &o, &error), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(o.lock_report_delay.delay_ms, c.delay);
    EXPECT_EQ(o.lock_report_delay.requests, c.requests);
  }
}

TEST(CommandLine, DeviceOptionsOverrideTheChassisFile) {
  std::vector<std::string> words{"qoemu",     "--capacity", "75",   "--buffer", "500",      "--latency",
                                 "2.5",       "--jitter",   "0.2,-0.2,0", "--loss", "1", "--pcap", "run.pcap"};
  auto argv = Args(words);
  CliOptions o;
  std::string error;
  ASSERT_TRUE(ParseCliOptions(static_cast<int>(argv.size()), argv.data(), &o, &error)) << error;
  EXPECT_EQ(o.pcap_file, "run.pcap");
  // Stands for settings read from a chassis file. The two members set here are not named by any
  // option above, and their values show whether the overrides leave them alone.
  DeviceSettings fromFile;
  fromFile.media_delay_ms = 42;
  fromFile.drop_all = true;
  ASSERT_TRUE(ApplyDeviceOverrides(o.device, &fromFile, &error)) << error;
  EXPECT_EQ(fromFile.capacity_percent, 75);
  EXPECT_EQ(fromFile.buffer_frames, 500);
  EXPECT_EQ(fromFile.latency_us, 2.5);
  EXPECT_EQ(fromFile.jitter_us, (std::vector<double>{0.2, -0.2, 0}));
  EXPECT_EQ(fromFile.loss_percent, 1);
  // What the command line does not name stays as the file said.
  EXPECT_EQ(fromFile.media_delay_ms, 42u);
  EXPECT_TRUE(fromFile.drop_all);
}

// Range checks belong to the second step: the parser accepts 150 as a well-formed number, and
// ApplyDeviceOverrides refuses it. A word that is no number fails in the parser already.
TEST(CommandLine, DeviceValuesOutOfRangeAreRefusedWithAMessage) {
  // The loop copies each list because the elements of an initializer list are const and Args needs
  // strings it can write to. The first list spells out its type since bare braces give the
  // compiler nothing to deduce it from.
  for (std::vector<std::string> words : {std::vector<std::string>{"qoemu", "--capacity", "150"},
                                         {"qoemu", "--capacity", "-0.5"},
                                         {"qoemu", "--loss", "101"},
                                         {"qoemu", "--buffer", "-1"},
                                         {"qoemu", "--latency", "-3"}}) {
    auto argv = Args(words);
    CliOptions o;
    std::string error;
    ASSERT_TRUE(ParseCliOptions(static_cast<int>(argv.size()), argv.data(), &o, &error)) << words[1];
    DeviceSettings settings;
    // 60 differs from the default of 100, so both a reset and an overwrite would show.
    settings.capacity_percent = 60;
    EXPECT_FALSE(ApplyDeviceOverrides(o.device, &settings, &error)) << words[1];
    // Takes four letters after the dashes, such as "capa" from "--capacity" or "late" from
    // "--latency". The message must name the setting but may word the rest freely.
    EXPECT_NE(error.find(words[1].substr(2, 4)), std::string::npos) << error;
    EXPECT_EQ(settings.capacity_percent, 60);  // unchanged
  }
}

TEST(CommandLine, RefusesBadValues) {
  // 65536 is one more than a 16-bit port can hold, and "--chassis" lacks its value. "nan" needs a
  // check of its own: number parsers commonly accept it, and every ordered comparison with it is
  // false, so a test for "below 0" would let it through.
  for (std::vector<std::string> words : {std::vector<std::string>{"qoemu", "--command-port", "65536"},
                                         {"qoemu", "--command-port", "12x"},
                                         {"qoemu", "--discovery-ports", "1,,2"},
                                         {"qoemu", "--time-scale", "0"},
                                         {"qoemu", "--time-scale", "fast"},
                                         {"qoemu", "--chassis"},
                                         {"qoemu", "--capacity", "most"},
                                         {"qoemu", "--buffer", "1.5"},
                                         {"qoemu", "--jitter", "0.2,,0.1"},
                                         {"qoemu", "--jitter", "0.2,x"},
                                         {"qoemu", "--latency", "nan"},
                                         {"qoemu", "--pcap", ""},
                                         {"qoemu", "--what", "1"}}) {
    auto argv = Args(words);
    CliOptions o;
    std::string error;
    EXPECT_FALSE(ParseCliOptions(static_cast<int>(argv.size()), argv.data(), &o, &error)) << words[1];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace qoemu
