/*
 * Works out the run control's decisions, texts and positions without touching a widget. A start is
 * judged in two steps: CheckRunStart reads the shared data under its lock, and CheckRunSelection
 * judges only the counts handed to it. Pairs are found again through the text of their tree item,
 * so both directions rest on one format. LayOutView and ViewSizeFor share the same fixed margins
 * and must change together.
 */
#include "view/run_control.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "qo/model/benchmark_config.h"
#include "state/view_log.h"

namespace qo::view {
namespace {

constexpr int kMinutesPerHour = 60;
constexpr int kSecondsPerMinute = 60;
constexpr int kUnpaddedHours = 100;
constexpr int kMeshedGroup = 3;

// Command numbers (the frame's command table).
constexpr int kCmdReconnect = 32786;
constexpr int kCmdOpen = 57601;
constexpr int kCmdSave = 57603;
constexpr int kCmdSaveAs = 57604;
constexpr int kCmdPortConfig = 32776;
constexpr int kCmdTestConfig = 32777;
constexpr int kCmdReport = 32774;
constexpr int kCmdPictureButton = 32775;
constexpr int kCmdRun = 32778;
constexpr int kCmdStop = 32779;
constexpr int kCmdModuleInformation = 32787;
constexpr int kCmdNewConfiguration = 32791;

ViewRect Inset(const ViewRect& r, int by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

}  // namespace

RunRefusal CheckRunStart(const SharedTestData& data) {
  if (data.TestRunning.load() != 0) return RunRefusal::kRunning;
  if (data.ServerTerminated.load() != 0) return RunRefusal::kServerEnded;
  // The two flags above are read atomically without the lock; the port table needs it. Ports with
  // DHCP 0 are passed over, and an empty table refuses nothing.
  auto lock = data.Lock();
  for (const PortInfo_T& port : data.Port_Info) {
    if (port.DHCP != 0 && port.DhcpState != model::kDhcpDone) return RunRefusal::kDhcpIncomplete;
  }
  return RunRefusal::kNone;
}

RunRefusal CheckRunSelection(const RunSelection& s) {
  if (s.benchmarkMask <= 0) return RunRefusal::kNoBenchmark;
  // One choice in any topology is enough, but a mesh needs two ports to form a pair, so meshPorts
  // 1 alone gives kNoPairs.
  const bool any = s.oneToOnePairs > 0 || s.multiPorts > 0 || s.rotateMembers > 0 || s.meshPorts > 1;
  return any ? RunRefusal::kNone : RunRefusal::kNoPairs;
}

void ElapsedClock::Tick() {
  // Each call adds one second and carries over: 00:59:59 turns into 01:00:00.
  if (++seconds < kSecondsPerMinute) return;
  seconds = 0;
  if (++minutes < kMinutesPerHour) return;
  minutes = 0;
  ++hours;
}

std::string ElapsedClock::Text() const {
  return FormatText(hours < kUnpaddedHours ? "%02d:%02d:%02d" : "%d:%02d:%02d", hours, minutes, seconds);
}

std::optional<CommandState> ViewCommandState(int command, bool running, bool serverEnded, bool pictureButton) {
  const bool idle = !running;
  // Commands that use this need a live server as well as an idle view; saving needs only the idle
  // view, so a configuration can still be saved after the server has ended.
  const bool idleConnected = idle && !serverEnded;
  switch (command) {
    case kCmdReconnect: return CommandState{false, false};
    case kCmdOpen:
    case kCmdModuleInformation:
    case kCmdNewConfiguration: return CommandState{idleConnected, false};
    case kCmdSave:
    case kCmdSaveAs:
    case kCmdPortConfig:
    case kCmdTestConfig: return CommandState{idle, false};
    case kCmdReport: return CommandState{true, false};
    case kCmdPictureButton: return CommandState{pictureButton, false};
    // Run and Stop both stay enabled and show the state as a pair: exactly one of them is pressed.
    case kCmdRun: return CommandState{true, running};
    case kCmdStop: return CommandState{true, idle};
    default: return std::nullopt;
  }
}

std::string StopTimeCell(const std::string& current, const std::string& stopTime) {
  const std::size_t tilde = current.find('~');
  if (tilde == std::string::npos) return current + stopTime;
  // In "10:00 ~ 10:05" the tilde is at 6, so the first 8 characters stay and the old stop time is
  // replaced, not added to. If the tilde is the last character, substr just takes the whole text.
  return current.substr(0, tilde + 2) + stopTime;
}

std::string LocalStopTime() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm t{};
  localtime_r(&now, &t);
  return FormatText("%4d/%02d/%02d-%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                    t.tm_sec);
}

// FindPairByText compares with this exact text, so tree items must be made with the same format or
// their pairs are no longer found.
std::string PairItemText(const PortRelation_T& p) {
  return FormatText("(%d, %d, %d)--(%d, %d, %d)", p.S_Chassis, p.S_Slot, p.S_Port, p.D_Chassis, p.D_Slot, p.D_Port);
}

std::optional<int> FindPairByText(const std::vector<PortRelation_T>& pairs, const std::string& text) {
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (PairItemText(pairs[i]) == text) return static_cast<int>(i);
  }
  return std::nullopt;
}

void AssignRunGroups(int topology, std::vector<PortRelation_T>& pairs) {
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (topology == model::kOneToMany || topology == model::kManyToOne) {
      pairs[i].Group_ID = static_cast<std::uint8_t>(i + 1);
    } else if (topology == model::kFullyMeshed) {
      pairs[i].Group_ID = kMeshedGroup;
    }
  }
}

ViewLayout LayOutView(int w, int h) {
  // c is the height beyond 525. It goes to the tree and the page area, while the boxes below the
  // tree keep their size and move down. At h = 600, c is 75: the tree frame is 255 high and the
  // elapsed frame starts at 258.
  const int c = h - 525;
  ViewLayout l;
  l.treeFrame = {5, 0, 195, c + 180};
  l.tree = {7, 2, 191, c + 176};
  l.elapsedFrame = {5, c + 183, 195, 45};
  l.elapsedLabel = {17, c + 190, 36, 32};  // left of the separator
  l.separator = {54, c + 190, 2, 30};
  l.elapsed = {64, c + 188, 130, 30};
  l.paneFrame = {5, c + 238, 195, 282};
  l.paneLabel = {15, c + 228, 100, 20};
  l.caption = {15, c + 250, 160, 20};
  l.description = {10, c + 270, 190, 125};  // under the caption
  l.picture = {8, c + 395, 150, 100};
  l.pageArea = {210, 5, w - 213, c + 515};
  l.pageRect = Inset(l.pageArea, 2);
  return l;
}

ViewRect ViewSizeFor(int pageWidth, int pageHeight) {
  // LayOutView: the page rectangle is the client less 217 x 14; the left column needs 525.
  constexpr int kColumnHeight = 525;
  // A page of 800 x 300 gives 1017 x 525, because 314 would be too low for the left column.
  return {0, 0, pageWidth + 217, std::max(pageHeight + 14, kColumnHeight)};
}

std::string FileNamePart(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch != '/' && ch != '\\' && ch != '\0') out += ch;
  }
  // Runs after the separators are gone, since removing one can bring two dots together: "./." has
  // become ".." by now and is erased here. "..." leaves a single dot.
  for (std::size_t at = out.find(".."); at != std::string::npos; at = out.find("..")) out.erase(at, 2);
  return out;
}

std::string ProposedConfigName(const std::string& tester, const std::string& dut, int year, int month, int day,
                               int hour, int minute, int second) {
  return FileNamePart(tester) + "_" + FileNamePart(dut) +
         FormatText("_%d_%02d_%02d_%02d_%02d_%02d.xml", year, month, day, hour, minute, second);
}

std::string AddThousandsSeparators(const std::string& text) {
  if (text.size() <= 3) return text;
  std::size_t head = text.size() % 3;
  // Without this, a length divisible by three would start with a comma: "123456" gets a head of 3
  // and gives "123,456".
  if (head == 0) head = 3;
  std::string out = text.substr(0, head);
  for (std::size_t at = head; at < text.size(); at += 3) out += "," + text.substr(at, 3);
  return out;
}

}  // namespace qo::view
