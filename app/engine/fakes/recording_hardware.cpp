/*
 * Turns each hardware call into a kept record. The generated methods gather their arguments in
 * Take and end in Finish, which stamps the time, asks for the result, stores the call under the
 * mutex and then lets the test react. The readers work on copies, so a test can inspect them while
 * other threads go on calling.
 */
#include "engine/fakes/recording_hardware.h"

#include "state/view_log.h"

namespace qo::engine::fakes {

PortAddress HardwareCall::Port() const {
  if (values.size() < 3) return {};
  return {static_cast<std::uint16_t>(values[0]), static_cast<std::uint8_t>(values[1]),
          static_cast<std::uint8_t>(values[2])};
}

std::string HardwareCall::Trace() const {
  std::string text = name + "(";
  // Chassis-wide calls print each number after the chassis in hex, as masks. Other calls stop
  // after three numbers, so values 0, 2, 1, 1000 give "(0, 2, 1)".
  const bool chassisWide = name.find("GlobalCmd") != std::string::npos;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    text += chassisWide && i > 0 ? view::FormatText("0x%llX", static_cast<unsigned long long>(values[i]))
                                 : std::to_string(values[i]);
    if (!chassisWide && i == 2) break;
  }
  return text + ")";
}

std::uint32_t RecordingHardware::Finish(HardwareCall call) {
  call.atMs = clock_ != nullptr ? clock_->NowMs() : 0;
  // Both callbacks run without the mutex held, so they may read the recorded calls or make another
  // hardware call without deadlocking.
  call.result = reply ? reply(call) : 1;
  {
    std::lock_guard guard(mutex_);
    calls_.push_back(call);
  }
  if (onCall) onCall(call);
  return call.result;
}

std::vector<HardwareCall> RecordingHardware::Calls() const {
  std::lock_guard guard(mutex_);
  return calls_;
}

std::vector<std::string> RecordingHardware::Traces() const {
  std::vector<std::string> traces;
  for (const HardwareCall& call : Calls()) traces.push_back(call.Trace());
  return traces;
}

std::vector<HardwareCall> RecordingHardware::CallsOf(const std::string& name) const {
  std::vector<HardwareCall> found;
  for (const HardwareCall& call : Calls()) {
    if (call.name == name) found.push_back(call);
  }
  return found;
}

std::size_t RecordingHardware::Count() const {
  std::lock_guard guard(mutex_);
  return calls_.size();
}

void RecordingHardware::Clear() {
  std::lock_guard guard(mutex_);
  calls_.clear();
}

}  // namespace qo::engine::fakes
