#pragma once
// A wait that keeps the calling thread's events flowing: Qt events (timers, queued calls,
// input on the GUI thread) and the thread's posted platform tasks run inside it. The test
// engine passes TestRunning so that Stop ends its waits at once.
#include <atomic>

namespace qo::shell {

enum class WaitEnd { Elapsed, Stopped };

// Waits ms milliseconds (monotonic clock; the caller passes a scaled Timing value) while
// processing the calling thread's events. With running given, ends as soon as it reads false.
// WaitWithPump(0) looks at the queue once. A close request that arrives meanwhile is
// dispatched to its window like any other event, so the frame's close sequence handles it.
WaitEnd WaitWithPump(double ms, const std::atomic<bool>* running = nullptr);

}  // namespace qo::shell
