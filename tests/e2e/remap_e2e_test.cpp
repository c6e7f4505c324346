// A configuration saved on chassis 1 (a Kd467 port in slot 2, a Kd267 port in slot 3) opened
// through Select Config on chassis 2, whose boards of those models sit in slots 4 and 5: the
// remapping page places the ports automatically from the candidates the loader hands it, the
// pairs, port records and IPv4 addresses move to chassis 2, and the reservation page shows and
// reserves exactly those ports.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <optional>

#include "qo/testconfig/config_writer.h"
#include "qo/testconfig/pairing.h"
#include "reservation_e2e_support.h"
#include "view/qt/config_flow_qt.h"

namespace qo::e2e {
namespace {

// One to One, (1,2,1) → (1,3,1), each port's IPv4 address 10.1.<slot>.<port>.
testconfig::ConfigSnapshot SavedOnChassisOne() {
  testconfig::ConfigSnapshot s;
  s.testProtocol = model::kLayer3IPv4;
  s.benchmarkMask = 15;
  for (std::uint8_t slot : {2, 3}) {
    model::PortInfo_T p;
    p.Chassis_ID = 1;
    p.Board_ID = slot;
    p.Port_ID = 1;
    p.Cardtype = slot == 2 ? 53 : 68;
    p.Addr_IPv4.bytes = {10, 1, slot, 1};
    s.portInfo.push_back(p);
  }
  model::PortRelation_T pair;
  pair.S_Chassis = pair.D_Chassis = 1;
  pair.S_Slot = 2;
  pair.D_Slot = 3;
  pair.S_Port = pair.D_Port = 1;
  pair.Infoid = {0, 1};
  s.relations = {pair};
  for (int i : {0, 1}) testconfig::CountPort(s.portInfo, i, +1, s.configPortCounts);
  return s;
}

class RemapE2E : public ReservationE2E {};

TEST_F(RemapE2E, FileOfChassisOneIsRemappedOntoChassisTwoAndReserved) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("chassis1.xml").toStdString();
  ASSERT_TRUE(testconfig::WriteConfigFile(path, SavedOnChassisOne()).ok);
  emulator_ = std::make_unique<qoemu::Emulator>(qoemu::MakeChassis(2, 48, {{4, 53, 2}, {5, 68, 2}}));
  std::string error;
  ASSERT_TRUE(emulator_->Start(&error)) << error;
  ::setenv("QO_DISCOVERY_PORTS", std::to_string(emulator_->DiscoveryPorts().front()).c_str(), 1);

  // The start-up's configuration choice opens the file (Open is checked at first).
  driver_.onConfigSelection = [&](testconfig::RFC2544SelectConfig& select, int) {
    program_->View().Configuration().SetFileChooser([path](QWidget*) { return std::optional<std::string>(path); });
    ModalDriver::Ok(select);
  };
  int remapPages = 0;
  driver_.onRemapPage = [&](QWidget& page) {
    ++remapPages;
    page.findChild<QRadioButton*>("PortRemapping")->click();  // automatically
    page.findChild<QPushButton*>("OK")->click();
  };
  QStringList shown;
  driver_.onReservationPage = [&](QWidget& page) {
    QTreeWidgetItem* chassis = page.findChild<QTreeWidget*>("PortTree")->topLevelItem(0)->child(0);
    for (int i = 0; i < chassis->childCount(); ++i) {
      shown << chassis->child(i)->text(0) + (chassis->child(i)->checkState(0) == Qt::Checked ? " [x]" : " [ ]");
    }
    page.findChild<QPushButton*>("OK")->click();
  };
  ASSERT_EQ(RunStartup(), view::StartupOutcome::Ready);
  EXPECT_EQ(remapPages, 1);
  EXPECT_EQ(shown, (QStringList{"Board(4),Port(1) --Vz-Kd467 [x]", "Board(5),Port(1) --Vz-Kd267 [x]"}));

  const auto locks = ProgramReservations();
  ASSERT_EQ(locks.size(), 1u);
  EXPECT_EQ(locks[0].selection.chassis, 2u);
  EXPECT_EQ(locks[0].selection.mask.words, (std::array<std::uint32_t, 4>{0x01010000, 0, 0, 0}));
  EXPECT_EQ(Owner({2, 4, 1}), ProgramClientId());
  EXPECT_EQ(Owner({2, 5, 1}), ProgramClientId());
  EXPECT_EQ(Owner({2, 4, 2}), qoemu::kNoOwner);

  view::SharedTestData& data = program_->Data();
  auto lock = data.Lock();
  ASSERT_EQ(data.Ports_Relation.size(), 1u);
  const model::PortRelation_T& pair = data.Ports_Relation[0];
  EXPECT_EQ(std::tuple(pair.S_Chassis, pair.S_Slot, pair.S_Port), std::tuple(std::uint16_t{2}, std::uint8_t{4}, std::uint8_t{1}));
  EXPECT_EQ(std::tuple(pair.D_Chassis, pair.D_Slot, pair.D_Port), std::tuple(std::uint16_t{2}, std::uint8_t{5}, std::uint8_t{1}));
  // Port_Info: slot 4 ports 1, 2, then slot 5 ports 1, 2.
  ASSERT_EQ(data.Port_Info.size(), 4u);
  EXPECT_EQ(data.Port_Info[0].Addr_IPv4.bytes, (std::array<std::uint8_t, 4>{10, 1, 4, 1}));
  EXPECT_EQ(data.Port_Info[2].Addr_IPv4.bytes, (std::array<std::uint8_t, 4>{10, 1, 5, 1}));
  EXPECT_EQ(data.Port_Info[0].PortLocked, 2);
  EXPECT_EQ(data.Port_Info[2].PortLocked, 2);
  EXPECT_EQ(data.Port_Info[1].PortLocked, 0);
  EXPECT_EQ(data.Port_Info[0].RemapTarget, 1);
  EXPECT_EQ(data.Port_Info[2].RemapTarget, 1);
}

}  // namespace
}  // namespace qo::e2e
