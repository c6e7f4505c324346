#pragma once
// The user-interface fake engine tests share: it keeps every call in order (with the fake
// clock's time), answers questions as a test chooses, and holds grid texts and row counts so
// that reads see what was written. Texts are the English sources.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_ui.h"
#include "engine/fakes/fake_clock.h"

namespace qo::engine::fakes {

struct UiEvent {
  std::string kind;  // the method's name
  std::string text;
  std::vector<int> values;
  std::uint64_t atMs = 0;
};

class RecordingUi final : public IEngineUi {
 public:
  explicit RecordingUi(const FakeClock* clock = nullptr) : clock_(clock) {}

  QO_ENGINE_UI_CALLS(QO_OVERRIDE_ENGINE_UI_CALL)

  // Answers; by default Yes and Ignore.
  std::function<bool(const std::string&)> yesNo;
  std::function<int(const std::string&)> abortRetryIgnore;
  // What a posted Stop does (the view's Stop clears TestRunning).
  std::function<void()> onStop;
  VisibleRows visibleRows{0, 20};
  int shownBenchmarkTab = 0;

  std::vector<UiEvent> Events() const;
  std::vector<UiEvent> EventsOf(const std::string& kind) const;
  std::vector<std::string> Statuses() const;
  std::vector<std::string> Questions() const;  // MessageOk, AskYesNo and AskAbortRetryIgnore texts

 private:
  void Note(std::string kind, std::string text = {}, std::vector<int> values = {});

  const FakeClock* clock_;
  mutable std::mutex mutex_;
  std::vector<UiEvent> events_;
  std::map<std::pair<int, std::pair<int, int>>, std::string> cells_;
  std::map<int, int> rowCounts_;
};

}  // namespace qo::engine::fakes
