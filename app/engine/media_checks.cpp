// Media and link checks before a run and before learning.
#include <algorithm>

#include "engine/engine_texts.h"
#include "engine/module_records.h"
#include "engine/test_engine.h"
#include "engine/timing.h"
#include "qo/model/linked_list.h"

namespace qo::engine {
namespace {

constexpr int kPortsPerLine = 3;

}  // namespace

// Applies the wanted media to the test ports, then polls once a cycle until they have all reached
// it, the run stops or the timeout question is answered. A declined link check ends the run before
// anything is applied.
void TestEngine::CheckMediaType() {
  if (!CheckLinkDown()) {
    s_.data.TestPhase = kPhaseIdle;
    s_.data.TestRunning = 0;
    return;
  }
  const std::vector<int> ports = TestPorts();
  for (const int port : ports) s_.portMedia.ApplyDesiredMediatype(port);
  int minimumWait = 0;
  int timeout = 0;
  {
    auto lock = s_.data.Lock();
    // Negative settings become 0; with both at 0 the first cycle checks at once and, on failure,
    // asks at once.
    minimumWait = std::max<int>(s_.data.MWT, 0);
    timeout = std::max<int>(s_.data.MCT, 0);
  }
  const auto allReached = [this, &ports] {
    auto lock = s_.data.Lock();
    // An index outside Port_Info counts as not reached, while an empty port list counts as
    // reached.
    return std::all_of(ports.begin(), ports.end(), [this](int port) {
      return static_cast<std::size_t>(port) < s_.data.Port_Info.size() &&
             s_.data.Port_Info[static_cast<std::size_t>(port)].MediaReached != 0;
    });
  };
  for (int cycle = 0;;) {
    view::LogPrintf(s_.log, "current : %d\ttimeout: %d\n", cycle, timeout);
    ++cycle;
    // With MWT 3 and MCT 5, cycles 1 and 2 only wait, 3 and 4 check, and 5 checks and then asks.
    // An MWT above MCT leaves a single check.
    if (cycle < minimumWait) {
      Status(texts::kMediaMinimumWaiting, {std::to_string(cycle + 1)});
    } else {
      Status(texts::kCheckingMedia);
      QueryLinkStatus();
      if (allReached() || !Running()) return;
      if (cycle >= timeout) {
        // Yes returns to the caller with the run still on, though some port has not reached its
        // media.
        if (!s_.ui.AskYesNo(UiString(s_.ui, texts::kMediaChangeFail))) {
          // Posted, never sent: Stop waits for this thread.
          s_.ui.PostStopCommand();
          view::LogPrintf(s_.log, "SETTTING FALSE!!!!!!!!!!!!!!!!!!!\n");
        }
        return;
      }
    }
    Wait(Timing::kMediaCycle);
  }
}

// True when no link is down or the user answers yes. The lock is released before the question,
// which waits for an answer.
bool TestEngine::CheckLinkDown() {
  Status(texts::kCheckingLinkDown);
  // The texts of the ports whose link is down.
  model::CLinkedList<std::string> down;
  const std::vector<int> ports = TestPorts();
  {
    auto lock = s_.data.Lock();
    for (const int port : ports) {
      if (static_cast<std::size_t>(port) >= s_.data.Port_Info.size()) continue;
      const PortInfo_T& info = s_.data.Port_Info[static_cast<std::size_t>(port)];
      if (info.LinkDown == 0) continue;
      down.AddTail(view::FormatText("(%d, %d, %d)", info.Chassis_ID, info.Board_ID, info.Port_ID));
    }
  }
  if (down.Count() == 0) return true;
  std::string message = s_.ui.Text(texts::kFollowingPorts);
  for (int i = 0; i < down.Count(); ++i) {
    message += i % kPortsPerLine == 0 ? "\n" : ", ";
    message += *down.GetNode(i);
  }
  message += "\n" + s_.ui.Text(down.Count() == 1 ? texts::kIsLinkDown : texts::kAreLinkDown);
  return s_.ui.AskYesNo(message);
}

void TestEngine::QueryLinkStatus() {
  for (const PortAddress& a : AddressesOf(TestPorts())) {
    Logged("Qo_KdModule_LinkStatus", a, s_.hardware.KdModule_LinkStatus(a));
  }
}

}  // namespace qo::engine
