// The Select Config dialog's paths and the apply step that follows a load.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "qo/testconfig/apply_step.h"
#include "qt_test_support.h"
#include "testconfig/qt/select_config.h"

namespace qo::testconfig::testing {
namespace {

using Calls = std::vector<std::string>;

// Answers the dialog's questions from plain fields and records its actions as strings in order, so
// a test can compare the whole sequence. The question methods are not recorded.
class FakeSelectHost : public SelectConfigHost {
 public:
  bool ServerTerminated() const override { return terminated; }
  bool FirstReservation() const override { return first; }
  bool OpenFromMenu() const override { return fromMenu; }
  int ConfigPageStep() const override { return pageStep; }
  void SetConfigLoading(bool fromFile) override { calls.push_back(fromFile ? "loading 1" : "loading 0"); }
  void SelectAllBenchmarks() override { calls.push_back("all benchmarks"); }
  void ReleaseReservation(bool emptyPairs) override { calls.push_back(emptyPairs ? "release, pairs emptied" : "release"); }
  void RunReservationPage() override {
    calls.push_back("reservation");
    // The page reports its result through ConfigPageStep, not through a return value: 1 lets the
    // dialog close, 0 keeps it open.
    pageStep = reservationStep;
  }
  std::optional<std::string> ChooseConfigFile(QWidget*) override {
    calls.push_back("file dialog");
    return file;
  }
  void ClearTestPorts() override { calls.push_back("no test ports"); }
  void LoadConfig(const std::string& path) override { calls.push_back("load " + path); }

  bool terminated = false;
  bool first = true;
  bool fromMenu = false;
  int pageStep = 0;
  int reservationStep = 1;
  // Empty stands for a file dialog that was cancelled.
  std::optional<std::string> file;
  Calls calls;
};

class SelectConfigTest : public ::testing::Test {
 protected:
  // A widget cannot be created before the QApplication exists, so it is made before the test body
  // builds its dialog.
  void SetUp() override { EnsureApplication(); }
  FakeSelectHost host;
};

TEST_F(SelectConfigTest, NewGoesToTheReservationPageAndClosesOnceConfirmed) {
  RFC2544SelectConfig dialog(host);
  dialog.show();
  EXPECT_TRUE(dialog.OpenRadio()->isChecked());
  dialog.CreateRadio()->setChecked(true);
  host.reservationStep = 0;  // the reservation page was left
  dialog.OnBnClickedOk();
  // No release in the list: with FirstReservation true there is nothing held yet.
  EXPECT_EQ(host.calls, (Calls{"loading 0", "all benchmarks", "reservation"}));
  EXPECT_TRUE(dialog.isVisible());

  host.calls.clear();
  host.first = false;  // a reservation is held: it is released first
  host.reservationStep = 1;
  QTest::keyClick(&dialog, Qt::Key_Return);  // Enter is OK
  EXPECT_EQ(host.calls, (Calls{"loading 0", "all benchmarks", "release, pairs emptied", "reservation"}));
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SelectConfigTest, OpenLoadsTheChosenFileAndACancelledFileKeepsTheDialog) {
  RFC2544SelectConfig dialog(host);
  dialog.show();
  dialog.OnBnClickedOk();
  // A cancelled choice clears the test ports and loads nothing.
  EXPECT_EQ(host.calls, (Calls{"loading 1", "file dialog", "no test ports"}));
  EXPECT_TRUE(dialog.isVisible());

  host.calls.clear();
  host.first = false;
  host.file = "/tmp/a.xml";
  dialog.OnBnClickedOk();
  // A held reservation is released after the file is chosen and before it is loaded, and the pairs
  // are not emptied, unlike on the New path. The load itself leaves the dialog open; closing it is
  // left to the apply step's CloseSelectConfig.
  EXPECT_EQ(host.calls, (Calls{"loading 1", "file dialog", "release", "load /tmp/a.xml"}));

  host.calls.clear();
  QTest::keyClick(&dialog, Qt::Key_Escape);  // Escape does nothing
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(host.calls.empty());
  dialog.findChild<QPushButton*>("Cancel")->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(SelectConfigTest, MenuCommandsTakeThePathOfTheCommandNotOfTheRadio) {
  RFC2544SelectConfig dialog(host);  // never shown
  host.fromMenu = true;              // Ctrl+O
  host.file = "/tmp/b.xml";
  dialog.OnBnClickedOk();
  EXPECT_EQ(host.calls, (Calls{"loading 1", "file dialog", "load /tmp/b.xml"}));

  host.calls.clear();
  host.fromMenu = false;  // New: the hidden radio does not count
  // The Open radio is still checked by default, yet the New path runs.
  dialog.OnBnClickedOk();
  EXPECT_EQ(host.calls, (Calls{"loading 0", "all benchmarks", "reservation"}));
  EXPECT_FALSE(dialog.isVisible());

  host.calls.clear();
  host.terminated = true;
  dialog.OnBnClickedOk();
  // A terminated server ends OnBnClickedOk before any action reaches the host.
  EXPECT_TRUE(host.calls.empty());
}

// Plays the pages that the apply step runs and records its actions. The two page methods also
// change pageStep, and the reservation changes first, because the step learns a page's outcome
// from the host's state and not from a return value.
class FakeApplyHost : public ApplyConfigHost {
 public:
  bool DemoMode() const override { return demo; }
  bool OpenExistingMode() const override { return openExisting; }
  bool FirstReservation() const override { return first; }
  bool OpenFromMenu() const override { return fromMenu; }
  int ConfigPageStep() const override { return pageStep; }
  std::vector<PortInfo_T> ChassisPorts() const override { return ports; }
  void CopyPortSettingsAndRefresh(const LoadedConfig&) override { calls.push_back("copy"); }
  void RebuildPairs(const LoadedConfig&) override { calls.push_back("pairs"); }
  void RunRemapPage(LoadedConfig& loaded) override {
    calls.push_back("remap");
    // Copied here because the list must already be filled when the page opens.
    offered = loaded.candidateList;
    pageStep = remapStep;
  }
  void RunReservationPage() override {
    calls.push_back("reservation");
    // After this call the two menu rows with a remap in the table below have the same host state,
    // yet only one of them closes the dialog. The step therefore has to read FirstReservation
    // before it runs this page.
    first = false;
    pageStep = 1;
  }
  void CloseSelectConfig() override { calls.push_back("close"); }
  void Log(const std::string& line) override { calls.push_back(line); }

  bool demo = false, openExisting = true, first = true, fromMenu = false;
  int pageStep = 0, remapStep = 1;
  std::vector<PortInfo_T> ports;
  std::vector<PortMap_T> offered;  // the remapping page's candidates
  Calls calls;
};

TEST(SelectConfigApply, RemapAndReservationDecideWhetherTheDialogCloses) {
  struct Case {
    const char* name;
    int remapCount;
    bool demo, first, fromMenu;
    // pageStepBefore is what the host reports at the start; remapStep is what the remapping page
    // leaves, where 0 means that the user went back and nothing is copied.
    int pageStepBefore, remapStep;
    Calls expected;
  };
  const Case cases[] = {
      {"plain load", 0, false, true, false, 0, 1, {"copy", "pairs", "reservation", "close"}},
      {"demo: no reservation, not confirmed yet", 0, true, true, false, 0, 1, {"copy", "pairs"}},
      {"demo after a reservation", 0, true, false, false, 1, 1, {"copy", "pairs", "close"}},
      {"from the menu", 0, false, false, true, 1, 1, {"copy", "pairs", "reservation"}},
      {"remap: back", 2, false, true, false, 1, 0, {"Remap nums: 2\n", "remap"}},
      {"remap from the menu, first reservation", 1, false, true, true, 0, 1,
       {"Remap nums: 1\n", "remap", "copy", "pairs", "reservation", "close"}},
      {"remap from the menu later", 1, false, false, true, 1, 1, {"Remap nums: 1\n", "remap", "copy", "pairs", "reservation"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeApplyHost host;
    host.demo = c.demo;
    host.first = c.first;
    host.fromMenu = c.fromMenu;
    host.pageStep = c.pageStepBefore;
    host.remapStep = c.remapStep;
    LoadedConfig loaded;
    loaded.remapCount = c.remapCount;
    ApplyLoadedConfigurationStep(loaded, host);
    EXPECT_EQ(host.calls, c.expected);
  }
}

TEST(SelectConfigApply, CandidatesAreThePortsNoConfigurationPortNames) {
  std::vector<PortInfo_T> ports(3);
  for (std::uint8_t i = 0; i < 3; ++i) {
    ports[i].Chassis_ID = 1, ports[i].Board_ID = 2, ports[i].Port_ID = static_cast<std::uint8_t>(i + 1);
    ports[i].Cardtype = 53;
  }
  // Matching uses the card type as well as the address: {1, 2, 1, 53} takes port 1, while {1, 2,
  // 2, 52} does not match port 2 with its card 53. Ports 2 and 3 stay free.
  const std::vector<PortMap_T> configList = {{1, 2, 1, 53}, {1, 2, 2, 52}};  // port 2 named with another card
  const std::vector<PortMap_T> candidates = CandidatePorts(ports, configList);
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0].port, 2);
  EXPECT_EQ(candidates[1].port, 3);

  // The apply step hands them to the remapping page.
  FakeApplyHost host;
  host.ports = ports;
  LoadedConfig loaded;
  loaded.configList = configList;
  loaded.remapList = {configList[1]};
  // The step runs the remapping page for a count above zero, as the table above shows, so the
  // count is set along with the list.
  loaded.remapCount = 1;
  ApplyLoadedConfigurationStep(loaded, host);
  ASSERT_EQ(host.offered.size(), 2u);
  EXPECT_EQ(host.offered[0].port, 2);
  EXPECT_EQ(host.offered[1].port, 3);
}

}  // namespace
}  // namespace qo::testconfig::testing
