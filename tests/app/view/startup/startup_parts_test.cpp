// The connect dialog's address check, the port lists and protocol grid rows, and the module
// version and EEPROM reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "startup_fakes.h"
#include "view/startup/connect_choice.h"
#include "view/startup/module_reports.h"
#include "state/port_lists.h"

namespace qo::view {
namespace {

using testing::RecordingGrid;

// Each row holds the typed text and the exact text expected back. A null `expected` means the
// check must return no value at all, which is a different result from an empty string.
struct AddressCase {
  const char* text;
  const char* expected;  // null: refused
};

TEST(ConnectChoice, RemoteAddressIsCheckedNotRepaired) {
  const AddressCase cases[] = {
      {"192.168.1.10", "192.168.1.10"}, {" 10.0.0.7 ", "10.0.0.7"}, {"", nullptr},
      {"0.0.0.0", nullptr},             {"255.255.255.255", nullptr}, {"10.0.0", nullptr},
      {"10.0.0.256", nullptr},          {"10..0.1", nullptr},         {"10.0.0.1.", nullptr},
      {"host.example", nullptr},        {"1234.0.0.1", nullptr},      {"10.0.0.-1", nullptr},
  };
  for (const AddressCase& c : cases) {
    const auto checked = CheckRemoteAddress(c.text);
    if (c.expected == nullptr) {
      EXPECT_FALSE(checked.has_value()) << c.text;
    } else {
      // The fatal form is needed here, because the next line dereferences the optional and that is
      // undefined when it is empty.
      ASSERT_TRUE(checked.has_value()) << c.text;
      EXPECT_EQ(*checked, c.expected);
    }
  }
}

TEST(ConnectChoice, LoopbackTypedUnderRemoteCountsAsLocal) {
  // With the local flag set the text plays no part: "garbage" is not checked, and the address is
  // the loopback one.
  const auto local = ChoiceForConnect(true, "garbage");
  ASSERT_TRUE(local);
  EXPECT_EQ(local->kind, ConnectChoice::Kind::Local);
  EXPECT_EQ(local->address, "127.0.0.1");
  const auto typed = ChoiceForConnect(false, "127.0.0.1");
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->kind, ConnectChoice::Kind::Local);
  const auto remote = ChoiceForConnect(false, "10.1.2.3");
  ASSERT_TRUE(remote);
  EXPECT_EQ(remote->kind, ConnectChoice::Kind::Remote);
  // Text that fails the address check yields no choice, so a caller must test the result before
  // reading `kind`.
  EXPECT_FALSE(ChoiceForConnect(false, ""));
}

TEST(ConnectChoice, DiscoveredServersKeepTheirOrderAndDuplicates) {
  const std::vector<DiscoveredServer> found = {{{10, 0, 0, 9}, 1}, {{10, 0, 0, 2}, 1}, {{10, 0, 0, 9}, 1}};
  EXPECT_EQ(ServerListTexts(found), (std::vector<std::string>{"10.0.0.9", "10.0.0.2", "10.0.0.9"}));
}

// Records the two kinds of call separately and in order, so a test can compare the appended texts
// and count the marks.
class Lists final : public AvailablePortLists {
 public:
  void AppendPort(const std::string& text) override { appended.push_back(text); }
  void MarkMeshItems(const std::string& text) override { marked.push_back(text); }
  std::vector<std::string> appended;
  std::vector<std::string> marked;
};

// Builds a record on chassis 1. The argument order is slot, port, selected, remapped, and fields
// not set here keep the defaults of PortInfo_T.
PortInfo_T Port(std::uint8_t slot, std::uint8_t port, std::uint8_t selected, std::uint8_t remapped) {
  PortInfo_T p;
  p.Chassis_ID = 1;
  p.Board_ID = slot;
  p.Port_ID = port;
  p.SelectedForTest = selected;
  p.RemapTarget = remapped;
  return p;
}

TEST(PortLists, OnlySelectedPortsNotTakenOnTheRemapPageAndOnlyAppended) {
  SharedTestData data;
  // The first and fourth records are selected and not remapped, so they are appended. The second
  // fails on selection and the third on its remap flag, although it is selected.
  data.Port_Info = {Port(2, 1, 1, 0), Port(2, 2, 0, 0), Port(2, 3, 1, 1), Port(3, 1, 1, 0)};
  Lists lists;
  FillAvailablePortLists(data, lists);
  EXPECT_EQ(lists.appended, (std::vector<std::string>{"(1, 2, 1)", "(1, 3, 1)"}));
  EXPECT_EQ(lists.marked.size(), 4u);
  // The fill does not clear the lists first, so a caller that wants a fresh list has to empty it
  // before calling. Two entries per call make four here.
  FillAvailablePortLists(data, lists);
  EXPECT_EQ(lists.appended.size(), 4u);  // a second call shows every port twice
}

TEST(PortGrids, ShadingFollowsProtocolDhcpUdpAndVlan) {
  PortInfo_T port = Port(2, 1, 1, 0);
  port.DHCP = 1;
  port.Enable_VLAN = 0;
  // The two bytes appear in the cell as four hex digits with no separator, 0x08 and 0x00 giving
  // "0800".
  port.TypeLen = {0x08, 0x00};
  port.Vlan_ID = 100;

  // The last argument decides the UDP cell alone in these checks: false makes it read-only, true
  // leaves it editable in the IPv6 case below.
  const auto ipv4 = ProtocolRowCells(port, model::kLayer3IPv4, false);
  EXPECT_EQ(ipv4[kColIPv4Address].background, kGreyBackground);
  EXPECT_FALSE(ipv4[kColIPv4Address].readOnly);  // IPv4 with DHCP stays editable
  EXPECT_TRUE(ipv4[kColDhcp].checked);
  // DHCP greys the address cell of the row's own protocol; the other protocol's address cell keeps
  // its white background.
  EXPECT_EQ(ipv4[kColIPv6Address].background, kWhite);
  EXPECT_TRUE(ipv4[kColUdp].readOnly);
  // With Enable_VLAN at 0 the three VLAN cells are locked and greyed, yet they keep their values:
  // the VLAN id still reads "100" below.
  for (int column : {kColVid, kColCfi, kColVlanPriority}) {
    EXPECT_TRUE(ipv4[column].readOnly) << column;
    EXPECT_EQ(ipv4[column].textColor, kGreyText) << column;
  }
  EXPECT_EQ(ipv4[kColTypeLength].text, "0800");
  EXPECT_EQ(ipv4[kColVid].text, "100");
  EXPECT_EQ(ipv4[kColDutMac].text, "n/a");
  EXPECT_EQ(ipv4[kColProtocol].textId, 3116);

  const auto ipv6 = ProtocolRowCells(port, model::kLayer3IPv6, true);
  EXPECT_TRUE(ipv6[kColIPv6Address].readOnly);  // IPv6 with DHCP is read-only
  EXPECT_EQ(ipv6[kColIPv4Address].background, kWhite);
  EXPECT_FALSE(ipv6[kColUdp].readOnly);

  // Both flags are reversed for the layer 2 row, so neither DHCP nor VLAN gives a reason for
  // shading.
  port.DHCP = 0;
  port.Enable_VLAN = 1;
  const auto layer2 = ProtocolRowCells(port, model::kLayer2, true);
  for (const ProtocolCell& cell : layer2) {
    // Cells that do not apply to the protocol are left out, since their background is not covered
    // by this rule.
    if (cell.kind != ProtocolCell::Kind::NotApplicable) EXPECT_EQ(cell.background, kWhite);
  }
  EXPECT_FALSE(layer2[kColDhcp].checked);
}

// A version report as the view stores it: the header in host order, the fields big-endian.
std::vector<std::uint8_t> VersionReport(std::uint8_t slot, std::uint16_t fwMajor, std::uint16_t fwMinor,
                                        std::uint16_t fwBuild) {
  // The zero fill matters: words that are not put below, such as 32, 34 and 44, read as 0 unless a
  // test overwrites them.
  std::vector<std::uint8_t> m(80, 0);
  m[22] = slot;
  // Writes the high byte first, whatever the byte order of the machine. For example, put(42, 20)
  // stores 0x00 at 42 and 0x14 at 43.
  auto put = [&m](std::size_t at, std::uint16_t v) {
    m[at] = static_cast<std::uint8_t>(v >> 8);
    m[at + 1] = static_cast<std::uint8_t>(v);
  };
  put(28, fwMajor);
  put(30, fwMinor);
  put(42, fwBuild);
  // Words 36, 38 and 40 form the FPGA version, here v2.1b007. Words 46 and 68 are two different
  // hardware versions, 3 for a test module and 4 for the management board, so a mix-up shows in
  // the tests.
  put(36, 2);
  put(38, 1);
  put(40, 7);
  put(46, 3);
  put(68, 4);
  for (int i = 0; i < 6; ++i) m[70 + i] = static_cast<std::uint8_t>(0xA0 + i);
  return m;
}

// A 26-byte header comes before 256 bytes of EEPROM content, so content offsets are added to 26:
// the serial number at 76, the date at 96 and the MAC at 128.
std::vector<std::uint8_t> EepromReport(std::uint8_t slot, std::uint8_t port) {
  std::vector<std::uint8_t> m(26 + 256, 0);
  m[22] = slot;
  m[23] = port;
  // Copies the seven characters without a terminator; the zeros already in the buffer end the
  // text.
  std::memcpy(&m[26 + 76], "SN-0001", 7);
  std::memcpy(&m[26 + 96], "202612170315", 12);
  for (int i = 0; i < 6; ++i) m[26 + 128 + i] = static_cast<std::uint8_t>(0x10 + i);
  return m;
}

// `reports` is built from the data, the grids and the log, so it has to stay the last member:
// members are constructed in the order of their declaration.
class ModuleReportsTest : public ::testing::Test {
 protected:
  SharedTestData data;
  RecordingGrid module;
  RecordingGrid system;
  struct Lines final : ViewLog {
    // Copies the text, because a string_view does not own its characters and the lines are read
    // after the report has returned.
    void Write(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
  } log;
  // Replaces the version check by a simple rule, firmware major of at least 1, that ignores the
  // card type. The tests then control the verdict through the report alone.
  ModuleReports reports{data, module, system, log, [](std::uint16_t, const ModuleVersions& v) {
                          return v.firmware.major >= 1;
                        }};
};

TEST_F(ModuleReportsTest, TestModuleReportFillsItsRowAndEveryPortOfTheSlot) {
  // Four records share slot 5 and one sits in slot 6. One report for slot 5 must judge and log the
  // first four and leave the fifth at 0.
  data.Port_Info = {Port(5, 1, 0, 0), Port(5, 2, 0, 0), Port(5, 3, 0, 0), Port(5, 4, 0, 0), Port(6, 1, 0, 0)};
  reports.OnVersionReport(VersionReport(5, 1, 2, 7));
  // Slot 5 is written to row 4, one below the slot number. The build number is padded to three
  // digits, so 7 becomes "b007".
  EXPECT_EQ(module.At(kColFirmware, 4), "v1.2b007");
  EXPECT_EQ(module.At(kColFpga, 4), "v2.1b007");
  EXPECT_EQ(module.At(kColHardware, 4), "v3");
  EXPECT_EQ(module.At(kColModuleMac, 4), "A0A1A2A3A4A5");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(data.Port_Info[i].isvalidver, 1) << i;
  EXPECT_EQ(data.Port_Info[4].isvalidver, 0);
  EXPECT_EQ(log.lines.size(), 4u);
  reports.OnVersionReport(VersionReport(5, 0, 9, 1));  // a later report replaces the verdict
  EXPECT_EQ(data.Port_Info[0].isvalidver, 0);
}

TEST_F(ModuleReportsTest, ManagementBoardReportFillsChassisAndSystemRows) {
  // For slot 18 the hardware version comes from word 68, giving "v4" and not the "v3" of word 46.
  // It goes to the chassis row, while the firmware goes to row 17.
  reports.OnVersionReport(VersionReport(18, 3, 2, 20));
  EXPECT_EQ(system.At(0, kSysPcbVersion), "v4");
  EXPECT_EQ(system.At(0, kSysFirmwareVersion), "v3.2b020");
  EXPECT_EQ(module.At(kColHardware, kChassisRow), "v4");
  EXPECT_EQ(module.At(kColFirmware, 17), "v3.2b020");
  // A management board's version report writes no MAC, although bytes 70 to 75 are filled.
  EXPECT_EQ(module.At(kColModuleMac, 17), "<unset>");
}

TEST_F(ModuleReportsTest, SlotDecidesTheRowsAndSlotsOutsideTheChassisAreIgnored) {
  struct Case {
    std::uint8_t slot;
    std::vector<std::pair<int, int>> moduleCells;  // (column, row) written
    std::size_t systemCells;
  };
  // Slots 1 and 18 fill chassis cells and three system cells, slots 2 to 17 fill five cells of
  // their own row, and 0, 19 and 255 write nothing. The values sit on both sides of each boundary.
  const Case cases[] = {
      {1, {{kColHardware, kChassisRow}, {kColFpga, kChassisRow}, {kColFirmware, 0}, {kColProm, 0}}, 3},
      {18, {{kColHardware, kChassisRow}, {kColFpga, kChassisRow}, {kColFirmware, 17}, {kColProm, 17}}, 3},
      {2, {{kColModuleMac, 1}, {kColFpga, 1}, {kColFirmware, 1}, {kColHardware, 1}, {kColProm, 1}}, 0},
      {17, {{kColModuleMac, 16}, {kColFpga, 16}, {kColFirmware, 16}, {kColHardware, 16}, {kColProm, 16}}, 0},
      {0, {}, 0},
      {19, {}, 0},
      {255, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.slot));
    // The grids and the log live through the whole loop, so they are emptied to keep one slot's
    // cells out of the next slot's comparison.
    module.cells.clear();
    system.cells.clear();
    log.lines.clear();
    data.Port_Info = {Port(c.slot, 1, 0, 0)};
    reports.OnVersionReport(VersionReport(c.slot, 1, 2, 7));
    std::vector<std::pair<int, int>> written;
    for (const auto& [cell, text] : module.cells) written.push_back(cell);
    std::vector<std::pair<int, int>> expected = c.moduleCells;
    // The written cells are read in the order of the container's (column, row) keys, so the
    // expected pairs are sorted the same way before comparing.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(system.cells.size(), c.systemCells);
    // Only a test module's report judges its ports.
    const bool judged = c.slot >= 2 && c.slot <= 17;
    EXPECT_EQ(data.Port_Info[0].isvalidver, judged ? 1 : 0);
    EXPECT_EQ(log.lines.size(), judged ? 1u : 0u);
  }
}

TEST(ModuleReportsCheck, TheMinimumVersionTablesJudgeByDefault) {
  SharedTestData data;
  RecordingGrid module;
  RecordingGrid system;
  struct Lines final : ViewLog {
    void Write(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
  } log;
  // Without a fifth argument the built-in version tables give the verdict, and it then depends on
  // the port's card type.
  ModuleReports reports{data, module, system, log};
  PortInfo_T kd227 = Port(5, 1, 0, 0);
  kd227.Cardtype = 66;
  PortInfo_T unlisted = Port(5, 2, 0, 0);
  unlisted.Cardtype = 57;
  data.Port_Info = {kd227, unlisted};
  // Firmware 1.7.3, FPGA 3.1.34, PROM 1.6.1: card type 66's minimums exactly.
  std::vector<std::uint8_t> m = VersionReport(5, 1, 7, 3);
  // Overwrites the helper's FPGA words 36, 38 and 40 and fills the PROM words 32, 34 and 44, which
  // the helper leaves at 0.
  const std::pair<std::size_t, std::uint16_t> words[] = {{36, 3}, {38, 1}, {40, 34}, {32, 1}, {34, 6}, {44, 1}};
  for (const auto& [at, value] : words) {
    m[at] = static_cast<std::uint8_t>(value >> 8);
    m[at + 1] = static_cast<std::uint8_t>(value);
  }
  reports.OnVersionReport(m);
  EXPECT_EQ(data.Port_Info[0].isvalidver, 1);
  // The same report gives both ports of the slot their own verdict: type 66 meets its minimums
  // exactly and passes, while type 57 gets 0.
  EXPECT_EQ(data.Port_Info[1].isvalidver, 0);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "(  1, 5, 1) Vz-Kd227, v1.7b003, v3.1b034, v1.6b001, isvalidver:1\n");
  // Lowers the build word from 3 to 2, one below the minimum, so the earlier pass turns into 0.
  m[42] = 0;
  m[43] = 2;  // firmware 1.7.2
  reports.OnVersionReport(m);
  EXPECT_EQ(data.Port_Info[0].isvalidver, 0);
}

TEST_F(ModuleReportsTest, ManagementEepromSetsModuleInfoReadAndTheTexts) {
  // The serial number of the board in slot 1 goes to the system grid and the chassis row; the
  // board's own row 0 shows "n/a" for it but does get the MAC.
  reports.OnEepromReport(EepromReport(1, 1));
  EXPECT_EQ(data.ModuleInfoRead, 1);
  EXPECT_EQ(system.At(0, kSysSerial), "SN-0001");
  EXPECT_EQ(module.At(kColSerial, kChassisRow), "SN-0001");
  EXPECT_EQ(module.At(kColSerial, 0), "n/a");
  // The twelve digits 202612170315 are split into year, month, day, hour and minute.
  EXPECT_EQ(system.At(0, kSysManufactureDate), "2026-12-17 03:15");
  EXPECT_EQ(system.At(0, kSysMac), "101112131415");
  EXPECT_EQ(module.At(kColModuleMac, 0), "101112131415");
}

TEST_F(ModuleReportsTest, TestModuleEepromChangesOnlyItsSerialAndShortReportsAreSafe) {
  reports.OnEepromReport(EepromReport(7, 1));
  EXPECT_EQ(data.ModuleInfoRead, 0);
  EXPECT_EQ(module.At(kColSerial, 6), "SN-0001");
  // A test module's EEPROM report writes one cell, its serial in row 6 for slot 7, and leaves its
  // date and MAC out of the grids.
  EXPECT_EQ(module.cells.size(), 1u);
  EXPECT_TRUE(system.cells.empty());
  // The last index is 22, so the slot byte is present but the port byte and all fields are not.
  // Neither handler may write a cell.
  const std::vector<std::uint8_t> shortReport(23, 0);
  reports.OnEepromReport(shortReport);
  reports.OnVersionReport(shortReport);
  std::vector<std::uint8_t> badSlot(80, 0);
  badSlot[22] = 40;
  reports.OnVersionReport(badSlot);
  EXPECT_EQ(module.cells.size(), 1u);
}

}  // namespace
}  // namespace qo::view
