#pragma once
// The rules of the view's run control, apart from the widgets: whether Run may start, the
// elapsed clock, the command enable states, the stop time in a result grid's time cell, the
// pair items of the trees, the view's layout, the proposed configuration file name and the
// thousands separators of the report sheets.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/shared_test_data.h"

namespace qo::view {

// Why Run does not start (kNone: it starts).
enum class RunRefusal {
  kNone,
  kRunning,         // silently
  kServerEnded,     // "... has been disconnect from QoServer ..."
  kDhcpIncomplete,  // "Please press "DHCP" button on protocol page first."
  kNoBenchmark,     // message 3114
  kNoPairs,         // message 3113
};

// Before the trees change: a running test, an ended server, a DHCP port without its exchange.
RunRefusal CheckRunStart(const SharedTestData& data);

// What the test configuration page has chosen for each topology.
struct RunSelection {
  int benchmarkMask = 0;
  int topology = 0;
  int oneToOnePairs = 0;
  int multiPorts = 0;     // One to Many / Many to One entries
  int rotateMembers = 0;
  int meshPorts = 0;
};
// After the trees changed: kNone when the configuration can run.
RunRefusal CheckRunSelection(const RunSelection& selection);

// The elapsed run time of control 1216.
struct ElapsedClock {
  int seconds = 0;
  int minutes = 0;
  int hours = 0;
  void Reset() { seconds = minutes = hours = 0; }
  void Tick();
  // "%02d:%02d:%02d", hours unpadded from 100 on.
  std::string Text() const;
};

// Enable and pressed states of the view's commands; nullopt for a command the view does not rule.
struct CommandState {
  bool enabled = true;
  bool checked = false;
};
std::optional<CommandState> ViewCommandState(int command, bool running, bool serverEnded, bool pictureButton);

// A result grid's time cell after Stop: its text up to the first "~" and the character after
// it, then the stop time. A text without "~" is taken whole.
std::string StopTimeCell(const std::string& current, const std::string& stopTime);
// "%4d/%02d/%02d-%02d:%02d:%02d" of the local time now.
std::string LocalStopTime();

// "(%d, %d, %d)--(%d, %d, %d)" of a pair: the text of its tree item.
std::string PairItemText(const PortRelation_T& pair);
// The first pair whose item text equals text.
std::optional<int> FindPairByText(const std::vector<PortRelation_T>& pairs, const std::string& text);
// Group numbers of a run: One to Many and Many to One number the pairs from 1, Fully
// Meshed puts every pair in group 3; other topologies keep theirs.
void AssignRunGroups(int topology, std::vector<PortRelation_T>& pairs);

// The controls of the view's left column and its page area at a client size.
struct ViewRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ViewRect&) const = default;
};
struct ViewLayout {
  ViewRect treeFrame;     // 1000
  ViewRect tree;          // the navigation and report trees
  ViewRect elapsedFrame;  // 1244
  ViewRect elapsedLabel;  // 1217
  ViewRect separator;     // 1245
  ViewRect elapsed;       // 1216
  ViewRect paneFrame;     // 1246
  ViewRect paneLabel;     // 1109
  ViewRect caption;       // 1110
  ViewRect description;   // 1153
  ViewRect picture;       // 1154
  ViewRect pageArea;      // 1002
  ViewRect pageRect;      // the page area 2 pixels in
};
ViewLayout LayOutView(int clientWidth, int clientHeight);
// The smallest client size whose page rectangle holds pageWidth x pageHeight and whose left
// column has its full height.
ViewRect ViewSizeFor(int pageWidth, int pageHeight);

// Texts a configuration file may have set, made fit for one file name: path separators and
// parent references are taken out.
std::string FileNamePart(const std::string& text);
// TesterName_DutName_Y_MM_DD_hh_mm_ss.xml.
std::string ProposedConfigName(const std::string& tester, const std::string& dut, int year, int month, int day,
                               int hour, int minute, int second);

// "1234567" → "1,234,567"; three characters or fewer stay as they are.
std::string AddThousandsSeparators(const std::string& text);

// The four chart pictures of the report folder.
inline constexpr std::array<const char*, 4> kChartPictures = {"throughput_test.jpg", "latency_test.jpg",
                                                              "packetloss_test.jpg", "backtoback_test.jpg"};

}  // namespace qo::view
