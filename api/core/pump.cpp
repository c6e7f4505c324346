/*
 * Decides for each thread whether a wait pumps, by asking the link's deliveries who the owner
 * thread is. On that thread a wait gets options that run queued tasks, plus the hook if one is set
 * when the wait begins; other threads get a null pump and just block.
 */
#include "pump.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "host_hook.h"
#include "server_link.h"
#include "timing.h"

namespace qo::api {

namespace {

HostHook<Qo_PumpHook>& Hook() {
  static HostHook<Qo_PumpHook> hook;
  return hook;
}

void RunHook() {
  // Hook and context are fetched as a pair on every run, so a hook replaced during a wait takes
  // effect at its next run.
  const auto [hook, context] = Hook().Get();
  if (hook != nullptr) hook(context);
}

bool HasHook() { return Hook().Get().first != nullptr; }

}  // namespace

void SetPumpHook(Qo_PumpHook hook, void* context) { Hook().Set(hook, context); }

std::optional<qo::platform::PumpOptions> PumpForThisThread() {
  if (!ServerLink::Instance().Deliveries().IsOwnerThread()) return std::nullopt;
  qo::platform::PumpOptions pump;
  pump.runTasks = true;
  if (HasHook()) {
    pump.hook = RunHook;
    pump.hookIntervalMs = timing::kHostPumpInterval.Ms();
  }
  return pump;
}

void PumpMessages() {
  if (!ServerLink::Instance().Deliveries().IsOwnerThread()) return;
  qo::platform::PumpMessages();
  RunHook();
}

int WaitAnyPumping(std::initializer_list<qo::platform::Event*> events, qo::platform::Deadline deadline) {
  const std::vector<qo::platform::Event*> list(events);
  const auto pump = PumpForThisThread();
  return qo::platform::WaitForAny(list, deadline, pump ? &*pump : nullptr);
}

void WaitTicksPumping(std::uint32_t ms) { WaitAnyPumping({}, qo::platform::Deadline::After(ms)); }

}  // namespace qo::api
