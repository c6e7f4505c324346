// The learning step of a trial: links checked, addresses learnt by ping (Layer 3) or by
// learning frames (Layer 2), then the delay after learning.
#include <algorithm>

#include "engine/engine_texts.h"
#include "engine/test_engine.h"
#include "engine/timing.h"

namespace qo::engine {
namespace {

constexpr int kResponsePasses = 4;
constexpr int kFailuresPerLine = 4;

std::string PairText(const PortInfo_T& from, const PortInfo_T& to) {
  return view::FormatText("(%u, %u, %u)->(%u, %u, %u)", from.Chassis_ID, from.Board_ID, from.Port_ID, to.Chassis_ID,
                          to.Board_ID, to.Port_ID);
}

}  // namespace

// Demo mode only waits, Layer 3 pings and repeats while pairs are unresolved, and Layer 2 sends
// frames without checking for answers. Declining the link question ends the step early with the
// phase back at idle.
void TestEngine::TestProc_Learning() {
  s_.data.TestPhase = kPhaseLearning;
  Status(texts::kCheckLinkDown);
  if (Demo()) {
    Wait(Timing::kDemoLinkCheck);
  } else if (!CheckLinkDown()) {
    s_.data.TestPhase = kPhaseIdle;
    s_.data.TestRunning = 0;
    return;
  }
  if (!Running()) return;
  Status(texts::kPerformLearning);
  const bool bidirectional = Bidirectional();
  if (Demo()) {
    Wait(Timing::kDemoLearning);
  } else if (s_.context.protocol != model::kLayer2) {
    {
      // Flags left from an earlier trial would count as answers to this round. The inner scope
      // drops the lock before the ping and the wait.
      auto lock = s_.data.Lock();
      for (PortRelation_T& pair : s_.data.Ports_Relation) {
        pair.D_mac_resolved = 0;
        pair.S_mac_resolved = 0;
      }
    }
    LearnByPing(RunningConfig().Learn_Retry);
    Wait(Timing::kLearnSettle);
    const bool oneToOne = s_.context.topology == model::kOneToOne;
    const bool meshed = s_.context.topology == model::kFullyMeshed;
    for (int pass = 0; pass < kResponsePasses; ++pass) {
      Status(texts::kWaitingForResponse[std::min(pass, 2)]);
      bool complete = true;
      {
        auto lock = s_.data.Lock();
        const auto& pairs = s_.data.Ports_Relation;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
          // In this loop the source address matters only for a bidirectional One to One test;
          // otherwise the destination address alone settles the pair.
          const bool resolved = pairs[i].D_mac_resolved != 0 &&
                                (!oneToOne || !bidirectional || pairs[i].S_mac_resolved != 0);
          if (resolved) continue;
          complete = false;
          if (meshed) RelearnPairList.push_back(static_cast<int>(i));
        }
      }
      if (complete) break;
      RelearnListedOnly = true;
      LearnByPing(s_.context.TestConfigs[model::kThroughput].Learn_Retry);
      Wait(Timing::kRelearnSettle);
    }
    std::vector<std::string> failures;
    {
      // The flags are read afresh, so answers to the ping after the last pass still count.
      auto lock = s_.data.Lock();
      const auto& ports = s_.data.Port_Info;
      // An index outside Port_Info, negative ones included since the cast makes them huge, yields
      // a default port, so the failure still gets its entry.
      const auto port = [&ports](int index) {
        return static_cast<std::size_t>(index) < ports.size() ? ports[static_cast<std::size_t>(index)] : PortInfo_T{};
      };
      for (const PortRelation_T& pair : s_.data.Ports_Relation) {
        if (pair.D_mac_resolved == 0) {
          failures.push_back(PairText(port(pair.Infoid[model::kInfoidSource]), port(pair.Infoid[model::kInfoidDestination])));
        }
      }
      // Here the source address is missing, so the pair is printed from destination to source; a
      // pair lacking both addresses appears twice.
      if (bidirectional) {
        for (const PortRelation_T& pair : s_.data.Ports_Relation) {
          if (pair.S_mac_resolved == 0) {
            failures.push_back(
                PairText(port(pair.Infoid[model::kInfoidDestination]), port(pair.Infoid[model::kInfoidSource])));
          }
        }
      }
    }
    if (!failures.empty()) {
      std::string message = s_.ui.Text(texts::kLearningFailed);
      for (std::size_t i = 0; i < failures.size(); ++i) {
        // A line break comes before entries 0, 4, 8 and so on: five failures give a line of four
        // and a line of one.
        message += i % kFailuresPerLine == 0 ? "\n" : ", ";
        message += failures[i];
      }
      s_.ui.MessageOk(message);
      s_.data.TestRunning = 0;
    }
    Wait(Timing::kLearnFinish);
  } else {
    SendLearningFrames();
    Wait(Timing::kLearnSettle);
  }
  const double delay = s_.context.TestConfigs[model::kThroughput].DTAL;
  if (delay <= 0) return;
  // A DTAL of 2.5 gives 25 steps, shown as 1 to 25 beside 2.5; a value below 0.1 gives none.
  for (int tenth = 1; tenth <= delay * 10; ++tenth) {
    Status(texts::kDelayAfterLearning, {std::to_string(tenth), view::FormatText("%.1f", delay)});
    Wait(Timing::kLearnDelayStep);
  }
}

}  // namespace qo::engine
