// A configuration saved on chassis 1 (a Kd467 port in slot 2, a Kd267 port in slot 3) opened on
// chassis 2, whose boards of those models sit in slots 4 and 5: the remapping page places the ports automatically, the loader's
// copies move to chassis 2, and the reservation page shows and reserves exactly those ports.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include "qo/resources/string_table.h"
#include "qo/testconfig/loaded_config_apply.h"
#include "reservation_e2e_support.h"

namespace qo::e2e {
namespace {

testconfig::LoadedConfig SavedOnChassisOne() {
  testconfig::LoadedConfig loaded;
  loaded.portNumber = 2;
  loaded.configList = {{1, 2, 1, 53, 0, 0, 0, 0}, {1, 3, 1, 68, 0, 0, 0, 0}};
  loaded.remapList = loaded.configList;
  loaded.remapCount = 2;
  model::PortRelation_T pair;
  pair.S_Chassis = pair.D_Chassis = 1;
  pair.S_Slot = 2;
  pair.D_Slot = 3;
  pair.S_Port = pair.D_Port = 1;
  loaded.relationsLoad = {pair};
  for (std::uint8_t slot : {2, 3}) {
    model::PortInfo_T p;
    p.Chassis_ID = 1;
    p.Board_ID = slot;
    p.Port_ID = 1;
    p.Cardtype = slot == 2 ? 53 : 68;
    p.Addr_IPv4.bytes = {10, 1, slot, 1};
    loaded.configPorts.push_back(p);
  }
  return loaded;
}

class RemapE2E : public ReservationE2E {};

TEST_F(RemapE2E, FileOfChassisOneIsRemappedOntoChassisTwoAndReserved) {
  emulator_ = std::make_unique<qoemu::Emulator>(qoemu::MakeChassis(2, 48, {{4, 53, 2}, {5, 68, 2}}));
  std::string error;
  ASSERT_TRUE(emulator_->Start(&error)) << error;
  ::setenv("QO_DISCOVERY_PORTS", std::to_string(emulator_->DiscoveryPorts().front()).c_str(), 1);
  // The start-up's configuration choice is left without reserving.
  // (From its own event: the driver does not see the question while its own call runs.)
  driver_.onReservationPage = [](QWidget& page) {
    QPushButton* cancel = page.findChild<QPushButton*>("Cancel");
    QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
  };
  driver_.onMessageBox = [](QMessageBox& box) {
    if (box.text() != resources::LoadString(3105)) return false;
    box.button(QMessageBox::Yes)->click();
    return true;
  };
  driver_.onConfigSelection = [](testconfig::RFC2544SelectConfig& select, int time) {
    if (time == 1) {
      ModalDriver::NewConfiguration(select);
    } else {
      ModalDriver::CancelSelection(select);
    }
  };
  ASSERT_EQ(RunStartup(), view::StartupOutcome::Ready);
  ASSERT_TRUE(ProgramReservations().empty());

  testconfig::LoadedConfig loaded = SavedOnChassisOne();
  driver_.onRemapPage = [](QWidget& page) {
    page.findChild<QRadioButton*>("PortRemapping")->click();  // automatically
    page.findChild<QPushButton*>("OK")->click();
  };
  view::SharedTestData& data = program_->Data();
  data.ConfigLoading = 1;
  program_->View().Reservation().RunRemapPage(loaded);
  ASSERT_GT(data.ConfigPageStep, 0);
  EXPECT_EQ(loaded.relationsLoad[0].S_Chassis, 2);
  EXPECT_EQ(loaded.relationsLoad[0].S_Slot, 4);
  EXPECT_EQ(loaded.relationsLoad[0].S_Port, 1);
  EXPECT_EQ(loaded.relationsLoad[0].D_Chassis, 2);
  EXPECT_EQ(loaded.relationsLoad[0].D_Slot, 5);
  EXPECT_EQ(loaded.relationsLoad[0].D_Port, 1);
  EXPECT_EQ(loaded.configPorts[1].Addr_IPv4.bytes, (std::array<std::uint8_t, 4>{10, 1, 5, 1}));
  EXPECT_EQ(loaded.configPorts[1].Chassis_ID, 2);

  // The loader's apply step, then the reservation page of the opened file.
  {
    auto lock = data.Lock();
    testconfig::CopyPortSettings(loaded.configPorts, data.Port_Info);
    data.Ports_Relation = testconfig::RebuildRelations(loaded.relationsLoad, data.Port_Info, [](const std::string&) {});
  }
  QStringList shown;
  driver_.onReservationPage = [&](QWidget& page) {
    QTreeWidgetItem* chassis = page.findChild<QTreeWidget*>("PortTree")->topLevelItem(0)->child(0);
    for (int i = 0; i < chassis->childCount(); ++i) {
      shown << chassis->child(i)->text(0) + (chassis->child(i)->checkState(0) == Qt::Checked ? " [x]" : " [ ]");
    }
    page.findChild<QPushButton*>("OK")->click();
  };
  program_->View().Reservation().RunReservationPage();
  EXPECT_EQ(shown, (QStringList{"Board(4),Port(1) --Vz-Kd467 [x]", "Board(5),Port(1) --Vz-Kd267 [x]"}));
  const auto locks = ProgramReservations();
  ASSERT_EQ(locks.size(), 1u);
  EXPECT_EQ(locks[0].selection.chassis, 2u);
  EXPECT_EQ(locks[0].selection.mask.words, (std::array<std::uint32_t, 4>{0x01010000, 0, 0, 0}));
  EXPECT_EQ(Owner({2, 4, 1}), ProgramClientId());
  EXPECT_EQ(Owner({2, 5, 1}), ProgramClientId());
  EXPECT_EQ(Owner({2, 4, 2}), qoemu::kNoOwner);
  auto lock = data.Lock();
  EXPECT_EQ(data.Port_Info[2].Addr_IPv4.bytes, (std::array<std::uint8_t, 4>{10, 1, 5, 1}));
  EXPECT_EQ(data.Port_Info[2].PortLocked, 2);
}

}  // namespace
}  // namespace qo::e2e
