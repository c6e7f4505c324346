// Reserved-port helpers, the thread log line and the benchmark tick in the navigation tree.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decoder_fixture.h"
#include "view/benchmark_selection.h"
#include "state/port_helpers.h"

namespace qo::view {
namespace {

using testing::CapturingLog;

// Turns a stamped write into a fixed "[t] " prefix plus a newline, so that a test can compare
// whole log lines literally, with no real time in them. Plain writes are appended unchanged.
class StampingLog final : public ViewLog {
 public:
  void Write(std::string_view text) override { text_ += text; }
  void WriteStamped(std::string_view text) override {
    text_ += "[t] ";
    text_ += text;
    text_ += '\n';
  }
  std::string text_;
};

// Both overrides append to the one calls list, so a test can check how link queries and
// configurations are ordered among each other. The records go to a list of their own: records[1]
// belongs to the second configuration, not to calls[1].
class RecordingHardware final : public ViewHardware {
 public:
  std::uint32_t LinkStatus(std::uint16_t c, std::uint8_t s, std::uint8_t p) override {
    calls.push_back("link " + std::to_string(c) + "," + std::to_string(s) + "," + std::to_string(p));
    return 0x10001;  // only the low 16 bits are logged
  }
  std::uint32_t PortConfig(std::uint16_t c, std::uint8_t s, std::uint8_t p, const PortConfigRecord& r) override {
    calls.push_back("config " + std::to_string(c) + "," + std::to_string(s) + "," + std::to_string(p));
    records.push_back(r);
    return 0;
  }
  std::vector<std::string> calls;
  std::vector<PortConfigRecord> records;
};

class RecordingGrids final : public QuietPortSettingsPage {
 public:
  void ReloadPorts() override { ++reloads; }
  void SetProtocolRowHeight(int row, int height) override { heights.push_back({row, height}); }
  void RedrawProtocolGrid() override { ++redraws; }
  int reloads = 0;
  int redraws = 0;
  std::vector<std::pair<int, int>> heights;
};

// Appends one record per pair at chassis 1, slot 3, in the order given. The lock lasts until the
// function returns, so the tests call the code under test with it released.
void AddPorts(SharedTestData& data, std::initializer_list<std::pair<std::uint8_t, bool>> ports) {
  auto lock = data.Lock();
  for (const auto& [port, selected] : ports) {
    auto p = model::NewPortRecord({1, 3, port, 53, 0}, 0);
    p->SelectedForTest = selected;
    // A different value for each port, so that a record built from another port's data would not
    // match.
    p->MDI_X = port;
    data.Port_Info.push_back(*p);
  }
}

// Port 2 is not selected and must appear in neither pass. The links of all selected ports are
// queried before the first configuration goes out, not port by port.
TEST(ReservedPorts, LinkQueriesFirstThenConfigurations) {
  SharedTestData data;
  AddPorts(data, {{1, true}, {2, false}, {3, true}});
  RecordingHardware hardware;
  StampingLog log;
  ConfigureReservedPorts(data, hardware, log);
  EXPECT_EQ(hardware.calls,
            (std::vector<std::string>{"link 1,3,1", "link 1,3,3", "config 1,3,1", "config 1,3,3"}));
  // Port 2 was skipped, so the second record is port 3's, with the MDI_X value 3 that AddPorts
  // took from the port number.
  EXPECT_EQ(hardware.records[1], BuildReservedPortConfig({1, 3, 3}, 3));
  // The fake returns 0x10001 for a link query; its low 16 bits are 1, which is the value logged.
  EXPECT_EQ(log.text_,
            "[t] Qo_KdModule_LinkStatus(1, 3, 1) = 1\n[t] Qo_KdModule_LinkStatus(1, 3, 3) = 1\n"
            "[t] Qo_KdModule_PortConfig(1, 3, 1) = 0\n[t] Qo_KdModule_PortConfig(1, 3, 3) = 0\n");
}

// The unselected port keeps its row but gets height 0, while the selected one gets 20. Rows start
// at 1: the first port in the table is row 1. One reload and one redraw serve the whole table.
TEST(ReservedPorts, ProtocolRowsShowOnlySelectedPorts) {
  SharedTestData data;
  AddPorts(data, {{1, false}, {2, true}});
  RecordingGrids grids;
  ShowReservedPortRows(data, grids);
  EXPECT_EQ(grids.reloads, 1);
  EXPECT_EQ(grids.heights, (std::vector<std::pair<int, int>>{{1, 0}, {2, 20}}));
  EXPECT_EQ(grids.redraws, 1);
}

TEST(ThreadLog, BothFormsOfIdAndHandle) {
  CapturingLog log;
  LogThreadInfo(log, "RFC2544_Thread_RunTask", 0x1F, 0xABC);
  EXPECT_EQ(log.text(), "(RFC2544_Thread_RunTask)m_nThreadID: 0x01F(31)m_hThread: 0xABC(2748)\n");
}

// One object plays the handler's UI, the navigation's page host and its description pane, so the
// effects of a click land in one place whichever way they come. A selected value of -1 means that
// no item was selected, and the discard question is answered No unless a test changes answerYes.
class RecordingSelectionUi final : public BenchmarkSelectionUi, public PageHost, public DescriptionPane {
 public:
  bool ConfirmDiscardResults() override {
    ++questions;
    return answerYes;
  }
  void LockResultPages() override { ++locks; }
  void SelectItem(int itemData) override { selected = itemData; }
  void SetItemTicked(int itemData, bool ticked) override { putBack.push_back({itemData, ticked}); }
  int ShownBenchmarkTab() const override { return tab; }
  void SelectBenchmarkTab(int benchmark) override { tab = benchmark; }
  void ShowTestConfigPage() override { ++testPageShown; }
  void PlacePage(int, const PageRect&) override {}
  void SetPageVisible(int, bool) override {}
  void ShowDescription(int text, int, const std::string&) override { descriptions.push_back(text); }

  bool answerYes = false;
  int questions = 0;
  int locks = 0;
  int selected = -1;
  std::vector<std::pair<int, bool>> putBack;
  int tab = 0;
  int testPageShown = 0;
  std::vector<int> descriptions;
};

class BenchmarkTick : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so ui has to stay above navigation, which
  // receives it here in two roles.
  BenchmarkTick() : navigation(ui, ui) {
    data.SetStatusPoster([this](int pane, const std::string& text) {
      posted.push_back({pane, text});
      return true;
    });
  }
  bool Click(int item, bool ticked) { return OnSelectBenchmarkItem(item, ticked, data, navigation, ui, log); }

  SharedTestData data;
  RecordingSelectionUi ui;
  ViewNavigation navigation;
  CapturingLog log;
  std::vector<std::pair<int, std::string>> posted;
};

// For the items ticked here the benchmark is the item data less 5: item 6 is benchmark 1, so its
// mask bit is 1 << 1 = 2, its tab is 1 and its description is 2901.
TEST_F(BenchmarkTick, TickingSelectsTheBenchmarkAndItsPage) {
  EXPECT_TRUE(Click(6, true));
  EXPECT_EQ(data.BenchmarkMask, 2);
  EXPECT_EQ(posted, (std::vector<std::pair<int, std::string>>{{0, "latency Configuration"}}));
  EXPECT_EQ(ui.selected, 6);
  EXPECT_EQ(ui.tab, 1);
  EXPECT_EQ(ui.testPageShown, 1);
  EXPECT_EQ(ui.descriptions, std::vector<int>{2901});
  EXPECT_TRUE(log.Contains("(View_treeview) testItem = 2\n"));
}

TEST_F(BenchmarkTick, UntickingClearsTheBitWithoutStatusText) {
  {
    auto lock = data.Lock();
    // All four bits are set beforehand, so the result shows that only one is cleared: item 8 is
    // bit 3, and 0xF without 0x8 is 0x7.
    data.BenchmarkMask = 0xF;
  }
  EXPECT_TRUE(Click(8, false));
  EXPECT_EQ(data.BenchmarkMask, 0x7);
  EXPECT_TRUE(posted.empty());
}

// answerYes is still false, so the question is answered No. The handler then returns false, puts
// the tick back to its state before the click, and leaves mask, selection, page and the unsaved
// flag as they were.
TEST_F(BenchmarkTick, RefusedWhenUnsavedResultsAreKept) {
  data.ResultsUnsaved = 1;
  EXPECT_FALSE(Click(5, true));
  EXPECT_EQ(ui.questions, 1);
  EXPECT_EQ(ui.putBack, (std::vector<std::pair<int, bool>>{{5, false}}));
  EXPECT_EQ(data.BenchmarkMask, 0);
  EXPECT_EQ(ui.selected, -1);
  EXPECT_EQ(ui.testPageShown, 0);
  EXPECT_EQ(data.ResultsUnsaved, 1);
}

// The question would be answered No here and the click refused, so success also shows that a saved
// report skips the question. The unsaved flag is cleared, and item 7 sets bit 2, which is 4.
TEST_F(BenchmarkTick, SavedReportLocksResultPagesWithoutAsking) {
  data.ResultsUnsaved = 1;
  data.ReportSaved = 1;
  EXPECT_TRUE(Click(7, true));
  EXPECT_EQ(ui.questions, 0);
  EXPECT_EQ(ui.locks, 1);
  EXPECT_EQ(data.ResultsUnsaved, 0);
  EXPECT_EQ(data.BenchmarkMask, 4);
}

}  // namespace
}  // namespace qo::view
