// A configuration written by the real writer, opened through Select Config in demo mode, shows
// its pairs on the test configuration page and is written again byte for byte. With
// QO_ROUNDTRIP_IN set, that file is opened the same way and the pages' configuration is
// written to QO_ROUNDTRIP_OUT.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <iostream>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "e2e_support.h"
#include "qo/model/card_types.h"
#include "qo/shell/main_frame.h"
#include "qo/shell/wait_with_pump.h"
#include "qo/testconfig/config_writer.h"
#include "qo/testconfig/pairing.h"
#include "ports/qt/port_settings_dlg.h"
#include "qo/ports/protocol_entry.h"
#include "view/startup/qt/startup_program.h"

namespace qo::e2e {
namespace {

using model::PortInfo_T;
using model::PortRelation_T;
using testconfig::ConfigSnapshot;
using Lines = std::vector<std::string>;

// Takes s and d as indexes into ports, unchecked, so both must be inside the list and fit in a
// byte. Infoid keeps the two indexes beside the addresses: PairOf(p, 4, 5, 2) gives Infoid {4, 5}
// and Group_ID 2.
PortRelation_T PairOf(const std::vector<PortInfo_T>& ports, int s, int d, int group = 0) {
  PortRelation_T r;
  const PortInfo_T& a = ports[static_cast<std::size_t>(s)];
  const PortInfo_T& b = ports[static_cast<std::size_t>(d)];
  r.S_Chassis = a.Chassis_ID, r.S_Slot = a.Board_ID, r.S_Port = a.Port_ID;
  r.D_Chassis = b.Chassis_ID, r.D_Slot = b.Board_ID, r.D_Port = b.Port_ID;
  r.Infoid = {static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(d)};
  r.Group_ID = static_cast<std::uint8_t>(group);
  return r;
}

// The pairs of a topology over the first ports, and the ports each counts once.
void Pair(ConfigSnapshot& s, int topology) {
  // The pairs are read from the snapshot's own port list, so portInfo must be filled before this
  // call, with at least six ports for the rotate case.
  const auto& p = s.portInfo;
  std::vector<int> counted;
  switch (topology) {
    case model::kOneToOne:
      s.relations = {PairOf(p, 0, 1), PairOf(p, 2, 3)};
      counted = {0, 1, 2, 3};
      break;
    case model::kOneToMany:
      s.relations = {PairOf(p, 0, 1), PairOf(p, 0, 2), PairOf(p, 0, 3)};
      counted = {0, 1, 2, 3};
      break;
    case model::kManyToOne:
      // Port 0 is the shared end here as in one-to-many, only as the destination. The test relies
      // on that to check both topologies with the same expectations.
      s.relations = {PairOf(p, 1, 0), PairOf(p, 2, 0), PairOf(p, 3, 0)};
      counted = {0, 1, 2, 3};
      break;
    case model::kRotate:
      // Two rings: 0 to 1 to 2 and back to 0 in group 1, then 4 to 5 and back in group 2. Port 3
      // stays out of both, so it is not counted either.
      s.relations = {PairOf(p, 0, 1, 1), PairOf(p, 1, 2, 1), PairOf(p, 2, 0, 1), PairOf(p, 4, 5, 2), PairOf(p, 5, 4, 2)};
      counted = {0, 1, 2, 4, 5};
      break;
    default:
      // Ports 0, 1 and 4 each send to the other two, which gives 3 x 2 = 6 pairs. The gap in the
      // indexes shows whether ports are found by address and not by their place in a row.
      s.meshPortCount = 3;
      for (int a : {0, 1, 4}) {
        for (int b : {0, 1, 4}) {
          if (a != b) s.relations.push_back(PairOf(p, a, b));
        }
      }
      counted = {0, 1, 4};
      break;
  }
  s.topology = topology;
  // The counts are cleared first because CountPort adds to them. Going through counted and not
  // through the relations keeps port 0 of one-to-many at one, though it stands in three pairs.
  s.configPortCounts = {};
  for (const int i : counted) testconfig::CountPort(p, i, +1, s.configPortCounts);
}

class ConfigRoundTrip : public ::testing::Test {
 protected:
  // Brings the program up without a server: discovery returns an empty list and the driver presses
  // the demo button of the connect dialog. The driver has to exist before Start, which is where
  // that dialog is answered.
  void SetUp() override {
    EnsureApplication();
    frame_ = std::make_unique<shell::CMainFrame>();
    program_ = std::make_unique<view::StartupProgram>(*frame_, [] { return std::vector<view::DiscoveredServer>{}; });
    ModalDriver driver([](view::CConnectServerDlg& d) { d.DemoButton()->click(); }, true);
    ASSERT_EQ(program_->Start(), view::StartupOutcome::Ready);
    shell::WaitWithPump(50);
    // The pairs built above reach up to index 5, so fewer than six ports would make them read past
    // the list.
    ASSERT_GE(program_->Data().Port_Info.size(), 6u);
  }
  // Opens the file as Ctrl+O does.
  void Open(const std::string& path) {
    view::ConfigFlow& flow = program_->View().Configuration();
    // The chooser stands in for the file dialog and hands back the path. It captures a copy of the
    // string, so it stays valid after this call returns.
    flow.SetFileChooser([path](QWidget*) { return std::optional<std::string>(path); });
    flow.OpenFromMenu();
  }
  testconfig::CRFC2544TestSettingDlg& Page() { return program_->View().TestConfigPageWidget(); }
  static Lines Texts(QListWidget* list) {
    Lines lines;
    for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
    return lines;
  }

  // Declared before program_, which is built on *frame_. Members are destroyed in reverse order,
  // so the program goes before the frame it uses.
  std::unique_ptr<shell::CMainFrame> frame_;
  std::unique_ptr<view::StartupProgram> program_;
};

TEST_F(ConfigRoundTrip, EveryTopologyUnderEveryProtocolIsWrittenAgainByteForByte) {
  QTemporaryDir dir;
  // Copied before a file is opened, so that each snapshot and each expected text starts from the
  // same ports whatever the earlier passes loaded.
  const std::vector<PortInfo_T> chassis = program_->Data().Port_Info;
  const auto text = [&](int i) { return testconfig::PortText(chassis[static_cast<std::size_t>(i)]); };
  for (int protocol = model::kLayer2; protocol <= model::kLayer3IPv6; ++protocol) {
    for (int topology = 0; topology < model::kTopologyCount; ++topology) {
      SCOPED_TRACE("protocol " + std::to_string(protocol) + ", topology " + std::to_string(topology));
      ConfigSnapshot s;
      // The ampersand and the angle brackets have to be escaped in XML, so the name also tests
      // that escaping on the way out and back.
      s.dutName = "DUT & <core>";
      s.testerName = "Lab";
      s.testProtocol = static_cast<std::uint8_t>(protocol);
      s.portInfo = chassis;
      s.benchmarkMask = 15;
      s.burstCount = 4;
      // The default lists depend on the protocol, so they are set anew for each pass.
      s.benchmarks.customThroughput = model::DefaultCustomThroughputList(protocol);
      for (auto& list : s.benchmarks.customLoad) list = model::DefaultCustomLoadList(protocol);
      // Single fields of different benchmarks get their own values; one that came back changed
      // would make the two documents differ.
      s.benchmarks.configs[model::kLatency].Duration = 7;
      s.benchmarks.configs[model::kPacketLoss].Rate_Init = 33.5;
      // With both directions on, the one-to-one list is expected to join its ports with "<->"
      // below.
      if (topology == model::kOneToOne) s.benchmarks.configs[model::kThroughput].Select_Bidirect = 1;
      Pair(s, topology);
      const std::string document = testconfig::BuildConfigDocument(s);
      const std::string path = dir.filePath(QString("t%1p%2.xml").arg(topology).arg(protocol)).toStdString();
      // A fatal check, since the steps after it would open a file that was not written.
      ASSERT_TRUE(testconfig::WriteConfigFile(path, s).ok);

      Open(path);
      // Also fatal: the widgets read below depend on the topology, and their contents would mean
      // nothing on another one.
      ASSERT_EQ(Page().TestTopology(), topology);
      switch (topology) {
        case model::kOneToOne:
          EXPECT_EQ(Texts(Page().PairList()), (Lines{text(0) + "<->" + text(1), text(2) + "<->" + text(3)}));
          break;
        case model::kOneToMany:
        case model::kManyToOne:
          EXPECT_EQ(Page().OnePortCombo()->currentText().toStdString(), text(0));
          EXPECT_EQ(Texts(Page().ManyList()), (Lines{text(1), text(2), text(3)}));
          // A port taken into the many list must no longer be offered as available.
          EXPECT_EQ(Page().AvailableList()->findItems(QString::fromStdString(text(1)), Qt::MatchExactly).size(), 0);
          break;
        case model::kRotate:
          EXPECT_EQ(Texts(Page().GroupList()), (Lines{"Group 1", "Group 2"}));
          // Port 4 belongs to group 2, so the list of ports to choose from must not show it.
          EXPECT_EQ(Page().RotatePortList()->findItems(QString::fromStdString(text(4)), Qt::MatchExactly).size(), 0);
          break;
        default: {
          int checked = 0;
          for (int i = 0; i < Page().MeshTree()->topLevelItemCount(); ++i) {
            if (Page().MeshTree()->topLevelItem(i)->checkState(0) == Qt::Checked) ++checked;
          }
          EXPECT_EQ(checked, 3);
          break;
        }
      }
      // The snapshot is collected back from the program after loading, so the comparison covers
      // reading, showing and writing together.
      const ConfigSnapshot again = program_->View().Configuration().CurrentSnapshot();
      EXPECT_EQ(again.configPortCounts, s.configPortCounts);
      EXPECT_EQ(testconfig::BuildConfigDocument(again), document);
    }
  }
}

// The burst count and the UDP flag reach the port page's controls, and leaving the three wait
// fields writes nothing over them: the file is saved again byte for byte.
TEST_F(ConfigRoundTrip, ThePortPagesFieldsShowTheLoadedValuesAndLeavingThemKeepsTheFile) {
  QTemporaryDir dir;
  ports::CRFC2544PortSettingDlg& portPage = program_->View().PortSettingsPageWidget();
  // Reads the cell at each call, so the same lambda serves before and after the file is opened.
  const auto udpBox = [&] { return portPage.ProtocolGrid().Model().GetCell(ports::kPColUdp, 0).checked; };
  // The values before loading must differ from those in the file, 17 and UDP on; otherwise the
  // later checks would pass even if nothing was loaded.
  ASSERT_EQ(portPage.LoopCountEdit()->text(), "1");
  ASSERT_FALSE(udpBox());
  ConfigSnapshot s;
  s.dutName = "DUT";
  s.testerName = "Lab";
  s.testProtocol = model::kLayer3IPv4;
  s.portInfo = program_->Data().Port_Info;
  s.benchmarkMask = 15;
  s.burstCount = 17;
  s.enableUDP = 1;
  s.benchmarks.customThroughput = model::DefaultCustomThroughputList(s.testProtocol);
  for (auto& list : s.benchmarks.customLoad) list = model::DefaultCustomLoadList(s.testProtocol);
  Pair(s, model::kOneToOne);
  const QString path = dir.filePath("loaded.xml");
  ASSERT_TRUE(testconfig::WriteConfigFile(path.toStdString(), s).ok);

  Open(path.toStdString());
  EXPECT_EQ(portPage.LoopCountEdit()->text(), "17");
  EXPECT_EQ(portPage.MwtEdit()->text(), QString::number(program_->Data().MWT));
  EXPECT_EQ(portPage.MctEdit()->text(), QString::number(program_->Data().MCT));
  EXPECT_TRUE(udpBox());
  // sendEvent delivers at once, so the events can live on the stack. Sending them directly also
  // makes the fields run their focus handling without the window being active.
  for (QLineEdit* edit : {portPage.MwtEdit(), portPage.MctEdit(), portPage.LoopCountEdit()}) {
    QFocusEvent in(QEvent::FocusIn);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &in);
    QApplication::sendEvent(edit, &out);
  }
  // Gives work that the focus events may have queued a chance to run before the values are
  // checked.
  shell::WaitWithPump(10);
  EXPECT_EQ(program_->Data().m_nLoopCnt, 17);
  EXPECT_EQ(portPage.LoopCountEdit()->text(), "17");
  const QString again = dir.filePath("saved.xml");
  ASSERT_TRUE(testconfig::WriteConfigFile(again.toStdString(), program_->View().Configuration().CurrentSnapshot()).ok);
  QFile a(path), b(again);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(b.readAll(), a.readAll());
}

TEST_F(ConfigRoundTrip, AGivenFileIsOpenedAndWrittenFromThePages) {
  const QString in = qEnvironmentVariable("QO_ROUNDTRIP_IN");
  const QString out = qEnvironmentVariable("QO_ROUNDTRIP_OUT");
  if (in.isEmpty() || out.isEmpty()) GTEST_SKIP() << "QO_ROUNDTRIP_IN and QO_ROUNDTRIP_OUT name the files";
  // A file made for another chassis brings the loader's messages: each is shown and answered.
  QTimer answer;
  // The timer keeps firing while a message box runs its own event loop inside Open, which is what
  // lets a box be answered from the same thread.
  QObject::connect(&answer, &QTimer::timeout, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The cast gives null when no modal window is up or it is of another kind. The property marks
    // a box already handled, so a later tick does not print and click it again while it closes.
    if (box == nullptr || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    std::cout << "message: " << box->text().toStdString() << "\n";
    box->buttons().value(0)->click();
  });
  answer.start(5);
  Open(in.toStdString());
  const testconfig::SaveResult saved =
      testconfig::WriteConfigFile(out.toStdString(), program_->View().Configuration().CurrentSnapshot());
  EXPECT_TRUE(saved.ok) << saved.error;
}

}  // namespace
}  // namespace qo::e2e
